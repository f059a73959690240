#pragma once
// From a topic of the track to the track details screen, with the track, the topic's row position and the whole
// row list, pushed on the track screen's stack. Nothing happens once the screen or its stack is gone.
// Main thread only.

#include <cstddef>
#include <memory>

#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackScene/LearningCenterTrackInteractor.h"

class LearningCenterTrackViewController;

class LearningCenterTrackRoutingLogic {
public:
    virtual ~LearningCenterTrackRoutingLogic() = default;
    virtual void navigateToLearningCenterTrackDetailsScene(const std::shared_ptr<TrackModel>& track,
                                                           std::size_t topicIndex,
                                                           const LearningCenterTrack::Rows& rows) = 0;
};

class LearningCenterTrackDataPassing {
public:
    virtual ~LearningCenterTrackDataPassing() = default;
    std::weak_ptr<LearningCenterTrackDataStore> dataStore;
};

class LearningCenterTrackRouter final : public LearningCenterTrackRoutingLogic, public LearningCenterTrackDataPassing {
public:
    std::weak_ptr<LearningCenterTrackViewController> viewController;

    void navigateToLearningCenterTrackDetailsScene(const std::shared_ptr<TrackModel>& track, std::size_t topicIndex,
                                                   const LearningCenterTrack::Rows& rows) override;
};
