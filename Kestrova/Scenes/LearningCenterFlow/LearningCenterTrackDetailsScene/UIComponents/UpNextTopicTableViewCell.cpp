/*
 * Adds a fixed arrow to a row of stacked labels and keeps it level with the topic name. The base
 * layout runs first, because the arrow is placed from the name label's frame.
 */
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackDetailsScene/UIComponents/UpNextTopicTableViewCell.h"

#include "Kestrova/UI/Appearance.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"

UpNextTopicTableViewCell::UpNextTopicTableViewCell(std::string reuseIdentifier)
    : StackedLabelsCell(std::move(reuseIdentifier), {14, 24, 28, 24}) {
    upNextTopicName = addLabel("LearningCenterUpNextTopic");
    trailingRoom = 32;
    minimumHeight = 64;
    arrow_ = ui::Label::create("\u203A");
    arrow_->setFont(appFont(DefaultFont::medium, 28));
    arrow_->setTextColor(ui::Color::rgba(0, 51 / 255.0, 160 / 255.0, 1));
    contentView()->addSubview(arrow_);
}

void UpNextTopicTableViewCell::layoutSubviews() {
    StackedLabelsCell::layoutSubviews();
    // The arrow's box is 20 by 36 and ends 24 before the right edge: in a row 375 wide, with the
    // name centred at 32, it starts at 331, 14.
    arrow_->setFrame({bounds().width() - 24 - 20, upNextTopicName->frame().midY() - 18, 20, 36});
}

void UpNextTopicTableViewCell::loadContents(const std::string& topicName) {
    setStyleAndText(*upNextTopicName, ::Appearance::Style::corvaneBody, topicName);
    setNeedsLayout();
}
