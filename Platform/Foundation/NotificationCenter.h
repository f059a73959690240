#pragma once
// The in-process notification centre: observers register by name and are
// called synchronously on the posting thread, in registration order. An
// observation ends when its token is destroyed.

#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Platform/Core/Export.h"

namespace platform {

struct PLATFORM_CORE_API Notification {
    std::string name;
    nlohmann::json userInfo = nlohmann::json::object();
};

class NotificationCenter;

// Keeps an observation alive; destroying it (or calling `cancel`) unregisters.
class PLATFORM_CORE_API NotificationToken final {
public:
    NotificationToken() = default;
    NotificationToken(std::weak_ptr<NotificationCenter> center, std::uint64_t id);
    NotificationToken(NotificationToken&& other) noexcept;
    NotificationToken& operator=(NotificationToken&& other) noexcept;
    NotificationToken(const NotificationToken&) = delete;
    NotificationToken& operator=(const NotificationToken&) = delete;
    ~NotificationToken();
    void cancel();

private:
    std::weak_ptr<NotificationCenter> center_;
    std::uint64_t id_ = 0;
};

class PLATFORM_CORE_API NotificationCenter final : public std::enable_shared_from_this<NotificationCenter> {
public:
    using Block = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();
    static std::shared_ptr<NotificationCenter> create();

    [[nodiscard]] NotificationToken addObserver(const std::string& name, Block block);
    void post(const std::string& name, nlohmann::json userInfo = nlohmann::json::object());
    void removeObserver(std::uint64_t id);
    std::size_t observerCount(const std::string& name) const;

private:
    struct Observer {
        std::uint64_t id;
        std::string name;
        std::shared_ptr<Block> block;
    };
    mutable std::mutex mutex_;
    std::vector<Observer> observers_;
    std::uint64_t nextId_ = 1;
};

}  // namespace platform
