#pragma once
// Fetches the signed-in user's identity record and hands it on as the user it describes (nothing for a reply
// that holds no profile), or the error. Holds no state. Main thread only.

#include <functional>
#include <optional>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/LoginDataModel.h"
#include "Platform/Core/Error.h"

class KESTROVA_APP_CORE_API UserInfoWorker final {
public:
    UserInfoWorker() = delete;

    static void getUserInfo(std::function<void(std::optional<User>, std::optional<platform::Error>)> closure);
};
