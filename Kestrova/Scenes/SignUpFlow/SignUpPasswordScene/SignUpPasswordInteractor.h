#pragma once
// The password step's logic: the live check of the password and its confirmation against the password rules
// (built once, on the first check, from the names, user name and e-mail the sign-up record holds by then), the
// account creation, the biometric opt-in and the form's scrolling for the keyboard. The password is held in
// memory only, in the sign-up record and the session. One creation request at a time: Next while one is
// in flight sends nothing. Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Scenes/SignUpFlow/SignUpPasswordScene/SignUpPasswordPresenter.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpPasswordScene/SignUpPasswordWorker.h"
#include "Kestrova/Core/ComplexityChecker/NewPasswordChecker.h"

class SignUpPasswordViewController;

class SignUpPasswordBusinessLogic {
public:
    virtual ~SignUpPasswordBusinessLogic() = default;
    virtual void signUp(const std::string& password, const std::string& confirmPassword) = 0;
    virtual void promptLocalAuth() = 0;
    virtual void checkNewPasswordValidity(const std::string& newPassword, const std::string& confirmationPassword) = 0;
    virtual void set(double keyboardHeight) = 0;
    virtual void scrollIfNeeded(SignUpPasswordViewController& viewcontroller) = 0;
};

class SignUpPasswordDataStore {
public:
    virtual ~SignUpPasswordDataStore() = default;
};

class SignUpPasswordInteractor final : public SignUpPasswordBusinessLogic, public SignUpPasswordDataStore {
public:
    // The margin kept between a field's lower edge and the keyboard.
    static constexpr double scrollMargin = 30.0;

    std::shared_ptr<SignUpPasswordPresentationLogic> presenter;
    double keyboardHeight = 0;

    std::shared_ptr<SignUpPasswordWorker> worker();
    void setWorker(std::shared_ptr<SignUpPasswordWorker> worker) { worker_ = std::move(worker); }
    // Made on first use and kept, with its sticky rule flags.
    std::shared_ptr<NewPasswordChecker> passwordChecker();

    void signUp(const std::string& password, const std::string& confirmPassword) override;
    void promptLocalAuth() override;
    void checkNewPasswordValidity(const std::string& newPassword, const std::string& confirmationPassword) override;
    void set(double keyboardHeight) override;
    void scrollIfNeeded(SignUpPasswordViewController& viewcontroller) override;

    bool isSigningUp() const { return *isSigningUp_; }

private:
    std::shared_ptr<SignUpPasswordWorker> worker_;
    std::shared_ptr<NewPasswordChecker> passwordChecker_;
    // Shared with the pending request's callback, which may outlive the interactor.
    std::shared_ptr<bool> isSigningUp_ = std::make_shared<bool>(false);
};
