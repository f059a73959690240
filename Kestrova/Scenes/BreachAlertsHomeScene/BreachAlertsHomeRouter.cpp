/*
 * Switches the main tab screen to the premium tab, then unwinds the breach page's own navigation
 * stack.
 */
#include "Kestrova/Scenes/BreachAlertsHomeScene/BreachAlertsHomeRouter.h"

#include "Kestrova/Scenes/BreachAlertsHomeScene/BreachAlertsHomeViewController.h"
#include "Kestrova/UI/AppHelper.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/TabBarController.h"

namespace {
// The main tab screen's premium tab.
constexpr std::size_t premiumTab = 3;
}  // namespace

void BreachAlertsHomeRouter::navigateToPremiumScene() {
    if (auto tabs = AppHelper::mainTabBarController()) tabs->setSelectedIndex(premiumTab);
    // The page is held weakly, so it may be gone; then there is no stack to unwind.
    auto screen = viewController.lock();
    if (auto stack = screen ? screen->navigationController() : nullptr) stack->popToRootViewController(true);
}
