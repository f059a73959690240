/*
 * Drags a scroll view that holds a refresh control and checks when the value-changed event fires,
 * how much top inset a refresh takes and where the content comes to rest. Each test builds its own
 * Pullable, whose handler counts the events, and advances the driver after a drag so that the
 * content has settled before its offset is read.
 */
#include <gtest/gtest.h>

#include "Platform/UI/Lists/RefreshControl.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Testing/UITestDriver.h"

using namespace ui;

namespace {
struct Pullable {
    std::shared_ptr<ViewController> controller = ViewController::create();
    std::shared_ptr<ScrollView> scroll = ScrollView::create({0, 0, 375, 600});
    std::shared_ptr<RefreshControl> refresh = RefreshControl::create();
    int refreshes = 0;
    // Stays last: members initialise in declaration order, and make() already uses the controller,
    // the scroll view and the refresh control.
    ui::testing::UITestDriver driver = make();

    ui::testing::UITestDriver make() {
        scroll->setContentSize({375, 3000});
        scroll->setRefreshControl(refresh);
        // The handler captures this, so a Pullable must stay where it was built; a copy's control
        // would still count into the first one.
        refresh->addAction(ControlEvent::valueChanged, [this](Control&) { ++refreshes; });
        controller->view()->addSubview(scroll);
        return ui::testing::UITestDriver::show(controller);
    }
};
}  // namespace

TEST(RefreshControl, PullPastTheTriggerRefreshesOnceAndKeepsTheSpinnerInView) {
    Pullable p;
    EXPECT_EQ(p.refresh->superview(), p.scroll);
    EXPECT_EQ(p.refresh->frame(), (Rect{0, -RefreshControl::height, 375, RefreshControl::height}));

    // A short pull springs back without refreshing.
    p.driver.drag(p.scroll, {0, 100});
    p.driver.advance(3);
    EXPECT_EQ(p.refreshes, 0);
    EXPECT_FALSE(p.refresh->isRefreshing());
    EXPECT_EQ(p.scroll->contentOffset().y, 0);

    // A long one fires once during the pull, however far it goes on.
    p.driver.drag(p.scroll, {0, 400}, 0.6, 20);
    EXPECT_EQ(p.refreshes, 1);
    EXPECT_TRUE(p.refresh->isRefreshing());
    p.driver.advance(3);
    // The inset equals the control's height, so the content rests with the spinner's frame, which
    // starts at -height, at the top edge.
    EXPECT_EQ(p.scroll->contentInset().top, RefreshControl::height);
    EXPECT_EQ(p.scroll->contentOffset().y, -RefreshControl::height);

    p.refresh->endRefreshing();
    EXPECT_FALSE(p.refresh->isRefreshing());
    // The inset goes at once, while the offset needs the scroll animation, hence the advance just
    // past its duration.
    EXPECT_EQ(p.scroll->contentInset().top, 0);
    p.driver.advance(ScrollView::scrollAnimationDuration + 0.05);
    EXPECT_EQ(p.scroll->contentOffset().y, 0);
    EXPECT_EQ(p.refreshes, 1);
}

TEST(RefreshControl, CodeBeginsWithoutTheEventAndReplacingTheControlGivesItsRoomBack) {
    Pullable p;
    p.refresh->beginRefreshing();
    EXPECT_TRUE(p.refresh->isRefreshing());
    EXPECT_EQ(p.refreshes, 0);
    EXPECT_EQ(p.scroll->contentInset().top, RefreshControl::height);
    // A pull while refreshing starts nothing new.
    p.driver.drag(p.scroll, {0, 400}, 0.6, 20);
    p.driver.advance(3);
    EXPECT_EQ(p.refreshes, 0);
    EXPECT_EQ(p.scroll->contentInset().top, RefreshControl::height);

    auto replacement = RefreshControl::create();
    p.scroll->setRefreshControl(replacement);
    EXPECT_EQ(p.refresh->superview(), nullptr);
    // The old control was still refreshing when it was replaced, so its inset has to leave with
    // it.
    EXPECT_EQ(p.scroll->contentInset().top, 0);
    EXPECT_EQ(replacement->superview(), p.scroll);
    // Ending a refresh that is not running changes nothing.
    replacement->endRefreshing();
    EXPECT_EQ(p.scroll->contentInset().top, 0);
}
