#pragma once
// The login scene's business logic: runs the login chain (login, user information, session flags and idle timer,
// connected mailboxes, legal documents and discovered accounts, then the home screen), applies the local lock-out
// after too many attempts, keeps the remember-me entries in the keychain and signs the user out. It also decides
// what follows each of the person's actions on the login screen: which analytics are sent, what the session and
// the process remember, whether biometric login is offered, and what the screen is asked to show, always through
// the presenter. Every path of the chain ends in one presenter call, so the screen under its loading overlay always
// hears back. Also used by the new-password screen of the recovery flows for its silent login. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Scenes/Login/LoginPresenter.h"
#include "Kestrova/Scenes/Login/LoginWorker.h"
#include "Kestrova/Core/LocalAuthManager.h"
#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Platform/Core/Factory.h"

class AccountDiscoveryCompletedWorker;
class UserKeychainStorageWorker;

// The remembered user name (which may be absent) and whether remember-me was checked.
struct RememberMeStatus {
    std::optional<std::string> userName;
    bool buttonPressed = false;
    bool operator==(const RememberMeStatus&) const = default;
};

class LoginBusinessLogic {
public:
    virtual ~LoginBusinessLogic() = default;
    virtual void signOut() = 0;
    virtual void saveUserName(const std::string& userName) = 0;
    virtual void updateRememberMe(bool isRemembered) = 0;
    virtual RememberMeStatus updateRememberMeButtonStatus() = 0;
    virtual void validateAuth0Login(const std::string& username, const std::string& password) = 0;
    virtual void validateAuth0LoginWithRefreshToken(const std::string& refreshToken) = 0;
    virtual void renewRefreshToken() = 0;

    // What happened on the login screen. The screen passes the fields' texts as typed.
    virtual void screenAppeared() = 0;
    virtual void updateLocalAuthButton() = 0;
    virtual void passwordEdited(bool hasText) = 0;
    virtual void loginTapped(const std::string& userName, const std::string& password) = 0;
    virtual void passwordReturnTapped(const std::string& userName, const std::string& password) = 0;
    virtual void localAuthRequested() = 0;
    virtual void rememberMeTapped(bool checked) = 0;
    virtual void needHelpTapped() = 0;
    virtual void signUpTapped() = 0;
    virtual void incorrectCredentialsShown() = 0;
    virtual void homeScreenOpened(const std::string& typedUserName, const std::string& typedPassword) = 0;
    virtual void finishSignUpTapped(const std::string& userName, const std::string& password) = 0;
};

// The router's data store; the login scene hands no data on.
class LoginDataStore {
public:
    virtual ~LoginDataStore() = default;
};

// What the new-password screen of the recovery flows asks of the interactor.
class forgotPasswordFlowBusinessLogic {
public:
    virtual ~forgotPasswordFlowBusinessLogic() = default;
    virtual void validateAuth0Login(const std::string& username, const std::string& password) = 0;
};

class LoginInteractor : public platform::Object,
                        public LoginBusinessLogic,
                        public LoginDataStore,
                        public forgotPasswordFlowBusinessLogic {
public:
    static std::shared_ptr<LoginInteractor> create();

    static constexpr const char* rememberMe = "rememberme";
    static constexpr const char* emailId = "emailid";
    // The login screen's analytics page name.
    static const std::string siteCatalystPageName;

    std::shared_ptr<LoginPresentationLogic> presenter;

    // Made on first use and kept; a test may put its own in first.
    std::shared_ptr<LoginWorker> worker();
    void setWorker(std::shared_ptr<LoginWorker> worker) { worker_ = std::move(worker); }
    std::shared_ptr<AccountDiscoveryCompletedWorker> accountDiscoveryCompletedWorker();
    UserKeychainStorageWorker& userKeychainWorker();

    void validateAuth0Login(const std::string& username, const std::string& password) override;
    void validateAuth0LoginWithRefreshToken(const std::string& refreshToken) override;
    void renewRefreshToken() override;
    virtual void getUserInfoAndLogin();
    virtual void getUserAccounts();
    virtual void getTermsAndConditions();
    virtual void accountDiscoveryComplete(const AccountDiscoveryResponseModel& accountDiscoveryResponseModel);
    void saveUserName(const std::string& userName) override;
    void updateRememberMe(bool isRemembered) override;
    RememberMeStatus updateRememberMeButtonStatus() override;
    void signOut() override;
    // The answers of the mailbox check.
    virtual void noEmailAccountsFound();
    virtual void emailAccountsFound();
    virtual void connectedEmailsFailed(const platform::Error& error);

    void screenAppeared() override;
    void updateLocalAuthButton() override;
    void passwordEdited(bool hasText) override;
    void loginTapped(const std::string& userName, const std::string& password) override;
    void passwordReturnTapped(const std::string& userName, const std::string& password) override;
    void localAuthRequested() override;
    void rememberMeTapped(bool checked) override;
    void needHelpTapped() override;
    void signUpTapped() override;
    void incorrectCredentialsShown() override;
    void homeScreenOpened(const std::string& typedUserName, const std::string& typedPassword) override;
    void finishSignUpTapped(const std::string& userName, const std::string& password) override;
    // Saves the name for the next visit while the process's remember-me choice is on.
    void rememberUserName(const std::string& userName);

    ~LoginInteractor() override;

protected:
    LoginInteractor();
    friend class platform::Factory;

private:
    void startLogin(const std::string& userName, const std::string& password, bool signOutFirst);
    void connectedEmailsChecked(bool found, std::optional<platform::Error> error);
    void handleLocalAuthResponse(LocalAuthManager::LocalAuthResponse response);
    void reportTap(const std::string& action);

    std::shared_ptr<LoginWorker> worker_;
    std::shared_ptr<AccountDiscoveryCompletedWorker> accountDiscoveryCompletedWorker_;
    std::unique_ptr<UserKeychainStorageWorker> userKeychainWorker_;
};
