/*
 * Puts a topic's name and text into two labels whose layout is left to StackedLabelsCell.
 */
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackDetailsScene/UIComponents/LearningCenterTrackTopicSnippetsCell.h"

#include "Kestrova/UI/Appearance.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"

LearningCenterTrackTopicSnippetsCell::LearningCenterTrackTopicSnippetsCell(std::string reuseIdentifier)
    : StackedLabelsCell(std::move(reuseIdentifier), {28, 24, 20, 24}, 16) {
    // The title is added before the text, matching their order in the row.
    bestPracticeTitleLabel = addLabel("LearningCenterTopicTitle");
    LearningCenterTrackTopicSnippetsLabel = addLabel("LearningCenterTopicSnippet");
}

void LearningCenterTrackTopicSnippetsCell::loadContents(const TrackTopicModel& model) {
    setStyleAndText(*LearningCenterTrackTopicSnippetsLabel, ::Appearance::Style::corvaneBody,
                    model.topicSnippet.value_or(""));
    setStyleAndText(*bestPracticeTitleLabel, ::Appearance::Style::corvaneTitle2, model.topicName.value_or(""), 0,
                    ui::Color::rgba(0, 0, 0, 1.0));
    // New texts can need different heights, so a reused cell has to be laid out again.
    setNeedsLayout();
}
