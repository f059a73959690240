#include "Kestrova/Core/Workers/OAuthWorker.h"

#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingImplBase.h"

platform::Error decodingFailureError(const DecodingError& error) {
    platform::Error result{"NSCocoaErrorDomain", 4864,
                           "The data couldn't be read because it isn't in the correct format."};
    result.userInfo["NSDebugDescription"] = error.description();
    return result;
}

void OAuthWorker::passOAuth(Closure closure) {
    ScanIdRetrievalRequestAWSModel request;
    request.setAllValues();
    Messaging::instance()->ingestEmailScanPost(
        request,
        [closure](std::optional<MessagingReply> reply) {
            const nlohmann::json* json = reply ? reply->json() : nullptr;
            if (!json) {
                // A success without a body names no scan; the screens still need an answer to stop waiting.
                ScanIdRetrievalResponseModel failed;
                failed.wsResponseModel = WSResponseModel{std::nullopt, MessagingImplBase::createFatalError(), false};
                closure(failed);
                return;
            }
            auto decoded = ScanIdRetrievalResponseModel::decode(*json);
            if (!decoded) {
                ScanIdRetrievalResponseModel failed;
                failed.scanId = "";
                failed.wsResponseModel = WSResponseModel{std::nullopt, decodingFailureError(decoded.error()), false};
                closure(failed);
                return;
            }
            auto response = *decoded;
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
