#pragma once
// The learning center's content records: one `TrackModel` type serves for the tracks document's root, for a
// track and for a subtrack, and `TrackTopicModel` is one topic (a title and its text). Both are read leniently
// from JSON dictionaries: reading never fails, a missing key leaves the field at its initial value, and a value of
// the wrong kind (or an array element that is no object) is passed over like a missing one. Records are shared by
// reference between the learning-center screens; nothing writes them back. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"

class KESTROVA_APP_CORE_API TrackTopicModel final {
public:
    // Null when the value is not a dictionary.
    static std::shared_ptr<TrackTopicModel> fromJSON(const nlohmann::json& json);

    std::optional<std::string> topicName;     // "TopicSnippet"
    std::optional<std::string> topicSnippet;  // "TopicSnippet_Intro"
    // "hasTavi": absent and false are different answers.
    std::optional<bool> hasTavi;

private:
    TrackTopicModel() = default;
};

class KESTROVA_APP_CORE_API TrackModel final {
public:
    // The kind of a track, known from its name; it picks the track's card picture.
    enum class TrackType { digitalFootprint, securityBasics, identityTheft, unknown };

    // Null when the value is not a dictionary.
    static std::shared_ptr<TrackModel> fromJSON(const nlohmann::json& json);

    // On the root: the tracks, in display order ("tracks").
    std::vector<std::shared_ptr<TrackModel>> tracks;
    // On the root: the service's change marker ("hashCode"); kept, never read.
    std::optional<std::string> hashCode;
    // On a subtrack: its name ("SubtrackName").
    std::optional<std::string> subTrackName;
    // On a track: its introduction ("Tracks_Intro").
    std::optional<std::string> intro;
    // On a track: its subtracks, in display order ("SubtrackName_Priority").
    std::vector<std::shared_ptr<TrackModel>> subTracks;
    // On a subtrack: its topics ("TopicSnippet_Priority"); an absent list is not an empty one.
    std::optional<std::vector<std::shared_ptr<TrackTopicModel>>> topics;

    // On a track: its name ("Tracks"). Setting it decides the track's kind at once.
    const std::optional<std::string>& trackName() const { return trackName_; }
    void setTrackName(std::optional<std::string> trackName);
    TrackType trackType() const { return trackType_; }

private:
    TrackModel() = default;

    std::optional<std::string> trackName_;
    TrackType trackType_ = TrackType::unknown;
};

// The kind a track name stands for: the three known names, in any letter case but otherwise exact (no trimming);
// every other name, and no name, is `unknown`.
KESTROVA_APP_CORE_API TrackModel::TrackType trackTypeForName(const std::optional<std::string>& trackName);
// The name of the kind's card picture among the app's images; an unknown track shares the first one.
KESTROVA_APP_CORE_API std::string cardImageName(TrackModel::TrackType type);
