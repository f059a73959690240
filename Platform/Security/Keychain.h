#pragma once
// The app's store for secrets and small session records (tokens, user names,
// scan ids, counters, archived lists and dictionaries), by key under one
// service name. Each value keeps its kind: reading a key as another kind gives
// nothing. Values live in the Secret Service; where none answers, in memory
// for the session, with a one-time console warning. Nothing here ever writes a
// value to a file or a log line. Not for plain settings (that is UserDefaults).
// Thread-safe.
//
// The Secret Service answers over D-Bus, and a slow or locked keyring must not
// freeze the caller (the main thread draws every frame): the keychain reads
// all its items once, on a thread of its own, and answers from memory from
// then on; a change is in memory at once and written through on that thread,
// in order. A read made before the first load has finished waits for it.

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Platform/Core/Export.h"

namespace platform {

namespace detail {
class KeychainStore;
}

class PLATFORM_CORE_API Keychain final {
public:
    static constexpr const char* defaultServiceName = "Kestrova";

    // The app's keychain under defaultServiceName, made on first use, or the
    // one a test put in its place. The reference stays good for the whole
    // process: each call through it goes to the keychain in force at that
    // call, which lasts at least until the call returns, so a thread may keep
    // it while a setter replaces what it stands for.
    static Keychain& standard();
    // Opens the app's keychain on a thread of its own (the Secret Service's
    // session and first listing are D-Bus calls), so the main thread finds it
    // ready; returns at once.
    static void prepareStandard();
    // The Secret Service for `serviceName`, or the in-memory store with a
    // one-time warning when no Secret Service answers.
    static std::shared_ptr<Keychain> create(const std::string& serviceName);
    // Values in memory only, gone with the object (for tests).
    static std::shared_ptr<Keychain> createInMemory(const std::string& serviceName = defaultServiceName);

    // `secretService`: the store is remote (D-Bus), so the keychain keeps its
    // items in memory and talks to the store on its own thread.
    Keychain(std::string serviceName, std::unique_ptr<detail::KeychainStore> store, bool secretService);
    Keychain(const Keychain&) = delete;
    Keychain& operator=(const Keychain&) = delete;
    ~Keychain();

    // Storing replaces whatever the key held, of any kind. False when the
    // store refused (the reason is on the console, never the value); a remote
    // store's refusal comes later and is only reported, the value then staying
    // in memory for the session.
    bool set(const std::string& value, const std::string& key);
    bool set(const char* value, const std::string& key);
    bool set(int value, const std::string& key);
    bool set(std::int64_t value, const std::string& key);
    bool set(double value, const std::string& key);
    bool set(bool value, const std::string& key);
    // An archived object: any JSON (lists, dictionaries, nested, null kept),
    // read back only by objectForKey.
    bool set(const nlohmann::json& object, const std::string& key);

    std::optional<std::string> stringForKey(const std::string& key) const;
    std::optional<std::int64_t> integerForKey(const std::string& key) const;
    std::optional<double> doubleForKey(const std::string& key) const;
    std::optional<bool> boolForKey(const std::string& key) const;
    std::optional<nlohmann::json> objectForKey(const std::string& key) const;

    // Removing a missing key is harmless and succeeds.
    bool removeObject(const std::string& key);

    // Returns once every change made before the call has reached the store
    // (the app calls it when it goes to the background or quits).
    void synchronize();

    std::string serviceName() const;
    bool usesSecretService() const;

private:
    class Background;
    struct StandsIn {};
    explicit Keychain(StandsIn);
    // The keychain standard() stands for now.
    static std::shared_ptr<Keychain> inForce();

    bool store(const std::string& kind, const nlohmann::json& value, const std::string& key);
    std::optional<nlohmann::json> read(const std::string& kind, const std::string& key) const;

    std::string serviceName_;
    std::unique_ptr<detail::KeychainStore> store_;
    bool secretService_;
    // Only standard()'s own object: it holds no items and forwards every call.
    bool standsIn_ = false;
    // Declared last: it goes first, after saving what is pending to the store.
    std::unique_ptr<Background> background_;
};

namespace testing {
// Makes Keychain::standard() answer with `keychain` (for the app's tests, an
// in-memory one); nullptr goes back to the real keychain.
PLATFORM_CORE_API void setStandardKeychain(std::shared_ptr<Keychain> keychain);
}  // namespace testing

}  // namespace platform
