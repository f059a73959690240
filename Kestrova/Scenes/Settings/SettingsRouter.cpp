/*
 * Carries out the moves away from the settings list. Most of them work on the navigation stack of
 * the screen held weakly in viewController; the move after sign-out takes the key window's root
 * stack instead and does not look at viewController.
 */
#include "Kestrova/Scenes/Settings/SettingsRouter.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/Settings/SettingsViewController.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/LegalRouteInput.h"
#include "Kestrova/UI/LoginRouteInput.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/App/Window.h"

void SettingsRouter::navigateToLoginAndSecurityScene() {
    screen::pushRegistered(viewController, LOGIN_AND_SECURITY_STORYBOARD_ID, LOGIN_AND_SECURITY_VC_ID);
}

void SettingsRouter::moveToLegalViewController(const std::optional<std::string>& legalTitle) {
    auto screen = viewController.lock();
    if (screen && screen->navigationController()) {
        auto legal = instantiateRegisteredScreen(LEGAL_STORYBOARD_ID, LEGAL_VC_ID);
        // The title is handed over before the push, so the legal screen has it before it is shown.
        // A null screen fails the cast, and push then refuses it.
        if (auto input = std::dynamic_pointer_cast<LegalRouteInput>(legal)) input->setLegalTitle(legalTitle);
        screen::push(viewController, legal);
    }
    // Sent even when nothing was pushed. The row titled "Privacy Policy" is counted as the app
    // header followed by "/Settings/Privacy Policy".
    SiteCatalystTaggingHelper::callAdobeTracker(
        SiteCatalystTaggingHelper::AdobeTrackingHelperMethods::trackSCPageViewContextData,
        std::string(APP_HEADER) + "/Settings/" + legalTitle.value_or(""), SiteCatalystTaggingHelper::ContextData{});
}

void SettingsRouter::navigateToSupportScene() {
    screen::pushRegistered(viewController, SUPPORT_STORYBOARD_ID, SUPPORT_VC_ID);
}

void SettingsRouter::navigateToConnectedEmailViewController() {
    screen::pushRegistered(viewController, CONNECTED_EMAIL_STORYBOARD_ID, CONNECTED_EMAIL_VC_ID);
}

// The signed-in state is already gone; only the screens change here.
void SettingsRouter::navigateToLoginScene() {
    auto window = ui::Application::shared().keyWindow();
    auto root = window ? std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController()) : nullptr;
    if (!root) return;
    // Both screens are made before the stack is touched, so if either is lacking the user stays on
    // the present stack instead of a half-built one.
    auto welcome = instantiateRegisteredScreen(WELCOME_STORYBOARD_NAME, WELCOME_STORYBOARD_ID);
    auto login = instantiateRegisteredScreen(LOGIN_STORYBOARD_ID, LOGIN_VC_ID);
    if (!welcome || !login) return;
    // The user just chose to leave: no biometric prompt greets them on the login screen.
    if (auto input = std::dynamic_pointer_cast<LoginRouteInput>(login)) input->setShouldntPromptLocalAuth(true);
    root->setNavigationBarHidden(false, false);
    // The last screen is the top one: login shows, and going back from it leads to welcome.
    root->setViewControllers({welcome, login}, true);
}

void SettingsRouter::moveToPreviousViewController() {
    auto screen = viewController.lock();
    auto stack = screen ? screen->navigationController() : nullptr;
    if (stack) stack->popViewController(true);
}
