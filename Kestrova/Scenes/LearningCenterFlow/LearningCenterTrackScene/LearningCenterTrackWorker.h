#pragma once
// Flattens a track into the rows its screen shows: each subtrack heading, closed, followed by its topics, hidden,
// every row at the position of its index. No state and no side effects.

#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackScene/LearningCenterTrackModels.h"

class LearningCenterTrackWorker {
public:
    LearningCenterTrack::Rows createRows(const TrackModel& track) const;
};
