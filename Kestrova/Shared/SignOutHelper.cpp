#include "Kestrova/Shared/SignOutHelper.h"

#include "Kestrova/Shared/AccountManager.h"
#include "Kestrova/Shared/AccountsInScanning.h"
#include "Kestrova/Shared/EmailProvider/EmailProviderFactory.h"
#include "Kestrova/Shared/KestrovaManager.h"
#include "Kestrova/Shared/UserDefaultsHelper.h"
#include "Kestrova/Shared/Workers/AccountModelUpdateWorker.h"
#include "Kestrova/Shared/Workers/UserKeychainStorageWorker.h"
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
