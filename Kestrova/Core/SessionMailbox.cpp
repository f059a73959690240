/*
 * Returns a pointer into a record that KestrovaManager holds, so it is good only while that record
 * stays in place.
 */
#include "Kestrova/Core/SessionMailbox.h"

#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"

EmailProviderModel* sessionMailboxProviderModel() {
    if (GlobalVariables::isSignUpFlow())
        return KestrovaManager::user() ? &KestrovaManager::user()->emailProviderModel : nullptr;
    return KestrovaManager::connectedEmail() ? &KestrovaManager::connectedEmail()->emailProviderModel : nullptr;
}
