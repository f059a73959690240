/*
 * Prepares a fresh allow-inbox-sync screen with its mailbox, pushes it, and on request turns off
 * its bottom button shortly afterwards.
 */
#include "Kestrova/UI/BaseRouter.h"

#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/ViewControllerAccessoryExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Navigation/NavigationController.h"

void BaseRouter::navigateToSignupSyncInboxScene(const std::shared_ptr<ui::ViewController>& viewController,
                                                EmailProvider emailProvider,
                                                std::shared_ptr<EmailAccountsResponseModel> emailAccountsResponseModel,
                                                bool clearPassword) {
    if (!viewController) return;
    // A build without the allow-inbox-sync screen stays where it is, rather than stopping.
    auto screen = instantiateRegisteredScreen(SIGNUP_SYNC_INBOX_STORYBOARD_ID, SIGNUP_SYNC_INBOX_VC_ID);
    if (!screen) return;
    // The screen gets its data before the push, so it is never shown without it. A registered
    // screen that does not implement the input interface is still pushed, but receives nothing.
    if (auto* input = dynamic_cast<SignupSyncInboxRouteInput*>(screen.get())) {
        input->setEmailProvider(emailProvider);
        input->setEmailAccountsResponseModel(std::move(emailAccountsResponseModel));
        input->setIsIMAP(true);
    }
    auto back = ui::BarButtonItem::create("");
    back->style = ui::BarButtonItem::Style::plain;
    // The back item goes on the screen being left, because a navigation bar takes the back
    // button's title from the controller beneath the top one.
    viewController->navigationItem().setBackBarButtonItem(back);
    if (auto navigation = viewController->navigationController()) navigation->pushViewController(screen, true);
    if (!clearPassword) return;
    // The block keeps the screen until it runs, shown or not.
    platform::DispatchQueue::main().asyncAfter(clearPasswordDelay, [screen] {
        // The bar is looked up only when the block runs; if the screen has none by then, nothing
        // is disabled and there is no second try.
        if (auto bar = customInputAccessoryView(*screen)) bar->setEnableBottomButton(false);
    });
}
