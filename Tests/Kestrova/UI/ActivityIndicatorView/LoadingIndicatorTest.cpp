/*
 * Drives a loading overlay through a simulated window. Showing and hiding queue their work on the
 * main queue, so the tests run the loop before they look at the result. The overlay takes touches
 * as soon as it is in, while its dimming and spinner follow about a second later, which is reached
 * by advancing the driver's clock. The fixture's screen has one button that counts its taps, which
 * tells whether touches get through.
 */
#include <gtest/gtest.h>

#include "Kestrova/UI/ActivityIndicatorView/LoadingIndicator.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Support/TestSupport.h"

using ui::testing::UITestDriver;

namespace {
class LoadingIndicatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto screen = ui::ViewController::create();
        button = ui::Button::create();
        button->setTitle("Send");
        button->setFrame({{100, 300}, {150, 44}});
        button->addAction(ui::ControlEvent::touchUpInside, [this](ui::Control&) { ++taps; });
        screen->view()->addSubview(button);
        driver.emplace(UITestDriver::show(screen));
    }

    // Looks at direct subviews only, in their order, so an overlay nested deeper is not counted.
    std::vector<std::shared_ptr<LoadingIndicator>> overlays(const std::shared_ptr<ui::View>& in) const {
        std::vector<std::shared_ptr<LoadingIndicator>> found;
        for (auto& view : in->subviews())
            if (auto overlay = std::dynamic_pointer_cast<LoadingIndicator>(view)) found.push_back(overlay);
        return found;
    }

    std::shared_ptr<ui::Button> button;
    int taps = 0;
    // Optional because the driver can be made only once the screen exists, and because one test
    // drops it early.
    std::optional<UITestDriver> driver;
};
}  // namespace

TEST_F(LoadingIndicatorTest, BlocksTouchesAtOnceAndDimsOnlyAfterOneSecond) {
    LoadingIndicator::show();
    EXPECT_FALSE(LoadingIndicator::containsInWindow()) << "the overlay goes in on the main queue";
    driver->runUntilIdle();
    ASSERT_TRUE(LoadingIndicator::containsInWindow());
    auto overlay = overlays(driver->window()).front();
    EXPECT_EQ(overlay->frame().size, ui::Application::shared().deviceProfile().screenSize);
    EXPECT_TRUE(overlay->activityIndicator->isHidden());
    EXPECT_FALSE(overlay->backgroundView->backgroundColor());

    driver->advance(0.9);
    EXPECT_TRUE(overlay->activityIndicator->isHidden());
    // Taps a point of the window, so the touch goes to whatever lies on top there. At 0.9 s the
    // overlay is still undimmed, yet the counter must stay at 0.
    driver->tapAt(button->convertPointTo(button->bounds().center(), driver->window().get()));
    EXPECT_EQ(taps, 0);
    // Brings the clock to 1.1 s, just past the one-second delay.
    driver->advance(0.2);
    EXPECT_FALSE(overlay->activityIndicator->isHidden());
    EXPECT_TRUE(overlay->activityIndicator->isAnimating());
    EXPECT_EQ(overlay->activityIndicator->color, ui::Color::grayColor());
    EXPECT_EQ(overlay->backgroundView->backgroundColor(), ui::Color::rgba(0, 0, 0, 0.5));
    EXPECT_EQ(overlay->backgroundView->frame(), overlay->frame());

    LoadingIndicator::hide();
    driver->runUntilIdle();
    EXPECT_FALSE(LoadingIndicator::containsInWindow());
    EXPECT_TRUE(driver->tap(button));
    EXPECT_EQ(taps, 1);
}

TEST_F(LoadingIndicatorTest, QuickRepliesNeverShowTheSpinner) {
    LoadingIndicator::show();
    LoadingIndicator::hide();
    // Both calls are still waiting in the queue here, so the overlay goes in and comes out again
    // in a single run of the loop.
    driver->runUntilIdle();
    EXPECT_FALSE(LoadingIndicator::containsInWindow());
    // The delayed styling still runs on the detached overlay, harmlessly.
    driver->advance(1.5);
    EXPECT_TRUE(overlays(driver->window()).empty());
    EXPECT_TRUE(driver->tap(button));
}

TEST_F(LoadingIndicatorTest, OneOverlayOnTheWindowAtATime) {
    LoadingIndicator::show();
    LoadingIndicator::show();
    // Neither call could have seen an overlay when it was made. The check for an existing one
    // therefore has to happen when the queued work runs, or both would go in.
    driver->runUntilIdle();
    EXPECT_EQ(overlays(driver->window()).size(), 1u);

    // The check looks at the key window only, so a container already holding one still gets another.
    LoadingIndicator::hide();
    auto container = ui::View::create({{0, 0}, {200, 100}});
    driver->window()->addSubview(container);
    LoadingIndicator::show(container);
    LoadingIndicator::show(container);
    driver->runUntilIdle();
    ASSERT_EQ(overlays(container).size(), 2u);
    EXPECT_EQ(overlays(container).front()->frame(), container->bounds());
    EXPECT_TRUE(LoadingIndicator::containsInView(container));
    EXPECT_FALSE(LoadingIndicator::containsInWindow());

    // One call clears both overlays, so removal does not stop at the first match.
    LoadingIndicator::hide(container);
    driver->runUntilIdle();
    EXPECT_TRUE(overlays(container).empty());
    LoadingIndicator::hide();
    driver->runUntilIdle();
}

TEST_F(LoadingIndicatorTest, OnlyDirectSubviewsCount) {
    EXPECT_FALSE(LoadingIndicator::containsInView(nullptr));
    EXPECT_FALSE(LoadingIndicator::foundInSubviews({}));
    auto outer = ui::View::create();
    auto inner = ui::View::create();
    outer->addSubview(inner);
    driver->window()->addSubview(outer);
    LoadingIndicator::show(inner);
    driver->runUntilIdle();
    EXPECT_TRUE(LoadingIndicator::containsInView(inner));
    EXPECT_FALSE(LoadingIndicator::containsInView(outer));
    // Hiding on the outer view leaves the inner view's overlay alone: removal looks no deeper than
    // the search does.
    LoadingIndicator::hide(outer);
    driver->runUntilIdle();
    EXPECT_TRUE(LoadingIndicator::containsInView(inner));
}

TEST_F(LoadingIndicatorTest, WithoutAKeyWindowNothingHappens) {
    auto container = ui::View::create({{0, 0}, {100, 100}});
    ui::testing::resetApplication();
    driver.reset();
    LoadingIndicator::show(container);
    // The driver is gone by now, so the queued work has to be run through the shared loop.
    testsupport::runLoop().runUntilIdle();
    EXPECT_FALSE(LoadingIndicator::containsInView(container));
    EXPECT_FALSE(LoadingIndicator::containsInWindow());
}
