/*
 * Wraps a reply in an object under the key "tracks" and unwraps it again; saving inserts through
 * the shared helper first and then commits.
 */
#include "Kestrova/Core/CoreData/Tracks.h"

#include "Kestrova/Core/CoreData/CoreDataHelper.h"

void Tracks::saveTracksInCoreData(const nlohmann::json& tracksJson) {
    auto& helper = CoreDataHelper::sharedInstance();
    helper.insert(Tracks{tracksJson});
    helper.saveContext();
}

nlohmann::json Tracks::storedObject() const {
    auto object = nlohmann::json::object();
    if (tracks) object["tracks"] = *tracks;
    return object;
}

// Input that is no object, or lacks the key, gives an empty record, not an error.
Tracks Tracks::fromStoredObject(const nlohmann::json& object) {
    Tracks stored;
    if (object.is_object()) {
        if (auto found = object.find("tracks"); found != object.end()) stored.tracks = *found;
    }
    return stored;
}
