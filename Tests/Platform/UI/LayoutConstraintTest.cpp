/*
 * Builds small view trees, ties them together with constraints, runs a layout pass and compares
 * the resulting frames with numbers worked out by hand or with a second tree built afresh. The
 * comparison with a fresh tree is how changes to a live tree are checked: whatever path led to a
 * state, the frames must be those of a tree that started in it. Changes to constraints show in the
 * frames only after a pass, so the tests call layoutIfNeeded, or show the screen through the
 * driver, before they read them. The last tests cover safe areas, animated constants and stack
 * views, which rest on the same constraints.
 */
#include <gtest/gtest.h>

#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Layout/StackView.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Platform/UI/Navigation/ViewController.h"

using namespace ui;

namespace {
// Turning the flag off leaves the view to be placed by constraints instead of by its frame. The
// view joins its parent before it is returned, so constraints between the two can be activated at
// once. The result is typed as a plain View, and callers that pass a Label cast it back.
std::shared_ptr<View> constrained(const std::shared_ptr<View>& parent, std::shared_ptr<View> view = View::create()) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent->addSubview(view);
    return view;
}

// A header, a banner that can be taken out, a body held under the banner (at a priority that can change) but
// pulled up towards the top, and a footer under the body that can be pinned to the bottom.
struct Form {
    // The defaults describe the form as first built. A test names only the fields that differ, so
    // an empty State means everything back to normal.
    struct State {
        bool bannerShown = true;
        float bodyUnderBanner = LayoutPriority::required;
        double bannerGap = 10;
        bool footerPinned = false;
    };

    // Members are initialised in the order they are declared: the root has to exist before the
    // four views are added to it, and those views before the constraints below take their anchors.
    std::shared_ptr<View> root = View::create({0, 0, 300, 600});
    std::shared_ptr<View> header = constrained(root), banner = constrained(root), body = constrained(root),
                          footer = constrained(root);
    // Made without a constant; apply() sets the distance from the state, both on first build and
    // on later edits.
    std::shared_ptr<LayoutConstraint> gap = banner->topAnchor().constraintEqualTo(header->bottomAnchor());
    std::shared_ptr<LayoutConstraint> underBanner = body->topAnchor().constraintEqualTo(banner->bottomAnchor(), 8);
    // Left out of the constructor's activation list, since apply() alone turns it on or off. The
    // negative constant puts the footer's bottom 10 points above the root's, at 590, and so its
    // top at 570.
    std::shared_ptr<LayoutConstraint> pin = footer->bottomAnchor().constraintEqualTo(root->bottomAnchor(), -10);

    // Activates the fixed set of constraints once, then hands over to apply() for whatever depends
    // on the state. A form built this way is the reference that an edited form is compared with.
    explicit Form(const State& state) {
        // Asks for the body's top to be at 0, which the required minimum of 8 points below the
        // header forbids. With nothing stronger holding the body it therefore comes to rest at 60
        // + 8 = 68.
        auto pullUp = body->topAnchor().constraintEqualTo(root->topAnchor());
        auto underBody = footer->topAnchor().constraintEqualTo(body->bottomAnchor(), 8);
        // The order of the priorities matters more than their values. At 100 the pull beats a body
        // held under the banner at 50 but loses to a required one, and the pin at 500 beats the
        // footer's place under the body at 250.
        pullUp->setPriority(100);
        underBody->setPriority(250);
        pin->setPriority(500);
        LayoutConstraint::activate({header->topAnchor().constraintEqualTo(root->topAnchor(), 20),
                                    header->heightAnchor().constraintEqualToConstant(40), gap,
                                    banner->heightAnchor().constraintEqualToConstant(30),
                                    body->topAnchor().constraintGreaterThanOrEqualTo(header->bottomAnchor(), 8),
                                    underBanner, pullUp, body->heightAnchor().constraintEqualToConstant(100), underBody,
                                    footer->heightAnchor().constraintEqualToConstant(20)});
        // Both side edges are tied to the root, so the states change vertical positions only.
        for (auto& v : {header, banner, body, footer})
            LayoutConstraint::activate({v->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                                        v->trailingAnchor().constraintEqualTo(root->trailingAnchor())});
        apply(state);
    }

    // Moves a live form to the given state from any other one. Each field is written every time,
    // so nothing carries over from the state before. Taking the banner out does not deactivate its
    // constraints here, and putting it back does not activate them: leaving and rejoining the tree
    // must be enough.
    void apply(const State& state) {
        if (!state.bannerShown) banner->removeFromSuperview();
        else if (!banner->superview()) root->addSubview(banner);
        underBanner->setPriority(state.bodyUnderBanner);
        gap->setConstant(state.bannerGap);
        pin->setActive(state.footerPinned);
    }

    // The tops of the header, the banner (-1 when out), the body and the footer after a layout pass.
    std::vector<double> tops() {
        // The frames are stale until this pass has run, so tops() can be called straight after
        // apply().
        root->layoutIfNeeded();
        return {header->frame().y(), banner->superview() ? banner->frame().y() : -1, body->frame().y(),
                footer->frame().y()};
    }
};
}  // namespace

// The box runs from x 20 to 280, which makes it 260 wide and, at half that, 130 high. The inner
// view cannot be both at least 300 wide and no wider than the box; the box's limit is expected to
// win. Centred, its top is at (130 - 10) / 2 = 60.
TEST(LayoutConstraint, EdgesCentresAndInequalitiesPlaceViews) {
    auto root = View::create({0, 0, 300, 400});
    auto box = constrained(root);
    auto inner = constrained(box);
    LayoutConstraint::activate({
        box->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 20),
        box->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -20),
        box->topAnchor().constraintEqualTo(root->topAnchor(), 50),
        box->heightAnchor().constraintEqualToMultiplier(box->widthAnchor(), 0.5),
        inner->centerXAnchor().constraintEqualTo(box->centerXAnchor()),
        inner->centerYAnchor().constraintEqualTo(box->centerYAnchor()),
        inner->widthAnchor().constraintGreaterThanOrEqualToConstant(300),  // wants more than the box has
        inner->widthAnchor().constraintLessThanOrEqualTo(box->widthAnchor()),
        inner->heightAnchor().constraintEqualToConstant(10),
    });
    root->layoutIfNeeded();
    EXPECT_EQ(box->frame(), Rect(20, 50, 260, 130));
    EXPECT_EQ(inner->frame(), Rect(0, 60, 260, 10));  // in the box's coordinates
}

// A view placed by its frame inside a constrained one is fixed relative to it; once nothing names the constrained
// one any more, the view is fixed where it now lies on screen, and what hangs from it follows, whichever of the
// views placed by frame sit inside it.
TEST(LayoutConstraint, FramesFixedInsideAViewLeftBehindAreFixedAfresh) {
    struct Tree {
        std::shared_ptr<View> root = View::create({0, 0, 300, 400});
        std::shared_ptr<View> panel = constrained(root);
        std::shared_ptr<View> badge = View::create({10, 10, 50, 50}), spare = View::create({0, 0, 5, 5});
        std::shared_ptr<View> caption = constrained(root), tag = constrained(root);
        std::vector<std::shared_ptr<LayoutConstraint>> placing = {
            panel->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 20),
            panel->topAnchor().constraintEqualTo(root->topAnchor(), 30),
            panel->widthAnchor().constraintEqualToConstant(200),
            panel->heightAnchor().constraintEqualToConstant(200),
        };
        // With panelConstrained false the tree goes straight to the state that leave() produces,
        // without ever having solved the panel's constraints. That makes it the reference for a
        // tree that was laid out first and changed afterwards.
        Tree(bool panelConstrained, bool spareNamed) {
            panel->addSubview(badge);
            panel->addSubview(spare);
            // The caption hangs from the badge, which is placed by frame inside the panel. With
            // the panel at (20, 30), the caption's left is 20 + 10 = 30 and its top is 30 + 10 +
            // 50 + 5 = 95.
            LayoutConstraint::activate({caption->topAnchor().constraintEqualTo(badge->bottomAnchor(), 5),
                                        caption->leadingAnchor().constraintEqualTo(badge->leadingAnchor()),
                                        caption->widthAnchor().constraintEqualToConstant(40),
                                        caption->heightAnchor().constraintEqualToConstant(10)});
            // Brings a second view placed by frame into the constraints, so the panel holds two
            // such views instead of one. Without this the tag has no constraints at all.
            if (spareNamed)
                LayoutConstraint::activate({tag->topAnchor().constraintEqualTo(spare->bottomAnchor()),
                                            tag->leadingAnchor().constraintEqualTo(spare->trailingAnchor()),
                                            tag->widthAnchor().constraintEqualToConstant(4),
                                            tag->heightAnchor().constraintEqualToConstant(4)});
            if (panelConstrained) LayoutConstraint::activate(placing);
            else leave();
        }
        void leave() {
            // The panel has to be free of its constraints and back to being placed by its frame
            // before the new frame can decide where it is.
            LayoutConstraint::deactivate(placing);
            panel->setTranslatesAutoresizingMaskIntoConstraints(true);
            panel->setFrame({100, 120, 200, 200});
        }
        std::vector<Rect> frames() {
            root->layoutIfNeeded();
            return {caption->frame(), tag->frame()};
        }
    };
    for (bool spareNamed : {false, true}) {
        Tree tree(true, spareNamed);
        EXPECT_EQ(tree.frames()[0], Rect(30, 95, 40, 10));
        tree.leave();
        // Compares the tag as well as the caption, so a stale position for either the spare or the
        // badge would show. The caption is then checked against its own numbers: 100 + 10 = 110
        // and 120 + 10 + 50 + 5 = 185.
        EXPECT_EQ(tree.frames(), Tree(false, spareNamed).frames()) << spareNamed;
        EXPECT_EQ(tree.frames()[0], Rect(110, 185, 40, 10)) << spareNamed;
    }
}

TEST(LayoutConstraint, PrioritySwitchMovesAView) {
    // Two constraints want the row's top in different places, and neither is required, so the
    // stronger one decides. By the root the top is 100; by the error view it is 200 + 40 + 10 =
    // 250, or 270 once the constant is 30.
    auto root = View::create({0, 0, 300, 600});
    auto error = constrained(root), row = constrained(root);
    auto byError = row->topAnchor().constraintEqualTo(error->bottomAnchor(), 10);
    auto byTop = row->topAnchor().constraintEqualTo(root->topAnchor(), 100);
    byError->setPriority(250);
    byTop->setPriority(750);
    LayoutConstraint::activate({error->topAnchor().constraintEqualTo(root->topAnchor(), 200),
                                error->heightAnchor().constraintEqualToConstant(40),
                                row->heightAnchor().constraintEqualToConstant(20),
                                row->leadingAnchor().constraintEqualTo(root->leadingAnchor()), byError, byTop});
    root->layoutIfNeeded();
    EXPECT_EQ(row->frame().y(), 100);
    byError->setPriority(750);
    byTop->setPriority(250);
    root->layoutIfNeeded();
    EXPECT_EQ(row->frame().y(), 250);
    byError->setConstant(30);  // an edit in place
    root->layoutIfNeeded();
    EXPECT_EQ(row->frame().y(), 270);
}

TEST(LayoutConstraint, IntrinsicSizesWithHuggingAndCompression) {
    auto root = View::create({0, 0, 300, 100});
    // constrained() returns a View, while the test needs the Label to change its text later. The
    // cast is valid because the same object that was passed in comes back.
    auto name = std::static_pointer_cast<Label>(constrained(root, Label::create("Name")));
    auto value =
        std::static_pointer_cast<Label>(constrained(root, Label::create("A rather long value that cannot fit")));
    LayoutConstraint::activate({name->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                                value->leadingAnchor().constraintEqualTo(name->trailingAnchor(), 8),
                                value->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
                                name->firstBaselineAnchor().constraintEqualTo(value->firstBaselineAnchor()),
                                name->topAnchor().constraintEqualTo(root->topAnchor(), 10)});
    // Too little room: the label that resists compression less gives way.
    value->setContentCompressionResistancePriority(700, LayoutAxis::horizontal);
    // The chain from edge to edge is required, so the two labels and the 8-point gap must fill
    // exactly 300. Only the value's width can shrink, and the name keeps its intrinsic one.
    root->layoutIfNeeded();
    EXPECT_EQ(name->frame().width(), name->intrinsicContentSize().width);
    EXPECT_EQ(value->frame().maxX(), 300);
    EXPECT_EQ(name->frame().height(), name->intrinsicContentSize().height);
    EXPECT_NEAR(value->frame().y(), name->frame().y(), 1e-9);  // same font: baselines align the tops
    // With room to spare, the label that hugs less stretches.
    value->setText("Short");
    name->setContentHuggingPriority(200, LayoutAxis::horizontal);
    root->layoutIfNeeded();
    EXPECT_EQ(value->frame().width(), value->intrinsicContentSize().width);
    // The stretched name takes whatever the value and the 8-point gap leave of the 300.
    EXPECT_EQ(name->frame().width(), 300 - 8 - value->frame().width());
}

TEST(LayoutConstraint, UnsatisfiableSetLogsOnceAndKeepsTheRest) {
    auto root = View::create({0, 0, 300, 300});
    auto box = constrained(root);
    // Has to be in place before the layout pass, which is where the conflict is found and
    // reported.
    platform::testing::ConsoleCapture capture;
    LayoutConstraint::activate(
        {box->widthAnchor().constraintEqualToConstant(100), box->widthAnchor().constraintEqualToConstant(120),
         box->widthAnchor().constraintEqualToConstant(140), box->heightAnchor().constraintEqualToConstant(50)});
    root->layoutIfNeeded();
    // Of three widths that exclude each other the first one given holds. The other two are
    // dropped, yet a single line is logged, and the height, which is no part of the conflict, is
    // kept.
    EXPECT_EQ(box->frame().width(), 100);
    EXPECT_EQ(box->frame().height(), 50);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("Unable to simultaneously satisfy constraints"), std::string::npos);
    // The broken ones are tried again once what broke them goes; the one still broken is not reported again.
    LayoutConstraint::deactivate({box->constraints()[0]});
    root->layoutIfNeeded();
    // With the width of 100 gone, 120 is next in line and holds. The width of 140 still conflicts
    // with it, but adds no second line to the log.
    EXPECT_EQ(box->frame().width(), 120);
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(LayoutConstraint, ChangesSolvedIncrementallyMatchATreeBuiltAfresh) {
    using State = Form::State;
    Form form({});
    // From the top: the header ends at 20 + 40 = 60, the banner starts 10 below at 70 and ends at
    // 100, the body starts at 108 and ends at 208, and the footer starts at 216.
    EXPECT_EQ(form.tops(), (std::vector<double>{20, 70, 108, 216}));
    // The order is part of the test: each step starts from what the one before left behind, so the
    // list covers removal and return, a priority change, an edited constant, and two changes made
    // between passes.
    const std::vector<std::pair<const char*, State>> steps = {
        {"banner taken out: its constraints no longer hold the body", {.bannerShown = false}},
        {"banner back", {}},
        {"body under the banner only weakly: pulled up", {.bodyUnderBanner = 50}},
        {"banner gap edited in place", {.bodyUnderBanner = 50, .bannerGap = 30}},
        {"required again, footer pinned", {.bannerGap = 30, .footerPinned = true}},
        {"pin deactivated", {.bannerGap = 30}},
        {"banner out and pin on at once", {.bannerShown = false, .footerPinned = true}},
        {"everything back", {}},
    };
    for (auto& [what, state] : steps) {
        form.apply(state);
        // The form on the left has lived through every earlier step, while the one on the right is
        // built for this state alone. A difference means that something of an earlier state
        // survived.
        EXPECT_EQ(form.tops(), Form(state).tops()) << what;
    }
    form.apply({.bannerShown = false});
    // Checks the result against fixed numbers too, since two forms could agree on a wrong answer.
    // Without the banner the body rises to 60 + 8 = 68, and the footer follows to 68 + 100 + 8 =
    // 176.
    EXPECT_EQ(form.tops(), (std::vector<double>{20, -1, 68, 176}));
}

TEST(LayoutConstraint, ChangesInOneTreeWaitForItsOwnPassAndLeaveOthersAlone) {
    Form shown({}), other({});
    // Both forms start from the same state, so these tops also serve as the expected ones for the
    // other form once it is changed back.
    const auto before = shown.tops();
    // Gives the other tree a first pass, so that what follows are changes to a tree already
    // solved.
    other.tops();
    // The other tree changes while only the first is laid out.
    const Form::State changed{.bannerShown = false, .bodyUnderBanner = 50, .bannerGap = 30, .footerPinned = true};
    other.apply(changed);
    // Makes sure the first tree really runs a pass while the other one's changes are still
    // waiting.
    shown.root->setNeedsLayout();
    EXPECT_EQ(shown.tops(), before);
    EXPECT_EQ(other.tops(), Form(changed).tops());
    // And back, constraint by constraint, with the first tree laid out in between each time.
    other.gap->setConstant(10);
    EXPECT_EQ(shown.tops(), before);
    other.pin->setActive(false);
    other.underBanner->setPriority(LayoutPriority::required);
    // The last of the four fields to go back. Nothing has laid out the other tree since its
    // constant, pin and priority were changed, so its next pass has to take in all of them
    // together.
    other.root->addSubview(other.banner);
    shown.root->setNeedsLayout();
    EXPECT_EQ(shown.tops(), before);
    EXPECT_EQ(other.tops(), before);
}

TEST(LayoutConstraint, CellsSolveInTheirOwnCoordinatesUntilTiedToTheirSurroundings) {
    auto root = View::create({0, 0, 320, 600});
    auto cell = TableViewCell::create();
    cell->setFrame({0, 200, 320, 50});
    root->addSubview(cell);
    auto dot = constrained(cell);
    LayoutConstraint::activate({dot->leadingAnchor().constraintEqualTo(cell->leadingAnchor(), 10),
                                dot->centerYAnchor().constraintEqualTo(cell->centerYAnchor()),
                                dot->widthAnchor().constraintEqualToConstant(20),
                                dot->heightAnchor().constraintEqualToConstant(20)});
    // In the cell's own coordinates: 10 from the left, and (50 - 20) / 2 = 15 from the top. It
    // stays the expected frame to the end, wherever the cell goes.
    const Rect inCell{10, 15, 20, 20};
    root->layoutIfNeeded();
    EXPECT_EQ(dot->frame(), inCell);
    // Scaled, or moved by its list, the cell keeps its content where it was inside it.
    cell->setTransform(AffineTransform::scale(0.5, 0.5));
    cell->setNeedsLayout();
    root->layoutIfNeeded();
    EXPECT_EQ(dot->frame(), inCell);
    cell->setTransform({});
    cell->setFrame({0, 300, 320, 50});
    cell->setNeedsLayout();
    root->layoutIfNeeded();
    EXPECT_EQ(dot->frame(), inCell);
    // A view outside held to the cell's content: the cell is solved with the rest from then on.
    auto marker = constrained(root);
    LayoutConstraint::activate({marker->topAnchor().constraintEqualTo(dot->bottomAnchor()),
                                marker->leadingAnchor().constraintEqualTo(dot->trailingAnchor()),
                                marker->widthAnchor().constraintEqualToConstant(10),
                                marker->heightAnchor().constraintEqualToConstant(10)});
    root->layoutIfNeeded();
    // The marker lies in the root, so its frame includes the cell's position: the dot's bottom is
    // at 300 + 15 + 20 = 335 and its right edge at 10 + 20 = 30.
    EXPECT_EQ(marker->frame(), Rect(30, 335, 10, 10));
    EXPECT_EQ(dot->frame(), inCell);
    cell->setFrame({0, 100, 320, 50});
    // From here on a move of the cell has to reach the marker outside it, so it is the root that
    // is marked for layout. With the cell at 100 the marker's top becomes 100 + 35 = 135.
    root->setNeedsLayout();
    root->layoutIfNeeded();
    EXPECT_EQ(marker->frame(), Rect(30, 135, 10, 10));
    EXPECT_EQ(dot->frame(), inCell);
}

TEST(LayoutConstraint, SafeAreaFollowsTheDeviceProfile) {
    // The first row spells out std::tuple so that the loop's element type can be deduced; the
    // second is then converted to it. Each row holds a screen class with the top and bottom insets
    // expected for it.
    for (auto [screen, top, bottom] : {std::tuple{DeviceProfile::ScreenClass::fourPointSevenInch, 20.0, 0.0},
                                       {DeviceProfile::ScreenClass::notched, 44.0, 34.0}}) {
        Application::shared().setDeviceProfile(DeviceProfile::forScreenClass(screen));
        auto screenController = ViewController::create();
        auto content = constrained(screenController->view());
        auto guide = screenController->view()->safeAreaLayoutGuide();
        // The content fills the guide from top to bottom, so the space left above and below it in
        // the controller's view is the safe area's inset on that side.
        LayoutConstraint::activate(
            {content->topAnchor().constraintEqualTo(LayoutAnchor(guide, LayoutAttribute::top)),
             content->bottomAnchor().constraintEqualTo(LayoutAnchor(guide, LayoutAttribute::bottom)),
             content->leadingAnchor().constraintEqualTo(screenController->view()->leadingAnchor()),
             content->widthAnchor().constraintEqualToConstant(10)});
        auto driver = ui::testing::UITestDriver::show(screenController);
        EXPECT_EQ(content->frame().y(), top);
        EXPECT_EQ(screenController->view()->bounds().height() - content->frame().maxY(), bottom);
    }
}

TEST(LayoutConstraint, ConstantChangedInsideAnAnimationMovesOverTheDuration) {
    auto screen = ViewController::create();
    auto box = constrained(screen->view());
    auto top = box->topAnchor().constraintEqualTo(screen->view()->topAnchor(), 100);
    LayoutConstraint::activate({top, box->leadingAnchor().constraintEqualTo(screen->view()->leadingAnchor()),
                                box->widthAnchor().constraintEqualToConstant(50),
                                box->heightAnchor().constraintEqualToConstant(50)});
    auto driver = ui::testing::UITestDriver::show(screen);
    // Stays empty until the completion runs, which tells an animation still under way from one
    // that ended with false.
    std::optional<bool> finished;
    top->setConstant(300);
    // The constant was changed before the block, but the frame changes only in the layout pass.
    // Running that pass inside the block is what makes the move animated.
    View::animate(
        1.0, 0, {AnimationOptions::Curve::linear}, [&] { screen->view()->layoutIfNeeded(); },
        [&](bool done) { finished = done; });
    EXPECT_EQ(box->frame().y(), 300);  // the model moves at once
    driver.advance(0.5);
    // On a linear curve, half of the one-second duration covers half of the way from 100 to 300.
    // The further 0.6 s takes the clock to 1.1 s, past the end, so the completion has run.
    EXPECT_NEAR(box->presentationFrame().y(), 200, 1);
    EXPECT_FALSE(finished);
    driver.advance(0.6);
    EXPECT_EQ(finished, true);
    EXPECT_EQ(box->presentationFrame().y(), 300);
}

TEST(StackView, DistributesAlongTheAxisAndSkipsHiddenViews) {
    auto root = View::create({0, 0, 320, 200});
    auto a = View::create(), b = View::create(), c = View::create();
    auto stack = StackView::create({a, b, c});
    stack->setDistribution(StackView::Distribution::fillEqually);
    stack->setSpacing(10);
    constrained(root, stack);
    LayoutConstraint::activate({stack->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                                stack->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
                                stack->topAnchor().constraintEqualTo(root->topAnchor()),
                                stack->heightAnchor().constraintEqualToConstant(40)});
    root->layoutIfNeeded();
    // Two gaps of 10 leave 300 of the 320 points, or 100 for each view, and the third starts at 2
    // * 110 = 220.
    EXPECT_EQ(a->frame(), Rect(0, 0, 100, 40));
    EXPECT_EQ(c->frame(), Rect(220, 0, 100, 40));
    // A stack that dies before it was ever laid out leaves no count behind of views waiting to build constraints.
    StackView::create({View::create()}).reset();
    // A hidden view gives up both its share and its gap: (320 - 10) / 2 = 155 for each of the two
    // left, with the last one at 155 + 10 = 165.
    b->setHidden(true);
    root->layoutIfNeeded();
    EXPECT_EQ(a->frame(), Rect(0, 0, 155, 40));
    EXPECT_EQ(c->frame(), Rect(165, 0, 155, 40));
}

TEST(StackView, VerticalStackSizesItselfFromIntrinsicSizesAndCentres) {
    auto root = View::create({0, 0, 320, 480});
    auto title = Label::create("Title"), body = Label::create("Body text");
    auto stack = StackView::create({title, body});
    stack->setAxis(LayoutAxis::vertical);
    stack->setAlignment(StackView::Alignment::center);
    stack->setSpacing(4);
    constrained(root, stack);
    // Only the stack's position is given. Its size has to come from the labels: the sum of their
    // heights plus the spacing, and the width of the wider one.
    LayoutConstraint::activate({stack->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
                                stack->topAnchor().constraintEqualTo(root->topAnchor(), 10)});
    root->layoutIfNeeded();
    // The expected values are built from the labels' own measured sizes, so the test does not
    // depend on the metrics of a particular font.
    Size t = title->intrinsicContentSize(), b = body->intrinsicContentSize();
    EXPECT_EQ(stack->frame().height(), t.height + 4 + b.height);
    EXPECT_EQ(stack->frame().width(), std::max(t.width, b.width));
    EXPECT_NEAR(title->frame().center().x, stack->bounds().width() / 2, 1e-9);
    EXPECT_EQ(body->frame().y(), t.height + 4);
}
