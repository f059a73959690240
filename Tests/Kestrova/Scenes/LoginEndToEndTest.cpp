/*
 * Runs the program's real entry point with a launch link and walks one user from the welcome
 * screen through login to the tab screen, on mock messaging. The steps depend on each other: each
 * screen is reached from the one before, on a single navigation stack that is looked up once and
 * reused. Screenshots are taken along the way and checked at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Kestrova/Scenes/Login/LoginViewController.h"
#include "Kestrova/Scenes/MainTabBar/MainTabBarViewController.h"
#include "Kestrova/Scenes/Welcome/WelcomeViewController.h"
#include "Kestrova/App/KestrovaMain.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Platform/UI/Views/Control.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"

using testsupport::runLoop;
using ui::testing::UITestDriver;

namespace {

// The launch URL of the README's run command.
constexpr const char* runCommandLaunchUrl =
    "kestrova://start?storyboardName=Welcome&viewControllerId=WelcomeViewControllerID&needsNavigationController=true";

// Where the screenshots go: the folder the run names, or Screenshots/ beside the test program.
std::filesystem::path outputFolder() {
    // The variable is read at each call, and the run's own subfolder is added in both cases, so a
    // shared output folder stays sorted.
    if (const char* named = std::getenv("KESTROVA_TEST_OUTPUT")) return std::filesystem::path(named) / "LoginEndToEnd";
    return std::filesystem::current_path() / "Screenshots" / "LoginEndToEnd";
}

using LoginEndToEndTest = scenetest::SceneTest;

TEST_F(LoginEndToEndTest, TheRunCommandStartsOnTheMockAndAUserLogsInToTheMainTabScreen) {
    // The entry point has to return before the driver is made: the driver is given no screen of
    // its own and works on the window that the launch opened.
    ASSERT_EQ(kestrovaMain({"Kestrova", runCommandLaunchUrl}, runLoop()), 0);
    UITestDriver driver;
    driver.settle();
    EXPECT_TRUE(Messaging::isMockMode());
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(driver.window()->rootViewController());
    ASSERT_TRUE(stack);
    ASSERT_TRUE(std::dynamic_pointer_cast<WelcomeViewController>(stack->topViewController()));
    auto folder = outputFolder();
    // Comes before the first screenshot, since the folder may not exist yet; an existing one is
    // fine.
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(driver.grab(folder / "welcome.png"));

    ASSERT_TRUE(driver.tap("WelcomeLoginButton"));
    driver.settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<LoginViewController>(stack->topViewController()));
    // A name longer than the field: the field scrolls so its end and the caret stay in view.
    const std::string longName = "mock.user.with.a.rather.long.name@example-mailbox.com";
    // Typed without a tap, so this also shows that the name field has the focus when the screen
    // opens.
    driver.type(longName);
    ASSERT_TRUE(driver.grab(folder / "login-long-name.png"));
    ASSERT_TRUE(driver.pressTab());
    EXPECT_EQ(driver.firstResponder(), driver.find("LoginPasswordField"));
    driver.type("any password");
    driver.advance(0.1);
    ASSERT_TRUE(driver.grab(folder / "login.png"));
    auto bar = driver.find("LoginKeyboardBar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->convertRectTo(bar->bounds(), nullptr).maxY(), driver.window()->bounds().height())
        << "the sign-up bar docks at the bottom: a hardware keyboard takes no room";
    auto loginItem = std::dynamic_pointer_cast<ui::Control>(driver.find("LoginItem"));
    // Checked before the tap, because a disabled item would leave the loop below waiting for a
    // screen that cannot come.
    ASSERT_TRUE(loginItem && loginItem->isEnabled());
    ASSERT_TRUE(driver.tap(loginItem));

    // Login takes several steps, so the stack is polled. The loop ends as soon as the tab screen
    // is on top, or after 100 steps of 0.2, which is 20 seconds of driver time.
    for (int step = 0; step < 100 && !std::dynamic_pointer_cast<MainTabBarViewController>(stack->topViewController());
         ++step) {
        driver.advance(0.2);
    }
    // Looked up again, because the loop may also have ended by running out of steps; the result is
    // then null and the test stops here.
    auto tabs = std::dynamic_pointer_cast<MainTabBarViewController>(stack->topViewController());
    ASSERT_TRUE(tabs);
    driver.settle();
    EXPECT_EQ(tabs->viewControllers().size(), 4u);
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_NE(driver.findText("Home"), nullptr);
    ASSERT_TRUE(driver.grab(folder / "main-tab.png"));
    for (const auto* name : {"welcome.png", "login-long-name.png", "login.png", "main-tab.png"}) {
        // A size above 1000 bytes catches a picture that was written empty or cut short.
        EXPECT_GT(std::filesystem::file_size(folder / name), 1000u) << name;
    }
}

}  // namespace
