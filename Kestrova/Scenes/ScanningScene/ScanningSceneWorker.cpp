/*
 * Asks for the mailbox list and, in the callback, picks the latest scan time out of the shared
 * account manager and saves it to the user defaults.
 */
#include "Kestrova/Scenes/ScanningScene/ScanningSceneWorker.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/UserDefaultsHelper.h"

std::shared_ptr<EmailAccountsWorker> ScanningSceneWorker::emailAccountsWorker() {
    if (!emailAccountsWorker_) emailAccountsWorker_ = std::make_shared<EmailAccountsWorker>();
    return emailAccountsWorker_;
}

void ScanningSceneWorker::getConnectedEmails() {
    // Captures nothing, so the callback does not depend on this worker still existing. A failed
    // request leaves the stored time as it was.
    emailAccountsWorker()->getEmailAccounts([](bool isSuccess, const std::optional<platform::Error>&) {
        if (!isSuccess) {
            std::puts("There was an error getting the last scan time.");
            return;
        }
        // The service writes its scan times so that their text order is their time order.
        std::optional<std::string> newest;
        for (const auto& mailbox : AccountManager::sharedInstance().getConnectedEmailAddressArray()) {
            if (!mailbox || !mailbox->lastScanTime()) continue;
            // Compares as text. With times A, C, B in rising order A < B < C, newest goes A, then
            // C, and B is passed over.
            if (!newest || *mailbox->lastScanTime() > *newest) newest = mailbox->lastScanTime();
        }
        // Without a single scan time nothing is written, so an earlier saved value survives.
        if (newest) UserDefaultsHelper::saveLastScanTime(*newest);
    });
}
