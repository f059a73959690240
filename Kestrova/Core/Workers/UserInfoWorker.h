#pragma once
// Fetches the signed-in user's identity record and hands it on as delivered (from the real client, the user
// record as a dictionary), or the error. Holds no state. Main thread only.

#include <functional>
#include <optional>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Messaging/MessagingReply.h"
#include "Platform/Core/Error.h"

class KESTROVA_APP_CORE_API UserInfoWorker final {
public:
    UserInfoWorker() = delete;

    static void getUserInfo(std::function<void(std::optional<MessagingReply>, std::optional<platform::Error>)> closure);
};
