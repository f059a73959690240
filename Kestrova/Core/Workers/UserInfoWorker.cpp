/*
 * Passes both outcomes of the user info request to one completion.
 */
#include "Kestrova/Core/Workers/UserInfoWorker.h"

#include "Kestrova/Core/Messaging/Messaging.h"

void UserInfoWorker::getUserInfo(std::function<void(std::optional<User>, std::optional<platform::Error>)> closure) {
    Messaging::instance()->userInfoGet([closure](std::optional<User> user) { closure(std::move(user), std::nullopt); },
                                       [closure](std::optional<platform::Error> error) {
                                           // With neither user nor error the completion would see
                                           // a reply without a profile, so it is not called.
                                           if (error) closure(std::nullopt, std::move(error));
                                       });
}
