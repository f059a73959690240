#pragma once
// The app's small settings store: typed values by key that outlive the
// process, kept as one JSON file in the user's config folder. Each value keeps
// its kind (a stored bool never reads back as a number, nor an integer as a
// double); reading a missing key or another kind gives the kind's default.
// Not for secrets (that is the keychain) nor for bulk data (the object store).
// Thread-safe.
//
// A change is in memory at once and reaches the file on the store's own
// writer thread, never on the caller's: changes made while a write is under
// way are saved together by the next one. Every write replaces the file
// atomically. `synchronize()` waits for what is pending (the app calls it when
// it goes to the background or quits); destroying the store does too.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Core/Export.h"

namespace platform {

class PLATFORM_CORE_API UserDefaults final {
public:
    using Data = std::vector<std::uint8_t>;

    // The app's store, "UserDefaults.json" in defaultFolder(), read on first use.
    static UserDefaults& standard();
    // $XDG_CONFIG_HOME/Kestrova, else ~/.config/Kestrova.
    static std::filesystem::path defaultFolder();
    // A store kept in `file`; the folder is created at the first write.
    static std::shared_ptr<UserDefaults> create(std::filesystem::path file);

    explicit UserDefaults(std::filesystem::path file);
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;
    ~UserDefaults();

    // Returns once every change made before the call is in the file (or its
    // write failed and was reported).
    void synchronize();

    bool boolForKey(const std::string& key) const;
    std::int64_t integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    std::optional<std::string> stringForKey(const std::string& key) const;
    std::optional<Data> dataForKey(const std::string& key) const;
    std::optional<nlohmann::json> arrayForKey(const std::string& key) const;
    std::optional<nlohmann::json> dictionaryForKey(const std::string& key) const;
    // Any stored value as JSON; data reads as a JSON binary value.
    std::optional<nlohmann::json> objectForKey(const std::string& key) const;

    void set(bool value, const std::string& key);
    void set(int value, const std::string& key);
    void set(std::int64_t value, const std::string& key);
    void set(double value, const std::string& key);
    void set(const char* value, const std::string& key);
    void set(const std::string& value, const std::string& key);
    void set(const Data& value, const std::string& key);
    // Stores a JSON value as its own kind (boolean, integer, float, text,
    // binary data, array, object); null removes the key.
    void set(const nlohmann::json& value, const std::string& key);
    void removeObject(const std::string& key);

    const std::filesystem::path& file() const { return file_; }

private:
    void store(const std::string& key, nlohmann::json value);
    std::optional<nlohmann::json> value(const std::string& key) const;
    void load();
    void write(const nlohmann::json& values);
    void writerLoop();

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::thread writer_;
    // Changes made, and changes known to be in the file (or failed), counted.
    std::uint64_t changes_ = 0;
    std::uint64_t saved_ = 0;
    bool stopping_ = false;
    bool writeFailureReported_ = false;  // the writer thread's own
    // Each value in the JSON type of its kind; json keeps bool, integer,
    // float, text, binary, array and object apart on its own.
    nlohmann::json values_ = nlohmann::json::object();
};

namespace testing {
// Makes UserDefaults::standard() answer with `defaults` (for the app's tests,
// on a file in a temporary folder); nullptr goes back to the real store.
PLATFORM_CORE_API void setStandardUserDefaults(std::shared_ptr<UserDefaults> defaults);
}  // namespace testing

}  // namespace platform
