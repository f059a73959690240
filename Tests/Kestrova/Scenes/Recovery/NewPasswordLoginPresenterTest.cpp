#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Scenes/NewPasswordScene/NewPasswordPresenter.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"

namespace {

// The new-password screen's side of the login chain: only the required operations and the locked-out screen.
class NewPasswordScreenSpy final : public LoginDisplayLogic {
public:
    void displayHomeScreen() override { calls.push_back("home"); }
    void displayAlertError(const std::string& message, const std::optional<std::string>& title) override {
        calls.push_back("alert [" + title.value_or("<none>") + "] " + message);
    }
    void displayLockedOutScreen() override { calls.push_back("locked out"); }
    std::vector<std::string> calls;
};

using NewPasswordLoginPresenterTest = scenetest::SceneTest;

TEST_F(NewPasswordLoginPresenterTest, TheChainReachesTheScreenAsTheHomeScreenOrUntitledAlerts) {
    auto screen = std::make_shared<NewPasswordScreenSpy>();
    NewPasswordLoginPresenter presenter(screen);
    // Codes the login screen tells apart all come as the service's own message here, with no analytics of its own.
    presenter.presentError({"QK", 1000014, "Service says no"});
    presenter.presentError({"QK", -1009, "Offline"});
    presenter.presentHomeScreen();
    EXPECT_EQ(screen->calls,
              (std::vector<std::string>{"alert [<none>] Service says no", "alert [<none>] Offline", "home"}));
    EXPECT_TRUE(hits("action").empty());

    // What only the login screen shows still ends the wait under the overlay, as an untitled alert.
    screen->calls.clear();
    presenter.presentSystemError("system");
    presenter.presentLockedOutScreen();
    presenter.presentEmailScanScene();
    ASSERT_EQ(screen->calls.size(), 3u);
    EXPECT_EQ(screen->calls[0], "alert [<none>] system");
    for (const auto& call : screen->calls) EXPECT_EQ(call.rfind("alert [<none>] ", 0), 0u) << call;
}

}  // namespace
