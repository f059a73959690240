#pragma once
// A topic's title over its text, the first row of the track details screen. Main thread only.

#include <memory>

#include "Kestrova/Scenes/LearningCenterFlow/StackedLabelsCell.h"
#include "Kestrova/Core/Models/TrackModel.h"

class LearningCenterTrackTopicSnippetsCell final : public StackedLabelsCell {
public:
    explicit LearningCenterTrackTopicSnippetsCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::Label> bestPracticeTitleLabel;
    std::shared_ptr<ui::Label> LearningCenterTrackTopicSnippetsLabel;

    // An absent name or text leaves its label empty.
    void loadContents(const TrackTopicModel& model);

    std::string className() const override { return "LearningCenterTrackTopicSnippetsCell"; }
};
