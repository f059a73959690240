#pragma once
// A subtrack heading of the track screen: its name on a card with a soft blue shadow, and an arrow that points up
// while the subtrack is open and down while it is closed. Main thread only.

#include <memory>

#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackScene/LearningCenterTrackModels.h"
#include "Kestrova/Scenes/LearningCenterFlow/StackedLabelsCell.h"
#include "Platform/UI/Views/ImageView.h"

class LearningCenterSubtrackCell final : public StackedLabelsCell {
public:
    explicit LearningCenterSubtrackCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::Label> subTrackLabel;
    std::shared_ptr<ui::ImageView> twistyImage;
    std::shared_ptr<ui::View> shadowView;

    void layoutSubviews() override;
    void loadContents(const LearningCenterTrack::Row& row);
    void setTwisty(bool open);

    std::string className() const override { return "LearningCenterSubtrackCell"; }
};
