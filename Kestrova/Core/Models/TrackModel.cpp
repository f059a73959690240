/*
 * Turns JSON objects into track and topic records, and maps a track's name to its kind and card
 * picture. TrackModel::fromJSON calls itself through records for the nested lists, so one call on
 * the root builds the whole tree down to the topics. The helpers text and array treat a missing
 * key and a value of the wrong type alike, so one bad field does not stop the rest from being
 * read. The kind is derived from the name, and setTrackName keeps the two in step.
 */
#include "Kestrova/Core/Models/TrackModel.h"

#include <array>
#include <utility>

#include "Kestrova/Core/Constants.h"
#include "Platform/Text/Text.h"

namespace {

std::optional<std::string> text(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// The pointer refers into the given object, so it holds only while that JSON value lives and is
// not changed.
const nlohmann::json* array(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_array()) return nullptr;
    return &*found;
}

// The elements that read as records, in array order.
template <typename Record>
std::vector<std::shared_ptr<Record>> records(const nlohmann::json& list) {
    std::vector<std::shared_ptr<Record>> result;
    result.reserve(list.size());
    for (const auto& element : list) {
        // Elements that are no objects give null and are skipped: [{}, 5, {}] yields two records,
        // both without field values.
        if (auto record = Record::fromJSON(element)) result.push_back(std::move(record));
    }
    return result;
}

}  // namespace

std::shared_ptr<TrackTopicModel> TrackTopicModel::fromJSON(const nlohmann::json& json) {
    if (!json.is_object()) return nullptr;
    std::shared_ptr<TrackTopicModel> topic(new TrackTopicModel());
    topic->topicName = text(json, "TopicSnippet");
    topic->topicSnippet = text(json, "TopicSnippet_Intro");
    // Only a JSON boolean counts; 1 or "true" leaves the flag absent.
    if (auto flag = json.find("hasTavi"); flag != json.end() && flag->is_boolean()) topic->hasTavi = flag->get<bool>();
    return topic;
}

std::shared_ptr<TrackModel> TrackModel::fromJSON(const nlohmann::json& json) {
    if (!json.is_object()) return nullptr;
    std::shared_ptr<TrackModel> track(new TrackModel());
    if (const auto* list = array(json, "tracks")) track->tracks = records<TrackModel>(*list);
    track->hashCode = text(json, "hashCode");
    // Set even when the name is missing, so the kind is always decided while reading.
    track->setTrackName(text(json, "Tracks"));
    track->subTrackName = text(json, "SubtrackName");
    track->intro = text(json, "Tracks_Intro");
    if (const auto* list = array(json, "SubtrackName_Priority")) track->subTracks = records<TrackModel>(*list);
    // An empty array gives an empty list here and a missing key leaves the field absent, a
    // difference that the plain vectors for tracks and subtracks cannot show.
    if (const auto* list = array(json, "TopicSnippet_Priority")) track->topics = records<TrackTopicModel>(*list);
    return track;
}

void TrackModel::setTrackName(std::optional<std::string> trackName) {
    trackName_ = std::move(trackName);
    // Computed from the stored member, because the parameter has already been moved from.
    trackType_ = trackTypeForName(trackName_);
}

TrackModel::TrackType trackTypeForName(const std::optional<std::string>& trackName) {
    if (!trackName) return TrackModel::TrackType::unknown;
    // Built once, on the first call with a name. Both sides go through the same lower-casing, so
    // "IDENTITY THEFT" matches, but "Identity Theft " with a trailing space does not.
    static const std::array<std::pair<std::string, TrackModel::TrackType>, 3> known = {{
        {platform::text::lowercased("Digital Footprint"), TrackModel::TrackType::digitalFootprint},
        {platform::text::lowercased("Security Basics"), TrackModel::TrackType::securityBasics},
        {platform::text::lowercased("Identity Theft"), TrackModel::TrackType::identityTheft},
    }};
    auto name = platform::text::lowercased(*trackName);
    for (const auto& [reference, type] : known) {
        if (name == reference) return type;
    }
    return TrackModel::TrackType::unknown;
}

std::string cardImageName(TrackModel::TrackType type) {
    switch (type) {
    case TrackModel::TrackType::securityBasics: return LEARNING_CENTER_TRACK_CARD1_IMAGE_NAME;
    case TrackModel::TrackType::identityTheft: return LEARNING_CENTER_TRACK_CARD2_IMAGE_NAME;
    case TrackModel::TrackType::digitalFootprint:
    case TrackModel::TrackType::unknown: break;
    }
    return LEARNING_CENTER_TRACK_CARD0_IMAGE_NAME;
}
