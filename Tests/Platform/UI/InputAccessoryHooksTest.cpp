/*
 * Checks that the responder hooks installed on ViewController decide which controller can become
 * first responder and which bar it offers, and that a text field inside that controller's view
 * shows the same bar while it is edited. The hooks hold references to the test's local variables,
 * so they have to be cleared before the test returns.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Text/TextField.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Platform/UI/Navigation/ViewController.h"

using namespace ui;

namespace {

TEST(InputAccessoryHooks, EveryControllerAnswersThroughTheHooksAndFieldsCarryTheirScreensBar) {
    auto bar = View::create({0, 0, 375, 50});
    auto host = ViewController::create();
    auto plain = ViewController::create();
    ViewController::setResponderHooks([&](const ViewController& c) { return &c == host.get(); },
                                      [&](const ViewController& c) { return &c == host.get() ? bar : nullptr; });
    EXPECT_TRUE(host->canBecomeFirstResponder());
    EXPECT_FALSE(plain->canBecomeFirstResponder());
    EXPECT_EQ(plain->inputAccessoryView(), nullptr);

    auto field = TextField::create({20, 100, 200, 40});
    host->view()->addSubview(field);
    std::vector<Rect> frames;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        KeyboardWillChangeFrameNotification, [&](const platform::Notification& n) {
            frames.push_back(*rectFromJson(n.userInfo[KeyboardFrameEndUserInfoKey]));
        });
    auto driver = ui::testing::UITestDriver::show(host);
    ASSERT_TRUE(host->becomeFirstResponder());
    // The bar is 50 points high and docks at the bottom of a 667-point window, so its top is at
    // 617.
    EXPECT_EQ(bar->frame(), Rect(0, 667 - 50, 375, 50));
    driver.tap(field);
    EXPECT_EQ(driver.window()->shownAccessoryView(), bar) << "the field has no bar of its own";
    EXPECT_EQ(bar->frame(), Rect(0, 667 - 50, 375, 50));
    // Focus goes from host to field and back to host. Each of the three moves is expected to
    // report one frame, though the bar itself never moves.
    ASSERT_TRUE(host->becomeFirstResponder());
    // Docked, editing or not, the bar is what the keyboard's frame reports.
    EXPECT_EQ(frames, (std::vector<Rect>{{0, 617, 375, 50}, {0, 617, 375, 50}, {0, 617, 375, 50}}));

    ViewController::clearAppearanceHooks();
    EXPECT_FALSE(host->canBecomeFirstResponder());
    EXPECT_EQ(host->inputAccessoryView(), nullptr);
}

}  // namespace
