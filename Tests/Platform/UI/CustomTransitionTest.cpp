/*
 * Drives a banner through a custom presentation and dismissal whose transition the test finishes
 * by hand. The transition callback records its arguments, moves the view and keeps the completion
 * function. The test can therefore look at the state before and after it calls that function.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Platform/UI/Testing/UITestDriver.h"
#include "Platform/UI/Navigation/ViewController.h"

using namespace ui;

// A custom presentation with its own transition: the controller moves its view itself, and the presentation
// and dismissal complete only when the transition says it is done.
TEST(CustomTransition, PresentationAndDismissalWaitForTheTransition) {
    auto root = ViewController::create();
    auto driver = ui::testing::UITestDriver::show(root);
    auto banner = ViewController::create();
    banner->modalPresentationStyle = ModalPresentationStyle::custom;
    banner->customPresentationFrame = [](const Rect&) { return Rect{60, 50, 255, 52}; };
    struct Call {
        Rect shown;
        bool presenting;
    };
    std::vector<Call> calls;
    std::function<void(bool)> pending;
    banner->customTransition = [&](View& view, const Rect& shown, bool presenting, std::function<void(bool)> done) {
        calls.push_back({shown, presenting});
        // When dismissed, the banner moves to y = -52, just above the top edge, as it is 52 high.
        view.setFrame(presenting ? shown : Rect{shown.x(), -shown.height(), shown.width(), shown.height()});
        // Stored and not called, so the transition stays open until the test ends it.
        pending = std::move(done);
    };
    bool presented = false;
    root->present(banner, true, [&] { presented = true; });
    // Two seconds pass without the completion, which shows that no timer finishes the
    // presentation.
    driver.advance(2);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].presenting);
    EXPECT_EQ(calls[0].shown, (Rect{60, 50, 255, 52}));
    EXPECT_FALSE(presented);
    EXPECT_EQ(banner->appearance(), ViewController::Appearance::appearing);
    pending(true);
    EXPECT_TRUE(presented);
    EXPECT_EQ(banner->appearance(), ViewController::Appearance::appeared);
    // The presenter stays on screen under a custom presentation.
    EXPECT_EQ(root->appearance(), ViewController::Appearance::appeared);

    bool dismissed = false;
    banner->dismiss(true, [&] { dismissed = true; });
    driver.advance(2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[1].presenting);
    // The callback gets the resting frame on the way out too, not the place the view should move
    // to.
    EXPECT_EQ(calls[1].shown, (Rect{60, 50, 255, 52}));
    EXPECT_FALSE(dismissed);
    // The view must stay in the hierarchy until the transition ends, or it would vanish while
    // still moving.
    EXPECT_TRUE(banner->view()->superview());
    pending(true);
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(banner->view()->superview());
    EXPECT_FALSE(root->presentedViewController());
}
