/*
 * Shows a topic as wrapping text indented to the right of a thin vertical rule. The base class
 * measures and places the label, and this class adds the rule and places it after the base layout.
 * Loading a row replaces the text and asks for a new layout.
 */
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackScene/UIComponents/LearningCenterTrackTopicCellBig.h"

#include <algorithm>

#include "Kestrova/UI/Appearance.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"

LearningCenterTrackTopicCellBig::LearningCenterTrackTopicCellBig(std::string reuseIdentifier)
    : StackedLabelsCell(std::move(reuseIdentifier), {12, 56, 12, 40}) {
    setBackgroundColor(ui::Color::rgba(249 / 255.0, 250 / 255.0, 253 / 255.0, 1));
    contentView()->setBackgroundColor(ui::Color::clearColor());
    topicLabel = addLabel("LearningCenterTopicLabel");
    // The topic hangs from its subtrack's card by a thin blue rule.
    rule_ = ui::View::create();
    rule_->setBackgroundColor(ui::Color::rgba(115 / 255.0, 152 / 255.0, 1, 1));
    contentView()->addSubview(rule_);
}

void LearningCenterTrackTopicCellBig::layoutSubviews() {
    StackedLabelsCell::layoutSubviews();
    // The rule covers 40 to 43 across and the text starts at 56. It stops 16 points short of the
    // row's top and bottom; a row under 32 points high gets a rule of height zero, not a negative
    // one.
    rule_->setFrame({40, 16, 3, std::max(0.0, bounds().height() - 32)});
}

void LearningCenterTrackTopicCellBig::loadContents(const LearningCenterTrack::Row& row) {
    setStyleAndText(*topicLabel, ::Appearance::Style::corvaneBody, row.text, 0,
                    ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0, 1));
    setNeedsLayout();
}
