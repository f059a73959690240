/*
 * Opens an account's page from the category page. The screen is looked up by name and receives the
 * account through an interface, so its class is not needed here; one without that interface is
 * still pushed, but gets no account.
 */
#include "Kestrova/Scenes/ViewDataCategoryDetailsScene/ViewDataCategoryDetailsRouter.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/ViewDataCategoryDetailsScene/ViewDataCategoryDetailsViewController.h"
#include "Kestrova/UI/AccountDetailsRouteInput.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"

void ViewDataCategoryDetailsRouter::navigateToAccountDetailsWithSelectedAccount(
    const std::shared_ptr<AccountModel>& account) {
    auto page = viewController.lock();
    if (!page || !page->navigationController()) return;
    auto next = instantiateRegisteredScreen(ACCOUNT_DETAIL_STORYBOARD_NAME, ACCOUNT_DETAIL_STORYBOARD_ID);
    if (auto input = std::dynamic_pointer_cast<AccountDetailsRouteInput>(next))
        input->setSelectedAccountDetails(account);
    screen::push(viewController, next);
}
