/*
 * Launches the whole application through kestrovaMain on the shared run loop, then inspects the
 * window, root controller and messaging mode that result. The fixture installs a fresh defaults
 * file and clears process-wide state that an earlier test could have left: messaging, the idle
 * timer and the prompt flags. A test registers any extra screen before it calls launch, because
 * the root is chosen during the launch. Later tests drive the live window with activation changes,
 * touches and presentations. LaunchUrl::parse is also tested by itself, without the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Kestrova/Shared/AppDelegate.h"
#include "Kestrova/Shared/AppHelper.h"
#include "Kestrova/Shared/AppTimer.h"
#include "Kestrova/Shared/GlobalVariables.h"
#include "Kestrova/Shared/KestrovaMain.h"
#include "Kestrova/Shared/LaunchUrl.h"
#include "Kestrova/Shared/Messaging/Messaging.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Storyboard.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/Window.h"
#include "Tests/Support/TestSupport.h"

using testsupport::runLoop;

namespace {

// Has no behaviour of its own. A successful cast to this type tells a test that a screen it
// supplied, and not one of the app's own, is on show.
class TestScreen final : public ui::ViewController {
public:
    std::string className() const override { return "TestScreen"; }
};

class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaults_ = platform::UserDefaults::create(folder_.path() / "UserDefaults.json");
        // Installed before any launch, so code that asks for the standard defaults gets the file
        // in the temporary folder.
        platform::testing::setStandardUserDefaults(defaults_);
        testing::resetMessaging();
        testing::resetAppTimer();
        // Both flags are static and TearDown leaves them alone. The privacy cover test ends with
        // isAlertViewPresent set, so they must be cleared here.
        GlobalVariables::isUserPromptPresent = false;
        GlobalVariables::isAlertViewPresent = false;
        // Login exists for each fixture test, which lets a launch URL name it. Welcome is left out
        // here, and the test that needs it registers it before launching.
        ui::Storyboard::registerViewController("Login", "LoginViewController",
                                               [] { return std::make_shared<TestScreen>(); });
    }
    void TearDown() override {
        ui::testing::resetStoryboards();
        testing::resetAppTimer();
        testing::resetMessaging();
        // Taken out before the fixture's members are destroyed, so the standard defaults no longer
        // point at a file whose folder is going away.
        platform::testing::setStandardUserDefaults(nullptr);
    }

    // Runs one launch to rest and returns its root controller. The first argument is the program
    // name; a launch URL, if any, comes second. Checks use EXPECT because ASSERT cannot be used in
    // a function that returns a value, so a missing window is recorded as a failure and gives null
    // instead of a crash.
    std::shared_ptr<ui::ViewController> launch(std::vector<std::string> arguments) {
        EXPECT_EQ(kestrovaMain(arguments, runLoop()), 0);
        runLoop().runUntilIdle();
        auto window = ui::Application::shared().keyWindow();
        EXPECT_TRUE(window);
        EXPECT_EQ(AppDelegate::shared()->window, window);
        return window ? window->rootViewController() : nullptr;
    }

    // Declared before defaults_, so it is destroyed after it and the folder object outlives the
    // fixture's reference to the file inside.
    testsupport::TemporaryFolder folder_;
    std::shared_ptr<platform::UserDefaults> defaults_;
};

TEST_F(AppDelegateTest, PlainLaunchShowsTheFirstScreenOnARealBackEnd) {
    auto root = std::dynamic_pointer_cast<ui::NavigationController>(launch({"Kestrova"}));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->viewControllers().size(), 1u);
    EXPECT_FALSE(AppDelegate::shared()->launchUrl);
    EXPECT_FALSE(Messaging::isMockMode());
    EXPECT_EQ(ui::Application::shared().applicationState(), ui::Application::State::active);
}

TEST_F(AppDelegateTest, TheFirstScreenIsTheWelcomeScreenOnceItIsRegistered) {
    auto welcome = std::make_shared<TestScreen>();
    // The factory hands back the same instance each time, so the comparison below is by identity:
    // the stack holds exactly this object.
    ui::Storyboard::registerViewController("Welcome", "WelcomeViewControllerID", [welcome] { return welcome; });
    auto root = std::dynamic_pointer_cast<ui::NavigationController>(launch({"Kestrova"}));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->viewControllers(), (std::vector<std::shared_ptr<ui::ViewController>>{welcome}));
}

TEST_F(AppDelegateTest, ALaunchUrlOpensTheNamedScreenInMockMode) {
    // Without needsNavigationController the named screen is itself the root, with no stack around
    // it.
    auto bare = launch({"Kestrova", "kestrova://start?storyboardName=Login&viewControllerId=LoginViewController"});
    EXPECT_TRUE(std::dynamic_pointer_cast<TestScreen>(bare));
    EXPECT_TRUE(Messaging::isMockMode());

    auto wrapped = std::dynamic_pointer_cast<ui::NavigationController>(
        launch({"Kestrova", "kestrova://start?storyboardName=Login&viewControllerId=LoginViewController"
                            "&needsNavigationController=true&isPremiumUser=true"}));
    ASSERT_TRUE(wrapped);
    EXPECT_TRUE(std::dynamic_pointer_cast<TestScreen>(wrapped->topViewController()));
    EXPECT_TRUE(AppDelegate::shared()->launchUrl->isPremiumUser);
}

// Mock mode follows from the argument being a launch URL, not from its screen being found. Nowhere
// is not registered, so the root stays a navigation controller.
TEST_F(AppDelegateTest, AnUnknownScreenKeepsTheFirstScreenButStillSwitchesToTheMock) {
    auto root = launch({"Kestrova", "kestrova://start?storyboardName=Nowhere&viewControllerId=X"});
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::NavigationController>(root));
    EXPECT_TRUE(Messaging::isMockMode());
}

TEST_F(AppDelegateTest, ArgumentsThatAreNoLaunchUrlChangeNothing) {
    // A query with content is not enough, as the last text shows, and neither is a scheme whose
    // query is missing or empty. Each text gets a launch of its own.
    for (const std::string argument : {"", "--verbose", "kestrova://start", "kestrova://start?", "not a url?a=b"}) {
        launch({"Kestrova", argument});
        EXPECT_FALSE(AppDelegate::shared()->launchUrl) << argument;
        EXPECT_FALSE(Messaging::isMockMode()) << argument;
    }
}

TEST(LaunchUrl, ReadsTheScreenAndTheSwitches) {
    // The %20 is decoded to a space, YES and 1 both read as true, the unreadable "maybe" counts as
    // false, and the unknown key "other" is ignored.
    auto parsed = LaunchUrl::parse(
        "app://x?storyboardName=Sign%20Up&viewControllerId=SignUpEmailVCID&needsNavigationController=YES"
        "&isUITest=1&isFirstLaunch=false&isPremiumUser=maybe&other=1");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, (LaunchUrl{"Sign Up", "SignUpEmailVCID", true, false, true, false}));
    // A key without a value is enough for the parse to succeed, but it switches nothing on: the
    // result equals a default LaunchUrl.
    EXPECT_EQ(LaunchUrl::parse("app://x?isUITest"), (LaunchUrl{}));
    EXPECT_FALSE(LaunchUrl::parse("app://x"));
    EXPECT_FALSE(LaunchUrl::parse("storyboardName=Login"));
}

TEST_F(AppDelegateTest, ThePrivacyCoverHidesTheWindowWhileInactive) {
    launch({"Kestrova"});
    auto delegate = AppDelegate::shared();
    auto& application = ui::Application::shared();
    application.resignActive();
    ASSERT_TRUE(delegate->privacyCover());
    EXPECT_EQ(delegate->privacyCover()->frame(), delegate->window->bounds());
    EXPECT_FALSE(GlobalVariables::isAlertViewPresent);
    application.becomeActive();
    EXPECT_FALSE(delegate->privacyCover());

    // A system prompt is passed over once.
    GlobalVariables::isUserPromptPresent = true;
    application.resignActive();
    EXPECT_FALSE(delegate->privacyCover());
    // Passing over the prompt uses up isUserPromptPresent and raises isAlertViewPresent instead.
    // That is why the second resignActive below shows the cover again.
    EXPECT_TRUE(GlobalVariables::isAlertViewPresent);
    EXPECT_FALSE(GlobalVariables::isUserPromptPresent);
    application.becomeActive();
    application.resignActive();
    EXPECT_TRUE(delegate->privacyCover());
    application.becomeActive();

    // So is a showing alert.
    auto alert = ui::AlertController::create("Title", "Message", ui::AlertController::Style::alert);
    delegate->window->rootViewController()->present(alert, false);
    // Lets the loop process the presentation, so the alert is showing when the application
    // resigns.
    runLoop().advance(1);
    application.resignActive();
    EXPECT_FALSE(delegate->privacyCover());
    EXPECT_TRUE(GlobalVariables::isAlertViewPresent);
}

TEST_F(AppDelegateTest, TouchesReArmTheIdleTimerWhileLoggedIn) {
    launch({"Kestrova"});
    auto window = AppDelegate::shared()->window;
    window->sendTouch(ui::Touch::Phase::began, {10, 300});
    window->sendTouch(ui::Touch::Phase::ended, {10, 300});
    // Touches while logged out leave the timer unset, so the timer found further down can only
    // come from the second pair of touches.
    EXPECT_FALSE(AppTimer::idleTimer);
    AppTimer::isLoggedIn = [] { return true; };
    window->sendTouch(ui::Touch::Phase::began, {10, 300});
    window->sendTouch(ui::Touch::Phase::ended, {10, 300});
    ASSERT_TRUE(AppTimer::idleTimer);
    EXPECT_TRUE(AppTimer::idleTimer->isValid());
}

TEST_F(AppDelegateTest, TopViewControllerFollowsPresentationsTabsAndStacks) {
    launch({"Kestrova"});
    auto window = AppDelegate::shared()->window;
    auto second = std::make_shared<TestScreen>();
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController());
    navigation->pushViewController(second, false);
    runLoop().advance(1);
    EXPECT_EQ(AppHelper::topViewController(), second);

    auto tabs = ui::TabBarController::create();
    auto tabTop = std::make_shared<TestScreen>();
    auto plainTab = std::make_shared<TestScreen>();
    tabs->setViewControllers({ui::NavigationController::create(tabTop), plainTab});
    window->setRootViewController(tabs);
    runLoop().advance(1);
    EXPECT_EQ(AppHelper::topViewController(), tabTop);
    tabs->setSelectedIndex(1);
    // The selected tab is followed only when it holds a navigation stack. For a plain controller
    // the answer is the tab bar controller itself, not plainTab.
    EXPECT_EQ(AppHelper::topViewController(), tabs);

    auto presented = std::make_shared<TestScreen>();
    tabs->present(presented, false);
    runLoop().advance(1);
    // A presented controller takes precedence over the tab bar controller that presents it.
    EXPECT_EQ(AppHelper::topViewController(), presented);
}

}  // namespace
