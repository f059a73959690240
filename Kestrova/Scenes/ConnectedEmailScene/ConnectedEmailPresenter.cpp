/*
 * Turns the interactor's outcomes into calls on a weakly held screen, choosing the message text
 * where the interactor gives none. Work that concerns the whole app, the idle timer and the
 * activity tab icon, stays outside the check that the screen still exists.
 */
#include "Kestrova/Scenes/ConnectedEmailScene/ConnectedEmailPresenter.h"

#include "Kestrova/UI/AppHelper.h"
#include "Kestrova/UI/MainTabScreen.h"
#include "Kestrova/Core/AppTimer.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Platform/UI/Navigation/TabBarController.h"

void ConnectedEmailPresenter::refreshActivityTabIcon() {
    // Does nothing when there is no tab bar controller or it is of another type, since the cast
    // then gives null.
    if (auto tabs = std::dynamic_pointer_cast<MainTabScreen>(AppHelper::mainTabBarController()))
        tabs->setActivityTabBarItemImage();
}

void ConnectedEmailPresenter::presentNewAccountResults() {
    // Set before the screen is looked up, so that closing the screen during a scan cannot leave
    // the idle timer off.
    AppTimer::setIsTimeoutEnabled(true);
    if (auto screen = viewController.lock()) screen->displayNewEmailAdded();
    refreshActivityTabIcon();
}

void ConnectedEmailPresenter::presentError(const std::optional<std::string>& message) {
    AppTimer::setIsTimeoutEnabled(true);
    if (auto screen = viewController.lock())
        screen->displayResponseError(message ? *message : localizedString("QK_SystemErrorMessage", "Error"));
}

void ConnectedEmailPresenter::presentConnectedEmails() {
    AppTimer::setIsTimeoutEnabled(true);
    if (auto screen = viewController.lock()) screen->displayConnectedEmails();
}

void ConnectedEmailPresenter::presentConnectedEmailsError() {
    AppTimer::setIsTimeoutEnabled(true);
    if (auto screen = viewController.lock()) screen->displayConnectedEmailsError();
}

void ConnectedEmailPresenter::presentConnectedEmailFails(const platform::Error& error,
                                                         const std::string& selectedEmail) {
    // The idle timer is left alone here, as removing a mailbox does not switch it off.
    if (auto screen = viewController.lock()) screen->displayError(error.localizedDescription, selectedEmail);
}

void ConnectedEmailPresenter::presentRemoveAccountCompleted() {
    if (auto screen = viewController.lock()) screen->displayRemoveAccountCompleted();
    refreshActivityTabIcon();
}

void ConnectedEmailPresenter::presentReconnectSignedIn() {
    if (auto screen = viewController.lock()) screen->displayReconnectSignedIn();
}

void ConnectedEmailPresenter::presentReconnectWrongMailbox(const std::string& expected, const std::string& signedIn) {
    // An empty address means the sign-in named none. The other text takes the signed-in address
    // first and the expected one second, the reverse of this method's parameters.
    auto message = signedIn.empty()
                       ? localizedString("QK_ConnectedEmail_Reconnect_No_Address_Message", "", expected)
                       : localizedString("QK_ConnectedEmail_Reconnect_Wrong_Mailbox_Message", "", signedIn, expected);
    if (auto screen = viewController.lock()) screen->displayReconnectWrongMailbox(message);
}
