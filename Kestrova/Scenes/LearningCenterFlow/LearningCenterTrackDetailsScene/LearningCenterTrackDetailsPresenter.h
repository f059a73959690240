#pragma once
// The track details screen hears nothing from its scene; the presenter only keeps the scene's shape.

#include <memory>

class LearningCenterTrackDetailsDisplayLogic {
public:
    virtual ~LearningCenterTrackDetailsDisplayLogic() = default;
};

class LearningCenterTrackDetailsPresentationLogic {
public:
    virtual ~LearningCenterTrackDetailsPresentationLogic() = default;
};

class LearningCenterTrackDetailsPresenter final : public LearningCenterTrackDetailsPresentationLogic {
public:
    std::weak_ptr<LearningCenterTrackDetailsDisplayLogic> viewController;
};
