/*
 * Picks the provider record for the current session: the user's during sign-up, the connected
 * email's otherwise, and null when that owner is absent.
 */
#include "Kestrova/Shared/SessionMailbox.h"

#include "Kestrova/Shared/GlobalVariables.h"
#include "Kestrova/Shared/KestrovaManager.h"

EmailProviderModel* sessionMailboxProviderModel() {
    if (GlobalVariables::isSignUpFlow) return KestrovaManager::user ? &KestrovaManager::user->emailProviderModel : nullptr;
    return KestrovaManager::connectedEmail ? &KestrovaManager::connectedEmail->emailProviderModel : nullptr;
}
