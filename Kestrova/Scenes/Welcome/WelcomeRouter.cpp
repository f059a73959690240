#include "Kestrova/Scenes/Welcome/WelcomeRouter.h"

#include "Kestrova/Scenes/Login/LoginViewController.h"
#include "Kestrova/Scenes/Welcome/WelcomeViewController.h"
#include "Kestrova/Shared/Constants.h"
#include "Kestrova/Shared/Extensions/ViewControllerExtensions.h"
#include "Platform/UI/NavigationController.h"

namespace {
void pushOver(const std::weak_ptr<WelcomeViewController>& welcome, const std::shared_ptr<ui::ViewController>& next) {
    auto screen = welcome.lock();
    auto stack = screen ? screen->navigationController() : nullptr;
    if (stack && next) stack->pushViewController(next, true);
}
}  // namespace

void WelcomeRouter::navigateToLoginScreen() { pushOver(viewController, LoginViewController::getInstance()); }

void WelcomeRouter::navigateToSignupScreen() {
    // Sign-up belongs to another flow; a build without it leaves the user on the welcome screen.
    if (auto fullName = instantiateRegisteredScreen(SIGNUP_FULLNAME_STORYBOARD_ID, SIGNUP_FULLNAME_VC_ID))
        pushOver(viewController, fullName);
}
