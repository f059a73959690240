#pragma once
// The track details screen leaves only by its back arrow; the router carries the scene's data store.

#include <memory>

#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackDetailsScene/LearningCenterTrackDetailsInteractor.h"

class LearningCenterTrackDetailsViewController;

class LearningCenterTrackDetailsRoutingLogic {
public:
    virtual ~LearningCenterTrackDetailsRoutingLogic() = default;
};

class LearningCenterTrackDetailsDataPassing {
public:
    virtual ~LearningCenterTrackDetailsDataPassing() = default;
    std::weak_ptr<LearningCenterTrackDetailsDataStore> dataStore;
};

class LearningCenterTrackDetailsRouter final : public LearningCenterTrackDetailsRoutingLogic,
                                               public LearningCenterTrackDetailsDataPassing {
public:
    std::weak_ptr<LearningCenterTrackDetailsViewController> viewController;
};
