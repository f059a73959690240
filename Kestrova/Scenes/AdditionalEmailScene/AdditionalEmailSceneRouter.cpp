/*
 * Moves from the add-e-mail form to its neighbouring screens. The form is held weakly and locked
 * for each call, and a move is silently dropped when the form, its navigation stack or the target
 * screen is not there.
 */
#include "Kestrova/Scenes/AdditionalEmailScene/AdditionalEmailSceneRouter.h"

#include "Kestrova/Scenes/AdditionalEmailScene/AdditionalEmailSceneViewController.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/UI/BaseRouter.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Platform/UI/Navigation/NavigationController.h"

void AdditionalEmailSceneRouter::navigateToUnsupportedEmailScene() {
    auto screen = viewController.lock();
    if (!screen) return;
    // Presented by the form itself, so this needs no navigation stack.
    if (auto unsupported =
            instantiateRegisteredScreen(UNSUPPORTED_EMAIL_STORYBOARD_NAME, UNSUPPORTED_EMAIL_STORYBOARD_ID))
        screen->present(unsupported, true);
}

void AdditionalEmailSceneRouter::closeAdditionalEmailView() {
    auto screen = viewController.lock();
    if (!screen) return;
    if (auto stack = screen->navigationController()) stack->popViewController(true);
}

void AdditionalEmailSceneRouter::navigateToSignupSyncInboxScene(const std::string& email) {
    // Set ahead of the checks below, so the flag changes whether or not a screen follows.
    GlobalVariables::isSignUpFlow() = false;
    auto screen = viewController.lock();
    if (!screen) return;
    auto stack = screen->navigationController();
    if (!stack) return;
    auto inboxSync = instantiateRegisteredScreen(SIGNUP_SYNC_INBOX_STORYBOARD_ID, SIGNUP_SYNC_INBOX_VC_ID);
    if (!inboxSync) return;
    // The address is handed over before the push; a screen that does not take this input is pushed
    // without it.
    if (auto* input = dynamic_cast<SignupSyncInboxRouteInput*>(inboxSync.get())) input->setConnectedNewEmail(email);
    stack->pushViewController(inboxSync, true);
}
