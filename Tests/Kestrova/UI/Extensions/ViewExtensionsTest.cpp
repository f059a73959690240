/*
 * Checks the free functions that style, animate, constrain and add touch behaviour to views by
 * calling them on newly made objects and reading back the layer, frame, constraint or recorded
 * callback they leave. Styling and constraint results can be read straight after the call.
 * Embedding needs a layout pass first, and the animation tests move time forward through the
 * shared test run loop. The tap and pull tests put their view on a shown screen, because the
 * driver delivers touches through it.
 */
#include <gtest/gtest.h>

#include "Kestrova/UI/Extensions/ColorExtensions.h"
#include "Kestrova/UI/Extensions/ImageViewExtensions.h"
#include "Kestrova/UI/Extensions/LayoutConstraintExtensions.h"
#include "Kestrova/UI/Extensions/TableViewExtensions.h"
#include "Kestrova/UI/Extensions/TapGestureRecognizerExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Platform/UI/Drawing/Layer.h"
#include "Platform/UI/Lists/RefreshControl.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Support/TestSupport.h"

namespace {

// The index counts from the back, so 0 is the rearmost sublayer. An index past the end throws from
// at(), while a sublayer of another kind gives null, which is why callers assert on the result
// before reading it.
std::shared_ptr<ui::GradientLayer> gradientAt(ui::View& view, std::size_t index) {
    return std::dynamic_pointer_cast<ui::GradientLayer>(view.layer().sublayers().at(index));
}

TEST(ViewExtensions, MakeCircleRoundsToHalfTheWidthAndClips) {
    auto view = ui::View::create({0, 0, 100, 100});
    makeCircle(*view);
    EXPECT_EQ(view->layer().cornerRadius, 50);
    EXPECT_TRUE(view->clipsToBounds());
}

TEST(ViewExtensions, GradientsStackAtTheBackAndClearTogether) {
    auto view = ui::View::create({0, 0, 200, 100});
    auto other = ui::Layer::create();
    // A plain layer goes in before the gradients. It shows that they are inserted beneath existing
    // content, and later that clearing removes gradients and leaves other sublayers alone.
    view->layer().addSublayer(other);
    setTranslucentGradient(*view);
    backgroundWithGradient(*view, ui::Color::redColor(), ui::Color::blueColor(), 0.2, 0.8, true);
    ASSERT_EQ(view->layer().sublayers().size(), 3u);

    // The most recent gradient is at index 0, so the order from the back is horizontal gradient,
    // translucent gradient, plain layer. The final true makes the gradient horizontal: 0.2 and 0.8
    // become x values and y stays at 0.5.
    auto newest = gradientAt(*view, 0);
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->startPoint, (ui::Point{0.2, 0.5}));
    EXPECT_EQ(newest->endPoint, (ui::Point{0.8, 0.5}));
    EXPECT_EQ(newest->frame, (ui::Rect{0, 0, 200, 100}));

    auto translucent = gradientAt(*view, 1);
    ASSERT_NE(translucent, nullptr);
    EXPECT_EQ(translucent->startPoint, (ui::Point{0.5, 0}));
    EXPECT_EQ(translucent->endPoint, (ui::Point{0.5, 1}));
    EXPECT_EQ(translucent->colors, (std::vector<ui::Color>{ui::Color::rgba(1, 1, 1, 0), ui::Color::rgba(1, 1, 1, 1)}));

    setClearGradient(*view);
    ASSERT_EQ(view->layer().sublayers().size(), 1u);
    // This compares pointers, so the survivor must be the very layer added above and not a similar
    // one.
    EXPECT_EQ(view->layer().sublayers()[0], other);
    setClearGradient(*ui::View::create());  // nothing to remove
}

TEST(ViewExtensions, TheBlueGradientRunsFromThePaletteBlueDownToDeepBlue) {
    auto view = ui::View::create({0, 0, 50, 50});
    setBlueGradient(*view);
    auto layer = gradientAt(*view, 0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->startPoint, (ui::Point{0.5, 0}));
    EXPECT_EQ(layer->endPoint, (ui::Point{0.5, 1}));
    ASSERT_EQ(layer->colors.size(), 2u);
    EXPECT_EQ(layer->colors[0], palette::ui1());
    // Colour channels are stored as fractions of 1, so multiplying back by 255 may miss the whole
    // number by a rounding error; hence the tolerance.
    EXPECT_NEAR(layer->colors[1].red * 255, 41, 0.01);
    EXPECT_NEAR(layer->colors[1].green * 255, 60, 0.01);
    EXPECT_NEAR(layer->colors[1].blue * 255, 159, 0.01);
}

TEST(ViewExtensions, RoundedCornersBorderAndShadow) {
    auto view = ui::View::create({0, 0, 80, 40});
    setRoundViewCorners(*view, true);
    EXPECT_EQ(view->layer().cornerRadius, 8);
    EXPECT_TRUE(roundViewCorners());
    // Turning rounding off has to undo both effects, the radius and the clipping, or a view that
    // is reused would go on cutting its children.
    setRoundViewCorners(*view, false);
    EXPECT_EQ(view->layer().cornerRadius, 0);
    EXPECT_FALSE(view->clipsToBounds());

    setBorder(*view, ui::Color::redColor());
    // No width was passed, so this is the default of 3; the shadowed border below passes its own
    // width of 2.
    EXPECT_EQ(view->layer().borderWidth, 3);
    EXPECT_EQ(view->layer().borderColor, ui::Color::redColor());

    // Clipping is switched on first so that the masksToBounds check proves the call turns it off.
    // A layer that masks to its bounds would cut away a shadow drawn outside them.
    view->setClipsToBounds(true);
    addShadowedBorder(*view, ui::Color::blueColor(), 2);
    EXPECT_EQ(view->layer().borderWidth, 2);
    EXPECT_FALSE(view->layer().masksToBounds);
    EXPECT_EQ(view->layer().shadowColor, ui::Color::blueColor());
    EXPECT_EQ(view->layer().shadowOpacity, 0.5);
    EXPECT_EQ(view->layer().shadowOffset, (ui::Size{0, 0}));
    ASSERT_TRUE(view->layer().shadowPath);
}

TEST(ViewExtensions, ImageViewRoundingAlsoClips) {
    auto imageView = ui::ImageView::create();
    EXPECT_FALSE(roundImageViewCorners());
    setRoundImageViewCorners(*imageView, true);
    EXPECT_EQ(imageView->layer().cornerRadius, 8);
    EXPECT_TRUE(imageView->clipsToBounds());
    setRoundImageViewCorners(*imageView, false);
    EXPECT_EQ(imageView->layer().cornerRadius, 0);
    EXPECT_FALSE(imageView->clipsToBounds());
}

TEST(ViewExtensions, SpinRepeatsUnderOneKey) {
    auto view = ui::View::create({0, 0, 20, 20});
    rotate360Degrees(*view);
    // The second spin is added under the same key and so replaces the first. With separate keys
    // the list would hold two entries and the rotations would run together.
    rotate360Degrees(*view, 1);
    EXPECT_EQ(view->layerAnimationKeys(), std::vector<std::string>{SPIN_ANIMATION_KEY});
    testsupport::runLoop().advance(30);
    EXPECT_EQ(view->layerAnimationKeys().size(), 1u) << "the spin never ends by itself";
}

TEST(ViewExtensions, ContainerShiftGoesUpAndBackDown) {
    auto view = ui::View::create({10, 300, 200, 100});
    animateTextFieldContainer(*view, true);
    // The container moves up by 24, from 300 to 276. The model frame has the new value at once,
    // before any time has passed.
    EXPECT_EQ(view->frame(), (ui::Rect{10, 276, 200, 100}));
    // The move down starts only 0.1 s after the move up. The view must still end at exactly 300,
    // both in its model frame and on screen, with no leftover offset from the earlier shift.
    testsupport::runLoop().advance(0.1);
    animateTextFieldContainer(*view, false);
    testsupport::runLoop().advance(1);
    EXPECT_EQ(view->frame(), (ui::Rect{10, 300, 200, 100}));
    EXPECT_EQ(view->presentationFrame(), (ui::Rect{10, 300, 200, 100}));
}

TEST(ViewExtensions, AnEmbeddedViewFollowsItsContainer) {
    auto container = ui::View::create({0, 0, 100, 50});
    auto content = ui::View::create();
    addAsCustomViewToView(*content, *container);
    EXPECT_EQ(content->superview(), container);
    // Constraints turn into frames only during a layout pass, so the content, created without a
    // size, is read after this call.
    container->layoutIfNeeded();
    EXPECT_EQ(content->frame(), (ui::Rect{0, 0, 100, 50}));
    // Resizing the container shows that the content is tied to it, since a frame copied once when
    // embedding would stay at 100 by 50.
    container->setFrame({0, 0, 300, 120});
    container->layoutIfNeeded();
    EXPECT_EQ(content->frame(), (ui::Rect{0, 0, 300, 120}));
}

TEST(LayoutConstraintExtensions, FactoriesMakeInactiveEqualities) {
    auto view = ui::View::create();
    auto other = ui::View::create();
    const struct {
        std::shared_ptr<ui::LayoutConstraint> constraint;
        ui::LayoutAttribute attribute;
        // Width and height are compared with a plain constant, so those two rows expect no second
        // item and notAnAttribute in its place. The six others relate the same attribute on both
        // views, as in view.top = other.top * 1 + 7.
        bool hasSecondItem;
    } cases[] = {
        {constraintForViewPinToBottomOf(view, other, 7), ui::LayoutAttribute::bottom, true},
        {constraintForViewPinToTopOf(view, other, 7), ui::LayoutAttribute::top, true},
        {constraintForViewPinToLeftOf(view, other, 7), ui::LayoutAttribute::leading, true},
        {constraintForViewPinToRightOf(view, other, 7), ui::LayoutAttribute::trailing, true},
        {constraintForViewCenterHorizontalIn(view, other, 7), ui::LayoutAttribute::centerX, true},
        {constraintForViewCenterVertical(view, other, 7), ui::LayoutAttribute::centerY, true},
        {constraintForViewWithWidth(view, 7), ui::LayoutAttribute::width, false},
        {constraintForViewWithHeight(view, 7), ui::LayoutAttribute::height, false},
    };
    // The offset differs from the multiplier, so a factory that swapped them would show.
    for (const auto& c : cases) {
        EXPECT_EQ(c.constraint->firstItem(), view);
        EXPECT_EQ(c.constraint->firstAttribute(), c.attribute);
        EXPECT_EQ(c.constraint->relation(), ui::LayoutRelation::equal);
        EXPECT_EQ(c.constraint->secondItem(), c.hasSecondItem ? other : nullptr);
        EXPECT_EQ(c.constraint->secondAttribute(), c.hasSecondItem ? c.attribute : ui::LayoutAttribute::notAnAttribute);
        EXPECT_EQ(c.constraint->multiplier(), 1);
        EXPECT_EQ(c.constraint->constant(), 7);
        // The factories leave activation to the caller; a constraint has no effect on layout until
        // then.
        EXPECT_FALSE(c.constraint->isActive());
        EXPECT_EQ(c.constraint->priority(), ui::LayoutPriority::required);
    }
}

TEST(TapGestureRecognizerExtensions, ATapHitsOnlyCharactersInsideTheRange) {
    auto screen = ui::ViewController::create();
    auto label = ui::Label::create("Read the Terms now");
    label->setFrame({20, 100, 335, 40});
    label->setTextAlignment(ui::TextAlignment::center);
    screen->view()->addSubview(label);
    std::vector<bool> hits;
    ui::TextRange terms{9, 5};  // "Terms"
    // The handler needs the recognizer it belongs to, so the variable is declared first and
    // captured by reference. It is read only when a tap arrives, after the assignment is done.
    // Capturing a copy here would store a null pointer.
    std::shared_ptr<ui::TapGestureRecognizer> tap;
    tap = ui::TapGestureRecognizer::create([&](ui::GestureRecognizer&) {
        hits.push_back(didTapAttributedTextInLabel(*tap, *label, terms));
        // An empty range must never count as hit, even when the tap lands on the character at its
        // start. Each tap therefore records two results.
        hits.push_back(didTapAttributedTextInLabel(*tap, *label, {9, 0}));
    });
    label->addGestureRecognizer(tap);
    label->setUserInteractionEnabled(true);
    auto driver = ui::testing::UITestDriver::show(screen);

    // Find the points of characters through the label's own layout: first of "Terms", and the space after it.
    auto pointOf = [&](int wanted) -> std::optional<ui::Point> {
        // Tries the label's 335-point width in half-point steps at mid-height (20 of 40) and moves
        // 0.25 further in, away from the character's edge. It gives nullopt if no position maps to
        // the wanted index.
        for (double x = 0; x < 335; x += 0.5)
            if (label->characterIndexAt({x, 20}) == wanted) return ui::Point{x + 0.25, 20};
        return std::nullopt;
    };
    auto first = pointOf(9);
    // "Terms" covers indices 9 to 13, so 14 is the first character past the range and tests its
    // exclusive end.
    auto after = pointOf(14);
    ASSERT_TRUE(first && after);
    EXPECT_GT(first->x, 20) << "centred text does not start at the label's edge";
    driver.tapAt(label->convertPointTo(*first, nullptr));
    driver.tapAt(label->convertPointTo(*after, nullptr));
    // This point is in the blank margin left of the centred text, where a tap must not be credited
    // to a nearby character.
    driver.tapAt(label->convertPointTo({1, 20}, nullptr));
    // Three taps give three pairs: "T" gives true then false for the empty range, and the space
    // and the margin give false twice.
    EXPECT_EQ(hits, (std::vector<bool>{true, false, false, false, false, false}));
}

TEST(TableViewExtensions, APullRunsTheActionOnceAndTheStopEndsTheSpinner) {
    auto controller = ui::ViewController::create();
    auto table = ui::TableView::create({0, 0, 375, 600});
    table->setContentSize({375, 3000});
    controller->view()->addSubview(table);
    auto driver = ui::testing::UITestDriver::show(controller);

    stopAnimatingRefreshControl(*table);  // nothing to stop yet
    int first = 0, second = 0;
    addRefreshControl(*table, [&] { ++first; });
    // Holding the old control keeps it alive, so the new one cannot get the same address and the
    // inequality below is meaningful.
    auto replaced = table->refreshControl();
    addRefreshControl(*table, [&] { ++second; });
    ASSERT_TRUE(table->refreshControl());
    EXPECT_NE(table->refreshControl(), replaced);

    // A single pull runs only the second action, because adding a refresh control replaces the
    // earlier one together with its action. The spinner then keeps going until it is stopped
    // explicitly.
    driver.drag(table, {0, 400}, 0.6, 20);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(table->refreshControl()->isRefreshing());
    stopAnimatingRefreshControl(*table);
    EXPECT_FALSE(table->refreshControl()->isRefreshing());
}

}  // namespace
