#pragma once
// The account page's routes, each pushed, animated, on the page's navigation stack: the breach alert, the
// account's privacy-policy page and a learning-center topic. Each reaches its screen through the storyboard
// registry. Without the page or its stack the next screen is still made and given its input, but not shown.
// Main thread only.

#include <memory>
#include <vector>

#include "Platform/Core/Object.h"
#include "Platform/UI/Navigation/ViewController.h"

class AccountModel;
class BreachModel;
class TrackTopicModel;

class AccountDetailsRoutingLogic {
public:
    virtual ~AccountDetailsRoutingLogic() = default;
    virtual void navigateToPrivacyPolicyWebViewScene(const std::shared_ptr<AccountModel>& account) = 0;
    virtual void navigateToLearningCenterTrackDetailsScene(const std::shared_ptr<TrackTopicModel>& selectedTopic,
                                                           const std::vector<std::shared_ptr<TrackTopicModel>>& topics,
                                                           int topicIndex) = 0;
    virtual void navigateToAlertDetailsScene(const std::shared_ptr<BreachModel>& breach) = 0;
};

class AccountDetailsRouter final : public platform::Object, public AccountDetailsRoutingLogic {
public:
    std::weak_ptr<ui::ViewController> viewController;

    void navigateToPrivacyPolicyWebViewScene(const std::shared_ptr<AccountModel>& account) override;
    void navigateToLearningCenterTrackDetailsScene(const std::shared_ptr<TrackTopicModel>& selectedTopic,
                                                   const std::vector<std::shared_ptr<TrackTopicModel>>& topics,
                                                   int topicIndex) override;
    // The shared store's selected breach is set even when nothing can be shown: the alert screen reads it there.
    void navigateToAlertDetailsScene(const std::shared_ptr<BreachModel>& breach) override;
};
