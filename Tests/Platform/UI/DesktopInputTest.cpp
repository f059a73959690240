// The desktop's pointer, wheel and window as the phone's touches: one mapping for every screen.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/App/Application.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/App/GestureRecognizer.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Text/TextField.h"
#include "Platform/UI/Testing/UITestDriver.h"

using namespace ui;
using ui::testing::UITestDriver;

namespace {

// One row of the mapping table. The recognizer is a factory, not an object, so each case attaches
// a new one to its own view. Rows with recognised set to false hold the near misses, input that
// must leave the recognizer silent.
struct PointerCase {
    std::string name;
    std::function<std::shared_ptr<GestureRecognizer>()> recognizer;
    std::function<void(UITestDriver&, Point)> input;
    bool recognised;
};

// Taps in a row and fingers at once are separate demands: taps(2, 2) wants two taps, each with two
// fingers.
std::shared_ptr<TapGestureRecognizer> taps(int count, std::size_t fingers) {
    auto tap = TapGestureRecognizer::create();
    tap->numberOfTapsRequired = count;
    tap->numberOfTouchesRequired = fingers;
    return tap;
}

// Keeps the offset at each end of deceleration, so a test can tell both where a scroll came to
// rest and that it ended just once.
class InputPages final : public ScrollViewDelegate {
public:
    void scrollViewDidEndDecelerating(ScrollView& view) override { ends.push_back(view.contentOffset()); }
    std::vector<Point> ends;
};

}  // namespace

TEST(DesktopPointer, MapsButtonsWheelAndModifiersOntoTouchGestures) {
    const std::vector<PointerCase> cases = {
        {"a click is a tap", [] { return taps(1, 1); }, [](UITestDriver& d, Point p) { d.click(p); }, true},
        {"a double click is a double tap", [] { return taps(2, 1); },
         [](UITestDriver& d, Point p) { d.doubleClick(p); }, true},
        {"Shift and a double click is a two-finger double tap", [] { return taps(2, 2); },
         [](UITestDriver& d, Point p) { d.doubleClick(p, true); }, true},
        {"a plain double click is no two-finger one", [] { return taps(2, 2); },
         [](UITestDriver& d, Point p) { d.doubleClick(p); }, false},
        {"a quick right click is a long press", [] { return LongPressGestureRecognizer::create(); },
         [](UITestDriver& d, Point p) { d.rightClick(p); }, true},
        {"a click is no long press", [] { return LongPressGestureRecognizer::create(); },
         [](UITestDriver& d, Point p) { d.click(p); }, false},
        {"a drag is a pan", [] { return PanGestureRecognizer::create(); },
         [](UITestDriver& d, Point p) {
             // The pointer travels from x 160 to 240, staying inside the target, which reaches to
             // 280.
             d.mouseDrag(p, {p.x + 80, p.y});
         },
         true},
        {"Ctrl and the wheel pinch", [] { return PinchGestureRecognizer::create(); },
         [](UITestDriver& d, Point p) {
             // The last argument stands for Ctrl; the row below sends the same three notches
             // without it.
             d.wheel(p, {0, 3}, true);
         },
         true},
        {"the wheel alone does not pinch", [] { return PinchGestureRecognizer::create(); },
         [](UITestDriver& d, Point p) {
             d.wheel(p, {0, 3});
         },
         false},
    };
    // Every case gets its own screen, target and driver, so no touch or gesture state carries over
    // to the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = ViewController::create();
        auto target = View::create({40, 100, 240, 240});
        screen->view()->addSubview(target);
        auto recognizer = c.recognizer();
        int fired = 0;
        double lastScale = 1;
        recognizer->addAction([&](GestureRecognizer& r) {
            // Counting both states covers gestures that report only an end and those that also
            // report a beginning. One gesture may therefore count twice, and the check below asks
            // only for more than zero.
            if (r.state() == GestureRecognizer::State::ended || r.state() == GestureRecognizer::State::began) ++fired;
            if (auto pinch = dynamic_cast<PinchGestureRecognizer*>(&r)) lastScale = pinch->scale;
        });
        target->addGestureRecognizer(recognizer);
        auto driver = UITestDriver::show(screen);
        // The middle of the target: 40 + 120 across and 100 + 120 down.
        c.input(driver, {160, 220});
        // A full second lets gestures that hang on time, such as a long press, come to a decision,
        // and gives the negative cases the same chance to fire wrongly.
        driver.advance(1.0);
        EXPECT_EQ(fired > 0, c.recognised);
        if (std::dynamic_pointer_cast<PinchGestureRecognizer>(recognizer) && c.recognised) {
            // Each notch multiplies the scale by pinchStep, so three compound to its cube instead
            // of adding up.
            EXPECT_NEAR(lastScale, std::pow(Window::pinchStep, 3), 1e-9) << "three notches spread the fingers";
        }
    }
}

// The two scroll views lie one above the other without overlapping, so the pointer's height alone
// decides which one a turn of the wheel reaches.
TEST(DesktopPointer, TheWheelScrollsTheScrollViewUnderThePointerAndPagesACarousel) {
    auto screen = ViewController::create();
    auto list = ScrollView::create({0, 0, 375, 300});
    list->setContentSize({375, 2000});
    auto carousel = ScrollView::create({0, 320, 375, 300});
    carousel->isPagingEnabled = true;
    // Four pages of 375 points, so the page offsets are 0, 375, 750 and 1125.
    carousel->setContentSize({375 * 4, 300});
    auto pages = std::make_shared<InputPages>();
    carousel->delegate = pages;
    screen->view()->addSubview(list);
    screen->view()->addSubview(carousel);
    auto driver = UITestDriver::show(screen);

    driver.wheel({100, 100}, {0, -2});  // towards the user: down the list
    driver.advance(0.5);
    EXPECT_EQ(list->contentOffset(), (Point{0, 2 * Window::wheelStep}));
    // Two steps down and five up would end three steps above the top; the offset has to stop at
    // zero.
    driver.wheel({100, 100}, {0, 5});
    driver.advance(0.5);
    EXPECT_EQ(list->contentOffset(), (Point{0, 0})) << "no further than the top";

    // A carousel scrolls only sideways: the wheel's turns move it a page each.
    driver.wheel({100, 400}, {0, -1});
    driver.advance(0.5);
    EXPECT_EQ(carousel->contentOffset(), (Point{375, 0}));
    // A single entry shows that one notch made one movement with one end, at the page boundary.
    EXPECT_EQ(pages->ends, (std::vector<Point>{{375, 0}})) << "it ends as a flick does";
    EXPECT_EQ(list->contentOffset(), (Point{0, 0}));

    // With no field editing, arrow keys move the largest scroll view that can go their way.
    carousel->setFrame({0, 0, 375, 667});
    // The carousel now fills the screen and the list is small, so size favours the carousel for
    // every key. Down must still pass it over, since its content is no taller than its frame.
    list->setFrame({0, 0, 100, 100});
    EXPECT_TRUE(driver.pressKey(Window::Key::right));
    driver.advance(0.5);
    EXPECT_EQ(carousel->contentOffset(), (Point{750, 0}));
    EXPECT_TRUE(driver.pressKey(Window::Key::left));
    driver.advance(0.5);
    EXPECT_EQ(carousel->contentOffset(), (Point{375, 0}));
    EXPECT_TRUE(driver.pressKey(Window::Key::down)) << "the carousel cannot; the list can";
    driver.advance(0.5);
    EXPECT_EQ(list->contentOffset(), (Point{0, Window::wheelStep}));
}

// The button spans x 100 to 200 and y 100 to 150, so (150, 125) is its middle and (210, 125) lies
// 10 points beside it.
TEST(DesktopWindow, ResizingScalesTheScreenUniformlyBetweenBlackBars) {
    auto screen = ViewController::create();
    auto button = Button::create(Button::Type::custom);
    button->setFrame({100, 100, 100, 50});
    int taps = 0;
    button->addAction(ControlEvent::touchUpInside, [&](Control&) { ++taps; });
    screen->view()->addSubview(button);
    auto scroll = ScrollView::create({0, 300, 375, 300});
    scroll->setContentSize({375, 1000});
    screen->view()->addSubview(scroll);
    auto driver = UITestDriver::show(screen);
    EXPECT_EQ(driver.nativeSize(), (Size{375, 667})) << "the device profile picks the size";

    driver.resizeNative(750, 1000);
    EXPECT_EQ(driver.window()->bounds().size, (Size{375, 667})) << "the screen keeps its points";
    // The tighter direction sets the scale: 750 / 375 is 2, 1000 / 667 about 1.499, so height
    // decides. The screen is then about 562 wide, which leaves a bar of about 94 on either side
    // and none above.
    double scale = std::min(750.0 / 375, 1000.0 / 667);
    double left = (750 - 375 * scale) / 2;
    // Turns a point of the screen into window coordinates; only x needs an offset, as the bars are
    // at the sides.
    auto widgetPoint = [&](Point p) { return Point{left + p.x * scale, p.y * scale}; };
    driver.nativeMouse(widgetPoint({150, 125}));
    EXPECT_EQ(taps, 1) << "a click lands where the scaled screen shows the button";
    // Halfway into the left bar, level with the button.
    driver.nativeMouse({left / 2, 125 * scale});
    driver.nativeMouse(widgetPoint({210, 125}));
    EXPECT_EQ(taps, 1) << "the bars and points beside the button take no tap";
    driver.nativeWheel(widgetPoint({100, 400}), -120);
    driver.advance(0.5);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, Window::wheelStep})) << "one notch of a real wheel";
}

TEST(DesktopWindow, HeldCustomButtonsDimUnlessTheyHaveAHighlightedLookOfTheirOwn) {
    auto screen = ViewController::create();
    // Over black, a button that lets its background through reads as darker, which the green check
    // below can measure.
    screen->view()->setBackgroundColor(Color::blackColor());
    auto plain = Button::create(Button::Type::custom);
    plain->setFrame({20, 100, 150, 50});
    plain->setBackgroundColor(Color::rgba(148 / 255.0, 214 / 255.0, 10 / 255.0));
    plain->setTitle("Get Started");
    auto own = Button::create(Button::Type::custom);
    own->setFrame({200, 100, 150, 50});
    own->setBackgroundColor(Color::whiteColor());
    own->setTitle("Login");
    // A title colour for the highlighted state is all that sets this button apart from the other
    // in kind, and it is enough to keep its background from dimming.
    own->setTitleColor(Color::redColor(), ControlState::highlighted);
    screen->view()->addSubview(plain);
    screen->view()->addSubview(own);
    auto driver = UITestDriver::show(screen);
    // Takes a new snapshot on each call, so it shows the present state; at scale 1 points and
    // pixels coincide.
    auto pixel = [&](Point p) {
        return driver.window()->snapshot(1)->pixelColor(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // Four points in from each button's corner, where the background shows and not the title.
    Point plainCorner{24, 104}, ownCorner{204, 104};
    Color plainUp = pixel(plainCorner), ownUp = pixel(ownCorner);

    // Press and release are sent apart, unlike a click, so the button can be looked at while held.
    driver.window()->sendMousePress(Window::MouseButton::left, {95, 125});
    driver.runUntilIdle();
    EXPECT_TRUE(plain->isHighlighted());
    // The fill's green is 214 / 255, about 0.84, so held it must fall below about 0.63.
    EXPECT_LT(pixel(plainCorner).green, plainUp.green * 0.75) << "held, it shows it";
    driver.window()->sendMouseRelease(Window::MouseButton::left, {95, 125});
    driver.runUntilIdle();
    EXPECT_EQ(pixel(plainCorner), plainUp);

    driver.window()->sendMousePress(Window::MouseButton::left, {275, 125});
    driver.runUntilIdle();
    EXPECT_EQ(pixel(ownCorner), ownUp) << "its own highlighted title is its press look";
    driver.window()->sendMouseRelease(Window::MouseButton::left, {275, 125});
}

TEST(DesktopWindow, APushedScreenFocusesItsFieldBeforeTheSlideStarts) {
    struct Form : ViewController {
        std::shared_ptr<TextField> field = TextField::create({20, 100, 300, 40});
        // Noted at the moment of the call, because by the time the test looks the view would be in
        // the window anyway.
        bool inWindowAtWillAppear = false;
        void viewDidLoad() override {
            ViewController::viewDidLoad();
            view()->addSubview(field);
        }
        void viewWillAppear(bool animated) override {
            ViewController::viewWillAppear(animated);
            inWindowAtWillAppear = view()->window() != nullptr;
            field->becomeFirstResponder();
        }
    };
    auto stack = NavigationController::create(ViewController::create());
    auto driver = UITestDriver::show(stack);
    auto form = std::make_shared<Form>();
    stack->pushViewController(form, true);
    // No time passes between the push and these two checks, so they see the form as the slide
    // begins. The check after settle then shows that the end of the transition does not take the
    // focus away.
    EXPECT_TRUE(form->inWindowAtWillAppear);
    EXPECT_TRUE(form->field->isEditing()) << "focused as the slide begins, not after it";
    driver.settle();
    EXPECT_TRUE(form->field->isEditing());
}

TEST(DesktopWindow, AScaledScreenIsPaintedToItsEdgesWithoutASeam) {
    auto screen = ViewController::create();
    // Screen and bars are both black, so any brightness near the edge can only be a seam.
    screen->view()->setBackgroundColor(Color::blackColor());
    auto driver = UITestDriver::show(screen);
    // Widths whose scale gives a canvas width that is not a whole number of pixels.
    for (int width : {755, 601, 1003}) {
        SCOPED_TRACE(width);
        driver.resizeNative(width, 1400);
        driver.runUntilIdle();
        auto shown = driver.nativeSnapshot();
        ASSERT_TRUE(shown);
        // At 755 and 601 the width decides and the screen reaches the window's edge. At 1003 the
        // height decides: the scale is about 2.099, the screen about 787 wide, and its right edge
        // falls near 895.05, between bars.
        double scale = std::min(width / 375.0, 1400.0 / 667);
        double left = (width - 375 * scale) / 2, right = left + 375 * scale;
        int brightest = 0;
        // Looks at a few columns either side of the right edge, kept within the picture. At 1003
        // these are 892 to 896.
        for (int x = std::max(0, static_cast<int>(right) - 3); x < std::min(width, static_cast<int>(right) + 2); ++x)
            for (int y : {10, 400, 900})
                brightest = std::max(brightest, static_cast<int>(std::lround(shown->pixelColor(x, y).red * 255)));
        // A little above zero is let through, 8 of 255, so rounding or smoothing at the edge does
        // not count as a seam.
        EXPECT_LE(brightest, 8) << "no light column at the screen's right edge";
    }
}
