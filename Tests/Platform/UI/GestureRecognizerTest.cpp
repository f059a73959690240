/*
 * Drives gesture recognisers with simulated touches and compares the states they report with the
 * expected ones. Touches enter through the driver or straight through its window, and the driver's
 * advance moves time on between them. Recognisers sit on a screen's view, or on a child and the
 * view around it where two must compete for one finger. Actions record into a list that the tests
 * read once the touches are over, so an empty list means that nothing was recognised.
 */
#include <gtest/gtest.h>

#include "Platform/UI/App/GestureRecognizer.h"
#include "Platform/UI/Testing/UITestDriver.h"

using namespace ui;
using State = GestureRecognizer::State;

namespace {
// The driver is initialised from the controller, so the controller must stay declared before it.
// Actions added here capture the struct's address, so it must stay where it is once a recogniser
// has been added.
struct GestureScreen {
    std::shared_ptr<ViewController> controller = ViewController::create();
    ui::testing::UITestDriver driver = ui::testing::UITestDriver::show(controller);
    std::vector<State> states;
    void add(const std::shared_ptr<GestureRecognizer>& recognizer) {
        // The state is copied at the moment of the report, since the recogniser's own state moves
        // on afterwards.
        recognizer->addAction([this](GestureRecognizer& r) { states.push_back(r.state()); });
        controller->view()->addGestureRecognizer(recognizer);
    }
};
}  // namespace

TEST(PanGestureRecognizer, ReportsTranslationVelocityAndItsStates) {
    GestureScreen s;
    auto pan = PanGestureRecognizer::create();
    s.add(pan);
    Point lastTranslation;
    // Read inside the action, so what remains after the drag is the value at the last report.
    pan->addAction([&](GestureRecognizer&) { lastTranslation = pan->translationIn(s.controller->view().get()); });
    s.driver.pan({100, 500}, {160, 100}, 10, 0.5);
    ASSERT_GE(s.states.size(), 3u);
    EXPECT_EQ(s.states.front(), State::began);
    EXPECT_EQ(s.states[1], State::changed);
    EXPECT_EQ(s.states.back(), State::ended);
    EXPECT_EQ(lastTranslation, (Point{60, -400}));
    // 60 points across in 0.5 s is 120 a second, and 400 points up is -800.
    EXPECT_NEAR(pan->velocityIn(nullptr).x, 120, 0.5);
    EXPECT_NEAR(pan->velocityIn(nullptr).y, -800, 0.5);

    // A finger that stays within the slop is no pan; a second gesture starts from zero.
    s.states.clear();
    // The finger moves 4 across and 3 down, 5 points in all. The recogniser ends as failed without
    // running its actions, so the list stays empty.
    s.driver.pan({100, 500}, {104, 503}, 3, 0.1);
    EXPECT_TRUE(s.states.empty());
    EXPECT_EQ(pan->state(), State::failed);
    s.driver.pan({100, 500}, {100, 450});
    // Only the new drag counts: 450 - 500 is -50, with nothing left of the earlier 60 and -400.
    EXPECT_EQ(pan->translationIn(nullptr), (Point{0, -50}));
}

TEST(PanGestureRecognizer, ResettingTheTranslationMeasuresFromThere) {
    GestureScreen s;
    auto pan = PanGestureRecognizer::create();
    std::vector<double> steps;
    pan->addAction([&](GestureRecognizer&) {
        steps.push_back(pan->translationIn(nullptr).x);
        // Zeroing after each reading makes the next report start from the finger's present place.
        pan->setTranslation({}, nullptr);
    });
    s.controller->view()->addGestureRecognizer(pan);
    s.driver.pan({0, 300}, {100, 300}, 5, 0.5);
    // Every report is the movement since the one before.
    ASSERT_FALSE(steps.empty());
    double total = 0;
    for (double step : steps) total += step;
    // The steps add up to the whole drag, so the distance covered before the pan began is reported
    // too and not lost.
    EXPECT_NEAR(total, 100, 1e-9);
    // 100 points in 5 moves is 20 a move. Without the reset the last report would read 100.
    EXPECT_LE(steps.back(), 20 + 1e-9);
}

TEST(PanGestureRecognizer, ShouldBeginCanRefuseTheGesture) {
    GestureScreen s;
    auto pan = PanGestureRecognizer::create();
    // The translation is already measured when this is asked, so the answer can depend on the
    // direction. The vertical drag below has an x of 0 and is refused; the horizontal one has
    // moved across and may begin.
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
    GestureScreen s;
    auto pinch = PinchGestureRecognizer::create();
    s.add(pinch);
    std::vector<double> scales;
    pinch->addAction([&](GestureRecognizer&) { scales.push_back(pinch->scale); });
    s.driver.pinch({187, 300}, 100, 250, 5, 0.5);
    EXPECT_EQ(s.states.front(), State::began);
    EXPECT_EQ(s.states.back(), State::ended);
    // The spread grows from 100 to 250, and 250 / 100 is 2.5.
    EXPECT_NEAR(scales.back(), 2.5, 1e-9);
    EXPECT_NEAR(pinch->velocity(), 3, 0.01);  // 0.3 of scale each 0.1 s
    // The second pinch is measured against its own starting spread: 100 / 200 is 0.5. Closing
    // fingers give a negative velocity.
    s.driver.pinch({187, 300}, 200, 100, 4, 0.2);
    EXPECT_NEAR(pinch->scale, 0.5, 1e-9);
    EXPECT_LT(pinch->velocity(), 0);
}

TEST(LongPressGestureRecognizer, BeginsAfterTheHoldAndFailsWhenShortOrMoved) {
    GestureScreen s;
    auto press = LongPressGestureRecognizer::create();
    s.add(press);
    auto& window = *s.driver.window();
    window.sendTouch(Touch::Phase::began, {100, 300});
    // The two advances stand at 0.49 s and 0.51 s, so the hold must complete between them. The
    // press begins from time passing alone, with no touch event to trigger it.
    s.driver.advance(0.49);
    EXPECT_TRUE(s.states.empty());
    s.driver.advance(0.02);
    EXPECT_EQ(s.states, std::vector<State>{State::began});
    window.sendTouch(Touch::Phase::moved, {150, 300});  // once begun, moving is part of it
    window.sendTouch(Touch::Phase::ended, {150, 300});
    EXPECT_EQ(s.states, (std::vector<State>{State::began, State::changed, State::ended}));

    // Two presses that must report nothing: one lifted after 0.3 s, and one that moves 20 points
    // before the hold is complete. The second of waiting after each would show a press that still
    // began late.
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
    // The finger stays still this time, so no changed comes between the two.
    EXPECT_EQ(s.states, (std::vector<State>{State::began, State::ended}));
}

TEST(SwipeGestureRecognizer, RecognisesQuickStrokesInItsDirectionsOnly) {
    using D = ui::testing::UITestDriver::Direction;
    struct Case {
        // Directions are bits, so one recogniser can accept several joined with |.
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
        // A new screen for each case, so that no recogniser or state from the one before takes
        // part.
        GestureScreen s;
        auto swipe = SwipeGestureRecognizer::create();
        swipe->direction = c.allowed;
        s.add(swipe);
        s.driver.swipe(s.controller->view(), c.stroke, 120);
        EXPECT_EQ(!s.states.empty(), c.fires) << c.allowed << " " << static_cast<int>(c.stroke);
    }
    GestureScreen slow;
    auto swipe = SwipeGestureRecognizer::create();
    swipe->direction = SwipeGestureRecognizer::left;
    slow.add(swipe);
    // The stroke goes left, the direction allowed, so only its pace, 200 points in a full second,
    // can rule it out.
    slow.driver.pan({300, 300}, {100, 300}, 10, 1.0);  // a slow drag is no swipe
    EXPECT_TRUE(slow.states.empty());
}

namespace {
// Answers the recognisers' questions from plain flags that a test may change between drags. As set
// here, it lets everything through except simultaneous recognition.
struct Sharing : GestureRecognizerDelegate {
    bool simultaneous = false;
    bool receive = true;
    bool begin = true;
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return begin; }
    bool gestureRecognizerShouldRecognizeSimultaneouslyWith(GestureRecognizer&, GestureRecognizer&) override {
        return simultaneous;
    }
    bool gestureRecognizerShouldReceive(GestureRecognizer&, const Touch&) override { return receive; }
};

// A view that turns away its own recognisers.
struct Refusing : View {
    using View::View;
    bool refuse = false;
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return !refuse; }
};

// A pan on a child view and one on the screen's view around it, each logging its states.
struct TwoPans {
    std::shared_ptr<ViewController> controller = ViewController::create();
    std::shared_ptr<Refusing> child = std::make_shared<Refusing>(Rect{0, 0, 375, 400});
    std::shared_ptr<PanGestureRecognizer> inner = PanGestureRecognizer::create();
    std::shared_ptr<LongPressGestureRecognizer> press = LongPressGestureRecognizer::create();
    std::shared_ptr<PanGestureRecognizer> outer = PanGestureRecognizer::create();
    std::shared_ptr<Sharing> sharing = std::make_shared<Sharing>();
    std::vector<std::string> log;
    // Must stay the last member: make() runs while the struct is being built and uses every member
    // above it.
    ui::testing::UITestDriver driver = make();

    ui::testing::UITestDriver make() {
        auto note = [this](const char* name) {
            return [this, name](GestureRecognizer& r) {
                // Only the start is logged, so each gesture adds one entry and the order of the
                // log is the order of beginning.
                if (r.state() == State::began) log.push_back(std::string(name) + ".began");
            };
        };
        inner->addAction(note("inner"));
        press->addAction(note("press"));
        outer->addAction(note("outer"));
        child->addGestureRecognizer(inner);
        child->addGestureRecognizer(press);
        controller->view()->addSubview(child);
        controller->view()->addGestureRecognizer(outer);
        // Only the outer pan has a delegate, so the flags in sharing speak for that side alone.
        // The child's recognisers are refused through the view's override.
        outer->delegate = sharing;
        return ui::testing::UITestDriver::show(controller);
    }
    void drag() {
        log.clear();
        // The whole path lies inside the child, so the touch concerns the recognisers of both
        // views. At 0.3 s it is also too short for the long press.
        driver.pan({100, 200}, {100, 350}, 10, 0.3);
    }
};
}  // namespace

TEST(GestureRecognizer, OnlyOneRecognisesUnlessADelegateLetsThemShare) {
    TwoPans t;
    t.drag();
    EXPECT_EQ(t.log, std::vector<std::string>{"inner.began"});
    // The pan that lost is failed, not left waiting for the rest of the drag.
    EXPECT_EQ(t.outer->state(), State::failed);

    // Either side's delegate is enough for both to run.
    t.sharing->simultaneous = true;
    t.drag();
    EXPECT_EQ(t.log, (std::vector<std::string>{"inner.began", "outer.began"}));

    // A long press that begins first keeps the finger from panning the child, but not the shared outer pan.
    t.log.clear();
    // Sharing is still switched on from the step above. After 0.6 s the press has begun, and the
    // moves that follow are long enough for a pan.
    t.driver.window()->sendTouch(Touch::Phase::began, {100, 200});
    t.driver.advance(0.6);
    t.driver.window()->sendTouch(Touch::Phase::moved, {100, 260});
    t.driver.window()->sendTouch(Touch::Phase::moved, {100, 300});
    t.driver.window()->sendTouch(Touch::Phase::ended, {100, 300});
    t.driver.runUntilIdle();
    EXPECT_EQ(t.log, (std::vector<std::string>{"press.began", "outer.began"}));
}

TEST(GestureRecognizer, TheDelegateAndTheViewCanKeepAGestureFromStarting) {
    struct Case {
        const char* name;
        // The first two are the answers of the outer pan's delegate; the third makes the child
        // refuse its own recognisers.
        bool receive, delegateBegins, viewRefuses;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"all agree", true, true, false, {"inner.began"}},
        // The child's own pan is refused, so the outer one is free to take the drag.
        {"view refuses", true, true, true, {"outer.began"}},
        {"outer told no", true, false, true, {}},
        {"outer never sees the touch", false, true, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TwoPans t;
        t.sharing->receive = c.receive;
        t.sharing->begin = c.delegateBegins;
        t.child->refuse = c.viewRefuses;
        // The flags are set before the touches start, since the recognisers ask during the drag.
        t.drag();
        EXPECT_EQ(t.log, c.expected);
    }
}

TEST(GestureRecognizer, FingerCountsDecideWhichTapsAndPansCount) {
    // Touches sent with one or two fingers, side by side, moving together.
    auto press = [](ui::testing::UITestDriver& driver, std::size_t fingers, Point move) {
        // Gives the points for one event: the finger itself and, for two fingers, another 40
        // points to its right. The gap stays constant, so the pair moves without pinching.
        auto at = [fingers](Point p) {
            std::vector<Point> points{p};
            if (fingers == 2) points.push_back({p.x + 40, p.y});
            return points;
        };
        Point start{100, 300};
        driver.window()->sendTouches(Touch::Phase::began, at(start));
        for (int i = 1; i <= 5; ++i) {
            driver.advance(0.02);
            // Five equal steps: with a move of 100 down, the first lands at y = 300 + 100 * 1 / 5
            // = 320. A tap's move is zero, so it gets moved events that go nowhere.
            driver.window()->sendTouches(Touch::Phase::moved, at({start.x + move.x * i / 5, start.y + move.y * i / 5}));
        }
        driver.window()->sendTouches(Touch::Phase::ended, at({start.x + move.x, start.y + move.y}));
        // Leaves time for a recogniser that answers late before the states are read.
        driver.advance(0.5);
    };
    struct Case {
        const char* name;
        // A factory rather than a recogniser, so each case builds its own when its screen is
        // ready.
        std::function<std::shared_ptr<GestureRecognizer>()> make;
        std::size_t fingers;
        Point move;
        bool recognised;
    };
    auto tapWith = [](std::size_t touches) {
        return [touches] {
            auto tap = TapGestureRecognizer::create();
            tap->numberOfTouchesRequired = touches;
            return std::shared_ptr<GestureRecognizer>(tap);
        };
    };
    auto panAtMost = [](std::size_t touches) {
        return [touches] {
            auto pan = PanGestureRecognizer::create();
            // Only the upper limit is set, so the table tests too many fingers on a pan, not too
            // few.
            pan->maximumNumberOfTouches = touches;
            return std::shared_ptr<GestureRecognizer>(pan);
        };
    };
    const Case cases[] = {
        {"one-finger tap", tapWith(1), 1, {0, 0}, true},
        {"two fingers on a one-finger tap", tapWith(1), 2, {0, 0}, false},
        {"two-finger tap", tapWith(2), 2, {0, 0}, true},
        {"one finger on a two-finger tap", tapWith(2), 1, {0, 0}, false},
        {"one-finger pan", panAtMost(1), 1, {0, 100}, true},
        {"two fingers on a one-finger pan", panAtMost(1), 2, {0, 100}, false},
        {"two-finger pan", panAtMost(2), 2, {0, 100}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GestureScreen s;
        s.add(c.make());
        press(s.driver, c.fingers, c.move);
        // Any report counts as recognised; which states came is left to the tests above.
        EXPECT_EQ(!s.states.empty(), c.recognised);
    }
}
