/*
 * Opens the follow-up screens by storyboard name and identifier, pushing them through the weakly
 * held view controller. The account page is built here so that it can be given its account before
 * the push.
 */
#include "Kestrova/Scenes/FootprintScene/FootprintRouter.h"

#include "Kestrova/Scenes/FootprintScene/FootprintViewController.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/UI/AccountDetailsRouteInput.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"

void FootprintRouter::navigateToAccountDetails(const std::shared_ptr<AccountModel>& accountModel) {
    auto scene = viewController.lock();
    // Tested first, so that no page is built when there is no stack to push it on.
    if (!scene || !scene->navigationController()) return;
    auto details = instantiateRegisteredScreen(ACCOUNT_DETAIL_STORYBOARD_NAME, ACCOUNT_DETAIL_STORYBOARD_ID);
    // The interface spares the router the page's concrete class; a page that does not implement it
    // is pushed without an account.
    if (auto input = std::dynamic_pointer_cast<AccountDetailsRouteInput>(details))
        input->setSelectedAccountDetails(accountModel);
    screen::push(viewController, details);
}

void FootprintRouter::navigateToSettingsScene() {
    screen::pushRegistered(viewController, SETTINGS_STORYBOARD_NAME, SETTING_VC_ID);
}

void FootprintRouter::navigateToConnectedEmailScene() {
    screen::pushRegistered(viewController, CONNECTED_EMAIL_STORYBOARD_ID, CONNECTED_EMAIL_VC_ID);
}

void FootprintRouter::navigateToIMAPWebView() {
    screen::pushRegistered(viewController, EMAILLOGIN_STORYBOARD_ID, EMAIL_LOGIN_IMAP_WEB_VC_ID);
}
