/*
 * Checks which URL counts as the login link and what opening it does in a running app. The app is
 * started through its main function with a login start link, and the test then invokes the link
 * with and without a remembered user name. The outcome is read from the navigation stack, the
 * follow-up held by the notification manager and the prefilled name field.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Kestrova/Scenes/Login/LoginViewController.h"
#include "Kestrova/App/KestrovaMain.h"
#include "Kestrova/Core/NotificationManager.h"
#include "Kestrova/Core/PageInvoker.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"

using nlohmann::json;
using ui::testing::UITestDriver;

namespace {

using LoginLinkTest = scenetest::SceneTest;

// The comparison is exact: other letter case or a trailing slash already makes it a different
// link.
TEST_F(LoginLinkTest, OnlyTheExactLoginLinkIsTheLoginScreens) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"qk://login", true}, {"QK://LOGIN", false}, {"qk://login/", false}, {"qk://gmailOrOutlookEmail", false}};
    for (const auto& [url, matches] : cases) EXPECT_EQ(LoginViewController::isMatchingUrl(url), matches) << url;
}

TEST_F(LoginLinkTest, TheLinkOpensANewLoginScreenForTheUserWhoLastLoggedInAndHoldsAFollowUp) {
    ASSERT_EQ(kestrovaMain({"Kestrova",
                            "kestrova://start?storyboardName=Login&viewControllerId=LoginViewController"
                            "&needsNavigationController=true"},
                           testsupport::runLoop()),
              0);
    UITestDriver driver;
    driver.settle();
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(driver.window()->rootViewController());
    ASSERT_TRUE(stack);
    auto first = stack->topViewController();

    PageInvoker::invoke("qk://login", json{{"k", "v"}});
    driver.settle();
    EXPECT_EQ(stack->viewControllers().size(), 1u) << "no user has logged in on this device: nothing happens";
    EXPECT_FALSE(NotificationManager::shared()->lastPageInvoker);

    UserKeychainStorageWorker::storeLoggedInUsername("Ann");
    // Puts an alert in the way, so the link has to clear what is presented before the new screen
    // can be used.
    first->present(ui::AlertController::create("Modal", "on top", ui::AlertController::Style::alert), false);
    driver.settle();
    PageInvoker::invoke("qk://login", json{{"k", "v"}});
    driver.runUntilIdle();
    auto held = NotificationManager::shared()->lastPageInvoker;
    ASSERT_TRUE(held);
    // The held follow-up points to the scan result, not back to the login link, and carries the
    // link's own data along.
    EXPECT_EQ(held->url, "qk://scanresult");
    EXPECT_EQ(held->userName, "Ann");
    EXPECT_EQ(held->data, (json{{"k", "v"}}));
    ASSERT_EQ(stack->viewControllers().size(), 2u);
    auto pushed = std::dynamic_pointer_cast<LoginViewController>(stack->topViewController());
    ASSERT_TRUE(pushed);
    EXPECT_NE(pushed, first);
    // Gives the push and the alert's dismissal time to finish before the screen is read.
    driver.advance(0.5);
    EXPECT_FALSE(driver.alert());
    EXPECT_EQ(driver.text("LoginUsernameField"), "Ann");
}

}  // namespace
