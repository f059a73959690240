/*
 * Turns a track's subtracks into one flat row list in a single pass, keeping a running position
 * that equals the index of the next row to be added.
 */
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackScene/LearningCenterTrackWorker.h"

LearningCenterTrack::Rows LearningCenterTrackWorker::createRows(const TrackModel& track) const {
    using namespace LearningCenterTrack;
    Rows rows;
    int position = 0;
    for (const auto& subTrack : track.subTracks) {
        // A null subtrack takes no position, so the numbering stays without gaps.
        if (!subTrack) continue;
        const int count = subTrack->topics ? static_cast<int>(subTrack->topics->size()) : 0;
        rows.push_back(std::make_shared<Row>(*subTrack, ui::IndexPath{0, position}, count));
        if (subTrack->topics) {
            for (int index = 0; index < count; ++index)
                rows.push_back(std::make_shared<Row>((*subTrack->topics)[static_cast<std::size_t>(index)],
                                                     ui::IndexPath{0, position + 1 + index}, RowType::subTopic));
            // Subtracks with 2 and 3 topics give headings at 0 and 3, and topics at 1, 2 and 4 to
            // 6.
            position += count;
        }
        ++position;
    }
    return rows;
}
