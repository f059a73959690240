/*
 * Asks the tracks worker for the list and turns its reply into presenter calls. The reply may hold
 * tracks, an error, both or neither, and each combination leads to at least one call.
 */
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterHomeScene/LearningCenterHomeInteractor.h"

#include "Kestrova/Core/CoreData/CoreDataHelper.h"
#include "Kestrova/Core/CoreData/Tracks.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Platform/Core/BindWeak.h"

TracksWorker& LearningCenterHomeInteractor::tracksWorker() {
    if (!tracksWorker_) tracksWorker_ = std::make_unique<TracksWorker>();
    return *tracksWorker_;
}

void LearningCenterHomeInteractor::retrieveTracks(bool isRetry) {
    CoreDataHelper::sharedInstance().attemptFetch<Tracks>(descriptorKey);
    // Held weakly, so a slow request does not keep the interactor alive; a reply that comes after
    // it has gone is dropped.
    auto weak = platform::weakSelf(this);
    tracksWorker().getTracks(
        [weak, isRetry](std::optional<TracksWorker::TrackList> tracks, const std::optional<platform::Error>& error) {
            auto self = weak.lock();
            if (!self || !self->presenter) return;
            if (error) {
                if (isRetry) {
                    self->presenter->presentErrorView();
                } else {
                    self->presenter->presentError(localizedString("QK_Learning_Center_Get_Tracks_Error_Message"));
                }
            }
            // Checked apart from the error, so a reply with both reports the failure and still
            // fills the list.
            if (tracks) {
                self->presenter->presentTracks(*tracks);
            } else if (!error) {
                // A reply without content: nothing to show, but the screen must not wait on.
                self->presenter->presentTracks({});
            }
        });
}
