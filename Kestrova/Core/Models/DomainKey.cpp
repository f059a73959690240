/*
 * Gives each distinct domain name a number through one process-wide table behind a lock, and sizes
 * the lists that hold such numbers.
 */
#include "Kestrova/Core/Models/DomainKey.h"

#include <functional>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace {
// `is_transparent` lets find() look up a string_view without first building a std::string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

class DomainKeys {
public:
    static DomainKeys& shared() {
        // Never deleted, so the table stays usable while other static objects are being destroyed.
        static auto* keys = new DomainKeys();
        return *keys;
    }

    std::optional<DomainKey> find(std::string_view domain) const {
        std::shared_lock lock(mutex_);
        auto found = keys_.find(domain);
        if (found == keys_.end()) return std::nullopt;
        return found->second;
    }

    DomainKey intern(std::string_view domain) {
        if (auto key = find(domain)) return *key;
        // Another thread may have added the name since find() released its lock; try_emplace then
        // returns that entry's number. A new name takes the current size: 0, then 1, then 2.
        std::unique_lock lock(mutex_);
        return keys_.try_emplace(std::string(domain), static_cast<DomainKey>(keys_.size())).first->second;
    }

private:
    mutable std::shared_mutex mutex_;
    std::unordered_map<std::string, DomainKey, NameHash, std::equal_to<>> keys_;
};
}  // namespace

DomainKey internDomainKey(std::string_view domain) { return DomainKeys::shared().intern(domain); }

std::optional<DomainKey> findDomainKey(std::string_view domain) { return DomainKeys::shared().find(domain); }

void DomainKeyList::assign(std::size_t count) {
    spill_.reset();
    if (count > inPlace_.size()) spill_ = std::make_unique<DomainKey[]>(count);
    size_ = static_cast<std::uint32_t>(count);
}
