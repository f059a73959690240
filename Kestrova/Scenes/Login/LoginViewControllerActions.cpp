// The acting half of the login screen: its controls, the biometric attempt and the display operations through
// which the presenter reports a login's outcome.

#include "Kestrova/Scenes/Login/LoginViewController.h"

#include "Kestrova/Shared/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Shared/Constants.h"
#include "Kestrova/Shared/ActivityIndicatorView/LoadingIndicator.h"
#include "Kestrova/Shared/Appearance.h"
#include "Kestrova/Shared/Extensions/AlertControllerExtensions.h"
#include "Kestrova/Shared/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/Shared/Extensions/TextFieldExtensions.h"
#include "Kestrova/Shared/Extensions/StringExtensions.h"
#include "Kestrova/Shared/GlobalVariables.h"
#include "Kestrova/Shared/KestrovaManager.h"
#include "Kestrova/Shared/Workers/UserKeychainStorageWorker.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Security/Keychain.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationController.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;

bool sameImage(const std::shared_ptr<ui::Image>& a, const std::shared_ptr<ui::Image>& b) {
    if (!a || !b) return false;
    return a == b || a->pngData() == b->pngData();
}
}  // namespace

void LoginViewController::loginTapped() {
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, "Login",
                                                {{"prop12", siteCatalystPageName}, {"prop13", "Login"}});
    if (interactor) interactor->signOut();
    view()->endEditing(true);
    becomeFirstResponder();
    auto userName = platform::text::lowercased(usernameTextField->text());
    auto password = passwordTextField->text();
    LoadingIndicator::show();
    KestrovaManager::user = User(userName);
    startValidateLogin(userName, password);
}

void LoginViewController::startValidateLogin(const std::string& userName, const std::string& password) {
    if (interactor) interactor->validateAuth0Login(userName, password);
}

void LoginViewController::triggerLocalAuth() { attemptLocalAuth(); }

void LoginViewController::attemptLocalAuth() {
    auto& localAuth = LocalAuthManager::shared();
    if (!localAuth.isEnabledInUserDefaults()) return;
    if (!UserKeychainStorageWorker::getRefreshToken()) return;
    localAuth.promptLocalAuth(platform::bindWeak(this, &LoginViewController::handleLocalAuthResponse));
    if (auto stack = navigationController()) makeNavigationBarClear(*stack);
}

void LoginViewController::handleLocalAuthResponse(LocalAuthManager::LocalAuthResponse response) {
    using Response = LocalAuthManager::LocalAuthResponse;
    switch (response) {
    case Response::touchIDSupport:
    case Response::faceIDSupport:
        if (auto name = platform::Keychain::standard().stringForKey(BIOMETRIC_USER_NAME)) {
            setStyleAndText(*usernameTextField, ::Appearance::Style::corvaneBody,
                            platform::text::lowercased(*name), 0, inactiveStatusColor());
            usernameTextField->resignFirstResponder();
        }
        break;
    case Response::unsupported:
        displayAlertError(message(response).value_or(""), std::nullopt);
        break;
    case Response::authSuccess:
        LoadingIndicator::show();
        setLoginItemEnabled(false);
        usernameTextField->setUserInteractionEnabled(false);
        passwordTextField->setUserInteractionEnabled(false);
        if (interactor) interactor->renewRefreshToken();
        break;
    case Response::authFailure:
        break;
    case Response::authError:
        usernameTextField->becomeFirstResponder();
        break;
    }
}

void LoginViewController::updateRememberMeButton() {
    if (!interactor) return;
    auto status = interactor->updateRememberMeButtonStatus();
    if (!status.buttonPressed) return;
    rememberMeImageView->setImage(ui::Image::named("check"));
    rememberMeImageView->setBackgroundColor(activeStatusColor());
    if (status.userName) {
        setStyleAndText(*usernameTextField, ::Appearance::Style::corvaneBody,
                        platform::text::lowercased(*status.userName), 0, inactiveStatusColor());
    }
}

void LoginViewController::rememberMeButtonTapped() {
    if (sameImage(rememberMeImageView->image(), ui::Image::named("check"))) isRememberMePressed = false;
    if (isRememberMePressed) {
        auto action = toString(SiteCatalystTaggingHelper::PageReference::rememberMeChecked);
        SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, action,
                                                    {{"prop12", siteCatalystPageName}, {"prop13", action}});
        rememberMeImageView->setImage(ui::Image::named("check"));
        rememberMeImageView->setBackgroundColor(activeStatusColor());
        GlobalVariables::rememberMe = true;
        if (interactor) interactor->updateRememberMe(true);
    } else {
        auto action = toString(SiteCatalystTaggingHelper::PageReference::rememberMeUnChecked);
        SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, action,
                                                    {{"prop12", siteCatalystPageName}, {"prop13", action}});
        rememberMeImageView->setImage(nullptr);
        rememberMeImageView->setBackgroundColor(ui::Color::clearColor());
        GlobalVariables::rememberMe = false;
        if (interactor) interactor->updateRememberMe(false);
    }
    isRememberMePressed = !isRememberMePressed;
}

void LoginViewController::rememberUserName(const std::string& userName) {
    if (GlobalVariables::rememberMe && interactor) interactor->saveUserName(userName);
}

void LoginViewController::helpButtonTapped() {
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, "Need help logging in",
                                                {{"prop12", siteCatalystPageName}, {"prop13", "Need help logging in"}});
    if (router) router->navigateToNeedHelpLoginScene();
}

void LoginViewController::keyboardInputButtonTapped() {
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, "Sign up",
                                                {{"prop12", siteCatalystPageName}, {"prop13", "Sign up"}});
    if (router) router->navigateToSignUpFullNameScene();
}

void LoginViewController::displayHomeScreen() {
    LoadingIndicator::hide();
    setLoginItemEnabled(true);
    // Leaving the screen empties its fields, so what the home step records is read before the route.
    auto typedUserName = usernameTextField->text();
    auto typedPassword = passwordTextField->text();
    if (router) router->navigateToMainTabBarScene();
    // A "credentials" entry is only ever read: the app keeps no password in the keychain.
    auto stored = platform::Keychain::standard().objectForKey(CREDENTIALS);
    if (stored && typedPassword.empty()) {
        if (stored->is_object() && !stored->empty()) {
            bool allTexts = true;
            for (const auto& [key, value] : stored->items()) allTexts = allTexts && value.is_string();
            if (allTexts) {
                auto first = stored->begin();
                KestrovaManager::currentPassword = first.value().get<std::string>();
                rememberUserName(platform::text::lowercased(first.key()));
            }
        }
        return;
    }
    KestrovaManager::currentPassword = typedPassword;
    rememberUserName(platform::text::lowercased(typedUserName));
}

void LoginViewController::displayAlertError(const std::string& message, const std::optional<std::string>& title) {
    LoadingIndicator::hide();
    keyboardInputButton->setEnabled(true);
    setLoginItemEnabled(false);
    loginErrorMessage = message;
    present(createAlert(title.value_or(""), message, platform::bindWeak(this, &LoginViewController::okButtonPressed)), true);
}

void LoginViewController::okButtonPressed() {
    if (loginErrorMessage == localizedString("QK_NoInternetConnectionMessage", "No Internet")) setLoginItemEnabled(true);
}

void LoginViewController::displayIncorrectCredentialsError(const std::string& message) {
    SiteCatalystTaggingHelper::SiteCatalystTagsData tags;
    tags.prop29 = "KESTROVA:T:SomethingWentWrongWithOurSystem";
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, siteCatalystPageName, tags);
    LoadingIndicator::hide();
    keyboardInputButton->setEnabled(true);
    setLoginItemEnabled(false);
    userNameHeaderLabel->setHidden(false);
    passwordHeaderLabel->setHidden(false);
    errorIconImageView->setHidden(false);
    errorLabel->setHidden(false);
    errorLabel->setText(message);
    rememberMeStackTopConstraint->setPriority(750);
}

void LoginViewController::displayUserLockError() {
    LoadingIndicator::hide();
    keyboardInputButton->setEnabled(true);
    setLoginItemEnabled(false);
    if (router) router->navigateToUserLockScreen();
}

void LoginViewController::displayLockedOutScreen() {
    LoadingIndicator::hide();
    if (router) router->navigateToUserLockScreen();
}

void LoginViewController::displayUnverifiedUserAlert() {
    LoadingIndicator::hide();
    present(createGenericAlert(localizedString("QK_Unverified_User_Title"), localizedString("QK_Unverified_User_Message"),
                               localizedString("QK_Cancel"), localizedString("QK_Ok"),
                               platform::bindWeak(this, &LoginViewController::completeOnboardingProcess)),
            true);
}

void LoginViewController::completeOnboardingProcess() {
    setLoginItemEnabled(true);
    auto userName = platform::text::lowercased(usernameTextField->text());
    auto password = passwordTextField->text();
    auto record = RegistrationWSModel::create();
    record->userName = userName;
    record->password = password;
    KestrovaManager::registrationWSModel = record;
    if (router) router->navigateToZipcodeScene();
}

void LoginViewController::displayIncompleteScan() {
    LoadingIndicator::hide();
    present(createGenericAlert(localizedString("QK_Registration_Incomplete_Title"),
                               localizedString("QK_Unverified_User_Message"), localizedString("QK_Cancel"),
                               localizedString("QK_Ok"), platform::bindWeak(this, &LoginViewController::displayEmailScanScene)),
            true);
}

void LoginViewController::displayEmailScanScene() {
    if (router) router->navigateToEmailScanScene();
}
