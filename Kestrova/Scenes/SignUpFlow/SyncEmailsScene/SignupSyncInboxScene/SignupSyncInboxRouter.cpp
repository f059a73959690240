/*
 * Moves the user on from the allow-inbox-sync screen or back from it. The forward routes push a
 * screen registered under a storyboard name and id, while the two ways back pop the screen's own
 * stack, by one or down to a named class.
 */
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncInboxScene/SignupSyncInboxRouter.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncInboxScene/SignupSyncInboxViewController.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Logging.h"
#include "Platform/UI/Navigation/NavigationController.h"

namespace {
// The connected-mailboxes screen's class, as it names itself; its header belongs to another flow.
constexpr const char* connectedEmailClassName = "ConnectedEmailViewController";
}  // namespace

void SignupSyncInboxRouter::navigateToIMAPWebView() {
    screen::pushRegistered(viewController, EMAILLOGIN_STORYBOARD_ID, EMAIL_LOGIN_IMAP_WEB_VC_ID);
}

void SignupSyncInboxRouter::navigateToScanningScreen() {
    screen::pushRegistered(viewController, SCANNING_STORYBOARD_NAME, SCANNING_STORYBOARD_ID);
}

void SignupSyncInboxRouter::navigateBackToConnectedEmailsScene() {
    auto screen = viewController.lock();
    if (!screen) return;
    auto stack = screen->navigationController();
    if (!stack) return;
    // The walk starts at the root of the stack, so the first match is the lowest one, and popping
    // to it removes all that stands above. The method returns straight after the pop because the
    // stack being walked has just changed.
    for (const auto& controller : stack->viewControllers()) {
        if (controller->className() == connectedEmailClassName) {
            stack->popToViewController(*controller, true);
            return;
        }
    }
    DLogMessageOnly("ConnectedEmailViewController not in nav stack");
}

void SignupSyncInboxRouter::navigateToSignupSyncInboxDetailScene() {
    screen::pushRegistered(viewController, SIGNUP_SYNC_INBOXDETAIL_STORYBOARD_NAME,
                           SIGNUP_SYNC_INBOXDETAIL_STORYBOARD_ID);
}

void SignupSyncInboxRouter::moveToPreviousViewController() {
    auto screen = viewController.lock();
    if (!screen) return;
    if (auto stack = screen->navigationController()) stack->popViewController(true);
}
