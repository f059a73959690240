#pragma once
// Loads the learning tracks for the learn tab through the tracks worker (the stored copy, or the data service) and
// keeps the track whose card was tapped last for the route to the track screen. A failed load is reported as an
// alert on a first try and as the retry footer on a retry; an answer with neither tracks nor an error counts as
// an empty list, so the loading overlay never stays up. Main thread only.

#include <memory>
#include <vector>

#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterHomeScene/LearningCenterHomePresenter.h"
#include "Kestrova/Core/Models/TrackModel.h"
#include "Kestrova/Core/Workers/TracksWorker.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

class LearningCenterHomeBusinessLogic {
public:
    virtual ~LearningCenterHomeBusinessLogic() = default;
    virtual void retrieveTracks(bool isRetry = false) = 0;
    virtual void setTrack(std::shared_ptr<TrackModel> track) = 0;
};

class LearningCenterHomeDataStore {
public:
    virtual ~LearningCenterHomeDataStore() = default;
    std::shared_ptr<TrackModel> track;
};

class LearningCenterHomeInteractor : public platform::Object,
                                     public LearningCenterHomeBusinessLogic,
                                     public LearningCenterHomeDataStore {
public:
    std::shared_ptr<LearningCenterHomePresentationLogic> presenter;
    const std::string descriptorKey = "tracks";

    // Made on first use and kept; a test may put its own in first.
    TracksWorker& tracksWorker();
    void setTracksWorker(std::unique_ptr<TracksWorker> worker) { tracksWorker_ = std::move(worker); }

    void retrieveTracks(bool isRetry = false) override;
    void setTrack(std::shared_ptr<TrackModel> track) override { this->track = std::move(track); }

protected:
    LearningCenterHomeInteractor() = default;
    friend class platform::Factory;

private:
    std::unique_ptr<TracksWorker> tracksWorker_;
};
