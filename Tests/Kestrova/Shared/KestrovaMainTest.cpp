/*
 * Starts the application without a launch URL and checks the exit code and the window it leaves
 * open. The window is still there after kestrovaMain returns, so it can be examined through the
 * shared application.
 */
#include <gtest/gtest.h>

#include "Kestrova/Shared/KestrovaMain.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Tests/Support/TestSupport.h"

TEST(KestrovaMain, RunsOnTheGivenLoopAndExitsCleanly) {
    EXPECT_EQ(kestrovaMain({"Kestrova"}, testsupport::runLoop()), 0);
}

TEST(KestrovaMain, OpensAPhoneSizedWindowWithANavigationStack) {
    ASSERT_EQ(kestrovaMain({"Kestrova"}, testsupport::runLoop()), 0);
    auto window = ui::Application::shared().keyWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->bounds().size, (ui::Size{375, 667}));
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController());
    ASSERT_TRUE(nav);
    ASSERT_EQ(nav->viewControllers().size(), 1u);
    // Being on the stack is not enough: the screen's view must also be attached to this window.
    EXPECT_EQ(nav->topViewController()->view()->window(), window);
    EXPECT_EQ(ui::Application::shared().applicationState(), ui::Application::State::active);
}
