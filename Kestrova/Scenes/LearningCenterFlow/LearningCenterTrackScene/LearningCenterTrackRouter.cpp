/*
 * Hands the chosen topic over to the details screen by filling in that screen's fields and then
 * pushing it.
 */
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackScene/LearningCenterTrackRouter.h"

#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackDetailsScene/LearningCenterTrackDetailsViewController.h"
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackScene/LearningCenterTrackViewController.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Constants.h"

void LearningCenterTrackRouter::navigateToLearningCenterTrackDetailsScene(const std::shared_ptr<TrackModel>& track,
                                                                          std::size_t topicIndex,
                                                                          const LearningCenterTrack::Rows& rows) {
    auto screen = viewController.lock();
    // Checked before the details screen is made, so a late tap creates nothing.
    if (!screen || !screen->navigationController()) return;
    auto details = LearningCenterTrackDetailsViewController::getInstance();
    details->selectedTrack = track;
    details->selectedTopicIndex = topicIndex;
    details->trackTemplate = LEARNING_CENTER_TRACK_TEMPLATE2;
    // Copies the list but not the rows: both screens share the same Row objects. The fields are
    // filled before the push so that they are ready when the details screen comes up.
    details->allTrack2TopicsList = rows;
    screen::push(viewController, details);
}
