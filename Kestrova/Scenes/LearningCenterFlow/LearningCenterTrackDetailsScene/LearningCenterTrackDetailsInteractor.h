#pragma once
// The track details scene decides nothing and calls no service: its screen walks the topics it was given. The
// interactor, presenter, worker and models keep the scene's shape. Main thread only.

#include <memory>

class LearningCenterTrackDetailsPresentationLogic;

class LearningCenterTrackDetailsWorker {};

struct LearningCenterTrackDetailsModel {};

class LearningCenterTrackDetailsBusinessLogic {
public:
    virtual ~LearningCenterTrackDetailsBusinessLogic() = default;
};

class LearningCenterTrackDetailsDataStore {
public:
    virtual ~LearningCenterTrackDetailsDataStore() = default;
};

class LearningCenterTrackDetailsInteractor final : public LearningCenterTrackDetailsBusinessLogic,
                                                   public LearningCenterTrackDetailsDataStore {
public:
    std::shared_ptr<LearningCenterTrackDetailsPresentationLogic> presenter;
    std::shared_ptr<LearningCenterTrackDetailsWorker> worker;
};
