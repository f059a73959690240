/*
 * Fetches the connected mailboxes and removes one, leaving the results in the shared account store
 * and telling the delegate only that they are ready or have failed. A removal runs in steps, each
 * started by the reply to the one before: detach on the server, fetch the discovered accounts
 * again, then drop the mailbox from the stored list. The delegate hears of success only after the
 * last step, so a redraw at that point already finds the mailbox gone.
 */
#include "Kestrova/Scenes/ConnectedEmailScene/ConnectedEmailWorker.h"

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Kestrova/Core/Workers/EmailAccountsResponseModel.h"
#include "Platform/Core/Console.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"

std::shared_ptr<ConnectedEmailWorker> ConnectedEmailWorker::create() {
    return platform::Factory::make<ConnectedEmailWorker>();
}

// Built on first use and then kept, so later calls share one instance; the two accessors below
// work the same way.
EmailAccountsWorker& ConnectedEmailWorker::emailAccountsWorker() {
    if (!emailAccountsWorker_) emailAccountsWorker_.emplace();
    return *emailAccountsWorker_;
}

DetachEmailAccountWorker& ConnectedEmailWorker::deleteEmailWorker() {
    if (!deleteEmailWorker_) deleteEmailWorker_.emplace();
    return *deleteEmailWorker_;
}

AccountDiscoveryCompletedWorker& ConnectedEmailWorker::accountDiscoveryCompletedWorker() {
    if (!accountDiscoveryCompletedWorker_) accountDiscoveryCompletedWorker_.emplace();
    return *accountDiscoveryCompletedWorker_;
}

void ConnectedEmailWorker::getConnectedEmails() {
    // The callback holds a strong reference, so this worker lives until the reply arrives even if
    // its owner lets go. The delegate is held weakly and may be gone by then.
    auto self = platform::strongSelf(this);
    emailAccountsWorker().getEmailAccounts([self](bool isSuccess, const std::optional<platform::Error>&) {
        auto delegate = self->delegate.lock();
        if (!isSuccess) {
            if (delegate) delegate->passError(localizedString("QK_SystemErrorMessage"));
            platform::consoleLine("There was an error getting the last scan time.");
            return;
        }
        auto mailboxes = AccountManager::sharedInstance().getConnectedEmailAddressArray();
        // Keeps the greatest time by comparing the values as they are stored. Mailboxes without a
        // time are passed over, and if none has one the saved value stays untouched.
        std::optional<std::string> latest;
        for (const auto& mailbox : mailboxes)
            if (mailbox && mailbox->lastScanTime() && (!latest || *mailbox->lastScanTime() > *latest))
                latest = mailbox->lastScanTime();
        if (latest) UserDefaultsHelper::saveLastScanTime(*latest);
        for (const auto& mailbox : mailboxes) {
            if (!mailbox || !mailbox->emailAddress) continue;
            // A mailbox for which the store has no scanned accounts posts the connection error,
            // once per such mailbox. The list is still handed on afterwards, so this does not
            // count as a failed fetch.
            if (!AccountManager::sharedInstance().getScannedAccountsArray(*mailbox->emailAddress))
                platform::NotificationCenter::defaultCenter().post(CONNECTION_ERROR_ADDING_EMAIL);
        }
        if (delegate) delegate->passConnectedEmails();
    });
}

// Finds the account id that belongs to the address. An entry with the right address but no id is
// skipped and the search goes on; the first one with an id wins.
DetachEmailAccountRequestModel ConnectedEmailWorker::getDeletedAccountModel(const std::string& email) {
    DetachEmailAccountRequestModel request;
    for (const auto& mailbox : AccountManager::sharedInstance().getConnectedEmailAddressArray()) {
        if (mailbox && mailbox->emailAddress == email && mailbox->emailAccountId) {
            request.emailAccountId = std::to_string(*mailbox->emailAccountId);
            break;
        }
    }
    return request;
}

void ConnectedEmailWorker::remove(const std::string& connectedEmail) {
    auto self = platform::strongSelf(this);
    deleteEmailWorker().postDetachConnectedEmailWithCognito(
        getDeletedAccountModel(connectedEmail),
        [self, connectedEmail](const DetachEmailAccountResponseModel& response) {
            self->resultOfDetachConnectedEmail(response, connectedEmail);
        });
}

// The absence of an error is what counts as success here. The stored list is not touched yet, so a
// failed detach leaves the mailbox showing and the user can try again.
void ConnectedEmailWorker::resultOfDetachConnectedEmail(const DetachEmailAccountResponseModel& response,
                                                        const std::string& email) {
    if (!response.error) {
        startAccountDiscovery(email);
        return;
    }
    if (auto delegate = this->delegate.lock()) delegate->detachConnectedEmailFails(*response.error, email);
    platform::consoleLine("****Error occurred in Deleting Connected Email");
}

void ConnectedEmailWorker::startAccountDiscovery(const std::string& removeConnectedEmail) {
    auto self = platform::strongSelf(this);
    accountDiscoveryCompletedWorker().getAccountDiscoveryResults(
        [self, removeConnectedEmail](AccountDiscoveryResponseModel response) {
            const auto& outcome = response.wsResponseModel;
            // A missing outcome or a missing success flag is treated as failure.
            if (outcome && outcome->isSuccess.value_or(false)) {
                // Every reply arrives on the main thread, so the store is updated there before anything else runs.
                if (KestrovaManager::accountScanTimesDict())
                    KestrovaManager::accountScanTimesDict()->erase(removeConnectedEmail);
                // Without an array in the reply the scanned accounts already stored are kept.
                if (response.accountModelsArray)
                    AccountManager::sharedInstance().setScannedAccountsDict(*response.accountModelsArray);
                // The last step is queued rather than called directly, so it runs after this reply
                // handler has finished and sees the updated store.
                platform::DispatchQueue::main().async(
                    [self, removeConnectedEmail] { self->completedUpdatingUserAccounts(removeConnectedEmail); });
                platform::consoleLine("****Updated Accounts after Deleting Email");
                return;
            }
            if (outcome && outcome->error)
                if (auto delegate = self->delegate.lock())
                    delegate->detachConnectedEmailFails(*outcome->error, removeConnectedEmail);
            platform::consoleLine("****Error Occured in updating the Accounts after deleting Connected Email");
        });
}

void ConnectedEmailWorker::completedUpdatingUserAccounts(const std::string& removeConnectedEmail) {
    // Works on a copy, which is then stored back whole. Every entry with the address is erased,
    // duplicates included, while null entries stay.
    auto mailboxes = AccountManager::sharedInstance().getConnectedEmailAddressArray();
    std::erase_if(mailboxes,
                  [&](const auto& mailbox) { return mailbox && mailbox->emailAddress == removeConnectedEmail; });
    AccountManager::sharedInstance().setConnectedEmailAddressArray(std::move(mailboxes));
    // Must follow the store update, because the screen redraws from the store when it hears of the
    // success.
    if (auto delegate = this->delegate.lock()) delegate->detachConnectedEmailSuccess();
}
