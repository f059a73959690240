/*
 * Drives the login screen through a simulated window, with taps, typing and time moved by a test
 * driver, and checks what the user sees and what reaches the services, the keychain and analytics.
 * The fixture shows the screen on a navigation stack over the welcome screen. Most tests set up
 * stored data and a back-end first, then show the screen, act, and answer the recorded service
 * call. The chain tests at the end replace the recorder with the mock or with a real client
 * talking to a local server, and wait until a condition holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
#include "Kestrova/UI/LoginRouteInput.h"
#include "Kestrova/UI/PreviousVCHolder.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingApigee.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Security/KeychainStore.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Platform/UI/Text/TextField.h"
#include "Platform/UI/Views/Control.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"
#include "Tests/Kestrova/Core/Messaging/ServiceTestServer.h"
#include "Tests/Support/RecordingMessaging.h"

using nlohmann::json;
using testsupport::runLoop;
using testsupport::ScriptedReply;
using ui::testing::UITestDriver;

namespace {

// The screens the login screen's routes lead to, by the names the tests give them.
std::string routeName(const ui::ViewController& screen) {
    // A screen that is not listed keeps its class name, so an unexpected route shows up by name in
    // a failed comparison.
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
    void TearDown() override {
        // The driver goes first, while the messaging instance and the base fixture's state that
        // its window may still use are in place.
        driver_.reset();
        testing::setMessagingInstance(nullptr);
        SceneTest::TearDown();
    }

    // The login screen over the welcome screen, as the welcome screen's Login button leaves it. `prepare` sets what
    // an opening route may set before the screen shows.
    void show(const std::function<void(LoginRouteInput&)>& prepare = nullptr) {
        // The instance is made before the stack so that `prepare` can set its options before it
        // appears. Options such as suppressing the biometric prompt take effect on appearance and
        // would come too late after the push.
        auto login = LoginViewController::getInstance();
        if (prepare) prepare(*login);
        stack_ = ui::NavigationController::create(WelcomeViewController::getInstance());
        driver_ = std::make_unique<UITestDriver>(UITestDriver::show(stack_));
        // Pushed without animation and then settled, so tests start from a screen at rest. Calling
        // show again within a test replaces both the stack and the driver.
        stack_->pushViewController(login, false);
        driver_->settle();
    }
    // A back-end that records the service calls the screen's actions lead to and answers only when told.
    std::shared_ptr<RecordingMessaging> recordServiceCalls() {
        auto recording = std::make_shared<RecordingMessaging>();
        // Tests install the recorder before they show the screen, so a request made while it
        // appears, such as a biometric renewal, is caught too.
        testing::setMessagingInstance(recording);
        return recording;
    }

    // Gives null both when nothing is found under the identifier and when the view is of another
    // type.
    template <typename View>
    std::shared_ptr<View> find(const std::string& identifier) const {
        return std::dynamic_pointer_cast<View>(driver_->find(identifier));
    }
    std::shared_ptr<ui::TextField> field(const std::string& identifier) const {
        return find<ui::TextField>(identifier);
    }
    // An absent field yields a text that names it, so a comparison fails with a readable message
    // and no null is dereferenced.
    std::string fieldText(const std::string& identifier) const {
        auto found = field(identifier);
        return found ? found->text() : "(no field " + identifier + ")";
    }
    // An item that cannot be found counts as disabled.
    bool loginItemEnabled() const {
        auto item = find<ui::Control>("LoginItem");
        return item && item->isEnabled();
    }
    bool onLoginScreen() const { return stack_->topViewController()->className() == "LoginViewController"; }
    std::string topName() const { return routeName(*stack_->topViewController()); }

    // Taps the field, as a person does before typing, and types.
    void typeInto(const std::string& identifier, const std::string& text) {
        // A fatal assertion ends just this helper, not the test that called it, so the caller
        // carries on with its next statement.
        ASSERT_TRUE(driver_->tap(identifier)) << identifier;
        driver_->type(text);
    }
    void logIn(const std::string& userName, const std::string& password) {
        typeInto("LoginUsernameField", userName);
        typeInto("LoginPasswordField", password);
        // The login item follows the fields a tenth of a second after an edit. Without this wait
        // the tap would meet an item that is still disabled.
        driver_->advance(0.1);
        ASSERT_TRUE(driver_->tap("LoginItem"));
        driver_->runUntilIdle();
    }
    // Taps the alert's default-style button, whatever its text.
    bool tapDefaultAlertButton() {
        auto alert = driver_->alert();
        if (!alert) return false;
        for (std::size_t index = 0; index < alert->actions().size(); ++index) {
            // The loop keeps the position in the full action list, because that is the index
            // tapAction takes; a Cancel button before the default one must still be counted.
            if (alert->actions()[index]->style() != ui::AlertAction::Style::defaultStyle) continue;
            bool tapped = alert->tapAction(index);
            driver_->settle();
            return tapped;
        }
        return false;
    }
    // Runs real I/O and virtual time together until `done` holds, or gives up.
    bool reached(const std::function<bool()>& done) {
        // Allows 200 steps of 0.1 s, so at most 20 s of driver time. The condition is asked once
        // more at the end, so one that comes true in the last step still counts.
        for (int step = 0; step < 200 && !done(); ++step) {
            runLoop().runUntil(done, 0.05);
            driver_->advance(0.1);
        }
        return done();
    }
    bool onMainTabScreen() const {
        return std::dynamic_pointer_cast<MainTabBarViewController>(stack_->topViewController()) != nullptr;
    }

    std::shared_ptr<ui::NavigationController> stack_;
    std::unique_ptr<UITestDriver> driver_;
};

// Fixes the resting state that the other tests start from: the user name has the focus, there is
// nothing to log in with, and one page view has been reported.
TEST_F(LoginScreenTest, TheScreenAppearsReadyForAUserNameWithBiometricLoginOff) {
    show();
    auto userName = field("LoginUsernameField");
    auto password = field("LoginPasswordField");
    ASSERT_TRUE(userName && password);
    EXPECT_EQ(driver_->firstResponder(), userName) << "the keyboard is up for the user name";
    EXPECT_TRUE(password->isSecureTextEntry());
    // An empty field is found by its placeholder, so this shows both that the placeholder is
    // visible and that it belongs to the password field.
    EXPECT_EQ(driver_->findText("Password"), password) << "the empty password field shows its placeholder";
    // The driver finds none of these while they are hidden, so a null result stands for "not
    // shown".
    for (const auto* hidden : {"LoginErrorLabel", "LoginErrorIcon", "LoginLocalAuthButton", "LoginShowPasswordButton",
                               "LoginPasswordHeader"})
        EXPECT_EQ(driver_->find(hidden), nullptr) << hidden;
    EXPECT_FALSE(loginItemEnabled()) << "nothing to log in with yet";
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Login").size(), 1u);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("Login", "empty")));
}

TEST_F(LoginScreenTest, TheBackItemReturnsToTheWelcomeScreenUnlessTheScreenIsOpenedWithoutOne) {
    show();
    EXPECT_EQ(driver_->find("BackButton"), nullptr) << "the bar's own back button stays hidden";
    ASSERT_TRUE(driver_->tap("LoginBackItem"));
    driver_->settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<WelcomeViewController>(stack_->topViewController()));

    // The second show builds a new stack, so the return to the welcome screen above has no effect
    // on it.
    show([](LoginRouteInput& login) { login.setHideBackButton(true); });
    EXPECT_EQ(driver_->find("LoginBackItem"), nullptr);
    EXPECT_EQ(driver_->find("BackButton"), nullptr);
}

// Builds the stack by hand, because show pushes without animation and settles, which would skip
// the very moment under test.
TEST_F(LoginScreenTest, TheUserNameFieldShowsItsActiveStateBeforeThePushSlides) {
    stack_ = ui::NavigationController::create(WelcomeViewController::getInstance());
    driver_ = std::make_unique<UITestDriver>(UITestDriver::show(stack_));
    // No settle follows the tap, so the checks run while the push is still under way.
    ASSERT_TRUE(driver_->tap("WelcomeLoginButton"));
    ASSERT_TRUE(onLoginScreen());
    // The slide has only begun: the screen is still moving in from the right.
    EXPECT_GT(stack_->topViewController()->view()->presentationFrame().minX(), 0);
    auto underline = driver_->find("LoginUsernameUnderline");
    auto header = find<ui::Label>("LoginUsernameHeader");
    ASSERT_TRUE(underline && header);
    EXPECT_EQ(underline->backgroundColor(), LoginViewController::activeStatusColor());
    EXPECT_EQ(header->textColor(), LoginViewController::activeStatusColor());
    EXPECT_EQ(driver_->firstResponder(), field("LoginUsernameField"));
}

// Each edit is followed by a check after 0.1 s, and the second also by one right away, to pin down
// that the item changes late and not at once.
TEST_F(LoginScreenTest, TheLoginItemFollowsBothFieldsATenthOfASecondAfterEachEdit) {
    show();
    typeInto("LoginUsernameField", "a");
    driver_->advance(0.1);
    EXPECT_FALSE(loginItemEnabled()) << "the password is still empty";
    typeInto("LoginPasswordField", "b");
    EXPECT_FALSE(loginItemEnabled()) << "not before the delay";
    driver_->advance(0.1);
    EXPECT_TRUE(loginItemEnabled());
    // The password is a single character, so one backspace empties it and the item must go off
    // again.
    driver_->pressBackspace();
    driver_->advance(0.1);
    EXPECT_FALSE(loginItemEnabled());
}

// Leaving a field with text gives its header and underline one colour; leaving it empty hides the
// header, resets the underline to another colour and brings the placeholder back. The user name
// covers the first case, the password the second.
TEST_F(LoginScreenTest, FieldsLeftEmptyOrFilledTakeTheirInactiveStates) {
    show();
    typeInto("LoginUsernameField", "ann");
    ASSERT_TRUE(driver_->tap("LoginPasswordField"));
    driver_->runUntilIdle();
    auto userNameHeader = find<ui::Label>("LoginUsernameHeader");
    ASSERT_TRUE(userNameHeader);
    EXPECT_EQ(userNameHeader->textColor(), LoginViewController::inactiveWithContentStatusColor());
    EXPECT_EQ(driver_->find("LoginUsernameUnderline")->backgroundColor(),
              LoginViewController::inactiveWithContentStatusColor());
    // Moves the focus back so that the password field is left without anything typed in it.
    ASSERT_TRUE(driver_->tap("LoginUsernameField"));
    driver_->runUntilIdle();
    EXPECT_EQ(driver_->find("LoginPasswordHeader"), nullptr);
    EXPECT_EQ(driver_->find("LoginPasswordUnderline")->backgroundColor(), LoginViewController::inactiveStatusColor());
    EXPECT_EQ(driver_->findText("Password"), field("LoginPasswordField")) << "the placeholder is back";
}

// Follows the keyboard's Return key through both fields. Only the user name is lower-cased; the
// password goes to the service exactly as typed, with its capitals and its space.
TEST_F(LoginScreenTest, ReturnMovesOnFromTheUserNameAndLogsInFromThePasswordWithTheNameLowerCased) {
    auto service = recordServiceCalls();
    show();
    // What an earlier session left: only the login item's path ends it.
    KestrovaManager::isLoggedIn() = true;
    driver_->pressReturn();
    EXPECT_EQ(driver_->firstResponder(), field("LoginUsernameField")) << "an empty user name goes nowhere";
    driver_->type("Ann.Smith");
    driver_->pressReturn();
    EXPECT_EQ(driver_->firstResponder(), field("LoginPasswordField"));
    driver_->type("Pass Word");
    driver_->pressReturn();
    driver_->runUntilIdle();
    auto logins = service->callsOf("login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].body["username"], "ann.smith");
    EXPECT_EQ(logins[0].body["password"], "Pass Word");
    EXPECT_TRUE(KestrovaManager::isLoggedIn()) << "no sign-out on this path";
    // The recorder has not answered the login, so this user record was made when the login started
    // and not by a reply.
    ASSERT_TRUE(KestrovaManager::user());
    EXPECT_EQ(KestrovaManager::user()->username, "ann.smith");
}

// The login item ends an earlier session before it logs in, which the Return key does not do. A
// change that merges the two paths has to keep this difference.
TEST_F(LoginScreenTest, TheLoginItemSignsOutFirstThenLogsInWithTheNameLowerCased) {
    auto service = recordServiceCalls();
    show();
    KestrovaManager::isLoggedIn() = true;
    logIn("AnN", " Pw ");
    EXPECT_FALSE(KestrovaManager::isLoggedIn()) << "the earlier session is over";
    // The sign-out came first: it would have taken the login's user record with it.
    ASSERT_TRUE(KestrovaManager::user());
    EXPECT_EQ(KestrovaManager::user()->username, "ann");
    auto logins = service->callsOf("login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].body["username"], "ann");
    // Spaces around the password are part of it and must not be trimmed.
    EXPECT_EQ(logins[0].body["password"], " Pw ");
    auto taps = hitsNamed("action", "Login");
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(tag(taps[0], "prop12"), "/Kestrova/App/Login");
}

// A keyring in memory that notes, at each call, whether the loading overlay already covers the key window.
class OverlayWatchingKeyring final : public platform::detail::KeychainStore {
public:
    struct Call {
        std::string what;
        bool overlayShown;
    };
    // The note comes before the store is touched, so it shows whether the overlay was up at the
    // start of the access.
    bool write(const std::string& key, const std::string& envelope) override {
        note("write " + key);
        items_[key] = envelope;
        return true;
    }
    std::optional<std::string> read(const std::string& key) override {
        note("read " + key);
        auto found = items_.find(key);
        return found == items_.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    bool remove(const std::string& key) override {
        note("remove " + key);
        items_.erase(key);
        return true;
    }
    std::vector<Call> calls;

private:
    // The overlay is looked up at the moment of the call, since checking after the login could not
    // tell which of the two came first.
    void note(const std::string& what) { calls.push_back({what, LoadingIndicator::containsInWindow()}); }
    std::map<std::string, std::string> items_;
};

// Runs the same login once by Return and once by the item, because the two take different paths to
// the service.
TEST_F(LoginScreenTest, BothWaysToLogInPutTheOverlayUpBeforeTheKeychainOrTheServiceIsTouched) {
    for (const bool byReturn : {true, false}) {
        SCOPED_TRACE(byReturn ? "Return on the password" : "the Log In item");
        auto store = std::make_unique<OverlayWatchingKeyring>();
        // The keychain takes ownership of the store, so this raw pointer is good only while that
        // keychain is alive.
        auto* keyring = store.get();
        keychain_ = std::make_shared<platform::Keychain>("Kestrova", std::move(store), false);
        restartProcess();
        // The mock's login keeps the session's token in the keychain, as the real one does.
        Messaging::setMockMode(true);
        show();
        // In front, as a person's window is: the mock then holds its replies back, and the login stays under way.
        ui::Application::shared().becomeActive();
        typeInto("LoginUsernameField", "ann");
        typeInto("LoginPasswordField", "pw");
        driver_->advance(0.1);
        // Drops what the keyring noted while the screen opened; no login was under way then, so no
        // overlay was due.
        keyring->calls.clear();
        if (byReturn) driver_->pressReturn();
        else ASSERT_TRUE(driver_->tap("LoginItem"));
        driver_->runUntilIdle();
        // Without this check the loop below would pass on an empty list and prove nothing.
        ASSERT_FALSE(keyring->calls.empty()) << "the login reaches the keychain";
        for (const auto& call : keyring->calls) EXPECT_TRUE(call.overlayShown) << call.what;
        // The overlay's first second: the screen as the tap left it, the fields done with, not yet dimmed.
        ASSERT_TRUE(driver_->grab(
            testsupport::screenshotPath("Login", byReturn ? "logging-in-by-return" : "logging-in-by-item")));
        // Lets the login finish, so that the next round does not start with this one still waiting
        // for the mock's replies.
        ASSERT_TRUE(reached([this] { return onMainTabScreen(); }));
    }
}

// Help opens on top of the login screen, which stays in the stack. Sign-up takes the login
// screen's place, so going back from there leads to the welcome screen.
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
    auto service = recordServiceCalls();
    show();
    logIn("ann", "pw");
    // Opening the screen already reported a page view of the same name. Emptying the sink makes
    // the one hit below the error's own.
    sink_->clear();
    service->fail("login", {"QK", 666, "Something went wrong. Please try again later."});
    auto views = hitsNamed("state", "/Kestrova/App/Login");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(tag(views[0], "prop29"), "KESTROVA:T:SomethingWentWrongWithOurSystem");
    EXPECT_NE(driver_->find("LoginErrorLabel"), nullptr);
}

// Follows each error code from the service's refusal to what the user sees, through the
// interactor, presenter and screen together. An alertTitle of nullopt means that no alert may
// appear; an alertMessage of nullopt under a title means that the text is not checked.
TEST_F(LoginScreenTest, ErrorsAreShownByCode) {
    struct Case {
        int code;
        std::optional<std::string> alertTitle;
        std::optional<std::string> alertMessage;
        bool inlineError;
        std::string top;
        // The unverified-user offer leaves the item as the typing left it: its Ok resumes sign-up instead.
        bool loginItemAfter = false;
    };
    const std::vector<Case> cases = {
        {1000014, "Service says no", "The username or password you entered is incorrect. Please try again.", true,
         "LoginViewController"},
        {1000002, std::nullopt, std::nullopt, false, "user lock"},
        {1000015, "Finish signing up", std::nullopt, false, "LoginViewController", true},
        {-1009, "No Internet Connection", "Your device is offline. Please make sure it's connected.", false,
         "LoginViewController"},
        {666, std::nullopt, std::nullopt, true, "LoginViewController"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.code);
        // A fresh recorder for each case means that the failure below answers this screen's login
        // and not one from an earlier round.
        auto service = recordServiceCalls();
        show();
        logIn("ann", "pw");
        service->fail("login", {"QK", testCase.code, "Service says no"});
        driver_->settle();
        auto alert = driver_->alert();
        // An alert without a title compares as an empty string, which keeps it apart from nullopt,
        // the value for no alert at all.
        EXPECT_EQ(alert ? std::optional<std::string>(alert->alertTitle().value_or("")) : std::nullopt,
                  testCase.alertTitle);
        if (alert && testCase.alertMessage) {
            EXPECT_EQ(alert->message(), testCase.alertMessage);
        }
        auto errorLabel = find<ui::Label>("LoginErrorLabel");
        EXPECT_EQ(errorLabel != nullptr, testCase.inlineError);
        if (testCase.inlineError && errorLabel) {
            EXPECT_EQ(errorLabel->text(), "Service says no");
            EXPECT_NE(driver_->find("LoginErrorIcon"), nullptr);
            EXPECT_NE(driver_->find("LoginPasswordHeader"), nullptr);
            // While the error shows, the remember-me row moves down under it.
            auto rememberMe = driver_->find("LoginRememberMeButton");
            ASSERT_TRUE(rememberMe);
            // The row starts 18 points below the error label's lower edge, so its place depends on
            // how tall the label is.
            EXPECT_DOUBLE_EQ(rememberMe->frame().minY(), errorLabel->frame().maxY() + 18);
        }
        EXPECT_EQ(topName(), testCase.top);
        EXPECT_EQ(loginItemEnabled(), testCase.loginItemAfter);
        if (alert) {
            ASSERT_TRUE(tapDefaultAlertButton());
        }
        // Once its alert is gone, the inline error stays under the fields.
        if (testCase.code == 1000014) {
            ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("Login", "incorrect-password")));
        }
    }
}

// The sign-up continues with what was typed on this screen, so the user need not enter it again.
// The name goes over lower-cased, "AnN" as "ann", and the password unchanged.
TEST_F(LoginScreenTest, AnUnverifiedUserResumesSignUpAtTheZipCodeWithTheTypedCredentials) {
    auto service = recordServiceCalls();
    show();
    logIn("AnN", "Pw 1");
    service->fail("login", {"QK", 1000015, "Not enrolled"});
    driver_->settle();
    ASSERT_TRUE(tapDefaultAlertButton());
    EXPECT_EQ(topName(), "zip code");
    ASSERT_TRUE(KestrovaManager::registrationWSModel());
    EXPECT_EQ(KestrovaManager::registrationWSModel()->userName, "ann");
    EXPECT_EQ(KestrovaManager::registrationWSModel()->password, "Pw 1");
}

TEST_F(LoginScreenTest, TheCodeStepOpensOnTopKnowingThatTheLoginFlowOpenedIt) {
    show();
    // No control of the screen takes this route: it is the login router's, for the flows that share it.
    auto router = LoginRouter::create();
    // The router is given its screen by hand, because this test creates the router on its own.
    router->viewController = std::dynamic_pointer_cast<LoginViewController>(stack_->topViewController());
    router->navigateToVerificationCodeScreen();
    driver_->settle();
    // The sign-up flow's own code screen, which several flows open, told that the login flow opened it.
    ASSERT_EQ(stack_->topViewController()->className(), "SignUpCodeVerificationViewController");
    // The code screen is used through the interface that holds the previous screen's kind, so the
    // test does not depend on its concrete type.
    auto code = std::dynamic_pointer_cast<PreviousVCHolder>(stack_->topViewController());
    ASSERT_TRUE(code);
    EXPECT_EQ(code->previousVC, ViewControllerType::login);
}

// Two alerts both speak of a lost connection, and each is closed by its default button, but just
// one of them enables the login item again. The exact wording of the message matters here, so
// changing the text can change what the button does.
TEST_F(LoginScreenTest, OnlyTheNoInternetAlertGivesTheLoginItemBack) {
    auto service = recordServiceCalls();
    show();
    logIn("ann", "pw");
    // The offline alert of a failed login says it in other words: its button leaves the item off.
    service->fail("login", {"QK", -1009, "offline"});
    driver_->settle();
    ASSERT_TRUE(driver_->alert());
    ASSERT_TRUE(tapDefaultAlertButton());
    EXPECT_FALSE(loginItemEnabled());
    // No outcome of the login chain carries the no-internet message itself, so the presenter's side says it.
    LoginScreenDisplayLogic& display = *std::dynamic_pointer_cast<LoginViewController>(stack_->topViewController());
    // Called through the display interface that the presenter uses, on the screen that is on top.
    display.displayAlertError("No internet connection. Please try again when you have a connection.", std::nullopt);
    driver_->settle();
    ASSERT_TRUE(driver_->alert());
    ASSERT_TRUE(tapDefaultAlertButton());
    EXPECT_TRUE(loginItemEnabled());
}

// The prompt comes up by itself when the screen appears, so the preference, the refresh token, the
// kind of biometry and the device's answer must be in place before show.
TEST_F(LoginScreenTest, ABiometricLoginFillsTheNameAndRenewsTheSessionOnSuccess) {
    LocalAuthManager::shared().updateUserDefaults(true);
    UserKeychainStorageWorker::storeRefreshToken("refresh", "Ann.Smith");
    device_->setBiometry(platform::LABiometryType::faceID);
    device_->answerNext({true, std::nullopt, 0.5});
    auto service = recordServiceCalls();
    show();
    EXPECT_EQ(device_->reasons(), std::vector<std::string>{"Unlock using Face ID"});
    EXPECT_NE(driver_->find("LoginLocalAuthButton"), nullptr);
    // The device answers after 0.5 s; 0.6 s takes the clock just past that.
    driver_->advance(0.6);
    EXPECT_EQ(fieldText("LoginUsernameField"), "ann.smith");
    // A biometric success renews the session with the stored token and sends no password login.
    EXPECT_EQ(service->callsOf("renewAccessToken").size(), 1u);
    EXPECT_TRUE(service->callsOf("login").empty());
    EXPECT_FALSE(loginItemEnabled());
    // The renewal is still unanswered at this point, and both fields stay locked so that nothing
    // can be typed in the meantime.
    for (const auto* identifier : {"LoginUsernameField", "LoginPasswordField"}) {
        auto entry = field(identifier);
        ASSERT_TRUE(entry) << identifier;
        EXPECT_FALSE(entry->isUserInteractionEnabled()) << identifier;
    }
}

// Covers two ways in which no renewal happens: first no refresh token is stored, so the device is
// never asked, then the user cancels the prompt.
TEST_F(LoginScreenTest, ACancelledPromptHandsOverToTheKeyboardAndNoRefreshTokenMeansNoPrompt) {
    LocalAuthManager::shared().updateUserDefaults(true);
    device_->setBiometry(platform::LABiometryType::touchID);
    auto service = recordServiceCalls();
    show();
    EXPECT_TRUE(device_->reasons().empty()) << "no refresh token, no prompt";
    // The biometric button shows once the password field is empty again; without a refresh token it asks nothing.
    typeInto("LoginPasswordField", "x");
    driver_->pressBackspace();
    ASSERT_TRUE(driver_->tap("LoginLocalAuthButton"));
    EXPECT_TRUE(device_->reasons().empty());

    UserKeychainStorageWorker::storeRefreshToken("refresh", "ann");
    device_->answerNext({false, platform::localAuthError(platform::LAErrorCode::userCancel), 0.2});
    // A new screen is needed, because the automatic prompt belongs to a screen's appearance and
    // the first one appeared before there was a token.
    show();
    EXPECT_EQ(device_->reasons(), std::vector<std::string>{"Unlock using Touch ID"});
    driver_->advance(0.3);
    // After the cancel the focus goes to the user name, so the user can type at once.
    EXPECT_EQ(driver_->firstResponder(), field("LoginUsernameField"));
    EXPECT_TRUE(service->callsOf("renewAccessToken").empty());
    EXPECT_TRUE(service->callsOf("login").empty());
}

TEST_F(LoginScreenTest, AScreenOpenedBySignOutPromptsOnlyFromItsButton) {
    LocalAuthManager::shared().updateUserDefaults(true);
    UserKeychainStorageWorker::storeRefreshToken("refresh", "ann");
    device_->setBiometry(platform::LABiometryType::touchID);
    // Biometric login is fully set up here, so the flag alone keeps the prompt from appearing.
    show([](LoginRouteInput& login) { login.setShouldntPromptLocalAuth(true); });
    EXPECT_TRUE(device_->reasons().empty());
    // The person cancels the prompt, so nothing is left waiting for an answer.
    device_->answerNext({false, platform::localAuthError(platform::LAErrorCode::userCancel), 0.2});
    ASSERT_TRUE(driver_->tap("LoginLocalAuthButton"));
    EXPECT_EQ(device_->reasons().size(), 1u);
    // Moves past the 0.2 s answer, so the prompt is over before the test ends.
    driver_->advance(0.3);
}

// The remembered name is stored as "Ann" but shown as "ann". Image or no image is how the check
// box shows its state.
TEST_F(LoginScreenTest, RememberMeShowsTheRememberedNameAndTogglesWithItsActions) {
    keychain_->set(true, "rememberme");
    keychain_->set(std::string("Ann"), "emailid");
    show();
    auto checkBox = find<ui::ImageView>("LoginRememberMeCheckBox");
    ASSERT_TRUE(checkBox);
    EXPECT_EQ(fieldText("LoginUsernameField"), "ann");
    ASSERT_TRUE(checkBox->image());
    ASSERT_TRUE(driver_->tap("LoginRememberMeButton"));
    EXPECT_FALSE(checkBox->image());
    // Switching off removes the entry from the keychain and does not store false, while switching
    // on stores true.
    EXPECT_FALSE(keychain_->objectForKey("rememberme"));
    EXPECT_FALSE(GlobalVariables::rememberMe());
    ASSERT_TRUE(driver_->tap("LoginRememberMeButton"));
    EXPECT_TRUE(checkBox->image());
    EXPECT_EQ(keychain_->boolForKey("rememberme"), true);
    auto actions = hits("action");
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0]["name"], "Remember Me Disabled");
    EXPECT_EQ(actions[1]["name"], "Remember Me Enabled");
}

// The entry is keyed by "Ann.Smith" while the remembered name ends up as "ann.smith", so the
// password must be found although the two spellings differ in case.
TEST_F(LoginScreenTest, AStoredCredentialsEntryIsReadWhenTheHomeScreenOpensAfterABiometricLogin) {
    Messaging::setMockMode(true);
    LocalAuthManager::shared().updateUserDefaults(true);
    UserKeychainStorageWorker::storeRefreshToken("refresh", "Ann.Smith");
    device_->setBiometry(platform::LABiometryType::faceID);
    device_->answerNext({true, std::nullopt, 0.5});
    const json credentials = {{"Ann.Smith", "pw from entry"}};
    keychain_->set(credentials, CREDENTIALS);
    show();
    ASSERT_TRUE(reached([this] { return onMainTabScreen(); }));
    // Nothing was typed, so this password can have come only from the stored entry.
    EXPECT_EQ(KestrovaManager::currentPassword(), "pw from entry");
    EXPECT_EQ(keychain_->stringForKey("emailid"), "ann.smith");
    EXPECT_EQ(keychain_->objectForKey(CREDENTIALS), credentials) << "read, never written";
}

// The chain as the user sees it, against a back-end that answers for real: the mock, or the client of the two
// services talking to the local server.
class LoginChainTest : public LoginScreenTest {
protected:
    void useServer() {
        // The client is pointed at the local server before it becomes the messaging instance, so
        // no request can go out with its usual addresses.
        auto client = MessagingApigee::create();
        testsupport::connectToServer(*client, server_);
        testing::setMessagingInstance(client);
    }

    // Outlives the fixture's TearDown, which clears the messaging instance, because members are
    // destroyed only after that has run.
    testsupport::ServiceTestServer server_;
};

// Nothing is scripted or answered by hand here: the mock replies by itself and the test waits for
// the main tab screen.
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

// Runs the real client over HTTP, from the typed name to the main tab screen, and follows where
// the secrets go: the password appears in the login request's body alone, and neither token
// reaches analytics.
TEST_F(LoginChainTest, TheServicesLogAUserInToTheMainTabScreen) {
    useServer();
    server_.script("/auth/login",
                   {ScriptedReply::json(200, {{"access_token", "access-1"}, {"refresh_token", "refresh-1"}})});
    testsupport::scriptSignedInUser(server_, {{"username", "ann"}, {"email", "ann@gmail.com"}, {"user_id", "auth0|42"}},
                                    json::array());
    show();
    logIn("Ann", "pw");
    ASSERT_TRUE(reached([this] { return onMainTabScreen(); }));
    std::vector<std::string> paths;
    for (const auto& request : server_.requests()) paths.push_back(request.path);
    // The login has to be the first request, since its reply brings the tokens.
    EXPECT_EQ(paths.front(), "/auth/login");
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/data/UserAccounts"), paths.end());
    for (const auto& request : server_.requests()) {
        if (request.path != "/auth/login") {
            EXPECT_EQ(request.body.find("pw"), std::string::npos) << request.path;
        }
    }
    // The refresh token from the login reply is kept, which is what a later biometric login needs.
    EXPECT_EQ(UserKeychainStorageWorker::getRefreshToken(), "refresh-1");
    auto analytics = allAnalyticsText();
    EXPECT_EQ(analytics.find("access-1"), std::string::npos);
    EXPECT_EQ(analytics.find("refresh-1"), std::string::npos);
}

// Login and user information succeed, so the chain breaks at its third request, with the overlay
// already up. The failure has to take the overlay down, or it would go on covering the login
// screen.
TEST_F(LoginChainTest, AFailedMailboxListTakesTheOverlayDownWithAnInlineError) {
    useServer();
    server_.script("/auth/login", {ScriptedReply::json(200, {{"access_token", "a"}})});
    // The user information comes wrapped, as a "userinfo" object inside the "description" array,
    // unlike the flat object that the recorder hands straight to the interactor.
    server_.script("/auth/userinfo",
                   {ScriptedReply::json(200, {{"description", json::array({{{"userinfo", {{"username", "ann"}}}}})}})});
    server_.script("/data/EmailAccounts", {ScriptedReply::json(500, {{"code", "AGX5000"}, {"description", {"down"}}})});
    show();
    logIn("ann", "pw");
    ASSERT_TRUE(reached([this] { return driver_->find("LoginErrorLabel") != nullptr; }));
    EXPECT_TRUE(onLoginScreen());
    EXPECT_FALSE(LoadingIndicator::containsInWindow());
}

// Starts from the service's own refusal, status 429, and shows that the client turns it into the
// code that leads to the lock screen.
TEST_F(LoginChainTest, TooManyAttemptsFromTheServiceLockTheAccountForItsWindow) {
    useServer();
    server_.script("/auth/login",
                   {ScriptedReply::json(429, {{"code", "AGLN4291"}, {"description", {"Too many attempts"}}})});
    runLoop().setNow(platform::Date::fromTimeIntervalSince1970(2'000'000));
    show();
    logIn("ann", "pw");
    ASSERT_TRUE(reached([this] { return topName() == "user lock"; }));
    // The clock moves on while the login runs, so the stamp is compared with a margin of 30 s and
    // not exactly.
    EXPECT_NEAR(UserDefaultsHelper::getAccountLockedTimestamp(), 2'000'000, 30) << "stamped when the refusal came";
}

}  // namespace
