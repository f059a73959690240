/*
 * Builds one request from the two names and the stored access token, and folds the messaging
 * object's two callbacks into the single completion.
 */
#include "Kestrova/Scenes/LoginAndSecurity/LoginAndSecurityWorker.h"

#include <utility>

#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingRequestResponse.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"

void LoginAndSecurityWorker::updateUserMetadata(const std::string& firstName, const std::string& lastName,
                                                Completion closure) {
    // Without a token the identity service would refuse the change: nothing is sent and nothing answered.
    auto token = UserKeychainStorageWorker::getAccessToken();
    if (!token) return;
    UpdateUserMetadataRequest request{firstName, lastName, *token};
    // Each callback keeps its own copy of the completion, which may run after this method has
    // returned. One fills the result and the other the error, never both.
    Messaging::instance()->updateUserMetadata(
        request, [closure](const UpdateUserMetadataResponse& response) { closure(response.code, std::nullopt); },
        [closure](std::optional<platform::Error> error) { closure(std::nullopt, std::move(error)); });
}
