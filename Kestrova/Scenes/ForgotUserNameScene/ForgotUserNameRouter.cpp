#include "Kestrova/Scenes/ForgotUserNameScene/ForgotUserNameRouter.h"

#include "Kestrova/Scenes/ForgotUserNameScene/ForgotUserNameViewController.h"
#include "Kestrova/Scenes/Login/LoginViewController.h"
#include "Kestrova/Scenes/ScreenScaffold.h"

void ForgotUserNameRouter::navigateToLoginScene() {
    auto screen = viewController.lock();
    if (!screen || !screen->navigationController()) return;
    auto login = LoginViewController::getInstance();
    login->hideBackButton = true;
    screen::push(viewController, login);
}
