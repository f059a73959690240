/*
 * Reports a missing sign-in setting on the console in every case, then shows the alert when there
 * is a screen to present it over.
 */
#include "Kestrova/UI/EmailProvider/SignInSettingsAlert.h"

#include "Kestrova/UI/ActivityIndicatorView/LoadingIndicator.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Platform/Core/Console.h"

void showSignInNotSetUp(const std::shared_ptr<ui::ViewController>& over, const std::string& provider,
                        const std::string& missing, const std::string& file) {
    // Said on the console too: whoever deploys the build reads it there.
    platform::consoleLine(provider + " sign-in is not set up: " + missing + " is missing from " + file + ".");
    if (!over) return;
    // The indicator may still be running from the tap that asked for the sign-in, and no later
    // step will end it.
    LoadingIndicator::hide();
    over->present(createAlert(localizedString("QK_SignIn_Not_Set_Up_Title", "", provider),
                              localizedString("QK_SignIn_Not_Set_Up_Message", "", missing, file)),
                  true);
}
