/*
 * Carries a mailbox scan from sign-in to stored results through a chain of callbacks. The reply to
 * beginScan's request gives the scan id to requestStatus, and a status reply then ends the road,
 * schedules another request or fetches the results for accountDiscoveryComplete. One road object
 * travels the whole chain, while the list in scanning is shared: an address must be on it before
 * the scan starts, because requestStatus drops a road whose address is missing. Reconnecting
 * prepares that shared state but starts no scan itself. List loads and removals report back
 * through the worker's delegate methods.
 */
#include "Kestrova/Scenes/ConnectedEmailScene/ConnectedEmailInteractor.h"

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/AccountsInScanning.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/AppTimer.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/EmailProvider/EmailProviderFactory.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/UI/InAppNotification/InAppNotification.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/Core/Console.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Text/Text.h"

namespace {
// The typed password of a mailbox serves only the request that carries it.
void dropTypedPassword() {
    if (!KestrovaManager::connectedEmail()) return;
    auto& password = KestrovaManager::connectedEmail()->emailProviderModel.password;
    // The same length fits the string's present buffer, so the zeros go over the old characters
    // before reset lets the string go.
    if (password) password->assign(password->size(), '\0');
    password.reset();
}
}  // namespace

std::shared_ptr<ConnectedEmailWorker> ConnectedEmailInteractor::worker() {
    // Goes through setWorker rather than assigning the member, so a worker made here also gets its
    // delegate and can report back.
    if (!worker_) setWorker(ConnectedEmailWorker::create());
    return worker_;
}

// Takes over the worker's delegate. Passing null is allowed: the next call of worker() then makes
// a new one.
void ConnectedEmailInteractor::setWorker(std::shared_ptr<ConnectedEmailWorker> worker) {
    worker_ = std::move(worker);
    if (worker_) worker_->delegate = platform::weakSelf(this);
}

// Scan road.

void ConnectedEmailInteractor::beginScan(const std::string& accountAdded) {
    AppTimer::setIsTimeoutEnabled(false);
    // Shared by the callbacks of this scan, so the scan id and the count set in one step are seen
    // by the next. The strong self they capture keeps the interactor alive until the last of them
    // is released, even if the screen closes first.
    auto road = std::make_shared<ScanRoad>(ScanRoad{accountAdded, std::nullopt, 0});
    auto self = platform::strongSelf(this);
    oAuthWorker_.passOAuth([self, road](std::optional<ScanIdRetrievalResponseModel> response) {
        // No answer at all means the session ended under the request; the scan is over for this screen.
        if (!response) {
            self->endRoad(road, std::nullopt);
            return;
        }
        self->scanIdRetrievalRequestSuccess(*response, road);
    });
    // Runs as soon as passOAuth returns, without waiting for its reply, so the shared mailbox
    // record keeps no typed password while the scan goes on.
    dropTypedPassword();
}

// Takes every reply that arrived, refusals included. A missing success flag counts as a failure,
// and so does a success with a missing or empty scan id, since no status could be asked for
// without one. The message stays empty unless the reply carries an error, and the presenter then
// uses its general text.
void ConnectedEmailInteractor::scanIdRetrievalRequestSuccess(const ScanIdRetrievalResponseModel& response,
                                                             const std::shared_ptr<ScanRoad>& road) {
    const auto& outcome = response.wsResponseModel;
    bool succeeded = outcome && outcome->isSuccess.value_or(false);
    if (succeeded && response.scanId && !response.scanId->empty()) {
        road->scanId = response.scanId;
        requestStatus(road);
        return;
    }
    std::optional<std::string> message;
    if (outcome && outcome->error) message = outcome->error->localizedDescription;
    endRoad(road, message);
}

void ConnectedEmailInteractor::requestStatus(const std::shared_ptr<ScanRoad>& road) {
    // A mailbox that left the list (the user signed out) is no longer followed.
    if (!AccountsInScanning::sharedInstance().contains(road->account)) return;
    // Counted before sending, so a request counts whatever its reply turns out to be.
    ++road->statusRequests;
    auto self = platform::strongSelf(this);
    accountDiscoveryProgressWorker_.getAccountDiscoveryProgress(
        road->scanId, [self, road](const AccountDiscoveryProgressResponseModel& response) {
            self->accountDiscoveryInProgressSuccess(response, road);
        });
}

void ConnectedEmailInteractor::accountDiscoveryInProgressSuccess(const AccountDiscoveryProgressResponseModel& response,
                                                                 const std::shared_ptr<ScanRoad>& road) {
    // Checked again because the user may have signed out while the request was under way; a late
    // reply must not store results or show an error.
    if (!AccountsInScanning::sharedInstance().contains(road->account)) return;
    // An error reported by the service ends the road at once, whereas a reply that merely lacks a
    // status is tried again below.
    if (response.wsResponseModel && response.wsResponseModel->error) {
        endRoad(road, response.wsResponseModel->error->localizedDescription);
        return;
    }
    if (!response.status) {
        // An unreadable status says nothing about the scan: asked again, and counted like any other request.
        retryRequestStatus(road);
        return;
    }
    switch (*response.status) {
    case AccountDiscoveryProgressStatus::error:
        platform::consoleLine("Scan FAILED for " + road->account);
        endRoad(road, localizedString("QK_Scan_Failed_Error", "Scan Failed Error"));
        return;
    case AccountDiscoveryProgressStatus::completed:
    // Handled like a completed scan: the results are fetched and stored all the same.
    case AccountDiscoveryProgressStatus::mlError: {
        platform::consoleLine("Scan COMPLETED for " + road->account);
        auto self = platform::strongSelf(this);
        accountDiscoveryCompletedWorker_.getAccountDiscoveryResults(
            [self, road](const AccountDiscoveryResponseModel& results) {
                // Must come before the results are presented: the mailbox table leaves out
                // addresses still in scanning, so the finished one would go on showing as syncing.
                // accountDiscoveryComplete cannot do it, as it is not given the road.
                AccountsInScanning::sharedInstance().removeFromInScanning(road->account);
                self->accountDiscoveryComplete(results);
            });
        return;
    }
    case AccountDiscoveryProgressStatus::running:
        platform::consoleLine("Scan RUNNING for " + road->account);
        retryRequestStatus(road);
        return;
    }
}

// With the limit at 90, the reply to request 89 still schedules one more; if request 90 also
// brings no final status, 90 >= 90 ends the road with the retry message.
void ConnectedEmailInteractor::retryRequestStatus(const std::shared_ptr<ScanRoad>& road) {
    if (road->statusRequests >= maxRetryLimit) {
        endRoad(road, localizedString("QK_Scan_Retry_Failed_Error", "Scan Failed Error"));
        return;
    }
    auto self = platform::strongSelf(this);
    platform::DispatchQueue::main().asyncAfter(STATUS_TIME_INTERVAL, [self, road] { self->requestStatus(road); });
}

void ConnectedEmailInteractor::endRoad(const std::shared_ptr<ScanRoad>& road,
                                       const std::optional<std::string>& message) {
    // Taken off the list before the error is presented, so a screen that redraws on it no longer
    // counts this mailbox as syncing.
    AccountsInScanning::sharedInstance().removeFromInScanning(road->account);
    if (presenter) presenter->presentError(message);
}

void ConnectedEmailInteractor::accountDiscoveryComplete(const AccountDiscoveryResponseModel& response) {
    // Failed results return before anything is stored, so earlier accounts and the keychain stay
    // as they were.
    if (response.wsResponseModel && response.wsResponseModel->error) {
        if (presenter) presenter->presentError(response.wsResponseModel->error->localizedDescription);
        return;
    }
    auto& store = AccountManager::sharedInstance();
    // A reply without an account array leaves the stored accounts in place. Storing comes before
    // the loop, which goes over the store's accounts and not the reply's.
    if (response.accountModelsArray) store.setScannedAccountsDict(*response.accountModelsArray);
    platform::consoleLine("Main Scan Completed");
    for (const auto& account : store.scannedAccounts())
        if (account) account->updateAccountModel(store);
    saveEmailProviderDetailsToKeyChain();
    if (presenter) presenter->presentNewAccountResults();
    InAppNotification::show(InAppNotification::NotificationType::connectedEmailIsSuccess);
    callSiteCatalystForNewEmailSynced();
    platform::consoleLine("We have the results and we are ready to show them to the user");
}

void ConnectedEmailInteractor::saveEmailProviderDetailsToKeyChain() {
    if (!KestrovaManager::connectedEmail()) return;
    const auto& model = KestrovaManager::connectedEmail()->emailProviderModel;
    if (!model.emailId) return;
    userKeychainWorker_.storeUserOnFirstScanComplete(*model.emailId);
    userKeychainWorker_.storeEmailProvider(*model.emailId, model);
}

void ConnectedEmailInteractor::callSiteCatalystForNewEmailSynced() {
    SiteCatalystTaggingHelper::callAdobeTracker(
        SiteCatalystTaggingHelper::AdobeTrackingHelperMethods::trackSCPageViewContextData,
        std::string(APP_HEADER) + "/Settings/ConnectedEmails/NewEmailSynced", {{"event62", "event62"}});
}

// Mailbox list, removal and reconnect.

void ConnectedEmailInteractor::getConnectedEmails() {
    // A separate worker for each load; the one given to setWorker serves removals only.
    auto listWorker = ConnectedEmailWorker::create();
    listWorker->delegate = platform::weakSelf(this);
    listWorker->getConnectedEmails();
}

void ConnectedEmailInteractor::setupEmailProvider(const std::string& provider) {
    if (auto known = fromString<EmailProvider>(provider))
        emailProviderHelper = EmailProviderFactory::getEmailProvider(*known);
}

void ConnectedEmailInteractor::handleReconnect(std::shared_ptr<ui::ViewController> screen, const std::string& email) {
    if (!emailProviderHelper) return;
    // The address asked for is bound as the first argument, so reconnectSignedIn can compare it
    // with the one that comes back.
    emailProviderHelper->performSignInForMailbox(
        email, std::move(screen), platform::bindWeak(this, &ConnectedEmailInteractor::reconnectSignedIn, email));
}

// Only the mailbox the user chose may come back: another account's credential would scan the wrong inbox
// under this mailbox's name.
void ConnectedEmailInteractor::reconnectSignedIn(const std::string& email, EmailProviderModel model) {
    // A failed or cancelled sign-in ends here without a message, leaving the shared mailbox record
    // untouched.
    if (!model.isSuccess) return;
    if (!model.emailId || platform::text::lowercased(*model.emailId) != platform::text::lowercased(email)) {
        if (presenter) presenter->presentReconnectWrongMailbox(email, model.emailId.value_or(""));
        return;
    }
    // The record and the list in scanning both take the spelling asked for, not the provider's.
    // Both must be set before the presenter is told, because the scan that follows depends on
    // them.
    ConnectedEmail mailbox(email);
    mailbox.emailProviderModel = std::move(model);
    KestrovaManager::connectedEmail() = std::move(mailbox);
    GlobalVariables::isSignUpFlow() = false;
    AccountsInScanning::sharedInstance().addToInScanning(email);
    if (presenter) presenter->presentReconnectSignedIn();
}

void ConnectedEmailInteractor::removeSelectedEmail(const std::string& email) { worker()->remove(email); }

void ConnectedEmailInteractor::passConnectedEmails() {
    if (presenter) presenter->presentConnectedEmails();
}

void ConnectedEmailInteractor::passError(const std::string& message) {
    if (presenter) presenter->presentError(message);
}

void ConnectedEmailInteractor::detachConnectedEmailFails(const platform::Error& error, const std::string& email) {
    if (presenter) presenter->presentConnectedEmailFails(error, email);
}

void ConnectedEmailInteractor::detachConnectedEmailSuccess() {
    if (presenter) presenter->presentRemoveAccountCompleted();
}
