#pragma once
// The learn tab's ways on: a track card to the track screen (with the tapped track and every track), a common
// question to its answer on the track details screen, and the settings button to the settings list. Each pushes
// on the home's own stack; nothing happens once the home or its stack is gone. Main thread only.

#include <memory>

#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterHomeScene/LearningCenterHomeInteractor.h"

class LearningCenterHomeViewController;
class LearningCenterTrackViewController;
class LearningCenterTrackDataStore;

class LearningCenterHomeRoutingLogic {
public:
    virtual ~LearningCenterHomeRoutingLogic() = default;
    virtual void routeToLearningCenterTrackScene() = 0;
    virtual void navigateToSettingsScene() = 0;
    virtual void navigateToLearningCenterDetail(const std::shared_ptr<TrackTopicModel>& selectedTopic) = 0;
};

class LearningCenterHomeRouter final : public LearningCenterHomeRoutingLogic {
public:
    std::weak_ptr<LearningCenterHomeViewController> viewController;
    std::weak_ptr<LearningCenterHomeDataStore> dataStore;

    void routeToLearningCenterTrackScene() override;
    void navigateToSettingsScene() override;
    void navigateToLearningCenterDetail(const std::shared_ptr<TrackTopicModel>& selectedTopic) override;

    void navigateToTrackScene(LearningCenterHomeViewController& source,
                              const std::shared_ptr<LearningCenterTrackViewController>& destination);
    void passDataToTrackScene(const LearningCenterHomeDataStore& source, LearningCenterTrackDataStore& destination);
};
