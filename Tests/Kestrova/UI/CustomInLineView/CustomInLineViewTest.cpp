/*
 * Exercises a row whose layout follows what is assigned to its labels and image view. The tests
 * set content directly on those subviews; the row notices through the change hooks it installs on
 * them, shows or hides parts, and switches between three bottom constraints. The order of
 * assignments matters, so several tests repeat the same content in another order. The rest covers
 * the growth of the row with its content, the ellipsis tap and the removal of the hooks on
 * destruction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Kestrova/UI/CustomInLineView/CustomInLineView.h"
#include "Platform/UI/Drawing/Image.h"

namespace {

std::shared_ptr<CustomInLineView> row() { return CustomInLineView::create({0, 0, 300, 96}); }
std::shared_ptr<ui::Image> icon() { return ui::Image::filled({56, 56}, ui::Color::redColor()); }

// Which of the three bottom rules are on: to subtitle, to title, default.
std::string bottomRules(CustomInLineView& view) {
    // Each rule has a fixed position, so "S--" means that the subtitle rule is on and also that
    // the other two are off. One string comparison thus catches two rules being active together.
    std::string rules;
    rules += view.sizableViewBottomConstraintToSubTitleLabel()->isActive() ? "S" : "-";
    rules += view.sizableViewBottomConstraintToTitleLabel()->isActive() ? "T" : "-";
    rules += view.sizableBottonConstraint()->isActive() ? "D" : "-";
    return rules;
}

class Ellipsis final : public CustomInLineViewDelegate {
public:
    int taps = 0;
    // Kept only to compare identity with the button; it is not dereferenced.
    const ui::View* sender = nullptr;
    void onTapEllipsisButton(ui::View& tapped) override {
        ++taps;
        sender = &tapped;
    }
};

TEST(CustomInLineView, StartsWithOnlyTheTitleAndTheDefaultBottom) {
    auto view = row();
    EXPECT_TRUE(view->subtitleLabel()->isHidden());
    EXPECT_TRUE(view->imageView()->isHidden());
    EXPECT_TRUE(view->cornerBadge()->isHidden());
    EXPECT_EQ(bottomRules(*view), "--D");
}

TEST(CustomInLineView, AnImageMovesTheTitleRightOfIt) {
    auto view = row();
    view->imageView()->setImage(icon());
    view->titleLabel()->setText("Test");
    view->layoutIfNeeded();
    EXPECT_FALSE(view->imageView()->isHidden());
    // The same title starts at 24 in the row without an image below, so showing the image moves it
    // 71 points to the right.
    EXPECT_DOUBLE_EQ(view->titleLabel()->frame().x(), 95);
    EXPECT_EQ(view->titleLabel()->numberOfLines(), 1);

    auto plain = row();
    plain->titleLabel()->setText("Test");
    plain->subtitleLabel()->setText("Sub Test");
    // This row gets no explicit layoutIfNeeded(), so the title frame read below relies on the
    // layout done by the assignments or by contentHeight().
    EXPECT_GT(plain->contentHeight(), 0);
    EXPECT_TRUE(plain->imageView()->isHidden());
    EXPECT_DOUBLE_EQ(plain->titleLabel()->frame().x(), 24);
}

TEST(CustomInLineView, AWrappingTitleGrowsTheRowBeyondItsFrame) {
    auto view = row();
    view->titleLabel()->setText(
        "A title long enough to wrap over several lines of this narrow row, and then some more");
    view->subtitleLabel()->setText("Sub Test");
    double height = view->contentHeight();
    // 96 is the height that row() gives the view, so the content has to ask for more than the
    // frame it started with.
    EXPECT_GT(height, 96);
    // Each change resizes the view to its content.
    view->subtitleLabel()->setText("Sub Test");
    view->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(view->frame().height(), view->contentHeight());
}

TEST(CustomInLineView, AssignmentsSwitchTheBottomRule) {
    auto view = row();
    // Subtitle first, then a title: the subtitle rule stays.
    view->subtitleLabel()->setText("Sub");
    EXPECT_EQ(bottomRules(*view), "S--");
    view->titleLabel()->setText("Other title");
    EXPECT_EQ(bottomRules(*view), "S--");

    // Title, subtitle, then image: the default rule, subtitle still shown, title on one line.
    auto other = row();
    other->titleLabel()->setText("Title");
    EXPECT_EQ(bottomRules(*other), "-T-");
    other->subtitleLabel()->setText("Sub");
    EXPECT_EQ(bottomRules(*other), "S--");
    other->imageView()->setImage(icon());
    EXPECT_EQ(bottomRules(*other), "--D");
    EXPECT_FALSE(other->subtitleLabel()->isHidden());
    EXPECT_EQ(other->titleLabel()->numberOfLines(), 1);

    // An empty subtitle counts like any other.
    auto empty = row();
    // If the rule depended on the text being non-empty, this would stay at "--D" with the label
    // hidden. The assignment is what counts.
    empty->subtitleLabel()->setText("");
    EXPECT_EQ(bottomRules(*empty), "S--");
    EXPECT_FALSE(empty->subtitleLabel()->isHidden());
}

TEST(CustomInLineView, EllipsisTapsGoToTheDelegateWithTheButton) {
    auto view = row();
    view->ellipsisButton()->sendTap();  // nobody listens: nothing happens
    auto delegate = std::make_shared<Ellipsis>();
    view->customViewDelegate = delegate;
    view->ellipsisButton()->sendTap();
    EXPECT_EQ(delegate->taps, 1);
    EXPECT_EQ(delegate->sender, view->ellipsisButton().get());
}

TEST(CustomInLineView, DestructionStopsWatchingTheLabelsAndImage) {
    auto view = row();
    // These shared pointers keep the labels and the image view alive after the row is gone. The
    // hooks on them lead back to the row, so it has to clear them when it is destroyed; otherwise
    // the setText() at the end would call into freed memory.
    auto title = view->titleLabel();
    auto subtitle = view->subtitleLabel();
    auto image = view->imageView();
    EXPECT_TRUE(title->onTextChange && subtitle->onTextChange && image->onImageChange);
    view.reset();
    EXPECT_FALSE(title->onTextChange);
    EXPECT_FALSE(subtitle->onTextChange);
    EXPECT_FALSE(image->onImageChange);
    title->setText("after");  // must not reach the destroyed view
}

}  // namespace
