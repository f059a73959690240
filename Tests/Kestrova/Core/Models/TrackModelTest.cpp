/*
 * Checks how the tree of tracks, subtracks and topics is built from JSON and how a track's kind
 * and card image follow from its name. Reading starts at a root object whose tracks hold
 * subtracks, which in turn hold topics, all in the order of the arrays. Reading is lenient: any
 * object gives a model, and values of the wrong kind are passed over. Only input that is not an
 * object is refused.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Kestrova/Core/Models/TrackModel.h"

using nlohmann::json;

namespace {

TEST(TrackModel, ReadsTheWholeTreeInArrayOrder) {
    // The three subtracks differ on purpose: one has topics, one an empty topic list and one no
    // list. The last track is an empty object, which must still appear in the tree.
    auto root = TrackModel::fromJSON(json::parse(R"({
        "hashCode": "h1",
        "tracks": [
            {"Tracks": "Identity Theft", "Tracks_Intro": "About theft",
             "SubtrackName_Priority": [
                 {"SubtrackName": "Basics",
                  "TopicSnippet_Priority": [{"TopicSnippet": "T1", "TopicSnippet_Intro": "S1", "hasTavi": false},
                                            {"TopicSnippet": "T2"}]},
                 {"SubtrackName": "Empty", "TopicSnippet_Priority": []},
                 {"SubtrackName": "None"}]},
            {"Tracks": "Zebra"},
            {}
        ]})"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->hashCode, "h1");
    // The root is read by the same type as the tracks below it, but it has no "Tracks" text and so
    // no name.
    EXPECT_EQ(root->trackName(), std::nullopt);
    // The size check stops the test before the indexing below could run past the end.
    ASSERT_EQ(root->tracks.size(), 3u);

    const auto& theft = *root->tracks[0];
    EXPECT_EQ(theft.trackName(), "Identity Theft");
    EXPECT_EQ(theft.trackType(), TrackModel::TrackType::identityTheft);
    EXPECT_EQ(theft.intro, "About theft");
    ASSERT_EQ(theft.subTracks.size(), 3u);
    EXPECT_EQ(theft.subTracks[0]->subTrackName, "Basics");
    ASSERT_TRUE(theft.subTracks[0]->topics);
    ASSERT_EQ(theft.subTracks[0]->topics->size(), 2u);
    const auto& first = *theft.subTracks[0]->topics->at(0);
    EXPECT_EQ(first.topicName, "T1");
    EXPECT_EQ(first.topicSnippet, "S1");
    EXPECT_EQ(first.hasTavi, false);
    // An absent flag stays without a value, so callers can tell it from the explicit false of the
    // first topic.
    EXPECT_EQ(theft.subTracks[0]->topics->at(1)->hasTavi, std::nullopt);
    // An empty topic list and no topic list are different.
    ASSERT_TRUE(theft.subTracks[1]->topics);
    EXPECT_TRUE(theft.subTracks[1]->topics->empty());
    EXPECT_FALSE(theft.subTracks[2]->topics);

    EXPECT_EQ(root->tracks[1]->trackName(), "Zebra");
    const auto& bare = *root->tracks[2];
    EXPECT_EQ(bare.trackName(), std::nullopt);
    EXPECT_EQ(bare.trackType(), TrackModel::TrackType::unknown);
    // Subtracks are a plain list, empty when the key is missing, while topics are optional and
    // have no value in that case.
    EXPECT_TRUE(bare.subTracks.empty());
    EXPECT_FALSE(bare.topics);
}

TEST(TrackModel, NeverRejectsADictionaryAndPassesOverValuesOfTheWrongKind) {
    auto empty = TrackModel::fromJSON(json::object());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->tracks.empty());
    EXPECT_EQ(empty->hashCode, std::nullopt);

    // Every member here is of the wrong kind or holds wrong entries. From tracks, 1 and "x" are
    // dropped and the one object stays. From topics, the null is dropped and the object stays,
    // though its "yes" is no boolean and leaves hasTavi unset.
    auto odd = TrackModel::fromJSON(json{{"tracks", json::array({1, json{{"Tracks", "Security Basics"}}, "x"})},
                                         {"hashCode", 7},
                                         {"Tracks", 42},
                                         {"SubtrackName_Priority", "not a list"},
                                         {"TopicSnippet_Priority", json::array({json{{"hasTavi", "yes"}}, nullptr})}});
    ASSERT_TRUE(odd);
    ASSERT_EQ(odd->tracks.size(), 1u);
    EXPECT_EQ(odd->tracks[0]->trackType(), TrackModel::TrackType::securityBasics);
    EXPECT_EQ(odd->hashCode, std::nullopt);
    EXPECT_EQ(odd->trackName(), std::nullopt);
    // A text in place of the subtrack list reads the same as no list.
    EXPECT_TRUE(odd->subTracks.empty());
    ASSERT_TRUE(odd->topics);
    ASSERT_EQ(odd->topics->size(), 1u);
    EXPECT_EQ(odd->topics->at(0)->hasTavi, std::nullopt);

    // An array or a text at the top gives no model at all, for tracks and topics alike.
    EXPECT_FALSE(TrackModel::fromJSON(json::array()));
    EXPECT_FALSE(TrackTopicModel::fromJSON("topic"));
}

// Letter case is ignored but nothing is trimmed or joined: a trailing space or a missing inner
// space already makes the kind unknown. An empty or absent name is unknown as well.
TEST(TrackModel, TheKindFollowsTheNameInAnyLetterCaseButOtherwiseExactly) {
    const std::pair<std::optional<std::string>, TrackModel::TrackType> cases[] = {
        {"digital footprint", TrackModel::TrackType::digitalFootprint},
        {"SECURITY BASICS", TrackModel::TrackType::securityBasics},
        {"Identity theft", TrackModel::TrackType::identityTheft},
        {"Digital Footprint ", TrackModel::TrackType::unknown},
        {"DigitalFootprint", TrackModel::TrackType::unknown},
        {"", TrackModel::TrackType::unknown},
        {std::nullopt, TrackModel::TrackType::unknown},
    };
    for (const auto& [name, type] : cases) EXPECT_EQ(trackTypeForName(name), type) << name.value_or("(none)");

    auto track = TrackModel::fromJSON(json{{"Tracks", "Identity Theft"}});
    // The kind must follow every change of name, so the "Identity Theft" it was read with may not
    // linger.
    track->setTrackName("Security Basics");
    EXPECT_EQ(track->trackType(), TrackModel::TrackType::securityBasics);
    EXPECT_EQ(cardImageName(track->trackType()), "trackCard1");
    track->setTrackName("Other");
    // An unknown kind gets the same card as digitalFootprint, so the image name alone does not
    // tell the two apart.
    EXPECT_EQ(cardImageName(track->trackType()), "trackCard0");
    track->setTrackName(std::nullopt);
    EXPECT_EQ(track->trackType(), TrackModel::TrackType::unknown);
    EXPECT_EQ(cardImageName(TrackModel::TrackType::identityTheft), "trackCard2");
    EXPECT_EQ(cardImageName(TrackModel::TrackType::digitalFootprint), "trackCard0");
}

}  // namespace
