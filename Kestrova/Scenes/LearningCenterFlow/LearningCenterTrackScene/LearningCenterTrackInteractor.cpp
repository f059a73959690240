/*
 * Keeps the track and passes it to the presenter if one is set, while row building goes to a
 * worker made on first use and kept afterwards.
 */
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackScene/LearningCenterTrackInteractor.h"

LearningCenterTrackWorker& LearningCenterTrackInteractor::worker() {
    if (!worker_) worker_ = std::make_unique<LearningCenterTrackWorker>();
    return *worker_;
}

LearningCenterTrack::Rows LearningCenterTrackInteractor::createRows(const TrackModel& track) {
    return worker().createRows(track);
}

void LearningCenterTrackInteractor::setTrack(std::shared_ptr<TrackModel> track) {
    track_ = std::move(track);
    if (presenter) presenter->setTrack(track_);
}
