#include "Kestrova/UI/SignOutHelper.h"

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/AccountsInScanning.h"
#include "Kestrova/UI/EmailProvider/EmailProviderFactory.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Kestrova/Core/Workers/AccountModelUpdateWorker.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Auth/GoogleSignIn.h"

void SignOutHelper::signOut() {
    AccountModelUpdateWorker::sharedInstance().postAccountModelUpdate();
    KestrovaManager::cleanAllValues();
    AccountManager::sharedInstance().cleanAllValues();
    // The next user must not see this user's mailboxes as syncing.
    AccountsInScanning::sharedInstance().removeAllFromInScanning();
    // A mailbox's sign-in record holds its provider credential, which no later user of the device may reuse.
    UserKeychainStorageWorker().removeEmailProviderDetails();
    EmailProviderHelper::doSignOut();
    platform::GoogleSignIn::shared()->disconnect();
    UserDefaultsHelper::removeSavedBreaches();
}
