/*
 * Passes each outcome to the screen through a weak pointer locked for the length of the call, so
 * an outcome that arrives after the screen has gone is dropped. Both failure kinds share one
 * display method and differ in the text.
 */
#include "Kestrova/Scenes/LoginAndSecurity/LoginAndSecurityPresenter.h"

#include "Kestrova/Core/Extensions/PlainStringExtensions.h"

void LoginAndSecurityPresenter::presentUserMetadataUpdateSuccess() {
    if (auto screen = viewController.lock()) screen->displaySaveUserInfoSuccess();
}

void LoginAndSecurityPresenter::presentUserMetadataFailure() {
    if (auto screen = viewController.lock())
        screen->displaySaveUserInfoFailed(localizedString("QK_SystemErrorMessage", "Save Failed Error"));
}

void LoginAndSecurityPresenter::presentNoInternetError(const std::string&) {
    if (auto screen = viewController.lock())
        screen->displaySaveUserInfoFailed(localizedString("QK_NoInternetConnectionMessage", "No Internet"));
}
