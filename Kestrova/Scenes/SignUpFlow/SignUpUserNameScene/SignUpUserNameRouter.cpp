/*
 * Carries out the user-name step's moves to other screens through the shared screen helpers, with
 * the storyboard and screen ids taken from the constants. The screen is held weakly, so the router
 * does not keep it alive. Only the terms route prepares its target and the navigation bar before
 * pushing.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpUserNameScene/SignUpUserNameRouter.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpUserNameScene/SignUpUserNameViewController.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/LegalRouteInput.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/NavigationController.h"

namespace {
void reportPageView(const std::string& path) {
    SiteCatalystTaggingHelper::callAdobeTracker(
        SiteCatalystTaggingHelper::AdobeTrackingHelperMethods::trackSCPageViewContextData,
        std::string(APP_HEADER) + path, SiteCatalystTaggingHelper::ContextData{});
}
}  // namespace

void SignUpUserNameRouter::navigateToEmailScene() {
    screen::pushRegistered(viewController, SIGNUP_EMAIL_STORYBOARD_ID, SIGNUP_EMAIL_VC_ID);
}

void SignUpUserNameRouter::navigateToTermsAndConditionsScene() {
    // The legal screens belong to another flow: a build without them stays on this step.
    auto legal = instantiateRegisteredScreen(LEGAL_STORYBOARD_ID, LEGAL_VC_ID);
    // The cast of a null screen gives null, so the title is skipped both when the legal screen is
    // missing and when it takes no title.
    if (auto* input = dynamic_cast<LegalRouteInput*>(legal.get()))
        input->setLegalTitle(localizedString("QK_Setting_Other_Section_T&C_Item", "T&C's"));
    // The bar belongs to the stack, not to one screen, so this tint stays until another is set;
    // the user-name screen's viewWillAppear puts white back.
    setNavBarColor(ui::Color::rgba(25 / 255.0, 72 / 255.0, 131 / 255.0, 1.0));
    screen::push(viewController, legal);
    reportPageView("/SignUp/TermsAndConditions");
}

void SignUpUserNameRouter::navigateToPrivacyPolicyScene() {
    screen::pushRegistered(viewController, PRIVACY_POLICY_STORYBOARD_NAME, PRIVACY_POLICY_STORYBOARD_ID);
    reportPageView("/SignUp/PrivacyPolicy");
}

void SignUpUserNameRouter::setNavBarColor(const std::optional<ui::Color>& color) {
    auto screen = viewController.lock();
    // A screen that is gone or stands in no navigation stack has no bar to paint.
    auto stack = screen ? screen->navigationController() : nullptr;
    if (!stack) return;
    stack->navigationBar()->setBackgroundImage(nullptr);
    stack->navigationBar()->setTintColor(color);
}
