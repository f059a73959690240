#pragma once
// The login scene's business logic: runs the login chain (login, user information, session flags and idle timer,
// connected mailboxes, legal documents and discovered accounts, then the home screen), applies the local lock-out
// after too many attempts, keeps the remember-me entries in the keychain and signs the user out. Every path of the
// chain ends in one presenter call, so the screen under its loading overlay always hears back. Also used by the
// new-password screen of the recovery flows for its silent login. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Scenes/Login/LoginPresenter.h"
#include "Kestrova/Scenes/Login/LoginWorker.h"
#include "Kestrova/Shared/Models/AccountDiscoveryModels.h"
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
                        public LoginWorkerDelegate,
                        public forgotPasswordFlowBusinessLogic {
public:
    static std::shared_ptr<LoginInteractor> create();

    static constexpr const char* rememberMe = "rememberme";
    static constexpr const char* emailId = "emailid";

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
    void noEmailAccountsFound() override;
    void emailAccountsFound() override;
    void connectedEmailsFailed(const platform::Error& error) override;

    ~LoginInteractor() override;

protected:
    LoginInteractor();
    friend class platform::Factory;

private:
    std::shared_ptr<LoginWorker> worker_;
    std::shared_ptr<AccountDiscoveryCompletedWorker> accountDiscoveryCompletedWorker_;
    std::unique_ptr<UserKeychainStorageWorker> userKeychainWorker_;
};
