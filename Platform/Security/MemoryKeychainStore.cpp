// The keychain's items in process memory: the store for unit tests, and the
// fallback for a session with no Secret Service.

#include <map>
#include <mutex>

#include "Platform/Security/KeychainStore.h"

namespace platform::detail {
namespace {

class MemoryKeychainStore final : public KeychainStore {
public:
    bool write(const std::string& key, const std::string& envelope) override {
        std::lock_guard lock(mutex_);
        items_[key] = envelope;
        return true;
    }

    std::optional<std::string> read(const std::string& key) override {
        std::lock_guard lock(mutex_);
        const auto found = items_.find(key);
        if (found == items_.end()) return std::nullopt;
        return found->second;
    }

    bool remove(const std::string& key) override {
        std::lock_guard lock(mutex_);
        items_.erase(key);
        return true;
    }

    std::optional<std::map<std::string, std::string>> readAll() override {
        std::lock_guard lock(mutex_);
        return items_;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::string> items_;
};

}  // namespace

std::unique_ptr<KeychainStore> makeMemoryKeychainStore() { return std::make_unique<MemoryKeychainStore>(); }

}  // namespace platform::detail
