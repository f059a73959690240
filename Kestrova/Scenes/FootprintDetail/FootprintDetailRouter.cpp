/*
 * Opens an account's page in a navigation controller of its own, presented over the panel.
 */
#include "Kestrova/Scenes/FootprintDetail/FootprintDetailRouter.h"

#include "Kestrova/Scenes/FootprintDetail/FootprintDetailViewController.h"
#include "Kestrova/UI/AccountDetailsRouteInput.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Platform/UI/Navigation/NavigationController.h"

void FootprintDetailRouter::navigateToAccountDetails(const std::shared_ptr<AccountModel>& accountModel) {
    auto panel = viewController.lock();
    if (!panel) return;
    auto details = instantiateRegisteredScreen(ACCOUNT_DETAIL_STORYBOARD_NAME, ACCOUNT_DETAIL_STORYBOARD_ID);
    if (!details) return;
    // The account is handed over before the page is presented, so it is there when the page
    // appears. A page that does not take this input is still shown, without the account.
    if (auto* input = dynamic_cast<AccountDetailsRouteInput*>(details.get()))
        input->setSelectedAccountDetails(accountModel);
    panel->present(ui::NavigationController::create(details), true);
}
