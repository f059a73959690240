/*
 * Makes each next screen from its storyboard name and id, hands over what it is to show and then
 * pushes it. Two routes pass their data through a route-input interface that the new screen may
 * implement; the breach route leaves it in the shared account manager.
 */
#include "Kestrova/Scenes/AccountDetailsScene/AccountDetailsRouter.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/UI/AccountsPrivacyPolicyRouteInput.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/LearningCenterTrackDetailsRouteInput.h"

void AccountDetailsRouter::navigateToPrivacyPolicyWebViewScene(const std::shared_ptr<AccountModel>& account) {
    auto next =
        instantiateRegisteredScreen(ACCOUNTS_PRIVACY_POLICY_STORYBOARD_NAME, ACCOUNTS_PRIVACY_POLICY_STORYBOARD_ID);
    // A screen without this interface is still pushed, just without the account.
    if (auto input = std::dynamic_pointer_cast<AccountsPrivacyPolicyRouteInput>(next))
        input->setSelectedAccountDetails(account);
    screen::push(viewController, next);
}

void AccountDetailsRouter::navigateToLearningCenterTrackDetailsScene(
    const std::shared_ptr<TrackTopicModel>& selectedTopic, const std::vector<std::shared_ptr<TrackTopicModel>>& topics,
    int topicIndex) {
    auto next =
        instantiateRegisteredScreen(LEARNING_CENTER_TRACK_DETAILS_STORYBOARD_NAME, LEARNING_CENTER_TRACK_DETAILS_VC_ID);
    // The input goes in before the push, so the screen has its topics when it comes up.
    if (auto input = std::dynamic_pointer_cast<LearningCenterTrackDetailsRouteInput>(next)) {
        input->setWhatCanYouDoTopicList(topics);
        input->setIsWhatCanYouDo(true);
        input->setSelectedTopicIndex(topicIndex);
        input->setSelectedTopic(selectedTopic);
    }
    screen::push(viewController, next);
}

void AccountDetailsRouter::navigateToAlertDetailsScene(const std::shared_ptr<BreachModel>& breach) {
    auto next = instantiateRegisteredScreen(BREACH_ALERTS_HOME_STORYBOARD_NAME, BREACH_ALERTS_HOME_STORYBOARD_ID);
    // Set before the push, so this breach has replaced an earlier selection by then.
    AccountManager::sharedInstance().setSelectedBreach(breach);
    screen::push(viewController, next);
}
