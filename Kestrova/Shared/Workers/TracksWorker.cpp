/*
 * Delivers the learning tracks from the local store when it has any, and from the service
 * otherwise. A service reply is not handed over directly: it replaces the stored rows, and the
 * caller gets what is then read back from the store, so both routes deliver tracks that passed the
 * same filter.
 */
#include "Kestrova/Shared/Workers/TracksWorker.h"

#include <algorithm>

#include "Kestrova/Shared/CoreData/CoreDataHelper.h"
#include "Kestrova/Shared/CoreData/Tracks.h"
#include "Kestrova/Shared/Messaging/Messaging.h"
#include "Kestrova/Shared/UserDefaultsHelper.h"

namespace {
// The root's "tracks" when it is a list of dictionaries; none otherwise.
void appendTracks(const nlohmann::json& root, TracksWorker::TrackList& tracks) {
    auto found = root.find("tracks");
    if (found == root.end() || !found->is_array()) return;
    // One element that is not a dictionary rejects the whole list of this root, not just that
    // element. An empty list passes and adds nothing.
    if (!std::all_of(found->begin(), found->end(), [](const auto& track) { return track.is_object(); })) return;
    tracks.insert(tracks.end(), found->begin(), found->end());
}
}  // namespace

void TracksWorker::getTracks(Completion closure) {
    // On a first launch the store is not consulted at all.
    if (UserDefaultsHelper::isFirstTimeLaunch()) {
        getLearnTracksFromApi(std::move(closure));
        return;
    }
    std::optional<TrackList> stored;
    // The callback runs before this call returns, which is why it may capture the local by
    // reference and why the result can be tested right after.
    constructTracksFromCoreData([&](std::optional<TrackList> tracks) { stored = std::move(tracks); });
    // An unreadable store counts as an empty one, so the service is asked rather than leaving the caller waiting.
    if (stored && !stored->empty()) {
        closure(std::move(stored), std::nullopt);
        return;
    }
    getLearnTracksFromApi(std::move(closure));
}

void TracksWorker::constructTracksFromCoreData(const std::function<void(std::optional<TrackList>)>& closure) {
    auto stored = CoreDataHelper::sharedInstance().fetchEntityFromCoreData<Tracks>();
    if (!stored) {
        closure(std::nullopt);
        return;
    }
    TrackList tracks;
    for (const auto& object : *stored) {
        if (object.tracks && object.tracks->is_object()) appendTracks(*object.tracks, tracks);
    }
    closure(std::move(tracks));
}

void TracksWorker::getLearnTracksFromApi(Completion closure) {
    // Set before the request goes out, so it stands even when the request fails.
    UserDefaultsHelper::hasLaunchOnce(true);
    Messaging::instance()->tracksGet(
        [closure](std::optional<MessagingReply> reply) {
            const nlohmann::json* json = reply ? reply->json() : nullptr;
            if (!json) {
                // A reply without JSON ends with neither tracks nor an error, and the stored rows
                // stay untouched. Callers must handle both being absent.
                closure(std::nullopt, std::nullopt);
                return;
            }
            // The old rows have to go first: reading joins the tracks of all stored rows, so
            // leftovers would show up beside the new ones.
            CoreDataHelper::sharedInstance().clearEntityFromCoreData<Tracks>();
            Tracks::saveTracksInCoreData(*json);
            std::optional<TrackList> tracks;
            constructTracksFromCoreData([&](std::optional<TrackList> read) { tracks = std::move(read); });
            closure(std::move(tracks), std::nullopt);
        },
        [closure](std::optional<platform::Error> error) {
            platform::consoleLine("🛑learning center error: " + (error ? error->localizedDescription : "nil") + "🛑");
            closure(std::nullopt, std::move(error));
        });
}
