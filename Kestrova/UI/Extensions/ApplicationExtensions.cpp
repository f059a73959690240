#include "Kestrova/UI/Extensions/ApplicationExtensions.h"

#include "Kestrova/UI/ActivityIndicatorView/LoadingIndicator.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/UI/AppHelper.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/LocalAuthManager.h"
#include "Kestrova/Core/Messaging/ExpiredSessionHandler.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/UI/SignOutHelper.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Kestrova/Core/Workers/AccountModelUpdateWorker.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/App/Window.h"

namespace {

class SessionExpiredPromptHandler final : public ExpiredSessionHandler {
public:
    void hideLoadingOverlay() override { LoadingIndicator::hide(); }
    void showSessionExpiredPrompt() override { sessionExpiredPrompt(); }
};

// The login screen's entry in its storyboard.
constexpr const char* loginViewControllerId = "LoginViewController";

}  // namespace

void sessionExpiredPrompt() {
    auto top = AppHelper::topViewController();
    std::shared_ptr<ui::AlertController> alert;
    if (LocalAuthManager::shared().isEnabledInUserDefaults()) {
        alert = createGenericAlert(localizedString("QK_Expired_Session_Title"),
                                   localizedString("QK_Expired_Session_Refresh_Message"), localizedString("QK_No"),
                                   localizedString("QK_Yes"), renewAccessToken, navigateToLoginScreen);
    } else {
        alert = createAlert(localizedString("QK_Expired_Session_Title"),
                            localizedString("QK_Expired_Session_No_Refresh_Message"), navigateToLoginScreen);
    }
    // Whether or not there is a screen to present on, the overlay must not keep blocking the app.
    LoadingIndicator::hide();
    if (top) top->present(alert, true);
}

void renewAccessToken() {
    Messaging::instance()->renewAccessToken([] {},
                                            [](const std::optional<platform::Error>&) { navigateToLoginScreen(); });
}

void navigateToLoginScreen() {
    SignOutHelper::signOut();
    auto window = ui::Application::shared().keyWindow();
    auto navigation =
        window ? std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController()) : nullptr;
    if (!navigation) return;
    // A sheet the lost session had open (a one-time welcome, a picker) must not stay over the login screen.
    if (navigation->presentedViewController()) navigation->dismiss(false);
    auto welcome = ui::Storyboard::named(WELCOME_STORYBOARD_NAME)->instantiateViewController(WELCOME_STORYBOARD_ID);
    auto login = ui::Storyboard::named(LOGIN_STORYBOARD_ID)->instantiateViewController(loginViewControllerId);
    navigation->setNavigationBarHidden(false, false);
    navigation->setViewControllers({welcome, login}, true);
}

std::optional<std::string> appVersion() {
    const auto& info = platform::Bundle::main().infoDictionary();
    auto version = info.find("CFBundleShortVersionString");
    if (version == info.end() || !version->is_string()) return std::nullopt;
    return version->get<std::string>();
}

std::shared_ptr<ui::View> statusBarView(ui::Application& application) { return application.statusBarView(); }

void recolourStatusBar(std::shared_ptr<ui::Image> (*gradient)()) {
    auto statusBar = statusBarView(ui::Application::shared());
    // A clear strip shows the screen (and an alert's dimming) through it: giving it the gradient would paint a
    // blue band over a screen that has none, and leave it there once the alert is gone.
    if (!statusBar || !statusBar->backgroundColor()) return;
    if (const auto& colour = *statusBar->backgroundColor(); !colour.isPattern() && colour.alpha <= 0) return;
    statusBar->setBackgroundColor(ui::Color::pattern(gradient()));
}

void registerExpiredSessionHandling() {
    ExpiredSessionHandler::setShared(std::make_shared<SessionExpiredPromptHandler>());
}
