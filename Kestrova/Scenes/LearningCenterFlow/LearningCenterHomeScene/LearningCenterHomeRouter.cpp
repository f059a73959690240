/*
 * Opens the screens that the learn tab leads to. The track and answer screens are made first,
 * filled with what they are to show and only then pushed; settings is pushed by its identifiers
 * and gets no data.
 */
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterHomeScene/LearningCenterHomeRouter.h"

#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterHomeScene/LearningCenterHomeViewController.h"
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackDetailsScene/LearningCenterTrackDetailsViewController.h"
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackScene/LearningCenterTrackViewController.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/Constants.h"

void LearningCenterHomeRouter::routeToLearningCenterTrackScene() {
    auto destination = LearningCenterTrackViewController::getInstance();
    auto home = viewController.lock();
    // With the home gone the list is absent, not empty.
    destination->allTracks = home ? home->tracks() : std::optional<std::vector<std::shared_ptr<TrackModel>>>();
    // The tapped track travels through the destination router's data store. If either store is
    // missing, the track is not handed over, but the screen is still pushed.
    auto store = destination->router ? destination->router->dataStore.lock() : nullptr;
    auto source = dataStore.lock();
    if (store && source) passDataToTrackScene(*source, *store);
    if (home) navigateToTrackScene(*home, destination);
}

void LearningCenterHomeRouter::navigateToTrackScene(
    LearningCenterHomeViewController& source, const std::shared_ptr<LearningCenterTrackViewController>& destination) {
    if (auto stack = source.navigationController()) stack->pushViewController(destination, true);
}

void LearningCenterHomeRouter::passDataToTrackScene(const LearningCenterHomeDataStore& source,
                                                    LearningCenterTrackDataStore& destination) {
    // Takes the track the interactor kept at the tap, so setTrack must be called before routing;
    // otherwise the previous track, or none, would be passed on.
    destination.setTrack(source.track);
}

void LearningCenterHomeRouter::navigateToSettingsScene() {
    screen::pushRegistered(viewController, SETTINGS_STORYBOARD_NAME, SETTING_VC_ID);
}

void LearningCenterHomeRouter::navigateToLearningCenterDetail(const std::shared_ptr<TrackTopicModel>& selectedTopic) {
    auto destination = LearningCenterTrackDetailsViewController::getInstance();
    destination->selectedTopic = selectedTopic;
    destination->isCommonQuestion = true;
    // The page name ends with the topic's name; a missing topic or name leaves it ending in
    // "/Learn/". It is sent before the push, whether or not the home still exists.
    SiteCatalystTaggingHelper::callAdobeTracker(
        SiteCatalystTaggingHelper::AdobeTrackingHelperMethods::trackSCPageViewContextData,
        std::string(APP_HEADER) + "/Learn/" + (selectedTopic ? selectedTopic->topicName.value_or("") : ""),
        SiteCatalystTaggingHelper::ContextData{});
    screen::push(viewController, destination);
}
