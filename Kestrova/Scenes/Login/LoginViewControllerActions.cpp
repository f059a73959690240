// The acting half of the login screen: its controls, which tell the interactor what the person did, and the display
// operations through which the presenter reports what follows.

#include "Kestrova/Scenes/Login/LoginViewController.h"

#include "Kestrova/UI/ActivityIndicatorView/LoadingIndicator.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/UI/Extensions/TextFieldExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Navigation/NavigationController.h"

namespace {
// An absent image on either side counts as different, so a cleared box never matches the check
// mark. Identity is tried first; comparing the PNG bytes also matches one picture held by two
// separate image objects.
bool sameImage(const std::shared_ptr<ui::Image>& a, const std::shared_ptr<ui::Image>& b) {
    if (!a || !b) return false;
    return a == b || a->pngData() == b->pngData();
}
}  // namespace

// The field texts are read at the moment of the tap and go to the interactor as typed. What
// follows arrives through the display operations below.
void LoginViewController::loginTapped() {
    // The keyboard goes down while the screen keeps its keyboard bar docked.
    view()->endEditing(true);
    becomeFirstResponder();
    if (interactor) interactor->loginTapped(usernameTextField->text(), passwordTextField->text());
}

// Takes the credentials from its caller instead of reading the fields, and reports them as a
// different event from the button's loginTapped.
void LoginViewController::startValidateLogin(const std::string& userName, const std::string& password) {
    if (interactor) interactor->passwordReturnTapped(userName, password);
}

void LoginViewController::triggerLocalAuth() { attemptLocalAuth(); }

void LoginViewController::attemptLocalAuth() {
    if (interactor) interactor->localAuthRequested();
}

// Restores the box from the status the interactor reports. A status that is not pressed returns
// early and leaves both the box and the user name field as they are.
void LoginViewController::updateRememberMeButton() {
    if (!interactor) return;
    auto status = interactor->updateRememberMeButtonStatus();
    if (!status.buttonPressed) return;
    displayRememberMe(true);
    // The remembered name goes into the field in lower case. Without a name the box is still
    // checked and the field keeps its text.
    if (status.userName) {
        setStyleAndText(*usernameTextField, ::Appearance::Style::corvaneBody,
                        platform::text::lowercased(*status.userName), 0, inactiveStatusColor());
    }
}

// The interactor gets the state the box should change to, and the flag is then flipped for the
// next tap. With the check showing, the flag is forced to false, the interactor hears false and
// the flag ends true; if the box is then cleared, the next tap reports true. Forcing it keeps the
// first tap right when updateRememberMeButton has drawn the check without touching the flag.
void LoginViewController::rememberMeButtonTapped() {
    // The box's own look says which way this tap goes.
    if (sameImage(rememberMeImageView->image(), ui::Image::named("check"))) isRememberMePressed = false;
    if (interactor) interactor->rememberMeTapped(isRememberMePressed);
    isRememberMePressed = !isRememberMePressed;
}

// The interactor hears of the tap before the router starts to leave the screen; sign-up below
// keeps the same order.
void LoginViewController::helpButtonTapped() {
    if (interactor) interactor->needHelpTapped();
    if (router) router->navigateToNeedHelpLoginScene();
}

void LoginViewController::keyboardInputButtonTapped() {
    if (interactor) interactor->signUpTapped();
    if (router) router->navigateToSignUpFullNameScene();
}

void LoginViewController::displayLoginStarted() { LoadingIndicator::show(); }

void LoginViewController::displayBiometricLoginStarted() {
    LoadingIndicator::show();
    // The login item is disabled together with the overlay, so a password login cannot be started
    // from it while the biometric one runs.
    setLoginItemEnabled(false);
    // Nothing unlocks the fields again on this screen: the biometric login owns them from here on.
    usernameTextField->setUserInteractionEnabled(false);
    passwordTextField->setUserInteractionEnabled(false);
}

// Unchecked means no image at all, not another picture. rememberMeButtonTapped reads the state
// back from this image, so both must go on using "check".
void LoginViewController::displayRememberMe(bool checked) {
    rememberMeImageView->setImage(checked ? ui::Image::named("check") : nullptr);
    rememberMeImageView->setBackgroundColor(checked ? activeStatusColor() : ui::Color::clearColor());
}

// Without an image name the button is still shown, with the image it already had.
void LoginViewController::displayLocalAuthButton(const std::optional<std::string>& imageName) {
    localAuthButton->setHidden(false);
    if (imageName) localAuthButton->setImage(ui::Image::named(*imageName));
}

// The two buttons are swapped so that one of them shows at a time: local authentication while no
// password is typed, the show-password button once there is one.
void LoginViewController::displayPasswordButtons(bool passwordTyped) {
    localAuthButton->setHidden(passwordTyped);
    showPasswordButton->setHidden(!passwordTyped);
}

void LoginViewController::displayTypedLogin() { usernameTextField->becomeFirstResponder(); }

void LoginViewController::displayLocalAuthPrompt() {
    if (auto stack = navigationController()) makeNavigationBarClear(*stack);
}

// The name is shown exactly as received, while updateRememberMeButton lowercases the one it
// restores.
void LoginViewController::displayBiometricUserName(const std::string& userName) {
    setStyleAndText(*usernameTextField, ::Appearance::Style::corvaneBody, userName, 0, inactiveStatusColor());
    // The keyboard goes down while the system prompt shows.
    usernameTextField->resignFirstResponder();
}

void LoginViewController::displayHomeScreen() {
    LoadingIndicator::hide();
    setLoginItemEnabled(true);
    // Leaving the screen empties its fields, so what the home step records is read before the route.
    auto typedUserName = usernameTextField->text();
    // Both values are copies, so the interactor still gets them after the route has cleared the
    // fields.
    auto typedPassword = passwordTextField->text();
    if (router) router->navigateToMainTabBarScene();
    if (interactor) interactor->homeScreenOpened(typedUserName, typedPassword);
}

void LoginViewController::displayAlertError(const std::string& message, const std::optional<std::string>& title) {
    LoadingIndicator::hide();
    keyboardInputButton->setEnabled(true);
    setLoginItemEnabled(false);
    // Kept for okButtonPressed, which gets no argument and decides from this text whether login
    // may be tried again.
    loginErrorMessage = message;
    present(createAlert(title.value_or(""), message, platform::bindWeak(this, &LoginViewController::okButtonPressed)),
            true);
}

// The cause of the alert is recognised by its localized text, so the connection error has to be
// raised with this same key. After any other message the login item stays disabled.
void LoginViewController::okButtonPressed() {
    if (loginErrorMessage == localizedString("QK_NoInternetConnectionMessage", "No Internet"))
        setLoginItemEnabled(true);
}

// Reports wrong credentials inside the screen instead of in an alert. A repeated call replaces the
// message and leaves the revealed headers, icon and label in place.
void LoginViewController::displayIncorrectCredentialsError(const std::string& message) {
    if (interactor) interactor->incorrectCredentialsShown();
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

// Goes to the same screen as displayLockedOutScreen, but also sets the controls left behind:
// sign-up enabled, login disabled.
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
    // The handler is bound weakly, so the open alert does not by itself keep this screen alive.
    present(
        createGenericAlert(localizedString("QK_Unverified_User_Title"), localizedString("QK_Unverified_User_Message"),
                           localizedString("QK_Cancel"), localizedString("QK_Ok"),
                           platform::bindWeak(this, &LoginViewController::completeOnboardingProcess)),
        true);
}

// The credentials are read and handed over before the route to the zip code scene, for the same
// reason as in displayHomeScreen: leaving the screen empties the fields.
void LoginViewController::completeOnboardingProcess() {
    setLoginItemEnabled(true);
    if (interactor) interactor->finishSignUpTapped(usernameTextField->text(), passwordTextField->text());
    if (router) router->navigateToZipcodeScene();
}

// Built like the unverified-user alert, but its handler leads to the email scan scene and passes
// no credentials on.
void LoginViewController::displayIncompleteScan() {
    LoadingIndicator::hide();
    present(createGenericAlert(localizedString("QK_Registration_Incomplete_Title"),
                               localizedString("QK_Unverified_User_Message"), localizedString("QK_Cancel"),
                               localizedString("QK_Ok"),
                               platform::bindWeak(this, &LoginViewController::displayEmailScanScene)),
            true);
}

void LoginViewController::displayEmailScanScene() {
    if (router) router->navigateToEmailScanScene();
}
