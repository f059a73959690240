#pragma once
// Relays the track handed to the track scene on to its screen, while the screen exists. Main thread only.

#include <memory>

#include "Kestrova/Core/Models/TrackModel.h"

class LearningCenterTrackDisplayLogic {
public:
    virtual ~LearningCenterTrackDisplayLogic() = default;
    virtual void setTrack(std::shared_ptr<TrackModel> track) = 0;
};

class LearningCenterTrackPresentationLogic {
public:
    virtual ~LearningCenterTrackPresentationLogic() = default;
    virtual void setTrack(std::shared_ptr<TrackModel> track) = 0;
};

class LearningCenterTrackPresenter final : public LearningCenterTrackPresentationLogic {
public:
    std::weak_ptr<LearningCenterTrackDisplayLogic> viewController;

    void setTrack(std::shared_ptr<TrackModel> track) override {
        track_ = track;
        if (auto screen = viewController.lock()) screen->setTrack(std::move(track));
    }

private:
    std::shared_ptr<TrackModel> track_;
};
