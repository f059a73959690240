/*
 * Builds the legal document screen, titles it, recolours the navigation bar and then pushes the
 * screen from the page, which is held weakly.
 */
#include "Kestrova/Scenes/Legal/PrivacyPolicy/PrivacyPolicyRouter.h"

#include "Kestrova/Scenes/Legal/PrivacyPolicy/PrivacyPolicyViewController.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/LegalRouteInput.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/NavigationController.h"

void PrivacyPolicyRouter::navigateToTermsAndConditionsScene() {
    auto legal = instantiateRegisteredScreen(LEGAL_STORYBOARD_ID, LEGAL_VC_ID);
    // The title goes in before the push. A screen that does not implement LegalRouteInput goes on
    // to the push without one.
    if (auto input = std::dynamic_pointer_cast<LegalRouteInput>(legal))
        input->setLegalTitle(localizedString("QK_Setting_Other_Section_T&C_Item", "T&C's"));
    setNavBarColor(ui::Color::rgba(25 / 255.0, 72 / 255.0, 131 / 255.0, 1));
    screen::push(viewController, legal);
}

void PrivacyPolicyRouter::setNavBarColor(const ui::Color& color) {
    auto screen = viewController.lock();
    auto stack = screen ? screen->navigationController() : nullptr;
    if (!stack) return;
    // A null image removes one set earlier; the bar belongs to the stack, so the change outlasts
    // this call.
    stack->navigationBar()->setBackgroundImage(nullptr);
    stack->navigationBar()->setTintColor(color);
}
