#include "Kestrova/Scenes/ForgotUserNameScene/ForgotUserNameRouter.h"

#include "Kestrova/Scenes/ForgotUserNameScene/ForgotUserNameViewController.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/LoginRouteInput.h"

void ForgotUserNameRouter::navigateToLoginScene() {
    auto screen = viewController.lock();
    if (!screen || !screen->navigationController()) return;
    auto login = instantiateRegisteredScreen(LOGIN_STORYBOARD_ID, LOGIN_VC_ID);
    if (auto input = std::dynamic_pointer_cast<LoginRouteInput>(login)) {
        input->setHideBackButton(true);
        // The person came here to sign in with the name just found; they should not have to paste it.
        input->setUserName(screen->userName);
    }
    screen::push(viewController, login);
}
