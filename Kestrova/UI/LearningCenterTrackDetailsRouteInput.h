#pragma once
// What a route hands the learning-center topic page before showing it, in this order: the list of topics, whether
// they are the what-you-can-do questions of an account page, the shown topic's index in that list and the shown
// topic. The topic page implements it; routes reach it only through the storyboard registry.

#include <memory>
#include <optional>
#include <vector>

class TrackTopicModel;

class LearningCenterTrackDetailsRouteInput {
public:
    virtual ~LearningCenterTrackDetailsRouteInput() = default;
    virtual void setWhatCanYouDoTopicList(std::optional<std::vector<std::shared_ptr<TrackTopicModel>>> topics) = 0;
    virtual void setIsWhatCanYouDo(bool isWhatCanYouDo) = 0;
    virtual void setSelectedTopicIndex(int selectedTopicIndex) = 0;
    virtual void setSelectedTopic(std::shared_ptr<TrackTopicModel> selectedTopic) = 0;
};
