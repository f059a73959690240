#include <gtest/gtest.h>

#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/Testing/UITestDriver.h"

using namespace ui;
using State = GestureRecognizer::State;

namespace {
struct Screen {
    std::shared_ptr<ViewController> controller = ViewController::create();
    ui::testing::UITestDriver driver = ui::testing::UITestDriver::show(controller);
    std::vector<State> states;
    void add(const std::shared_ptr<GestureRecognizer>& recognizer) {
        recognizer->addAction([this](GestureRecognizer& r) { states.push_back(r.state()); });
        controller->view()->addGestureRecognizer(recognizer);
    }
};
}  // namespace

TEST(PanGestureRecognizer, ReportsTranslationVelocityAndItsStates) {
    Screen s;
    auto pan = PanGestureRecognizer::create();
    s.add(pan);
    Point lastTranslation;
    pan->addAction([&](GestureRecognizer&) { lastTranslation = pan->translationIn(s.controller->view().get()); });
    s.driver.pan({100, 500}, {160, 100}, 10, 0.5);
    ASSERT_GE(s.states.size(), 3u);
    EXPECT_EQ(s.states.front(), State::began);
    EXPECT_EQ(s.states[1], State::changed);
    EXPECT_EQ(s.states.back(), State::ended);
    EXPECT_EQ(lastTranslation, (Point{60, -400}));
    EXPECT_NEAR(pan->velocityIn(nullptr).x, 120, 0.5);
    EXPECT_NEAR(pan->velocityIn(nullptr).y, -800, 0.5);

    // A finger that stays within the slop is no pan; a second gesture starts from zero.
    s.states.clear();
    s.driver.pan({100, 500}, {104, 503}, 3, 0.1);
    EXPECT_TRUE(s.states.empty());
    EXPECT_EQ(pan->state(), State::failed);
    s.driver.pan({100, 500}, {100, 450});
    EXPECT_EQ(pan->translationIn(nullptr), (Point{0, -50}));
}

TEST(PanGestureRecognizer, ResettingTheTranslationMeasuresFromThere) {
    Screen s;
    auto pan = PanGestureRecognizer::create();
    std::vector<double> steps;
    pan->addAction([&](GestureRecognizer&) {
        steps.push_back(pan->translationIn(nullptr).x);
        pan->setTranslation({}, nullptr);
    });
    s.controller->view()->addGestureRecognizer(pan);
    s.driver.pan({0, 300}, {100, 300}, 5, 0.5);
    // Every report is the movement since the one before.
    ASSERT_FALSE(steps.empty());
    double total = 0;
    for (double step : steps) total += step;
    EXPECT_NEAR(total, 100, 1e-9);
    EXPECT_LE(steps.back(), 20 + 1e-9);
}

TEST(PanGestureRecognizer, ShouldBeginCanRefuseTheGesture) {
    Screen s;
    auto pan = PanGestureRecognizer::create();
    pan->shouldBegin = [](GestureRecognizer& r) {
        return std::abs(static_cast<PanGestureRecognizer&>(r).translationIn(nullptr).x) > 0;  // horizontal only
    };
    s.add(pan);
    s.driver.pan({100, 500}, {100, 200});
    EXPECT_TRUE(s.states.empty());
    s.driver.pan({100, 500}, {300, 500});
    EXPECT_EQ(s.states.back(), State::ended);
}

TEST(PinchGestureRecognizer, ScaleIsTheSpreadRelativeToTheStart) {
    Screen s;
    auto pinch = PinchGestureRecognizer::create();
    s.add(pinch);
    std::vector<double> scales;
    pinch->addAction([&](GestureRecognizer&) { scales.push_back(pinch->scale); });
    s.driver.pinch({187, 300}, 100, 250, 5, 0.5);
    EXPECT_EQ(s.states.front(), State::began);
    EXPECT_EQ(s.states.back(), State::ended);
    EXPECT_NEAR(scales.back(), 2.5, 1e-9);
    EXPECT_NEAR(pinch->velocity(), 3, 0.01);  // 0.3 of scale each 0.1 s
    s.driver.pinch({187, 300}, 200, 100, 4, 0.2);
    EXPECT_NEAR(pinch->scale, 0.5, 1e-9);
    EXPECT_LT(pinch->velocity(), 0);
}

TEST(LongPressGestureRecognizer, BeginsAfterTheHoldAndFailsWhenShortOrMoved) {
    Screen s;
    auto press = LongPressGestureRecognizer::create();
    s.add(press);
    auto& window = *s.driver.window();
    window.sendTouch(Touch::Phase::began, {100, 300});
    s.driver.advance(0.49);
    EXPECT_TRUE(s.states.empty());
    s.driver.advance(0.02);
    EXPECT_EQ(s.states, std::vector<State>{State::began});
    window.sendTouch(Touch::Phase::moved, {150, 300});  // once begun, moving is part of it
    window.sendTouch(Touch::Phase::ended, {150, 300});
    EXPECT_EQ(s.states, (std::vector<State>{State::began, State::changed, State::ended}));

    s.states.clear();
    window.sendTouch(Touch::Phase::began, {100, 300});
    s.driver.advance(0.3);
    window.sendTouch(Touch::Phase::ended, {100, 300});
    s.driver.advance(1);
    window.sendTouch(Touch::Phase::began, {100, 300});
    window.sendTouch(Touch::Phase::moved, {100, 320});
    s.driver.advance(1);
    window.sendTouch(Touch::Phase::ended, {100, 320});
    EXPECT_TRUE(s.states.empty());

    ASSERT_TRUE(s.driver.longPress(s.controller->view(), 0.8));
    EXPECT_EQ(s.states, (std::vector<State>{State::began, State::ended}));
}

TEST(SwipeGestureRecognizer, RecognisesQuickStrokesInItsDirectionsOnly) {
    using D = ui::testing::UITestDriver::Direction;
    struct Case {
        unsigned allowed;
        D stroke;
        bool fires;
    };
    const Case cases[] = {
        {SwipeGestureRecognizer::left, D::left, true},
        {SwipeGestureRecognizer::left, D::right, false},
        {SwipeGestureRecognizer::up | SwipeGestureRecognizer::down, D::down, true},
        {SwipeGestureRecognizer::up | SwipeGestureRecognizer::down, D::left, false},
        {SwipeGestureRecognizer::right, D::right, true},
    };
    for (const auto& c : cases) {
        Screen s;
        auto swipe = SwipeGestureRecognizer::create();
        swipe->direction = c.allowed;
        s.add(swipe);
        s.driver.swipe(s.controller->view(), c.stroke, 120);
        EXPECT_EQ(!s.states.empty(), c.fires) << c.allowed << " " << static_cast<int>(c.stroke);
    }
    Screen slow;
    auto swipe = SwipeGestureRecognizer::create();
    swipe->direction = SwipeGestureRecognizer::left;
    slow.add(swipe);
    slow.driver.pan({300, 300}, {100, 300}, 10, 1.0);  // a slow drag is no swipe
    EXPECT_TRUE(slow.states.empty());
}
