#pragma once
// One topic of an open subtrack on the track screen. Main thread only.

#include <memory>

#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackScene/LearningCenterTrackModels.h"
#include "Kestrova/Scenes/LearningCenterFlow/StackedLabelsCell.h"

class LearningCenterTrackTopicCellBig final : public StackedLabelsCell {
public:
    explicit LearningCenterTrackTopicCellBig(std::string reuseIdentifier = {});

    std::shared_ptr<ui::Label> topicLabel;

    void loadContents(const LearningCenterTrack::Row& row);
    void layoutSubviews() override;

    std::string className() const override { return "LearningCenterTrackTopicCellBig"; }

private:
    std::shared_ptr<ui::View> rule_;
};
