/*
 * Answers a track request from the object store or the data service, and both paths end in the
 * same reader, `constructTracksFromCoreData`. A service reply is first written to the store and
 * then read back, so the caller gets what a later call would find there. A failed request reaches
 * the completion as an error and leaves the stored copy as it was.
 */
#include "Kestrova/Core/Workers/TracksWorker.h"

#include "Kestrova/Core/CoreData/CoreDataHelper.h"
#include "Kestrova/Core/CoreData/Tracks.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/UserDefaultsHelper.h"

void TracksWorker::getTracks(Completion closure) {
    if (UserDefaultsHelper::isFirstTimeLaunch()) {
        getLearnTracksFromApi(std::move(closure));
        return;
    }
    std::optional<TrackList> stored;
    // The reader calls its closure before it returns, which is why capturing a local by reference
    // works and `stored` can be tested right after.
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
        if (!object.tracks) continue;
        // A stored value that is no dictionary holds no tracks.
        if (auto root = TrackModel::fromJSON(*object.tracks)) {
            tracks.insert(tracks.end(), root->tracks.begin(), root->tracks.end());
        }
    }
    closure(std::move(tracks));
}

void TracksWorker::getLearnTracksFromApi(Completion closure) {
    // Set before the request goes out, so it holds whatever the service answers; after a failure,
    // an empty store still leads the next call back here.
    UserDefaultsHelper::hasLaunchOnce(true);
    Messaging::instance()->tracksGet(
        [closure](ServiceJSON reply) {
            if (!reply) {
                // A reply without content keeps the stored tracks and gives the completion neither
                // tracks nor an error.
                closure(std::nullopt, std::nullopt);
                return;
            }
            // The reader joins every stored object, so an old reply left in place would add its
            // tracks to the new ones.
            CoreDataHelper::sharedInstance().clearEntityFromCoreData<Tracks>();
            Tracks::saveTracksInCoreData(*reply);
            std::optional<TrackList> tracks;
            constructTracksFromCoreData([&](std::optional<TrackList> read) { tracks = std::move(read); });
            closure(std::move(tracks), std::nullopt);
        },
        [closure](std::optional<platform::Error> error) {
            platform::consoleLine("🛑learning center error: " + (error ? error->localizedDescription : "nil") +
                                  "🛑");
            closure(std::nullopt, std::move(error));
        });
}
