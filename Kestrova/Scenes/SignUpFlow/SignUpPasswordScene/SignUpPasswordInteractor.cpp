/*
 * Carries the password step's logic between the screen and the account service. Text changes go
 * through the password checker and return through the presenter as rule rows and a validity flag.
 * Sign-up puts the password into the shared registration record, sends that record through the
 * worker and hands the answer to the presenter. The biometric prompt reports along the same path.
 * Scrolling works on the screen directly and relies on the keyboard height having been set
 * beforehand.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpPasswordScene/SignUpPasswordInteractor.h"

#include "Kestrova/Scenes/SignUpFlow/SignUpPasswordScene/SignUpPasswordViewController.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/LocalAuthManager.h"
#include "Platform/Core/Console.h"

// Builds a worker on first use unless setWorker supplied one before; after setWorker(nullptr) the
// next call builds a fresh one.
std::shared_ptr<SignUpPasswordWorker> SignUpPasswordInteractor::worker() {
    if (!worker_) worker_ = std::make_shared<SignUpPasswordWorker>();
    return worker_;
}

// Returns null only when both attempts fail. Nothing is kept in that case, so the next check tries
// again.
std::shared_ptr<NewPasswordChecker> SignUpPasswordInteractor::passwordChecker() {
    if (passwordChecker_) return passwordChecker_;
    auto created = NewPasswordChecker::create();
    if (auto* checker = std::get_if<std::shared_ptr<NewPasswordChecker>>(&created)) {
        passwordChecker_ = *checker;
    } else {
        // The user's own words are only one rule among six: without them the step still checks the others
        // rather than stopping the user.
        platform::consoleLine("Password rules without the user-data rule: " +
                              std::get<platform::Error>(created).localizedDescription);
        auto fallback = NewPasswordChecker::create(std::nullopt);
        if (auto* checker = std::get_if<std::shared_ptr<NewPasswordChecker>>(&fallback)) passwordChecker_ = *checker;
    }
    return passwordChecker_;
}

void SignUpPasswordInteractor::checkNewPasswordValidity(const std::string& newPassword,
                                                        const std::string& confirmationPassword) {
    auto checker = passwordChecker();
    // With no checker nothing is presented, so the rows and the Next button keep their last state.
    if (!checker) return;
    auto result = checker->validateAndConfirm(newPassword, confirmationPassword);
    if (presenter) presenter->presentMessages(result.passwordMessages, result.confirmMessages, result.isValid);
}

void SignUpPasswordInteractor::signUp(const std::string& password, const std::string& confirmPassword) {
    auto record = KestrovaManager::registrationWSModel();
    if (!record || !record->email) return;
    record->password = password;
    KestrovaManager::currentPassword() = password;
    if (password != confirmPassword) return;
    if (*isSigningUp_) return;
    // The callback holds the presenter and the flag weakly: an answer that arrives after the step
    // is gone finds neither and does nothing.
    std::weak_ptr<SignUpPasswordPresentationLogic> weakPresenter = presenter;
    std::weak_ptr<bool> inFlight = isSigningUp_;
    // Marked before the call: a back-end may answer inside it.
    *isSigningUp_ = true;
    bool sent =
        worker()->signUp(*record, [weakPresenter, inFlight](bool success, std::optional<platform::Error> error) {
            // Cleared before the presenter is told, so that a new attempt started in response to
            // the outcome is not turned away.
            if (auto flag = inFlight.lock()) *flag = false;
            auto presenter = weakPresenter.lock();
            if (!presenter) return;
            if (success) {
                presenter->presentSignUpSuccess();
            } else if (error) {
                presenter->presentError(error->localizedDescription);
            }
        });
    // False means the worker refused the record and will not call back, so the mark is removed
    // here. If the answer came inside the call, the callback has already cleared it.
    if (!sent) *isSigningUp_ = false;
}

void SignUpPasswordInteractor::promptLocalAuth() {
    std::weak_ptr<SignUpPasswordPresentationLogic> weakPresenter = presenter;
    LocalAuthManager::shared().promptLocalAuth([weakPresenter](LocalAuthManager::LocalAuthResponse response) {
        switch (response) {
        case LocalAuthManager::LocalAuthResponse::touchIDSupport:
        case LocalAuthManager::LocalAuthResponse::faceIDSupport:
        case LocalAuthManager::LocalAuthResponse::unsupported:
            // The capability report that precedes the outcome.
            return;
        case LocalAuthManager::LocalAuthResponse::authSuccess:
            // Stored before the presenter is looked up, so the choice is kept even if the screen
            // has gone.
            LocalAuthManager::shared().updateUserDefaults(true);
            if (auto presenter = weakPresenter.lock()) presenter->presentBiometricSuccess();
            return;
        case LocalAuthManager::LocalAuthResponse::authFailure:
        case LocalAuthManager::LocalAuthResponse::authError:
            // The account exists already: a failed or cancelled check must not leave the user on this step.
            if (auto presenter = weakPresenter.lock()) presenter->presentBiometricFailure();
            return;
        }
    });
}

void SignUpPasswordInteractor::set(double height) { keyboardHeight = height; }

void SignUpPasswordInteractor::scrollIfNeeded(SignUpPasswordViewController& viewcontroller) {
    auto scrollView = viewcontroller.backgroundScrollView;
    if (!scrollView) return;
    double top = scrollView->contentInset().top;
    auto confirmation = viewcontroller.customConfirmPasswordTextView;
    if (!confirmation) return;
    double viewHeight = viewcontroller.view()->bounds().height();
    // Sized so that the lower edge of the confirmation input can rise to scrollMargin above the
    // keyboard. With a keyboard of 300, an input at y 400 that is 100 high and a view of 800, the
    // inset is 300 + 400 + 100 + 30 - 800 = 30.
    double bottomInset =
        keyboardHeight + confirmation->frame().y() + confirmation->frame().height() + scrollMargin - viewHeight;
    if (bottomInset != scrollView->contentInset().bottom) scrollView->setContentInset({top, 0, bottomInset, 0});
    auto bottomOf = [](const std::shared_ptr<CustomTextInputComponentView>& input) {
        return input ? input->frame().y() + input->frame().height() : 0.0;
    };
    auto password = viewcontroller.customPasswordTextView;
    bool passwordEditing = password && password->textField() && password->textField()->isFirstResponder();
    bool confirmationEditing = confirmation->textField() && confirmation->textField()->isFirstResponder();
    // Stays 0 unless exactly one input is being edited. The offset is then 300 + 0 + 30 - 800 =
    // -470 with the same numbers, and nothing scrolls.
    double fieldBottom = 0;
    if (passwordEditing && !confirmationEditing) fieldBottom = bottomOf(password);
    if (confirmationEditing && !passwordEditing) fieldBottom = bottomOf(confirmation);
    double offset = keyboardHeight + fieldBottom + scrollMargin - viewHeight;
    // Scrolls only when the edited input would be covered. A password input ending at 270 gives
    // 300 + 270 + 30 - 800 = -200 and stays put, while the confirmation input ending at 500 gives
    // 30 and moves up by that much.
    if (offset > 0) scrollView->setContentOffset({0, offset}, true);
}
