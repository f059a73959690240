/*
 * Hosts the activity card inside a table row. A subclass places the card before filling it, each
 * later layout pass gives container and card the content view's full size, and the row's height is
 * the card's own measurement.
 */
#include "Kestrova/Scenes/ActivityHomeScene/UIComponents/ActivityCardCell.h"

#include <algorithm>

ActivityCardCell::ActivityCardCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)),
      customView_(ui::View::create()),
      activityComponent_(ActivityComponent::create()) {
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::clearColor());
    selectionStyle = SelectionStyle::none;
    contentView()->addSubview(customView_);
}

void ActivityCardCell::placeCardView() {
    // Pending layout runs first, so the frame copied to the card below is the container's current
    // one.
    layoutIfNeeded();
    activityComponent_->setFrame(customView_->frame());
    customView_->addSubview(activityComponent_);
}

void ActivityCardCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    auto bounds = contentView()->bounds();
    customView_->setFrame({0, 0, bounds.width(), bounds.height()});
    // The container sits at the content's origin, so its frame is also the card's place inside it.
    activityComponent_->setFrame(customView_->frame());
}

ui::Size ActivityCardCell::sizeThatFits(ui::Size size) const {
    // The offered height is ignored; the width alone decides.
    return {size.width, activityComponent_->sizeThatFits({size.width, 0}).height};
}
