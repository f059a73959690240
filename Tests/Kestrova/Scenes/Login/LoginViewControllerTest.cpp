#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Scenes/Login/LoginViewController.h"
#include "Kestrova/Scenes/MainTabBar/MainTabBarViewController.h"
#include "Kestrova/Scenes/Welcome/WelcomeViewController.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/ActivityIndicatorView/LoadingIndicator.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/LocalAuthManager.h"
#include "Kestrova/UI/PreviousVCHolder.h"
#include "Kestrova/Core/Messaging/MessagingApigee.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"
#include "Tests/Kestrova/Core/Messaging/ServiceTestServer.h"

using nlohmann::json;
using testsupport::runLoop;
using testsupport::ScriptedReply;
using ui::testing::UITestDriver;

namespace {

// The screen's own interactor decides; this worker underneath it records which service steps that decision asks
// for and answers none of them.
class WorkerSpy final : public LoginWorker {
public:
    void signOutAuth0() override { calls.push_back("sign out"); }
    void validateAuth0Login(const std::string& username, const std::string& password, LoginRequest::Scope,
                            Completion) override {
        calls.push_back("login " + username + "|" + password);
    }
    void validateAuth0LoginWithRefreshToken(const std::string&, Completion) override { calls.push_back("refresh login"); }
    void renewRefreshToken(Completion) override { calls.push_back("renew"); }
    std::vector<std::string> calls;
};

// The screens the login screen's routes lead to, by the names the tests give them.
std::string routeName(const ui::ViewController& screen) {
    static const std::map<std::string, std::string> names{{"UserLockViewController", "user lock"},
                                                          {"SignUpZipCodeViewController", "zip code"},
                                                          {"SignupSyncInboxViewController", "inbox sync"},
                                                          {"SignUpFullNameViewController", "full name"},
                                                          {"NeedHelpLoginViewController", "need help"}};
    auto found = names.find(screen.className());
    return found == names.end() ? screen.className() : found->second;
}

class LoginScreenTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
    }
    void TearDown() override {
        driver_.reset();
        testing::setMessagingInstance(nullptr);
        SceneTest::TearDown();
    }

    // The login screen over the welcome screen, as the welcome screen's Login button leaves it.
    std::shared_ptr<LoginViewController> show(const std::function<void(LoginViewController&)>& prepare = nullptr) {
        login_ = LoginViewController::getInstance();
        if (prepare) prepare(*login_);
        stack_ = ui::NavigationController::create(WelcomeViewController::getInstance());
        driver_ = std::make_unique<UITestDriver>(UITestDriver::show(stack_));
        stack_->pushViewController(login_, false);
        driver_->settle();
        return login_;
    }
    std::shared_ptr<WorkerSpy> spyOn(LoginViewController& login) {
        auto spy = std::make_shared<WorkerSpy>();
        auto interactor = std::dynamic_pointer_cast<LoginInteractor>(login.interactor);
        if (interactor) interactor->setWorker(spy);
        return spy;
    }
    bool loginItemEnabled() { return login_->loginItem()->isEnabled(); }
    std::string topName() const { return routeName(*stack_->topViewController()); }
    // Taps the alert's default-style button, whatever its text.
    bool tapDefaultAlertButton() {
        auto alert = driver_->alert();
        if (!alert) return false;
        for (std::size_t index = 0; index < alert->actions().size(); ++index) {
            if (alert->actions()[index]->style() != ui::AlertAction::Style::defaultStyle) continue;
            bool tapped = alert->tapAction(index);
            driver_->settle();
            return tapped;
        }
        return false;
    }
    void typeInto(const std::shared_ptr<ui::TextField>& field, const std::string& text) {
        field->becomeFirstResponder();
        driver_->type(text);
    }

    std::shared_ptr<LoginViewController> login_;
    std::shared_ptr<ui::NavigationController> stack_;
    std::unique_ptr<UITestDriver> driver_;
};

TEST_F(LoginScreenTest, TheScreenAppearsReadyForAUserNameWithBiometricLoginOff) {
    show();
    auto userName = std::dynamic_pointer_cast<ui::TextField>(driver_->find("LoginUsernameField"));
    auto password = std::dynamic_pointer_cast<ui::TextField>(driver_->find("LoginPasswordField"));
    ASSERT_TRUE(userName && password);
    EXPECT_EQ(driver_->firstResponder(), userName) << "the keyboard is up for the user name";
    EXPECT_TRUE(password->isSecureTextEntry());
    EXPECT_NE(driver_->findText("Password"), nullptr) << "the empty password field shows its placeholder";
    for (const auto* hidden : {"LoginErrorLabel", "LoginErrorIcon", "LoginLocalAuthButton", "LoginShowPasswordButton"})
        EXPECT_EQ(driver_->find(hidden), nullptr) << hidden;
    EXPECT_FALSE(loginItemEnabled()) << "nothing to log in with yet";
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Login").size(), 1u);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("Login", "empty")));
}

TEST_F(LoginScreenTest, TheBackItemReturnsToTheWelcomeScreenUnlessTheScreenIsOpenedWithoutOne) {
    show();
    EXPECT_TRUE(login_->navigationItem().hidesBackButton()) << "the bar's own back button stays hidden";
    ASSERT_TRUE(driver_->tap("LoginBackItem"));
    driver_->settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<WelcomeViewController>(stack_->topViewController()));

    show([](LoginViewController& login) { login.hideBackButton = true; });
    EXPECT_EQ(driver_->find("LoginBackItem"), nullptr);
}

TEST_F(LoginScreenTest, TheUserNameFieldShowsItsActiveStateBeforeThePushSlides) {
    stack_ = ui::NavigationController::create(WelcomeViewController::getInstance());
    driver_ = std::make_unique<UITestDriver>(UITestDriver::show(stack_));
    ASSERT_TRUE(driver_->tap("WelcomeLoginButton"));
    login_ = std::dynamic_pointer_cast<LoginViewController>(stack_->topViewController());
    ASSERT_TRUE(login_);
    // The slide has only begun: the screen is still moving in from the right.
    EXPECT_GT(login_->view()->presentationFrame().minX(), 0);
    auto underline = driver_->find("LoginUsernameUnderline");
    ASSERT_TRUE(underline);
    EXPECT_EQ(underline->backgroundColor(), LoginViewController::activeStatusColor());
    EXPECT_EQ(login_->userNameHeaderLabel->textColor(), LoginViewController::activeStatusColor());
    EXPECT_EQ(driver_->firstResponder(), login_->usernameTextField);
}

TEST_F(LoginScreenTest, TheLoginItemFollowsBothFieldsATenthOfASecondAfterEachEdit) {
    show();
    typeInto(login_->usernameTextField, "a");
    driver_->advance(0.1);
    EXPECT_FALSE(loginItemEnabled()) << "the password is still empty";
    typeInto(login_->passwordTextField, "b");
    EXPECT_FALSE(loginItemEnabled()) << "not before the delay";
    driver_->advance(0.1);
    EXPECT_TRUE(loginItemEnabled());
    driver_->pressBackspace();
    driver_->advance(0.1);
    EXPECT_FALSE(loginItemEnabled());
}

TEST_F(LoginScreenTest, FieldsLeftEmptyOrFilledTakeTheirInactiveStates) {
    show();
    typeInto(login_->usernameTextField, "ann");
    login_->passwordTextField->becomeFirstResponder();
    driver_->runUntilIdle();
    EXPECT_EQ(login_->userNameHeaderLabel->textColor(), LoginViewController::inactiveWithContentStatusColor());
    EXPECT_EQ(login_->usernameUnderlineImageView->backgroundColor(), LoginViewController::inactiveWithContentStatusColor());
    login_->usernameTextField->becomeFirstResponder();
    driver_->runUntilIdle();
    EXPECT_TRUE(login_->passwordHeaderLabel->isHidden());
    EXPECT_EQ(login_->passwordUnderlineImageView->backgroundColor(), LoginViewController::inactiveStatusColor());
    EXPECT_EQ(login_->passwordTextField->attributedPlaceholder()->string(), "Password");
}

TEST_F(LoginScreenTest, ReturnMovesOnFromTheUserNameAndLogsInFromThePasswordWithTheNameLowerCased) {
    std::shared_ptr<WorkerSpy> spy;
    show([&](LoginViewController& login) { spy = spyOn(login); });
    driver_->pressReturn();
    EXPECT_EQ(driver_->firstResponder(), login_->usernameTextField) << "an empty user name goes nowhere";
    driver_->type("Ann.Smith");
    driver_->pressReturn();
    EXPECT_EQ(driver_->firstResponder(), login_->passwordTextField);
    driver_->type("Pass Word");
    driver_->pressReturn();
    driver_->runUntilIdle();
    EXPECT_EQ(spy->calls, std::vector<std::string>{"login ann.smith|Pass Word"}) << "no sign-out on this path";
    ASSERT_TRUE(KestrovaManager::user());
    EXPECT_EQ(KestrovaManager::user()->username, "ann.smith");
}

TEST_F(LoginScreenTest, TheLoginItemSignsOutFirstThenLogsInWithTheNameLowerCased) {
    std::shared_ptr<WorkerSpy> spy;
    show([&](LoginViewController& login) { spy = spyOn(login); });
    typeInto(login_->usernameTextField, "AnN");
    typeInto(login_->passwordTextField, " Pw ");
    driver_->advance(0.1);
    login_->loginItem()->perform();
    driver_->runUntilIdle();
    EXPECT_EQ(spy->calls, (std::vector<std::string>{"sign out", "login ann| Pw "}));
    auto taps = hitsNamed("action", "Login");
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(tag(taps[0], "prop12"), "/Kestrova/App/Login");
}

TEST_F(LoginScreenTest, NeedHelpAndSignUpAreReportedBeforeTheirScreensOpen) {
    struct Case {
        const char* control;
        const char* action;
        std::vector<std::string> stack;
    };
    const std::vector<Case> cases = {
        {"LoginHelpButton", "Need help logging in", {"WelcomeViewController", "LoginViewController", "need help"}},
        {"LoginSignUpButton", "Sign up", {"WelcomeViewController", "full name"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.control);
        sink_->clear();
        show();
        ASSERT_TRUE(driver_->tap(testCase.control));
        driver_->settle();
        std::vector<std::string> names;
        for (const auto& screen : stack_->viewControllers()) names.push_back(routeName(*screen));
        EXPECT_EQ(names, testCase.stack);
        // The tap is reported first; the screen it opens may report its own.
        auto actions = hits("action");
        ASSERT_GE(actions.size(), 1u);
        EXPECT_EQ(actions[0]["name"], testCase.action);
        EXPECT_EQ(hitsNamed("action", testCase.action).size(), 1u);
        EXPECT_EQ(tag(actions[0], "prop12"), "/Kestrova/App/Login");
        EXPECT_EQ(tag(actions[0], "prop13"), testCase.action);
    }
}

TEST_F(LoginScreenTest, TheInlineErrorIsReportedAsAPageView) {
    show();
    sink_->clear();
    LoginPresenter presenter;
    presenter.viewController = login_;
    presenter.presentSystemError("Something went wrong. Please try again later.");
    auto views = hitsNamed("state", "/Kestrova/App/Login");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(tag(views[0], "prop29"), "KESTROVA:T:SomethingWentWrongWithOurSystem");
    EXPECT_FALSE(login_->errorLabel->isHidden());
}

TEST_F(LoginScreenTest, ErrorsAreShownByCode) {
    struct Case {
        int code;
        std::optional<std::string> alertTitle;
        std::optional<std::string> alertMessage;
        bool inlineError;
        std::string top;
    };
    const std::vector<Case> cases = {
        {1000014, "Service says no", "The username or password you entered is incorrect. Please try again.", true,
         "LoginViewController"},
        {1000002, std::nullopt, std::nullopt, false, "user lock"},
        {1000015, "Finish signing up", std::nullopt, false, "LoginViewController"},
        {-1009, "No Internet Connection", "Your device is offline. Please make sure it's connected.", false,
         "LoginViewController"},
        {666, std::nullopt, std::nullopt, true, "LoginViewController"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.code);
        show();
        LoginPresenter presenter;
        presenter.viewController = login_;
        presenter.presentError({"QK", testCase.code, "Service says no"});
        driver_->settle();
        auto alert = driver_->alert();
        EXPECT_EQ(alert ? std::optional<std::string>(alert->alertTitle().value_or("")) : std::nullopt, testCase.alertTitle);
        if (alert && testCase.alertMessage) {
            EXPECT_EQ(alert->message(), testCase.alertMessage);
        }
        EXPECT_EQ(!login_->errorLabel->isHidden(), testCase.inlineError);
        if (testCase.inlineError) {
            EXPECT_EQ(login_->errorLabel->text(), "Service says no");
            EXPECT_FALSE(login_->errorIconImageView->isHidden());
            EXPECT_FALSE(login_->passwordHeaderLabel->isHidden());
            EXPECT_EQ(login_->rememberMeStackTopConstraint->priority(), 750);
        }
        EXPECT_EQ(topName(), testCase.top);
        EXPECT_FALSE(loginItemEnabled());
    }
}

TEST_F(LoginScreenTest, AnUnverifiedUserResumesSignUpAtTheZipCodeWithTheTypedCredentials) {
    show();
    typeInto(login_->usernameTextField, "AnN");
    typeInto(login_->passwordTextField, "Pw 1");
    login_->displayUnverifiedUserAlert();
    driver_->settle();
    ASSERT_TRUE(tapDefaultAlertButton());
    EXPECT_EQ(topName(), "zip code");
    ASSERT_TRUE(KestrovaManager::registrationWSModel());
    EXPECT_EQ(KestrovaManager::registrationWSModel()->userName, "ann");
    EXPECT_EQ(KestrovaManager::registrationWSModel()->password, "Pw 1");
}

TEST_F(LoginScreenTest, TheCodeStepOpensOnTopKnowingThatTheLoginFlowOpenedIt) {
    show();
    login_->router->navigateToVerificationCodeScreen();
    driver_->settle();
    // The sign-up flow's own code screen, which several flows open, told that the login flow opened it.
    ASSERT_EQ(stack_->topViewController()->className(), "SignUpCodeVerificationViewController");
    auto code = std::dynamic_pointer_cast<PreviousVCHolder>(stack_->topViewController());
    ASSERT_TRUE(code);
    EXPECT_EQ(code->previousVC, ViewControllerType::login);
}

TEST_F(LoginScreenTest, OnlyTheNoInternetAlertGivesTheLoginItemBack) {
    show();
    for (const auto& [message, enabled] : std::vector<std::pair<std::string, bool>>{
             {"No internet connection. Please try again when you have a connection.", true}, {"Other", false}}) {
        SCOPED_TRACE(message);
        login_->displayAlertError(message, std::nullopt);
        driver_->settle();
        ASSERT_TRUE(driver_->alert());
        ASSERT_TRUE(tapDefaultAlertButton());
        EXPECT_EQ(loginItemEnabled(), enabled);
    }
}

TEST_F(LoginScreenTest, ABiometricLoginFillsTheNameAndRenewsTheSessionOnSuccess) {
    LocalAuthManager::shared().updateUserDefaults(true);
    UserKeychainStorageWorker::storeRefreshToken("refresh", "Ann.Smith");
    device_->setBiometry(platform::LABiometryType::faceID);
    device_->answerNext({true, std::nullopt, 0.5});
    std::shared_ptr<WorkerSpy> spy;
    show([&](LoginViewController& login) { spy = spyOn(login); });
    EXPECT_EQ(device_->reasons(), std::vector<std::string>{"Unlock using Face ID"});
    EXPECT_FALSE(login_->localAuthButton->isHidden());
    driver_->advance(0.6);
    EXPECT_EQ(login_->usernameTextField->text(), "ann.smith");
    EXPECT_EQ(spy->calls, std::vector<std::string>{"renew"});
    EXPECT_FALSE(loginItemEnabled());
    EXPECT_FALSE(login_->usernameTextField->isUserInteractionEnabled());
    EXPECT_FALSE(login_->passwordTextField->isUserInteractionEnabled());
}

TEST_F(LoginScreenTest, ACancelledPromptHandsOverToTheKeyboardAndNoRefreshTokenMeansNoPrompt) {
    LocalAuthManager::shared().updateUserDefaults(true);
    device_->setBiometry(platform::LABiometryType::touchID);
    show();
    EXPECT_TRUE(device_->reasons().empty()) << "no refresh token, no prompt";
    login_->triggerLocalAuth();
    EXPECT_TRUE(device_->reasons().empty());

    UserKeychainStorageWorker::storeRefreshToken("refresh", "ann");
    device_->answerNext({false, platform::localAuthError(platform::LAErrorCode::userCancel), 0.2});
    std::shared_ptr<WorkerSpy> spy;
    show([&](LoginViewController& login) { spy = spyOn(login); });
    EXPECT_EQ(device_->reasons(), std::vector<std::string>{"Unlock using Touch ID"});
    driver_->advance(0.3);
    EXPECT_EQ(driver_->firstResponder(), login_->usernameTextField);
    EXPECT_TRUE(spy->calls.empty());
}

TEST_F(LoginScreenTest, AScreenOpenedBySignOutPromptsOnlyFromItsButton) {
    LocalAuthManager::shared().updateUserDefaults(true);
    UserKeychainStorageWorker::storeRefreshToken("refresh", "ann");
    device_->setBiometry(platform::LABiometryType::touchID);
    show([](LoginViewController& login) { login.shouldntPromptLocalAuth = true; });
    EXPECT_TRUE(device_->reasons().empty());
    ASSERT_TRUE(driver_->tap(login_->localAuthButton));
    EXPECT_EQ(device_->reasons().size(), 1u);
}

TEST_F(LoginScreenTest, RememberMeShowsTheRememberedNameAndTogglesWithItsActions) {
    keychain_->set(true, "rememberme");
    keychain_->set(std::string("Ann"), "emailid");
    show();
    EXPECT_EQ(login_->usernameTextField->text(), "ann");
    ASSERT_TRUE(login_->rememberMeImageView->image());
    ASSERT_TRUE(driver_->tap(login_->rememberMeButton));
    EXPECT_FALSE(login_->rememberMeImageView->image());
    EXPECT_FALSE(keychain_->objectForKey("rememberme"));
    EXPECT_FALSE(GlobalVariables::rememberMe());
    ASSERT_TRUE(driver_->tap(login_->rememberMeButton));
    EXPECT_TRUE(login_->rememberMeImageView->image());
    EXPECT_EQ(keychain_->boolForKey("rememberme"), true);
    auto actions = hits("action");
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0]["name"], "Remember Me Disabled");
    EXPECT_EQ(actions[1]["name"], "Remember Me Enabled");
}

TEST_F(LoginScreenTest, AStoredCredentialsEntryIsReadWhenTheHomeScreenOpensAfterABiometricLogin) {
    const json credentials = {{"Ann.Smith", "pw from entry"}};
    keychain_->set(credentials, CREDENTIALS);
    show();
    login_->displayHomeScreen();
    driver_->settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<MainTabBarViewController>(stack_->topViewController()));
    EXPECT_EQ(KestrovaManager::currentPassword(), "pw from entry");
    EXPECT_EQ(keychain_->stringForKey("emailid"), "ann.smith");
    EXPECT_EQ(keychain_->objectForKey(CREDENTIALS), credentials) << "read, never written";
}

// The chain as the user sees it, against a back-end that answers for real: the mock, or the client of the two
// services talking to the local server.
class LoginChainTest : public LoginScreenTest {
protected:
    void useServer() {
        auto client = MessagingApigee::create();
        testsupport::connectToServer(*client, server_);
        testing::setMessagingInstance(client);
    }
    void logIn(const std::string& userName, const std::string& password) {
        typeInto(login_->usernameTextField, userName);
        typeInto(login_->passwordTextField, password);
        driver_->advance(0.1);
        login_->loginItem()->perform();
    }
    bool reached(const std::function<bool()>& done) {
        for (int step = 0; step < 200 && !done(); ++step) {
            runLoop().runUntil(done, 0.05);
            driver_->advance(0.1);
        }
        return done();
    }
    bool onMainTabScreen() {
        return std::dynamic_pointer_cast<MainTabBarViewController>(stack_->topViewController()) != nullptr;
    }

    testsupport::ServiceTestServer server_;
};

TEST_F(LoginChainTest, TheMockBackEndLogsAUserInToTheMainTabScreen) {
    Messaging::setMockMode(true);
    show();
    logIn("Ann", "pw");
    ASSERT_TRUE(reached([this] { return onMainTabScreen(); }));
    EXPECT_FALSE(LoadingIndicator::containsInWindow());
    EXPECT_TRUE(KestrovaManager::isLoggedIn());
    EXPECT_EQ(KestrovaManager::currentPassword(), "pw");
    EXPECT_EQ(keychain_->stringForKey("emailid"), "ann") << "remember-me starts on";
    EXPECT_FALSE(keychain_->objectForKey(CREDENTIALS)) << "the password is never written to the keychain";
    EXPECT_FALSE(GlobalVariables::isFirstTimeUser());
    // The mock's second mailbox needs signing in again: the sphere behind the tab says so once, on arrival.
    driver_->settle();
    auto alert = driver_->alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(alert->message().value_or("").find("mock.secondmailbox@outlook.com"), std::string::npos);
    EXPECT_FALSE(GlobalVariables::isScanFailedAlertShown());
}

TEST_F(LoginChainTest, TheServicesLogAUserInToTheMainTabScreen) {
    useServer();
    server_.script("/auth/login", {ScriptedReply::json(200, {{"access_token", "access-1"}, {"refresh_token", "refresh-1"}})});
    testsupport::scriptSignedInUser(server_, {{"username", "ann"}, {"email", "ann@gmail.com"}, {"user_id", "auth0|42"}},
                                    json::array());
    show();
    logIn("Ann", "pw");
    ASSERT_TRUE(reached([this] { return onMainTabScreen(); }));
    std::vector<std::string> paths;
    for (const auto& request : server_.requests()) paths.push_back(request.path);
    EXPECT_EQ(paths.front(), "/auth/login");
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/data/UserAccounts"), paths.end());
    for (const auto& request : server_.requests()) {
        if (request.path != "/auth/login") {
            EXPECT_EQ(request.body.find("pw"), std::string::npos) << request.path;
        }
    }
    EXPECT_EQ(UserKeychainStorageWorker::getRefreshToken(), "refresh-1");
    auto analytics = allAnalyticsText();
    EXPECT_EQ(analytics.find("access-1"), std::string::npos);
    EXPECT_EQ(analytics.find("refresh-1"), std::string::npos);
}

TEST_F(LoginChainTest, AFailedMailboxListTakesTheOverlayDownWithAnInlineError) {
    useServer();
    server_.script("/auth/login", {ScriptedReply::json(200, {{"access_token", "a"}})});
    server_.script("/auth/userinfo", {ScriptedReply::json(200, {{"description", json::array({{{"userinfo", {
                                                                    {"username", "ann"}}}}})}})});
    server_.script("/data/EmailAccounts", {ScriptedReply::json(500, {{"code", "AGX5000"}, {"description", {"down"}}})});
    show();
    logIn("ann", "pw");
    ASSERT_TRUE(reached([this] { return !login_->errorLabel->isHidden(); }));
    EXPECT_EQ(stack_->topViewController(), login_);
    EXPECT_FALSE(LoadingIndicator::containsInWindow());
}

TEST_F(LoginChainTest, TooManyAttemptsFromTheServiceLockTheAccountForItsWindow) {
    useServer();
    server_.script("/auth/login", {ScriptedReply::json(429, {{"code", "AGLN4291"}, {"description", {"Too many attempts"}}})});
    runLoop().setNow(platform::Date::fromTimeIntervalSince1970(2'000'000));
    show();
    logIn("ann", "pw");
    ASSERT_TRUE(reached([this] { return topName() == "user lock"; }));
    EXPECT_NEAR(UserDefaultsHelper::getAccountLockedTimestamp(), 2'000'000, 30) << "stamped when the refusal came";
}

}  // namespace
