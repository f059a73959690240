/*
 * Draws a subtrack heading as a white rounded card with a wrapping title and an arrow. The
 * constructor builds the views and sets the measures the base class uses to stack the title, size
 * the card and compute the row's height. Loading the text and setting the arrow are separate
 * calls, so a reused cell needs both.
 */
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackScene/UIComponents/LearningCenterSubtrackCell.h"

#include "Kestrova/UI/Appearance.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Platform/UI/Drawing/Image.h"

namespace {
ui::Color textColor() { return ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0, 1); }
}  // namespace

LearningCenterSubtrackCell::LearningCenterSubtrackCell(std::string reuseIdentifier)
    : StackedLabelsCell(std::move(reuseIdentifier), {12, 40, 12, 40}) {
    setBackgroundColor(ui::Color::rgba(249 / 255.0, 250 / 255.0, 253 / 255.0, 1));
    contentView()->setBackgroundColor(ui::Color::clearColor());
    shadowView = ui::View::create();
    shadowView->setBackgroundColor(ui::Color::whiteColor());
    shadowView->layer().cornerRadius = 6;
    // Added before the label and the arrow so that it lies behind them; the base class sizes it
    // through card but does not add it to the row.
    contentView()->addSubview(shadowView);
    card = shadowView;
    cardInsets = {10, 16, 10, 16};
    subTrackLabel = addLabel("LearningCenterSubtrackLabel");
    trailingRoom = 32;
    minimumHeight = 109;
    twistyImage = ui::ImageView::create();
    twistyImage->setContentMode(ui::ContentMode::center);
    contentView()->addSubview(twistyImage);
}

void LearningCenterSubtrackCell::layoutSubviews() {
    StackedLabelsCell::layoutSubviews();
    // In a row 375 wide the arrow starts at 311, while the label ends at 375 - 40 - 32 = 303,
    // which leaves 8 points between them.
    twistyImage->setFrame({bounds().width() - 40 - 24, (bounds().height() - 24) / 2, 24, 24});
    // The outline follows the card's size on every pass.
    addShadowedBorder(*shadowView, ui::Color::rgba(115 / 255.0, 152 / 255.0, 1, 0.5244274), 0);
}

void LearningCenterSubtrackCell::loadContents(const LearningCenterTrack::Row& row) {
    setStyleAndText(*subTrackLabel, ::Appearance::Style::corvaneHeadline, row.text, 0.1, textColor());
    setNeedsLayout();
}

void LearningCenterSubtrackCell::setTwisty(bool open) {
    twistyImage->setImage(ui::Image::named(open ? "blueUpArrow" : "blueDownArrow"));
    twistyImage->setAccessibilityIdentifier(open ? "LearningCenterSubtrackOpen" : "LearningCenterSubtrackClosed");
}
