/*
 * Checks a view's geometry, its place in the tree, hit testing, drawing and its tie to a window.
 * Most of it needs no window: views are built by hand, and renderTree draws them straight into an
 * image whose pixels are compared. The last test adds a window, because focus and window callbacks
 * depend on being in one. Many checks build on the state left by the lines above them, so the
 * order of the steps within a test matters.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Views/View.h"
#include "Platform/UI/App/Window.h"

using ui::Color;
using ui::Point;
using ui::Rect;
using ui::View;

namespace {
// The tree is drawn during the call, so holding root by reference is enough. Points of the root
// view match the pixels of the image, which lets the tests below use view coordinates as pixel
// positions.
std::shared_ptr<ui::Image> renderTree(View& root, ui::Size size) {
    return ui::ImageRenderer(size).image([&](ui::GraphicsContext& c) { root.render(c); });
}
}  // namespace

TEST(View, FrameBoundsAndCentreStayConsistent) {
    auto view = View::create({10, 20, 100, 50});
    EXPECT_EQ(view->bounds(), Rect(0, 0, 100, 50));
    EXPECT_EQ(view->center(), (Point{60, 45}));
    // The centre stays at (60, 45), so the frame starts at 60 - 100 = -40 and 45 - 25 = 20. The
    // bounds' origin of 5, 5 moves the content and has no part in the frame.
    view->setBounds({5, 5, 200, 50});
    EXPECT_EQ(view->frame(), Rect(-40, 20, 200, 50));  // resizing the bounds keeps the centre
    // The frame is the box around the scaled bounds: 200 * 0.5 by 50 * 2 gives 100 by 100, which
    // around (60, 45) starts at (10, -5).
    view->setTransform(ui::AffineTransform::scale(0.5, 2));
    EXPECT_EQ(view->frame(), Rect(10, -5, 100, 100));
    view->setFrame({0, 0, 10, 10});  // with a transform only the centre moves
    EXPECT_EQ(view->center(), (Point{5, 5}));
    EXPECT_EQ(view->bounds().size, (ui::Size{200, 50}));
}

TEST(View, SubviewOrderAndReparenting) {
    auto a = View::create(), b = View::create(), c = View::create(), other = View::create();
    a->addSubview(b);
    // Index 0 is the back of the order, so c ends up behind b, which was added first.
    a->insertSubview(c, 0);
    EXPECT_EQ(a->subviews(), (std::vector<std::shared_ptr<View>>{c, b}));
    a->bringSubviewToFront(*c);
    EXPECT_EQ(a->subviews().back(), c);
    other->addSubview(c);  // moving a view takes it out of its old superview
    EXPECT_EQ(a->subviews().size(), 1u);
    EXPECT_EQ(c->superview(), other);
    // b already lies inside a, so taking a in would make each contain the other. The call leaves
    // the tree as it was.
    b->addSubview(a);  // a cycle is refused
    EXPECT_EQ(a->superview(), nullptr);
    c->removeFromSuperview();
    EXPECT_TRUE(other->subviews().empty());
    EXPECT_EQ(c->superview(), nullptr);
}

TEST(View, HitTestingSkipsHiddenTransparentAndDisabledViewsAndFollowsTransforms) {
    auto root = View::create({0, 0, 200, 200});
    auto back = View::create({0, 0, 100, 100});
    auto front = View::create({50, 50, 100, 100});
    root->addSubview(back);
    root->addSubview(front);
    EXPECT_EQ(root->hitTest({75, 75}), front);
    // (25, 25) lies in the back view alone, while (75, 75) lies in both and goes to the one added
    // later.
    EXPECT_EQ(root->hitTest({25, 25}), back);
    front->setHidden(true);
    EXPECT_EQ(root->hitTest({75, 75}), back);
    front->setHidden(false);
    // Each obstacle is taken away before the next is set, so that every check fails for one cause
    // only.
    front->setAlpha(0);
    EXPECT_EQ(root->hitTest({75, 75}), back);
    front->setAlpha(1);
    front->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest({75, 75}), back);
    EXPECT_EQ(root->hitTest({300, 10}), nullptr);
    // A view rotated a quarter turn about its centre still maps points exactly.
    auto bar = View::create({0, 90, 200, 20});
    root->addSubview(bar);
    bar->setTransform(ui::AffineTransform::rotation(std::numbers::pi / 2));
    // The bar's centre is (100, 100). Unrotated it covers y from 90 to 110 and would miss this
    // point, which lies 90 above the centre. Turned, that is 90 to the left along the bar, so the
    // local point is (100 - 90, 10) = (10, 10).
    EXPECT_EQ(root->hitTest({100, 10}), bar);
    auto local = bar->convertPointFrom({100, 10}, root.get());
    EXPECT_NEAR(local.x, 10, 1e-9);
    EXPECT_NEAR(local.y, 10, 1e-9);
}

TEST(View, ViewWithTagSearchesDepthFirstIncludingItself) {
    auto root = View::create(), child = View::create(), grandchild = View::create(), later = View::create();
    root->addSubview(child);
    child->addSubview(grandchild);
    root->addSubview(later);
    grandchild->setTag(7);
    later->setTag(7);
    // Both views carry the tag. The grandchild wins although it lies deeper, because the first
    // child's subtree is searched before the next child.
    EXPECT_EQ(root->viewWithTag(7), grandchild);
    // A view that was given no tag has 0, so the search already ends at the root.
    EXPECT_EQ(root->viewWithTag(0), root);
    EXPECT_EQ(root->viewWithTag(9), nullptr);
}

TEST(View, RendersBackgroundsCornersBordersClippingAndAlpha) {
    auto root = View::create({0, 0, 100, 100});
    root->setBackgroundColor(Color::whiteColor());
    auto card = View::create({10, 10, 80, 80});
    card->setBackgroundColor(Color::redColor());
    card->layer().cornerRadius = 20;
    card->layer().borderWidth = 4;
    card->layer().borderColor = Color::blueColor();
    card->setClipsToBounds(true);
    // In the root's coordinates this starts at (50, 50) and runs to 150, well past the card's edge
    // at 90.
    auto overflow = View::create({40, 40, 100, 100});
    overflow->setBackgroundColor(Color::greenColor());
    card->addSubview(overflow);
    root->addSubview(card);
    auto image = renderTree(*root, {100, 100});
    EXPECT_EQ(image->pixelColor(12, 12), Color::whiteColor());  // rounded corner
    EXPECT_EQ(image->pixelColor(30, 30), Color::redColor());
    EXPECT_EQ(image->pixelColor(60, 60), Color::greenColor());
    EXPECT_EQ(image->pixelColor(95, 95), Color::whiteColor());  // clipped away
    EXPECT_EQ(image->pixelColor(50, 11), Color::blueColor());   // border on top of the content
    // Half of red over white gives a green of 0.5 * 0 + 0.5 * 1 = 0.5, while red stays at 1.
    card->setAlpha(0.5);
    auto faded = renderTree(*root, {100, 100})->pixelColor(30, 30);
    EXPECT_NEAR(faded.green, 0.5, 0.01);
    EXPECT_NEAR(faded.red, 1, 0.01);
}

TEST(View, GradientSublayersDrawUnderTheContent) {
    auto view = View::create({0, 0, 10, 100});
    auto gradient = ui::GradientLayer::create();
    gradient->frame = {0, 0, 10, 100};
    gradient->colors = {Color::blackColor(), Color::whiteColor()};
    gradient->name = "background";
    view->layer().addSublayer(gradient);
    EXPECT_EQ(view->layer().sublayerNamed("background"), gradient);
    auto image = renderTree(*view, {10, 100});
    // With no direction set, the gradient runs from top to bottom: near y = 2 it is almost black,
    // at 97 almost white and at 50 halfway.
    EXPECT_LT(image->pixelColor(5, 2).red, 0.1);
    EXPECT_GT(image->pixelColor(5, 97).red, 0.9);
    EXPECT_NEAR(image->pixelColor(5, 50).red, 0.5, 0.05);
}

TEST(View, WindowTracksMembershipAndFirstResponder) {
    struct Probe : View {
        int moves = 0;
        bool canBecomeFirstResponder() const override { return true; }
        void didMoveToWindow() override { ++moves; }
    };
    auto window = ui::Window::create({0, 0, 375, 667});
    auto container = View::create();
    auto probe = std::make_shared<Probe>();
    container->addSubview(probe);
    EXPECT_EQ(probe->moves, 0);
    EXPECT_FALSE(probe->becomeFirstResponder());  // not in a window
    // The probe is a subview of the container, so the window has to reach it through the whole
    // subtree and not only the view that was added.
    window->addSubview(container);
    EXPECT_EQ(probe->window(), window);
    EXPECT_EQ(probe->moves, 1);
    EXPECT_TRUE(probe->becomeFirstResponder());
    EXPECT_TRUE(probe->isFirstResponder());
    container->removeFromSuperview();  // removing the focused view ends its focus
    EXPECT_EQ(probe->window(), nullptr);
    // Leaving the window is reported as well as entering it, which makes two moves. The callback
    // alone does not tell which; window() does.
    EXPECT_EQ(probe->moves, 2);
    EXPECT_EQ(window->firstResponder(), nullptr);
}
