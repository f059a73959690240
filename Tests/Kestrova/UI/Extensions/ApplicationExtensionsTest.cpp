/*
 * Follows an expired session from the refused data request to the prompt the user sees, and on to
 * either a renewed token or the login screen. The client talks to a local server; its 401 reply
 * reaches the registered expired-session handling, which puts up the prompt in place of the
 * request's callbacks. Whether biometric login is on decides if the prompt offers a renewal.
 * Keychain, user defaults, messaging client and storyboards are process-wide, so the fixture
 * installs its own before the session begins and removes them afterwards.
 */
#include <gtest/gtest.h>

#include "Kestrova/UI/ActivityIndicatorView/LoadingIndicator.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/ApplicationExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/LocalAuthManager.h"
#include "Kestrova/Core/Messaging/ExpiredSessionHandler.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingApigee.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Security/Keychain.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Kestrova/Core/Messaging/ServiceTestServer.h"
#include "Tests/Support/TestSupport.h"

using nlohmann::json;
using testsupport::runLoop;
using testsupport::ScriptedReply;
using ui::testing::UITestDriver;

namespace {

// Stand-ins for the welcome and login screens, told apart by their class names.
class NamedScreen final : public ui::ViewController {
public:
    explicit NamedScreen(std::string name) : name_(std::move(name)) {}
    // The tests compare the navigation stack by these names, so no real welcome or login screen
    // has to be built.
    std::string className() const override { return name_; }

private:
    std::string name_;
};

// Sent with status 401. The error code sits two levels down, under fault and detail, and the
// nesting is part of what the client has to recognise.
const json expiredTokenFault = {
    {"fault", {{"faultstring", "expired"}, {"detail", {{"errorcode", "steps.jwt.TokenExpired"}}}}}};

// A signed-in user on a screen of the app's navigation stack, talking to the local service.
class SessionExpiredPromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        keychain_ = platform::Keychain::createInMemory();
        platform::testing::setStandardKeychain(keychain_);
        defaults_ = platform::UserDefaults::create(folder_.path() / "UserDefaults.json");
        platform::testing::setStandardUserDefaults(defaults_);
        client_ = MessagingApigee::create();
        testsupport::connectToServer(*client_, server_);
        testing::setMessagingInstance(client_);
        registerExpiredSessionHandling();
        ui::Storyboard::registerViewController(WELCOME_STORYBOARD_NAME, WELCOME_STORYBOARD_ID,
                                               [] { return std::make_shared<NamedScreen>("WelcomeViewController"); });
        ui::Storyboard::registerViewController(LOGIN_STORYBOARD_ID, "LoginViewController",
                                               [] { return std::make_shared<NamedScreen>("LoginViewController"); });

        UserKeychainStorageWorker::storeAccessToken("expired-token");
        UserKeychainStorageWorker::storeRefreshToken("refresh-1", "ann");
        KestrovaManager::isLoggedIn() = true;
        home_ = ui::ViewController::create();
        driver_.emplace(UITestDriver::show(ui::NavigationController::create(home_)));
    }

    // Takes things down from the outside in: the screens and pending loop work go first, then the
    // session values, the handler and the client, and the storage last, so nothing still running
    // meets a part that has been removed.
    void TearDown() override {
        driver_.reset();
        runLoop().reset();
        KestrovaManager::cleanAllValues();
        ExpiredSessionHandler::setShared(nullptr);
        testing::setMessagingInstance(nullptr);
        ui::testing::resetStoryboards();
        platform::testing::setStandardUserDefaults(nullptr);
        platform::testing::setStandardKeychain(nullptr);
    }

    // A data request, made while the loading overlay is up, meets an expired token.
    void requestWithExpiredToken() {
        LoadingIndicator::show();
        driver_->runUntilIdle();
        ASSERT_TRUE(LoadingIndicator::containsInWindow());
        server_.script("/data/LearningCenter", {ScriptedReply::json(401, expiredTokenFault)});
        // Success and failure raise the same counter. The tests expect it to stay 0, because an
        // expired session is handled by the prompt and reported to neither callback.
        client_->tracksGet([this](ServiceJSON) { ++callbacks_; },
                           [this](std::optional<platform::Error>) { ++callbacks_; });
        // Waits for the prompt, as there is no callback to wait for.
        ASSERT_TRUE(runLoop().runUntil([&] { return driver_->alert() != nullptr; }, 5.0));
        driver_->settle();
    }

    // Lists the stack from the bottom up, so the screen on top is the last name.
    std::vector<std::string> stackClasses() const {
        std::vector<std::string> names;
        for (auto& controller : driver_->navigationStack()) names.push_back(controller->className());
        return names;
    }

    testsupport::TemporaryFolder folder_;
    std::shared_ptr<platform::Keychain> keychain_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    testsupport::ServiceTestServer server_;
    std::shared_ptr<MessagingApigee> client_;
    std::shared_ptr<ui::ViewController> home_;
    // Optional because the driver can be made only after the screen exists, and TearDown has to
    // end it before the rest.
    std::optional<UITestDriver> driver_;
    int callbacks_ = 0;
};

}  // namespace

TEST_F(SessionExpiredPromptTest, WithoutBiometricLoginTheOnlyWayIsANewLogin) {
    requestWithExpiredToken();
    auto alert = driver_->alert();
    // The overlay was up when the request was made, so the prompt has to take it down, or it would
    // stay over the alert.
    EXPECT_FALSE(LoadingIndicator::containsInWindow());
    EXPECT_EQ(alert->alertTitle(), "Session Expired");
    EXPECT_EQ(alert->message(), "For your security, your session has expired. Please log in again.");
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0]->title(), "Ok");
    EXPECT_EQ(callbacks_, 0);

    EXPECT_TRUE(driver_->tapAlertAction("Ok"));
    driver_->settle();
    EXPECT_FALSE(KestrovaManager::isLoggedIn());
    EXPECT_EQ(UserKeychainStorageWorker::getAccessToken(), std::nullopt);
    // Logging out removes the access token but leaves the refresh token in the keychain.
    EXPECT_EQ(UserKeychainStorageWorker::getRefreshToken(), "refresh-1");
    // The home screen is gone: the stack is replaced, not added to, so there is no way back into
    // the expired session.
    EXPECT_EQ(stackClasses(), (std::vector<std::string>{"WelcomeViewController", "LoginViewController"}));
    EXPECT_FALSE(driver_->navigationController()->isNavigationBarHidden());
}

TEST_F(SessionExpiredPromptTest, WithBiometricLoginARenewalKeepsTheUserWhereTheyWere) {
    // Has to come before the request, since the prompt's text and buttons depend on it at the
    // moment it is built.
    LocalAuthManager::shared().updateUserDefaults(true);
    requestWithExpiredToken();
    auto alert = driver_->alert();
    EXPECT_EQ(alert->message(),
              "For your security, your session has expired. Would you like to continue your session?");
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[0]->title(), "Yes");
    EXPECT_EQ(alert->actions()[0]->style(), ui::AlertAction::Style::defaultStyle);
    EXPECT_EQ(alert->actions()[1]->title(), "No");
    EXPECT_EQ(alert->actions()[1]->style(), ui::AlertAction::Style::cancel);

    server_.script("/auth/renew", {ScriptedReply::json(200, {{"access_token", "fresh-token"}})});
    // The count so far is also the zero-based index of the next request. If 1 request has been
    // made, the renewal is at(1) and the final count must be 2.
    auto before = server_.requestCount();
    EXPECT_TRUE(driver_->tapAlertAction("Yes"));
    // The stored token is the sign that the renewal is complete; the prompt itself closes earlier,
    // with the tap.
    ASSERT_TRUE(runLoop().runUntil([&] { return UserKeychainStorageWorker::getAccessToken() == "fresh-token"; }, 5.0));
    driver_->settle();
    auto renewal = server_.requests().at(before);
    EXPECT_EQ(renewal.path, "/auth/renew");
    EXPECT_EQ(renewal.jsonBody(), (json{{"refresh_token", "refresh-1"}}));
    EXPECT_FALSE(driver_->alert());
    EXPECT_TRUE(KestrovaManager::isLoggedIn());
    EXPECT_EQ(driver_->topViewController(), home_);
    EXPECT_EQ(server_.requestCount(), before + 1) << "the failed request is not repeated";
    EXPECT_EQ(callbacks_, 0);
}

TEST_F(SessionExpiredPromptTest, ARenewalThatCannotHappenLeadsToTheLoginScreen) {
    LocalAuthManager::shared().updateUserDefaults(true);
    requestWithExpiredToken();
    // Removed after the prompt is already up, so "Yes" is still offered but the renewal has no
    // refresh token to send.
    keychain_->removeObject(REFRESH_TOKEN);
    EXPECT_TRUE(driver_->tapAlertAction("Yes"));
    driver_->settle();
    EXPECT_EQ(stackClasses(), (std::vector<std::string>{"WelcomeViewController", "LoginViewController"}));

    // "No" logs in again straight away.
    sessionExpiredPrompt();
    driver_->settle();
    EXPECT_TRUE(driver_->tapAlertAction("No"));
    driver_->settle();
    // Still two screens and not four: logging in again rebuilds the stack even when it already
    // shows the login screen.
    EXPECT_EQ(stackClasses(), (std::vector<std::string>{"WelcomeViewController", "LoginViewController"}));
}

TEST_F(SessionExpiredPromptTest, WithNothingToPresentOnTheOverlayStillGoes) {
    // A window without a root controller becomes the key window, which leaves the prompt nothing
    // to be presented on.
    auto bare = ui::Window::create();
    bare->makeKeyAndVisible();
    LoadingIndicator::show();
    runLoop().runUntilIdle();
    ASSERT_TRUE(LoadingIndicator::containsInWindow());
    sessionExpiredPrompt();
    // Gives the overlay time to go away, as its removal need not be finished when the call
    // returns.
    runLoop().advance(1);
    EXPECT_FALSE(LoadingIndicator::containsInWindow());
    // No prompt means no choice by the user, so the session is left as it was and nobody is logged
    // out.
    EXPECT_TRUE(KestrovaManager::isLoggedIn());
}
