#pragma once
// The up-next row of the track details screen: the name of the topic a tap shows next, with an arrow.
// Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Scenes/LearningCenterFlow/StackedLabelsCell.h"
#include "Platform/UI/Views/ImageView.h"

class UpNextTopicTableViewCell final : public StackedLabelsCell {
public:
    explicit UpNextTopicTableViewCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::Label> upNextTopicName;

    void loadContents(const std::string& topicName);
    void layoutSubviews() override;

    std::string className() const override { return "UpNextTopicTableViewCell"; }

private:
    std::shared_ptr<ui::Label> arrow_;
};
