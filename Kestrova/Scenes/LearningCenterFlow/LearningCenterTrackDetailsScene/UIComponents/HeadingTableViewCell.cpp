/*
 * Shows a single caption with a thin line above it, leaving the label's layout to
 * StackedLabelsCell and placing the line itself.
 */
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackDetailsScene/UIComponents/HeadingTableViewCell.h"

#include <algorithm>

#include "Kestrova/UI/Appearance.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"

HeadingTableViewCell::HeadingTableViewCell(std::string reuseIdentifier)
    : StackedLabelsCell(std::move(reuseIdentifier), {24, 24, 8, 24}) {
    headingTextLabel = addLabel("LearningCenterUpNextHeading");
    // A hairline over the heading sets the up-next part apart from the text above.
    card = ui::View::create();
    card->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.08));
    contentView()->addSubview(card);
    cardInsets = {0, 24, 0, 24};
}

void HeadingTableViewCell::layoutSubviews() {
    StackedLabelsCell::layoutSubviews();
    // Set after the base layout so that this frame is the one that stays. A row 375 wide gets a
    // line of 327, starting at 24.
    card->setFrame({24, 0, std::max(0.0, bounds().width() - 48), 1});
}

void HeadingTableViewCell::loadContents(const std::string& text) {
    setStyleAndText(*headingTextLabel, ::Appearance::Style::corvaneCaption1, text, 0, ui::Color::rgba(0, 0, 0, 0.5));
    setNeedsLayout();
}
