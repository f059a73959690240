/*
 * Asks the service how an inbox scan stands and turns the reply into a status with an outcome. The
 * foreground overloads send one request and pass the result, or an error with a localized message,
 * to the caller. The background check takes its scan id from the keychain, wraps the request in a
 * background task and decides from the status whether the scan is over. An ended scan goes through
 * generateLocalNotificationForAccountDiscoveryScan, which clears the stored id, so later checks
 * stop at once.
 */
#include "Kestrova/Core/Workers/AccountDiscoveryProgressWorker.h"

#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Utils.h"
#include "Kestrova/Core/Workers/BackgroundChecks.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Core/Console.h"

namespace {

// A status reply is a success even when its state is unknown; a reply that is no status reply is not.
AccountDiscoveryProgressResponseModel decodeReply(const std::optional<AccountDiscoveryProgressResponseModel>& reply) {
    AccountDiscoveryProgressResponseModel response;
    if (reply) response = *reply;
    // Replaces any outcome copied from the reply; success here means that a reply was read,
    // whatever its status says.
    response.wsResponseModel = WSResponseModel{std::nullopt, std::nullopt, reply.has_value()};
    return response;
}

}  // namespace

void AccountDiscoveryProgressWorker::getAccountDiscoveryProgress(
    std::function<void(AccountDiscoveryProgressResponseModel response)> closure) {
    getAccountDiscoveryProgress(KestrovaManager::scanId(), std::move(closure));
}

void AccountDiscoveryProgressWorker::getAccountDiscoveryProgress(
    std::optional<std::string> scanId, std::function<void(AccountDiscoveryProgressResponseModel response)> closure) {
    AccountDiscoveryRequestModel request;
    request.setupScanId(std::move(scanId));
    Messaging::instance()->scanStatusScanidPost(
        request,
        [closure](const std::optional<AccountDiscoveryProgressResponseModel>& reply) { closure(decodeReply(reply)); },
        [closure](std::optional<platform::Error> error) {
            AccountDiscoveryProgressResponseModel response;
            WSResponseModel outcome{std::nullopt, std::nullopt, false};
            // A failure without an error object still reports isSuccess false, so callers have to
            // test that flag and not the presence of an error.
            if (error) {
                auto message = Utils::getErrorMessage(error->code);
                // Domain and code are kept for callers that branch on them; just the wording
                // changes, both in the error itself and in its user info. Code 1, for example,
                // gets the "cannot connect" message.
                platform::Error mapped{error->domain, error->code, message};
                mapped.userInfo["NSLocalizedDescription"] = message;
                outcome.error = std::move(mapped);
            }
            response.wsResponseModel = outcome;
            closure(response);
        });
}

void AccountDiscoveryProgressWorker::getAccountDiscoveryProgressWhileInBackground(
    std::function<void(bool isSuccess)> closure) {
    auto scanId = UserKeychainStorageWorker::getAccountDiscoveryScanID();
    // Returns before a background task is begun, so none is left open; the closure is not called
    // in this case.
    if (!scanId) return;
    AccountDiscoveryRequestModel request;
    request.scanId = scanId;
    auto task = BackgroundChecks::beginTask(accountDiscoveryBackgroundTask);
    Messaging::instance()->scanStatusScanidPost(
        request,
        [closure, task](const std::optional<AccountDiscoveryProgressResponseModel>& reply) {
            BackgroundChecks::endTask(task, accountDiscoveryBackgroundTask);
            auto response = decodeReply(reply);
            bool isSuccess = response.wsResponseModel && response.wsResponseModel->isSuccess.value_or(false);
            if (isSuccess && response.status) {
                // A scan that ended with mlError is announced like a completed one. A running
                // scan, or a reply without a known status, raises nothing and keeps the stored id,
                // so the next fetch asks again, while the closure still hears true.
                switch (*response.status) {
                case AccountDiscoveryProgressStatus::completed:
                case AccountDiscoveryProgressStatus::mlError:
                    generateLocalNotificationForAccountDiscoveryScan(true);
                    break;
                case AccountDiscoveryProgressStatus::error:
                    generateLocalNotificationForAccountDiscoveryScan(false);
                    break;
                case AccountDiscoveryProgressStatus::running: break;
                }
            }
            if (closure) closure(isSuccess);
        },
        [closure, task](const std::optional<platform::Error>& error) {
            BackgroundChecks::endTask(task, accountDiscoveryBackgroundTask);
            // Here the closure runs before the notice is raised and the id cleared, the reverse of
            // the reply path, so it must not count on either having happened.
            if (closure) closure(false);
            if (!BackgroundChecks::isTransientNetworkFailure(error))
                generateLocalNotificationForAccountDiscoveryScan(false);
        });
}

void AccountDiscoveryProgressWorker::generateLocalNotificationForAccountDiscoveryScan(bool successStatus) {
    auto text = localizedString(
        successStatus ? "QK_Acount_Discovery_Notification" : "QK_Acount_Discovery_Failure_Notification", "Message");
    KestrovaManager::isLoggedIn() = true;
    // Forgetting the id is what limits a scan to one notice: the next background check finds no id
    // and returns.
    UserKeychainStorageWorker::clearAccountDiscoveryScanID();
    BackgroundChecks::raiseNotice(text, successStatus ? DeeplinkUrl::login : DeeplinkUrl::gmailOrOutlookEmail);
}

void AccountDiscoveryProgressWorker::endBackgroundTask() {
    BackgroundChecks::endTask(accountDiscoveryBackgroundTask, accountDiscoveryBackgroundTask);
}
