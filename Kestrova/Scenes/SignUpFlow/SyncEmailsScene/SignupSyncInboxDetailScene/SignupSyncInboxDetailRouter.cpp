/*
 * Carries out the two exits of the inbox-sync explanation, one by pushing a registered screen and
 * one by popping the stack, both through a weak reference to the screen.
 */
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncInboxDetailScene/SignupSyncInboxDetailRouter.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncInboxDetailScene/SignupSyncInboxDetailViewController.h"
#include "Kestrova/Core/Constants.h"
#include "Platform/UI/App/Application.h"

void SignupSyncInboxDetailRouter::navigateToSyncEmailCapture() {
    screen::pushRegistered(viewController, SIGNUP_SYNC_EMAILCAPTURE_STORYBOARD_NAME,
                           SIGNUP_SYNC_EMAILCAPTURE_STORYBOARD_ID);
}

void SignupSyncInboxDetailRouter::navigateToPreviousViewController() {
    // Set before the weak reference is checked, so the light content is applied whether or not a
    // pop follows.
    ui::Application::shared().statusBarStyle = ui::StatusBarStyle::lightContent;
    auto screen = viewController.lock();
    if (!screen) return;
    if (auto stack = screen->navigationController()) stack->popViewController(true);
}
