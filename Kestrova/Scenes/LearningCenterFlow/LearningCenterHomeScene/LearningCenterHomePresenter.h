/*
 * Puts two interfaces between the interactor and the view controller, so neither needs the other's
 * type. Each outcome goes straight through to one display method, with nothing stored or reworded
 * on the way.
 */
#pragma once
// Passes the learn tab's load outcomes on to its screen, while the screen exists. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Core/Models/TrackModel.h"

class LearningCenterHomeDisplayLogic {
public:
    virtual ~LearningCenterHomeDisplayLogic() = default;
    virtual void displayTracks(const std::vector<std::shared_ptr<TrackModel>>& tracks) = 0;
    virtual void displayError(const std::string& errorMessage) = 0;
    virtual void showRetryView() = 0;
};

class LearningCenterHomePresentationLogic {
public:
    virtual ~LearningCenterHomePresentationLogic() = default;
    virtual void presentTracks(const std::vector<std::shared_ptr<TrackModel>>& tracks) = 0;
    virtual void presentError(const std::string& errorMessage) = 0;
    virtual void presentErrorView() = 0;
};

class LearningCenterHomePresenter final : public LearningCenterHomePresentationLogic {
public:
    // The screen leads to the interactor and the interactor owns this presenter, so a strong
    // pointer back would close a cycle.
    std::weak_ptr<LearningCenterHomeDisplayLogic> viewController;

    void presentTracks(const std::vector<std::shared_ptr<TrackModel>>& tracks) override {
        // The locked pointer also keeps the screen alive until the call returns; once it is gone,
        // the outcome is dropped.
        if (auto screen = viewController.lock()) screen->displayTracks(tracks);
    }
    void presentError(const std::string& errorMessage) override {
        if (auto screen = viewController.lock()) screen->displayError(errorMessage);
    }
    void presentErrorView() override {
        if (auto screen = viewController.lock()) screen->showRetryView();
    }
};
