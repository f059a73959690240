/*
 * Turns both callbacks of the e-mail scan request into one reply shape, so a caller tells success
 * from failure by `wsResponseModel` alone.
 */
#include "Kestrova/Core/Workers/OAuthWorker.h"

#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Messaging/Messaging.h"

void OAuthWorker::passOAuth(Closure closure) {
    ScanIdRetrievalRequestAWSModel request;
    request.setAllValues();
    Messaging::instance()->ingestEmailScanPost(
        request,
        [closure](ScanIdRetrievalResponseModel response) {
            // Set before the closure runs, so the caller already finds the new scan id in the
            // session.
            KestrovaManager::scanId() = response.scanId;
            response.wsResponseModel = WSResponseModel{std::nullopt, std::nullopt, true};
            closure(response);
        },
        [closure](std::optional<platform::Error> error) {
            ScanIdRetrievalResponseModel failed;
            failed.wsResponseModel = WSResponseModel{std::nullopt, std::move(error), false};
            closure(failed);
        });
}
