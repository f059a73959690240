/*
 * Pushes the registered notification info page onto a navigation stack, checks its title, heading
 * and badge, and counts the analytics hits made under its page name. Hits accumulate through the
 * test, so the second appearance shows as a count of 2. The back button is tried last because it
 * takes the page off the stack.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/StoryboardRoutes.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"

namespace {

using NotificationInfoTest = scenetest::SceneTest;

TEST_F(NotificationInfoTest, ThePageExplainsTheNotificationsReportsEachAppearanceAndGoesBack) {
    auto stack = ui::NavigationController::create(ui::ViewController::create());
    auto driver = ui::testing::UITestDriver::show(stack);
    auto page = ui::instantiateIfRegistered(NOTIFICATION_INFO_STORYBOARD_ID, NOTIFICATION_INFO_VC_ID);
    ASSERT_TRUE(page);
    // Pushed above an empty root, so that the back button has a screen to return to.
    stack->pushViewController(page, true);
    driver.settle();
    EXPECT_EQ(page->navigationItem().title(), localizedString("QK_NotificationInfo_Scene_Title"));
    EXPECT_TRUE(driver.findText(localizedString("QK_NotificationInfo_Heading")));
    EXPECT_TRUE(driver.find("NotificationInfoBadge"));
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Settings/Notifications").size(), 1u);
    ASSERT_TRUE(driver.grab(testsupport::screenshotPath("NotificationInfo", "page")));

    // Appearing again, after a screen above it closes, reports again.
    stack->pushViewController(ui::ViewController::create(), false);
    driver.settle();
    stack->popViewController(false);
    driver.settle();
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Settings/Notifications").size(), 2u);

    ASSERT_TRUE(driver.tap("NotificationInfoBackButton"));
    driver.settle();
    // Only the root is left.
    EXPECT_EQ(stack->viewControllers().size(), 1u);
}

}  // namespace
