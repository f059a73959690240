#pragma once
// A keyring that keeps its items in memory and takes its time over every call, as a busy or remote one does: what
// the benchmarks of the main thread put behind the keychain, so a call on the main thread shows in their figures.

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "Platform/Security/KeychainStore.h"

namespace bench {

class SlowKeyring final : public platform::detail::KeychainStore {
public:
    static constexpr auto delay = std::chrono::milliseconds(30);
    bool write(const std::string& key, const std::string& envelope) override {
        std::this_thread::sleep_for(delay);
        std::lock_guard lock(mutex_);
        items_[key] = envelope;
        return true;
    }
    std::optional<std::string> read(const std::string& key) override {
        std::this_thread::sleep_for(delay);
        std::lock_guard lock(mutex_);
        const auto found = items_.find(key);
        if (found == items_.end()) return std::nullopt;
        return found->second;
    }
    bool remove(const std::string& key) override {
        std::this_thread::sleep_for(delay);
        std::lock_guard lock(mutex_);
        items_.erase(key);
        return true;
    }
    std::optional<std::map<std::string, std::string>> readAll() override {
        std::this_thread::sleep_for(delay);
        std::lock_guard lock(mutex_);
        return items_;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::string> items_;
};

}  // namespace bench
