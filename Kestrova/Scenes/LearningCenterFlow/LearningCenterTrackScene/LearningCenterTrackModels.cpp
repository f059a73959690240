/*
 * Fills one list row from a subtrack or from a topic; a heading keeps the default row type and
 * showing flag, while a topic row of type subTopic starts hidden.
 */
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackScene/LearningCenterTrackModels.h"

namespace LearningCenterTrack {

Row::Row(const TrackModel& subTrack, ui::IndexPath indexPath, int topicsCount)
    : text(subTrack.subTrackName.value_or("")), indexPath(indexPath), topicsCount(topicsCount) {}

Row::Row(const std::shared_ptr<TrackTopicModel>& topic, ui::IndexPath indexPath, RowType rowType)
    : rowType(rowType), isShowing(rowType != RowType::subTopic), indexPath(indexPath) {
    if (topic && topic->topicName) {
        text = *topic->topicName;
        rowTopic = topic;
    }
}

}  // namespace LearningCenterTrack
