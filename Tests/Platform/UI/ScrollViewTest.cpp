#include <gtest/gtest.h>

#include <cmath>

#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Testing/UITestDriver.h"

using namespace ui;

namespace {
struct Recorder : ScrollViewDelegate {
    std::vector<std::string> calls;
    int scrolls = 0;
    void scrollViewDidScroll(ScrollView&) override { ++scrolls; }
    void scrollViewWillBeginDragging(ScrollView&) override { calls.emplace_back("willBeginDragging"); }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        calls.emplace_back(decelerate ? "didEndDragging+decelerate" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { calls.emplace_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ScrollView&) override { calls.emplace_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { calls.emplace_back("didEndScrollingAnimation"); }
};

struct Scene {
    std::shared_ptr<ViewController> controller = ViewController::create();
    std::shared_ptr<ScrollView> scroll = ScrollView::create({0, 0, 375, 600});
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    ui::testing::UITestDriver driver;
    explicit Scene(Size content = {375, 3000}) : driver(make(content)) {}
    ui::testing::UITestDriver make(Size content) {
        scroll->setContentSize(content);
        scroll->delegate = recorder;
        controller->view()->addSubview(scroll);
        return ui::testing::UITestDriver::show(controller);
    }
};
}  // namespace

TEST(ScrollView, DragWithInertiaGlidesToWhereTheDecayingSpeedTakesIt) {
    Scene s;
    // 200 points up in 0.25 s: the content leaves the finger at 800 points per second.
    ASSERT_TRUE(s.driver.drag(s.scroll, {0, -200}, 0.25, 10));
    EXPECT_NEAR(s.scroll->contentOffset().y, 200, 1e-9);
    EXPECT_TRUE(s.scroll->isDecelerating());
    double glide = -800 / (1000 * std::log(ScrollView::normalDecelerationRate));
    s.driver.advance(1.0);
    double midway = s.scroll->contentOffset().y;
    EXPECT_GT(midway, 200 + glide * 0.6);
    EXPECT_LT(midway, 200 + glide);
    s.driver.advance(3.0);
    EXPECT_NEAR(s.scroll->contentOffset().y, 200 + glide, 0.01);  // the release speed is measured on the clock
    EXPECT_FALSE(s.scroll->isDecelerating());
    EXPECT_EQ(s.recorder->calls, (std::vector<std::string>{"willBeginDragging", "didEndDragging+decelerate",
                                                           "willBeginDecelerating", "didEndDecelerating"}));
    EXPECT_GT(s.recorder->scrolls, 20);

    // A glide towards the end stops at the last offset the content can rest at.
    s.recorder->calls.clear();
    s.driver.drag(s.scroll, {0, -600}, 0.1, 5);
    s.driver.advance(5);
    EXPECT_EQ(s.scroll->contentOffset().y, 2400);
    EXPECT_EQ(s.recorder->calls.back(), "didEndDecelerating");
}

TEST(ScrollView, TouchingAGlidingViewStopsItWhereItIs) {
    Scene s;
    s.driver.drag(s.scroll, {0, -200}, 0.25, 10);
    s.driver.advance(0.5);
    double where = s.scroll->contentOffset().y;
    s.driver.drag(s.scroll, {0, 0.5}, 0.5, 1);  // a touch that hardly moves
    s.driver.advance(3);
    EXPECT_NEAR(s.scroll->contentOffset().y, where, 1e-9);
}

TEST(ScrollView, RubberBandsPastTheEdgeAndBouncesBack) {
    Scene s;
    s.driver.window()->sendTouch(Touch::Phase::began, {187, 300});
    s.driver.advance(0.1);
    s.driver.window()->sendTouch(Touch::Phase::moved, {187, 500});
    double pulled = s.scroll->contentOffset().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -200);  // the content follows less than the finger
    s.driver.advance(0.5);
    s.driver.window()->sendTouch(Touch::Phase::ended, {187, 500});
    s.driver.advance(ScrollView::scrollAnimationDuration + 0.05);
    EXPECT_EQ(s.scroll->contentOffset().y, 0);

    s.scroll->bounces = false;
    s.driver.drag(s.scroll, {0, 200});
    EXPECT_EQ(s.scroll->contentOffset().y, 0);
    // Content narrower than the view does not move sideways at all.
    s.driver.drag(s.scroll, {-100, 0});
    EXPECT_EQ(s.scroll->contentOffset().x, 0);
}

TEST(ScrollView, PagingSnapsToWholePages) {
    Scene s({375 * 4, 600});
    s.scroll->isPagingEnabled = true;
    struct Step {
        Point drag;
        double seconds;
        double page;
    };
    const Step steps[] = {
        {{-100, 0}, 0.1, 1},  // a quick-enough flick turns a page even over a short distance
        {{-100, 0}, 3.0, 1},  // slow and short: back to where it was
        {{-250, 0}, 3.0, 2},  // slow but past half a page
        {{-360, 0}, 0.1, 3},  // a fast flick turns one page only
        {{-360, 0}, 0.1, 3},  // the last page stays
        {{300, 0}, 0.2, 2},
    };
    int i = 0;
    for (const auto& step : steps) {
        s.driver.drag(s.scroll, step.drag, step.seconds, 10);
        s.driver.advance(1);
        EXPECT_EQ(s.scroll->contentOffset().x, step.page * 375) << "step " << i++;
    }
}

TEST(ScrollView, AnimatedScrollsAndScrollingARectIntoView) {
    Scene s;
    s.scroll->setContentOffset({0, 1000}, true);
    EXPECT_EQ(s.scroll->contentOffset().y, 0);  // the model moves frame by frame
    s.driver.advance(0.15);
    EXPECT_GT(s.scroll->contentOffset().y, 300);
    EXPECT_LT(s.scroll->contentOffset().y, 700);
    s.driver.advance(0.2);
    EXPECT_EQ(s.scroll->contentOffset().y, 1000);
    EXPECT_EQ(s.recorder->calls, std::vector<std::string>{"didEndScrollingAnimation"});

    struct Case {
        Rect rect;
        double offset;
    };
    const Case cases[] = {
        {{0, 1100, 10, 100}, 1000},  // already visible
        {{0, 1700, 10, 100}, 1200},  // below: its bottom meets the view's bottom
        {{0, 500, 10, 100}, 500},    // above: its top meets the view's top
        {{0, 2950, 10, 300}, 2400},  // past the end: no further than the content goes
    };
    for (const auto& c : cases) {
        s.scroll->scrollRectToVisible(c.rect, false);
        EXPECT_EQ(s.scroll->contentOffset().y, c.offset) << c.rect.y();
    }
    s.scroll->setContentInset({50, 0, 80, 0});
    EXPECT_EQ(s.scroll->minimumContentOffset().y, -50);
    EXPECT_EQ(s.scroll->maximumContentOffset().y, 2480);
}

TEST(ScrollView, IndicatorsShowWhileTheUserScrollsAndFadeAfter) {
    Scene s;
    s.driver.scroll(s.scroll, {0, 500});
    EXPECT_FALSE(s.scroll->verticalScrollIndicator());  // a jump by code shows nothing

    s.driver.drag(s.scroll, {0, -300});
    auto bar = s.scroll->verticalScrollIndicator();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(s.scroll->horizontalScrollIndicator());  // the content is no wider than the view
    EXPECT_EQ(bar->superview(), s.scroll);
    EXPECT_EQ(bar->alpha(), 1);
    // At the right edge of the visible part, as long as the visible share of the track, as far down as the offset.
    double offset = s.scroll->contentOffset().y;
    double track = 600 - 6, length = track * 600 / 3000;
    EXPECT_EQ(bar->frame().x(), 375 - 6);
    EXPECT_NEAR(bar->frame().height(), length, 1e-9);
    EXPECT_NEAR(bar->frame().y(), offset + 3 + (track - length) * offset / 2400, 1e-9);
    s.driver.advance(5);
    EXPECT_FALSE(s.scroll->verticalScrollIndicator());
    EXPECT_EQ(bar->superview(), nullptr);

    // A flash lingers, then fades over its own duration.
    s.scroll->indicatorStyle = ScrollIndicatorStyle::white;
    s.scroll->flashScrollIndicators();
    bar = s.scroll->verticalScrollIndicator();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->backgroundColor(), Color::white(1, 0.5));
    s.driver.advance(ScrollView::indicatorLingerDuration - 0.05);
    EXPECT_EQ(bar->presentationAlpha(), 1);
    s.driver.advance(0.05 + ScrollView::indicatorFadeDuration / 2);
    EXPECT_GT(bar->presentationAlpha(), 0);
    EXPECT_LT(bar->presentationAlpha(), 1);
    s.driver.advance(ScrollView::indicatorFadeDuration);
    EXPECT_FALSE(s.scroll->verticalScrollIndicator());

    s.scroll->showsVerticalScrollIndicator = false;
    s.driver.drag(s.scroll, {0, -300});
    EXPECT_FALSE(s.scroll->verticalScrollIndicator());
}

TEST(ScrollView, NestedScrollViewsEachTakeTheDragsAlongTheirOwnAxis) {
    Scene s({375 * 3, 600});
    s.scroll->isPagingEnabled = true;
    auto inner = ScrollView::create({0, 0, 375, 600});
    inner->setContentSize({375, 3000});
    s.scroll->addSubview(inner);
    s.driver.runUntilIdle();

    s.driver.drag(inner, {0, -200});
    s.driver.advance(3);
    EXPECT_GT(inner->contentOffset().y, 200);
    EXPECT_EQ(s.scroll->contentOffset(), (Point{0, 0}));

    s.driver.drag(inner, {-200, 0});
    s.driver.advance(1);
    EXPECT_EQ(s.scroll->contentOffset(), (Point{375, 0}));
    EXPECT_EQ(inner->contentOffset().x, 0);
}
