/*
 * Opens the scenes that follow login by pushing onto the login screen's navigation stack or by
 * replacing its contents. A push leaves login underneath, so the person can come back to it; the
 * sign-up and inbox-sync routes replace the whole stack and leave no login screen to return to.
 */
#include "Kestrova/Scenes/Login/LoginRouter.h"

#include "Kestrova/Scenes/Login/LoginViewController.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/UI/PreviousVCHolder.h"
#include "Platform/UI/Navigation/NavigationController.h"

// The screens of the other flows are found through the storyboard registry; one that is not registered in this
// build is reported and nothing opens, rather than the app stopping on a tap.
namespace {
// Null stands both for a screen that is gone and for one that is in no navigation stack, so
// callers need a single check.
std::shared_ptr<ui::NavigationController> stackOf(const std::weak_ptr<LoginViewController>& screen) {
    auto controller = screen.lock();
    return controller ? controller->navigationController() : nullptr;
}
}  // namespace

void LoginRouter::navigateToMainTabBarScene() {
    auto stack = stackOf(viewController);
    if (!stack) return;
    // These flags are shared by the whole process and are set before the home screen is made, so
    // it finds them in place from its first moment.
    GlobalVariables::isScanFailedAlertShown() = true;
    GlobalVariables::isFirstTimeUser() = false;
    if (auto home = instantiateRegisteredScreen("MainTabBar", MAINTABBAR_STORYBOARD_ID)) {
        stack->pushViewController(home, true);
    }
}

void LoginRouter::navigateToUserLockScreen() {
    screen::pushRegistered(viewController, USER_LOCK_STORYBOARD_NAME, USER_LOCK_STORYBOARD_ID);
}

void LoginRouter::navigateToSignUpFullNameScene() {
    auto stack = stackOf(viewController);
    if (!stack || stack->viewControllers().empty()) return;
    // Both screens are made before the stack is touched: if either is missing, the person stays on
    // login. The last element is the visible one, so full name shows and going back leads to
    // welcome.
    auto fullName = instantiateRegisteredScreen(SIGNUP_FULLNAME_STORYBOARD_ID, SIGNUP_FULLNAME_VC_ID);
    auto welcome = instantiateRegisteredScreen(WELCOME_STORYBOARD_NAME, WELCOME_STORYBOARD_ID);
    if (!fullName || !welcome) return;
    stack->setViewControllers({welcome, fullName}, true);
}

void LoginRouter::navigateToVerificationCodeScreen() {
    if (!stackOf(viewController)) return;
    auto codeScreen = instantiateRegisteredScreen(SIGNUP_CODE_VERIFICATION_NAME, SIGNUP_CODE_VERIFICATION_ID);
    // The origin is set before the push, so the code screen knows it was opened from login by the
    // time it appears.
    if (auto holder = std::dynamic_pointer_cast<PreviousVCHolder>(codeScreen)) {
        holder->previousVC = ViewControllerType::login;
    }
    screen::push(viewController, codeScreen);
}

void LoginRouter::navigateToNeedHelpLoginScene() {
    screen::pushRegistered(viewController, NEED_HELP_LOGIN_VIEWCONTROLLER_ID, NEED_HELP_LOGIN_VIEWCONTROLLER_ID);
}

void LoginRouter::navigateToEmailScanScene() {
    auto stack = stackOf(viewController);
    if (!stack) return;
    if (auto inboxSync = instantiateRegisteredScreen(SIGNUP_SYNC_INBOX_STORYBOARD_ID, SIGNUP_SYNC_INBOX_VC_ID)) {
        // The stack is left with inbox sync as its only screen, so there is nothing to go back to.
        stack->setViewControllers({inboxSync}, true);
    }
}

void LoginRouter::navigateToZipcodeScene() {
    screen::pushRegistered(viewController, SIGNUP_ZIPCODE_STORYBOARD_NAME, SIGNUP_ZIPCODE_STORYBOARD_ID);
}
