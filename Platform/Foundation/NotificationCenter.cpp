/*
 * Keeps observers in registration order under one mutex and calls their blocks with the mutex
 * released, so a block may itself post, add or remove. Each registration has an id, and the token
 * holding that id unregisters it when cancelled, overwritten or destroyed. Ids start at 1, which
 * leaves 0 to mean a token with nothing to cancel.
 */
#include "Platform/Foundation/NotificationCenter.h"

#include <algorithm>

namespace platform {

NotificationToken::NotificationToken(std::weak_ptr<NotificationCenter> center, std::uint64_t id)
    : center_(std::move(center)), id_(id) {}

NotificationToken::NotificationToken(NotificationToken&& other) noexcept
    : center_(std::move(other.center_)), id_(other.id_) {
    // The moved-from token must forget the id, or its destructor would end the observation just
    // handed over.
    other.id_ = 0;
}

NotificationToken& NotificationToken::operator=(NotificationToken&& other) noexcept {
    if (this != &other) {
        // The observation held so far ends before the new one is taken over.
        cancel();
        center_ = std::move(other.center_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

NotificationToken::~NotificationToken() { cancel(); }

void NotificationToken::cancel() {
    if (id_ == 0) return;
    // The token holds the centre weakly, so it may outlive it; then there is nothing left to
    // unregister.
    if (auto center = center_.lock()) center->removeObserver(id_);
    id_ = 0;
}

NotificationCenter& NotificationCenter::defaultCenter() {
    static std::shared_ptr<NotificationCenter> center = create();
    return *center;
}

std::shared_ptr<NotificationCenter> NotificationCenter::create() { return std::make_shared<NotificationCenter>(); }

NotificationToken NotificationCenter::addObserver(const std::string& name, Block block) {
    std::lock_guard lock(mutex_);
    auto id = nextId_++;
    observers_.push_back({id, name, std::make_shared<Block>(std::move(block))});
    return NotificationToken(weak_from_this(), id);
}

void NotificationCenter::post(const std::string& name, nlohmann::json userInfo) {
    // Snapshot first: observers may add or remove observers while being called.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Block>>> matching;
    {
        std::lock_guard lock(mutex_);
        for (const auto& observer : observers_) {
            if (observer.name == name) matching.emplace_back(observer.id, observer.block);
        }
    }
    Notification notification{name, std::move(userInfo)};
    for (const auto& [id, block] : matching) {
        bool stillObserving;
        {
            std::lock_guard lock(mutex_);
            // An observer removed by an earlier block in this same post is passed over, while one
            // added during the post is not in the snapshot and waits for the next.
            stillObserving =
                std::any_of(observers_.begin(), observers_.end(), [id = id](const Observer& o) { return o.id == id; });
        }
        if (stillObserving) (*block)(notification);
    }
}

void NotificationCenter::removeObserver(std::uint64_t id) {
    // Must stay declared before the lock: destroying a block can destroy a token it captured, and
    // that token's removeObserver would lock the same mutex again.
    std::shared_ptr<Block> released;  // destroyed after the lock is dropped
    std::lock_guard lock(mutex_);
    auto found = std::find_if(observers_.begin(), observers_.end(), [id](const Observer& o) { return o.id == id; });
    if (found != observers_.end()) {
        released = found->block;
        observers_.erase(found);
    }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return std::count_if(observers_.begin(), observers_.end(), [&](const Observer& o) { return o.name == name; });
}

}  // namespace platform
