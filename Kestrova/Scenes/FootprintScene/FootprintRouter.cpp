#include "Kestrova/Scenes/FootprintScene/FootprintRouter.h"

#include "Kestrova/Scenes/FootprintScene/FootprintViewController.h"
#include "Kestrova/Shared/AccountDetailsRouteInput.h"
#include "Kestrova/Shared/Constants.h"
#include "Kestrova/Shared/Extensions/ViewControllerExtensions.h"
#include "Platform/UI/NavigationController.h"

void FootprintRouter::push(const std::shared_ptr<ui::ViewController>& next) const {
    auto scene = viewController.lock();
    auto stack = scene ? scene->navigationController() : nullptr;
    if (stack && next) stack->pushViewController(next, true);
}

void FootprintRouter::navigateToAccountDetails(const std::shared_ptr<AccountModel>& accountModel) {
    auto scene = viewController.lock();
    if (!scene || !scene->navigationController()) return;
    auto details = instantiateRegisteredScreen(ACCOUNT_DETAIL_STORYBOARD_NAME, ACCOUNT_DETAIL_STORYBOARD_ID);
    if (auto input = std::dynamic_pointer_cast<AccountDetailsRouteInput>(details)) input->setSelectedAccountDetails(accountModel);
    push(details);
}

void FootprintRouter::navigateToSettingsScene() {
    if (!viewController.lock()) return;
    push(instantiateRegisteredScreen(SETTINGS_STORYBOARD_NAME, SETTING_VC_ID));
}

void FootprintRouter::navigateToConnectedEmailScene() {
    if (!viewController.lock()) return;
    push(instantiateRegisteredScreen(CONNECTED_EMAIL_STORYBOARD_ID, CONNECTED_EMAIL_VC_ID));
}

void FootprintRouter::navigateToIMAPWebView() {
    if (!viewController.lock()) return;
    push(instantiateRegisteredScreen(EMAILLOGIN_STORYBOARD_ID, EMAIL_LOGIN_IMAP_WEB_VC_ID));
}
