#pragma once
// A named container of objects that outlive the process: each entity (by
// name) holds any number of objects, each one archived JSON value. Kept in
// one SQLite database file in the app's data folder, opened on first use.
// Inserts and deletions are pending until save(), and fetches already see
// them; what is not saved when the store goes is dropped. Every failure,
// an unreadable database file among them, comes back as an Error value.
// Not for settings (UserDefaults) or secrets (Keychain). Thread-safe.

#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Core/Error.h"
#include "Platform/Core/Export.h"

struct sqlite3;

namespace platform {

inline constexpr const char* ObjectStoreErrorDomain = "ObjectStoreErrorDomain";

class PLATFORM_CORE_API ObjectStore final {
public:
    enum class Order { ascending, descending };

    // The objects of one fetch, in their order, or the error that stopped it.
    struct Fetched {
        std::vector<nlohmann::json> objects;
        std::optional<Error> error;
    };

    // $XDG_DATA_HOME/Kestrova, else ~/.local/share/Kestrova.
    static std::filesystem::path defaultFolder();
    // The container `name` ("DataModel"), kept as `name`.sqlite in `folder`.
    static std::shared_ptr<ObjectStore> create(std::string name, std::filesystem::path folder = defaultFolder());

    ObjectStore(std::string name, std::filesystem::path folder);
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;
    ~ObjectStore();

    // Opens the database if it is not open yet; every operation below does so.
    std::optional<Error> open();
    bool isOpen() const;

    // Every object of the entity in the order they were inserted.
    Fetched fetchAll(const std::string& entity);
    // Ordered by the object's `member` as JSON values compare; objects without
    // it (or that are not dictionaries) come first ascending, equal ones keep
    // their insertion order.
    Fetched fetchSorted(const std::string& entity, const std::string& member, Order order);

    std::optional<Error> insert(const std::string& entity, const nlohmann::json& object);
    std::optional<Error> deleteAll(const std::string& entity);

    // Whether inserts or deletions wait for save().
    bool hasChanges() const;
    // Makes the pending changes lasting, all or none; nothing pending is no error.
    std::optional<Error> save();

    const std::string& name() const { return name_; }
    std::filesystem::path databaseFile() const { return folder_ / (name_ + ".sqlite"); }

private:
    std::optional<Error> openLocked();
    std::optional<Error> beginChange();
    Error error(const std::string& what) const;
    Fetched fetchLocked(const std::string& entity);

    std::string name_;
    std::filesystem::path folder_;
    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace platform
