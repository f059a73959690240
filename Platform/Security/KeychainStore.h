#pragma once
// Where the keychain keeps its items: each item is one key's envelope text
// under the keychain's service name. Internal to the keychain.

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform::detail {

class KeychainStore {
public:
    virtual ~KeychainStore() = default;
    virtual bool write(const std::string& key, const std::string& envelope) = 0;
    virtual std::optional<std::string> read(const std::string& key) = 0;
    virtual bool remove(const std::string& key) = 0;
    // Every item of the service, key to envelope, in one go; nothing when the store cannot list its items
    // (each key is then read on its own).
    virtual std::optional<std::map<std::string, std::string>> readAll() { return std::nullopt; }
};

std::unique_ptr<KeychainStore> makeMemoryKeychainStore();
// Null when no Secret Service answers on the session bus; `failure` then says why.
std::unique_ptr<KeychainStore> makeSecretServiceKeychainStore(const std::string& serviceName, std::string& failure);

}  // namespace platform::detail
