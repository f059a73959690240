/*
 * Tests how labels measure, hit-test and redraw their text, how buttons pick per-state titles and
 * report touches, and how tap recognizers share a touch with a button or with each other. The
 * label tests mostly call the label directly and compare sizes or rendered PNG bytes. The tests of
 * touches put a screen under a `UITestDriver`, send taps or mouse presses to it and let its clock
 * or queue run before they look at the result. Sizes are compared with the font's own metrics, so
 * the tests hold no fixed text widths.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Drawing/Image.h"

#include "Platform/UI/Views/Button.h"
#include "Platform/UI/App/GestureRecognizer.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Support/ScreenTestSupport.h"

using namespace ui;

TEST(Label, IntrinsicSizeFollowsTextFontAndLineLimit) {
    auto label = Label::create("Exposure");
    Size one = label->intrinsicContentSize();
    EXPECT_GT(one.width, 40);
    EXPECT_NEAR(one.height, std::ceil(label->font().lineHeight()), 1);
    label->setFont(Font::systemFont(34));
    EXPECT_GT(label->intrinsicContentSize().width, one.width * 1.8);
    auto para = Label::create("one two three four five six seven eight nine ten");
    para->setNumberOfLines(0);
    // The width of 100 is the limit that makes the text wrap. The height of 0 sets no limit, since
    // more than three lines' height is expected back.
    Size wrapped = para->sizeThatFits({100, 0});
    EXPECT_LE(wrapped.width, 100);
    EXPECT_GT(wrapped.height, 3 * para->font().lineHeight() - 1);
    // The same text needs more than two lines at this width, so the height now comes from the line
    // limit.
    para->setNumberOfLines(2);
    EXPECT_NEAR(para->sizeThatFits({100, 0}).height, std::ceil(2 * para->font().lineHeight()), 1);
    EXPECT_EQ(Label::create("")->intrinsicContentSize(), (Size{0, 0}));
    auto lines = Label::create("first\nsecond");
    lines->setNumberOfLines(0);
    EXPECT_NEAR(lines->intrinsicContentSize().height, std::ceil(2 * lines->font().lineHeight()), 1);
}

TEST(Label, CharacterIndexAtPointCountsUtf16) {
    auto label = Label::create("😀 Terms");
    label->setFrame({0, 0, 300, 40});
    EXPECT_EQ(label->characterIndexAt({2, 20}), 0);
    double before = label->font().widthOfText("😀 ");
    EXPECT_EQ(label->characterIndexAt({before + 1, 20}), 3);  // the emoji takes two code units
    // x = 290 is inside the 300 wide label but past the end of its text, where there is no
    // character to report.
    EXPECT_EQ(label->characterIndexAt({290, 20}), -1);
}

// A label keeps its text laid out from one frame to the next; every change it is told of shows in the next
// frame, as a label made afresh in the same state draws it.
TEST(Label, DrawsEachChangeInTheNextFrame) {
    struct Change {
        const char* what;
        std::function<void(Label&)> apply;
    };
    // The order matters, as the changes add up and each must alter the picture. The text grows and
    // gets a larger font before the width drops to 120, so that it no longer fits on one line;
    // only then can a change of the truncated end, and after it wrapping, be seen.
    const std::vector<Change> changes = {
        {"text", [](Label& l) { l.setText("Exposure online"); }},
        {"colour", [](Label& l) { l.setTextColor(Color::redColor()); }},
        {"font", [](Label& l) { l.setFont(Font::systemFont(22, Font::Weight::bold)); }},
        {"alignment", [](Label& l) { l.setTextAlignment(TextAlignment::center); }},
        {"enabled", [](Label& l) { l.setEnabled(false); }},
        {"width",
         [](Label& l) {
             l.setFrame({0, 0, 120, 60});
         }},
        {"line break", [](Label& l) { l.setLineBreakMode(LineBreakMode::byTruncatingHead); }},
        {"lines", [](Label& l) { l.setNumberOfLines(0); }},
        {"attributed text", [](Label& l) { l.setAttributedText(AttributedString("Footprint")); }},
    };
    // Builds a label from nothing and applies the given changes in order, which gives the picture
    // to compare with.
    auto made = [](const std::vector<Change>& applied) {
        auto label = Label::create("Exposure");
        label->setFrame({0, 0, 200, 60});
        for (const auto& change : applied) change.apply(*label);
        return label;
    };
    // Renders at two pixels per point over white and returns the PNG bytes, so that two drawings
    // can be compared exactly.
    auto drawn = [](Label& label) {
        return ImageRenderer({200, 60}, 2)
            .image([&](GraphicsContext& c) {
                c.fill(Rect{0, 0, 200, 60}, Color::whiteColor());
                label.draw(c, label.bounds());
            })
            ->pngData();
    };
    auto label = made({});
    // Drawing once before the first change gives the label a laid-out text that a later change has
    // to replace.
    auto before = drawn(*label);
    std::vector<Change> applied;
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply(*label);
        applied.push_back(change);
        auto after = drawn(*label);
        // Without this check a change that draws nothing new would pass the next comparison even
        // if the label ignored it.
        EXPECT_NE(after, before);
        // The long-lived label and a fresh one with the same changes must match to the byte; text
        // left over from an earlier layout would differ here.
        EXPECT_EQ(after, drawn(*made(applied)));
        before = after;
    }
}

TEST(Button, PerStateValuesFallBackToNormal) {
    auto button = Button::create();
    button->setTitle("Go");
    button->setTitle("Going", ControlState::highlighted);
    // No title was set for `selected`, so the one for the normal state is returned.
    EXPECT_EQ(button->title(ControlState::selected), "Go");
    EXPECT_EQ(button->title(ControlState::highlighted), "Going");
    button->setHighlighted(true);
    EXPECT_EQ(button->currentTitle(), "Going");
    // The label inside the button must follow the state too, not just the value that
    // `currentTitle` reports.
    EXPECT_EQ(button->titleLabel()->text(), "Going");
}

TEST(Button, TouchEventsAndTapsAboveDoNotStealIt) {
    auto screen = ViewController::create();
    auto button = Button::create();
    button->setTitle("Continue");
    button->setFrame({100, 300, 120, 44});
    screen->view()->addSubview(button);
    std::vector<std::string> events;
    // The pairs hold C strings; each action keeps its own `std::string` copy and appends it to
    // `events`, so the vector shows the order of the touch events.
    for (auto [event, name] : {std::pair{ControlEvent::touchDown, "down"},
                               {ControlEvent::touchUpInside, "inside"},
                               {ControlEvent::touchUpOutside, "outside"}})
        button->addAction(event, [&events, name = std::string(name)](Control&) { events.push_back(name); });
    int backgroundTaps = 0;
    // The recognizer sits on the button's superview, so it would count a tap that the button
    // failed to keep for itself.
    screen->view()->addGestureRecognizer(TapGestureRecognizer::create([&](GestureRecognizer&) { ++backgroundTaps; }));
    auto driver = ui::testing::UITestDriver::show(screen);
    ASSERT_TRUE(driver.tapText("Continue"));
    EXPECT_EQ(events, (std::vector<std::string>{"down", "inside"}));
    EXPECT_EQ(backgroundTaps, 0);
    // The drag starts at the button's centre (100 + 60, 300 + 22) and ends 256 points below its
    // bottom edge at 344, so the release counts as outside.
    driver.pan({160, 322}, {160, 600});  // dragged far away and released
    EXPECT_EQ(events.back(), "outside");
    button->setEnabled(false);
    // Cleared so that an event sent by the disabled button cannot be mistaken for one from the
    // earlier touches.
    events.clear();
    driver.tap(button);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(backgroundTaps, 1);  // a disabled control passes the tap on
    // This point is outside the button's frame, so the tap goes to the background directly.
    driver.tapAt({20, 600});
    EXPECT_EQ(backgroundTaps, 2);
}

namespace {
// Counts the layout passes of its view.
class CountingScreen final : public ViewController {
public:
    void viewDidLayoutSubviews() override { ++layouts; }
    int layouts = 0;
};
}  // namespace

// A held button shows its highlight in the next paint without a layout pass of the screen, as a highlight that
// only fades the title changes no size; a highlighted state with a title of its own is laid out again to fit it.
TEST(Button, AHighlightLaysOutOnlyWhereItChangesTheContent) {
    auto screen = std::make_shared<CountingScreen>();
    auto fading = Button::create();
    fading->setTitle("Not Now");
    // A fixed frame keeps this button's size apart from its title, unlike the constrained button
    // below.
    fading->setFrame({40, 100, 120, 44});
    screen->view()->addSubview(fading);
    auto retitled = Button::create();
    retitled->setTitle("Go");
    retitled->setTitle("Going on and on", ControlState::highlighted);
    // Only the leading and top edges are pinned. The width is left to the button's content, so a
    // longer title can widen it.
    retitled->setTranslatesAutoresizingMaskIntoConstraints(false);
    screen->view()->addSubview(retitled);
    retitled->leadingAnchor().constraintEqualTo(screen->view()->leadingAnchor(), 40)->setActive(true);
    retitled->topAnchor().constraintEqualTo(screen->view()->topAnchor(), 300)->setActive(true);
    auto driver = ui::testing::UITestDriver::show(screen);
    auto& window = *driver.window();

    const Color normal = fading->titleLabel()->textColor();
    // Read after the screen is shown, so the passes of the first layout are part of the baseline.
    const int layouts = screen->layouts;
    // Converting to `nullptr` gives window coordinates, which is what the mouse calls of the
    // window take.
    const Point centre = fading->convertRectTo(fading->bounds(), nullptr).center();
    // Press and release are sent separately, as a driver tap would let go before the held state
    // could be examined.
    window.sendMousePress(Window::MouseButton::left, centre);
    driver.runUntilIdle();
    EXPECT_TRUE(fading->isHighlighted());
    EXPECT_LT(fading->titleLabel()->textColor().alpha, normal.alpha) << "the held title fades";
    EXPECT_EQ(screen->layouts, layouts) << "no layout pass for a highlight";
    window.sendMouseRelease(Window::MouseButton::left, centre);
    driver.runUntilIdle();
    EXPECT_EQ(fading->titleLabel()->textColor(), normal);
    EXPECT_EQ(screen->layouts, layouts);

    // Measured while "Go" is shown, and used again after the release to prove that the button
    // shrinks back.
    const double shortWidth = retitled->frame().width();
    const Point at = retitled->convertRectTo(retitled->bounds(), nullptr).center();
    window.sendMousePress(Window::MouseButton::left, at);
    driver.runUntilIdle();
    EXPECT_EQ(retitled->titleLabel()->text(), "Going on and on");
    // The margin of 40 rules out rounding: the frame itself must have grown, not just the label's
    // text.
    EXPECT_GT(retitled->frame().width(), shortWidth + 40) << "the longer held title is laid out";
    window.sendMouseRelease(Window::MouseButton::left, at);
    driver.runUntilIdle();
    EXPECT_EQ(retitled->frame().width(), shortWidth);
}

// A held system button shows that it is held whether its title is plain or carries colours of its own (a sheet's
// white "Got it" on its theme's blue), and looks as before once let go.
TEST(Button, AHeldSystemButtonFadesEveryKindOfTitle) {
    TextAttributes white;
    white.foregroundColor = Color::whiteColor();
    // The three kinds take their colour from different places: the button's own title colour, a
    // colour within the text, and attributed text that names none. A fade that handles just one of
    // them would fail for another.
    const std::vector<std::pair<std::string, std::function<void(Button&)>>> titles{
        {"plain", [](Button& b) { b.setTitle("Got it"); }},
        {"attributed", [&](Button& b) { b.setAttributedTitle(AttributedString("Got it", white)); }},
        {"attributed-uncoloured", [](Button& b) { b.setAttributedTitle(AttributedString("Got it")); }},
    };
    for (const auto& [name, setTitle] : titles) {
        SCOPED_TRACE(name);
        auto screen = ViewController::create();
        auto button = Button::create(Button::Type::system);
        setTitle(*button);
        button->setBackgroundColor(Color::rgba(0, 0.2, 0.63, 1));
        button->setFrame({40, 100, 200, 44});
        screen->view()->addSubview(button);
        auto driver = ui::testing::UITestDriver::show(screen);
        auto& window = *driver.window();
        // Advances one frame so that the latest state is painted, then measures the title from the
        // pixels instead of asking the button for its colour.
        auto titleShown = [&] {
            driver.advance(1.0 / 60);
            auto shown = driver.grabScreen();
            // The mean brightness over the title's frame, which the blue behind it barely lightens.
            const Rect title = button->titleLabel()->convertRectTo(button->titleLabel()->bounds(), nullptr);
            double sum = 0;
            int count = 0;
            // The frame is in points and the image in pixels, so both bounds are multiplied by the
            // scale: at scale 2, a title from y = 110 to 130 covers rows 220 to 259.
            for (int y = static_cast<int>(title.y() * shown->scale()); y < title.maxY() * shown->scale(); ++y)
                for (int x = static_cast<int>(title.x() * shown->scale()); x < title.maxX() * shown->scale(); ++x) {
                    const Color c = shown->pixelColor(x, y);
                    // Blue is left out because the background has much of it. The background adds
                    // 0 + 0.2 per pixel and pure white 1 + 1, so the sum follows the glyphs.
                    sum += c.red + c.green;
                    ++count;
                }
            // With an empty title frame nothing is counted, and the divisor of 1 avoids dividing
            // by zero.
            return sum / std::max(count, 1);
        };
        const double normal = titleShown();
        const Point centre = button->convertRectTo(button->bounds(), nullptr).center();
        window.sendMousePress(Window::MouseButton::left, centre);
        driver.runUntilIdle();
        const double held = titleShown();
        // The name of the title kind is part of the file name, so the three pictures do not
        // overwrite each other.
        ASSERT_TRUE(driver.grab(testsupport::screenshotPath("Controls", "held-system-button-" + name)));
        EXPECT_NE(held, normal) << "the press shows on screen";
        window.sendMouseRelease(Window::MouseButton::left, centre);
        driver.runUntilIdle();
        // The same pixels are summed in the same order, so a fully restored title gives the same
        // mean, without a tolerance.
        EXPECT_DOUBLE_EQ(titleShown(), normal) << "let go, it looks as it did";
    }
}

TEST(Button, ViewsAddedToAButtonTakeTheirConstrainedFrames) {
    auto screen = ViewController::create();
    auto button = Button::create(Button::Type::custom);
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    screen->view()->addSubview(button);
    auto box = View::create();
    box->setTranslatesAutoresizingMaskIntoConstraints(false);
    button->addSubview(box);
    auto label = Label::create("Remember me");
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    button->addSubview(label);
    // The button has no width of its own here: its trailing edge is tied to the label's, so the
    // chain of box, gap and label decides how wide it is. The height is fixed at 30.
    for (const auto& constraint :
         {button->leadingAnchor().constraintEqualTo(screen->view()->leadingAnchor(), 32),
          button->topAnchor().constraintEqualTo(screen->view()->topAnchor(), 100),
          button->heightAnchor().constraintEqualToConstant(30),
          box->leadingAnchor().constraintEqualTo(button->leadingAnchor()),
          box->centerYAnchor().constraintEqualTo(button->centerYAnchor()),
          box->widthAnchor().constraintEqualToConstant(22), box->heightAnchor().constraintEqualToConstant(22),
          label->leadingAnchor().constraintEqualTo(box->trailingAnchor(), 10),
          label->centerYAnchor().constraintEqualTo(button->centerYAnchor()),
          button->trailingAnchor().constraintEqualTo(label->trailingAnchor())}) {
        constraint->setActive(true);
    }
    auto driver = ui::testing::UITestDriver::show(screen);
    // The 22 high box is centred in the 30 high button, so y is (30 - 22) / 2 = 4. The frame is
    // relative to the button, not the screen.
    EXPECT_EQ(box->frame(), (Rect{0, 4, 22, 22}));
    // 22 for the box plus the gap of 10.
    EXPECT_EQ(label->frame().x(), 32);
    EXPECT_NEAR(button->frame().width(), 32 + label->intrinsicContentSize().width, 0.5);
}

TEST(TapGestureRecognizer, SingleTapWaitsUntilTheDoubleTapCanNoLongerHappen) {
    auto screen = ViewController::create();
    std::vector<std::string> fired;
    auto single = TapGestureRecognizer::create([&](GestureRecognizer&) { fired.push_back("single"); });
    auto twice = TapGestureRecognizer::create([&](GestureRecognizer&) { fired.push_back("double"); });
    twice->numberOfTapsRequired = 2;
    // Makes the single tap wait for the double tap to fail. Without it, the first tap of a double
    // tap would fire "single" at once.
    single->requireToFail(twice);
    screen->view()->addGestureRecognizer(single);
    screen->view()->addGestureRecognizer(twice);
    auto driver = ui::testing::UITestDriver::show(screen);
    driver.tapAt({100, 100});
    EXPECT_TRUE(fired.empty());
    // With 0.31 seconds gone and no second tap, the double tap has failed and the waiting single
    // tap fires.
    driver.advance(0.31);
    EXPECT_EQ(fired, std::vector<std::string>{"single"});
    fired.clear();
    driver.tapAt({100, 100});
    // 0.1 seconds leaves the second tap well inside the time a double tap allows.
    driver.advance(0.1);
    driver.tapAt({100, 100});
    // The long wait gives a wrongly delayed "single" time to show up before the list is checked.
    driver.advance(1);
    EXPECT_EQ(fired, std::vector<std::string>{"double"});
}
