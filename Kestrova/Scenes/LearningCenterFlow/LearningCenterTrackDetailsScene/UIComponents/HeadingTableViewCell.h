#pragma once
// The small heading over the up-next row of the track details screen. Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Scenes/LearningCenterFlow/StackedLabelsCell.h"

class HeadingTableViewCell final : public StackedLabelsCell {
public:
    explicit HeadingTableViewCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::Label> headingTextLabel;

    void loadContents(const std::string& text);
    void layoutSubviews() override;

    std::string className() const override { return "HeadingTableViewCell"; }
};
