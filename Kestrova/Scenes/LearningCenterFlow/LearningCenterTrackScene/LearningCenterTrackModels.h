#pragma once
// One track of the learning center as the flat list of rows its screen shows: each subtrack heading followed by
// the rows of its topics. The list is built once per track; afterwards only the open and showing flags of its
// rows change, in place, and the track details screen walks the same row objects to find the next topic.
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Core/Models/TrackModel.h"
#include "Platform/UI/Lists/TableView.h"

namespace LearningCenterTrack {

enum class RowType { track = 0, subTopic = 1 };

class Row final {
public:
    // A subtrack heading: open state false, showing, with the subtrack's topic count.
    Row(const TrackModel& subTrack, ui::IndexPath indexPath, int topicsCount);
    // A topic row; a topic row starts hidden. A topic without a name leaves the text empty and keeps no topic.
    Row(const std::shared_ptr<TrackTopicModel>& topic, ui::IndexPath indexPath, RowType rowType);

    RowType rowType = RowType::track;
    std::shared_ptr<TrackTopicModel> rowTopic;
    std::string text;
    bool isExpanded = false;
    bool isShowing = true;
    std::optional<ui::IndexPath> indexPath;
    int topicsCount = 0;
};

using Rows = std::vector<std::shared_ptr<Row>>;

}  // namespace LearningCenterTrack
