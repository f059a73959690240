/*
 * Feeds outcomes into a login presenter and records what it asks of the screen. Errors are told
 * apart by their code: some lead to an alert, some to the inline message, some to a screen or
 * offer of their own, and a wrong password is also reported to analytics. The last test releases
 * the screen to show that the presenter does not keep it alive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Scenes/Login/LoginPresenter.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"

namespace {

class LoginScreenSpy final : public LoginScreenDisplayLogic {
public:
    void displayHomeScreen() override { calls.push_back("home"); }
    void displayAlertError(const std::string& message, const std::optional<std::string>& title) override {
        calls.push_back("alert [" + title.value_or("<none>") + "] " + message);
    }
    void displayLockedOutScreen() override { calls.push_back("locked out"); }
    void displayIncorrectCredentialsError(const std::string& message) override { calls.push_back("inline " + message); }
    void displayUserLockError() override { calls.push_back("user lock"); }
    void displayUnverifiedUserAlert() override { calls.push_back("unverified"); }
    void displayIncompleteScan() override { calls.push_back("incomplete scan"); }
    std::vector<std::string> calls;
};

using LoginPresenterTest = scenetest::SceneTest;

TEST_F(LoginPresenterTest, ErrorsOnTheLoginScreenAreShownByCode) {
    struct Case {
        int code;
        std::vector<std::string> calls;
        int analyticsActions;
    };
    // Code 1000014 gives two calls in a fixed order, the alert before the inline text, and is the
    // one code here that reports an action. 666 and 1000010 get no special treatment and show the
    // service's own description inline.
    const std::vector<Case> cases = {
        {1000014,
         {"alert [Service says no] The username or password you entered is incorrect. Please try again.",
          "inline Service says no"},
         1},
        {1000002, {"user lock"}, 0},
        {1000015, {"unverified"}, 0},
        {-1009, {"alert [No Internet Connection] Your device is offline. Please make sure it's connected."}, 0},
        {666, {"inline Service says no"}, 0},
        {1000010, {"inline Service says no"}, 0},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.code);
        // The sink outlives the iteration, so it is emptied to count just this case's actions.
        sink_->clear();
        auto screen = std::make_shared<LoginScreenSpy>();
        LoginPresenter presenter;
        presenter.viewController = screen;
        presenter.presentError({"QK", testCase.code, "Service says no"});
        EXPECT_EQ(screen->calls, testCase.calls);
        auto actions = hits("action");
        ASSERT_EQ(actions.size(), static_cast<std::size_t>(testCase.analyticsActions));
        if (!actions.empty()) {
            EXPECT_EQ(actions[0]["name"], "Error Code Displayed for incorrect password");
            EXPECT_EQ(tag(actions[0], "prop29"), "KESTROVA:U:Login-IncorrectUsernameOrPassword");
        }
    }
}

TEST_F(LoginPresenterTest, TheOtherOutcomesReachTheLoginScreenAndNothingReachesAScreenThatIsGone) {
    auto screen = std::make_shared<LoginScreenSpy>();
    LoginPresenter presenter;
    presenter.viewController = screen;
    presenter.presentSystemError("Account Discovery Failed");
    presenter.presentLockedOutScreen();
    presenter.presentEmailScanScene();
    presenter.presentHomeScreen();
    EXPECT_EQ(screen->calls,
              (std::vector<std::string>{"inline Account Discovery Failed", "locked out", "incomplete scan", "home"}));
    // Drops the last owner of the screen. The next error uses 1000014, the code that would
    // normally report an action, so the empty action list shows that the report is skipped along
    // with the display.
    screen.reset();
    presenter.presentError({"QK", 1000014, "x"});
    presenter.presentHomeScreen();
    EXPECT_TRUE(hits("action").empty());
}

}  // namespace
