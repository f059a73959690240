#pragma once
// The track scene's one piece of work: the row list of the track it is handed. The track passes on to the screen
// through the presenter as soon as the opener hands it over. Main thread only.

#include <memory>

#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackScene/LearningCenterTrackModels.h"
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackScene/LearningCenterTrackPresenter.h"
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackScene/LearningCenterTrackWorker.h"

class LearningCenterTrackBusinessLogic {
public:
    virtual ~LearningCenterTrackBusinessLogic() = default;
    virtual LearningCenterTrack::Rows createRows(const TrackModel& track) = 0;
};

class LearningCenterTrackDataStore {
public:
    virtual ~LearningCenterTrackDataStore() = default;
    virtual std::shared_ptr<TrackModel> track() const = 0;
    virtual void setTrack(std::shared_ptr<TrackModel> track) = 0;
};

class LearningCenterTrackInteractor final : public LearningCenterTrackBusinessLogic,
                                            public LearningCenterTrackDataStore {
public:
    std::shared_ptr<LearningCenterTrackPresentationLogic> presenter;

    LearningCenterTrack::Rows createRows(const TrackModel& track) override;
    std::shared_ptr<TrackModel> track() const override { return track_; }
    void setTrack(std::shared_ptr<TrackModel> track) override;

private:
    LearningCenterTrackWorker& worker();
    std::unique_ptr<LearningCenterTrackWorker> worker_;
    std::shared_ptr<TrackModel> track_;
};
