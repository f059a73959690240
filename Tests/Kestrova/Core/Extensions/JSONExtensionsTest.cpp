/*
 * Checks the helpers that turn values into JSON and back, and one that removes duplicates, using
 * Pair as a sample record. The library finds the to_json and from_json hooks by argument-dependent
 * lookup, so they must stay in Pair's namespace. toJSON answers a value it cannot encode with an
 * empty result, whereas encode and decoded throw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Kestrova/Core/Extensions/JSONExtensions.h"

namespace {

struct Pair {
    std::string name;
    std::string email;
};

void to_json(nlohmann::json& json, const Pair& pair) { json = {{"name", pair.name}, {"email", pair.email}}; }
// at throws on a missing key and get_to on a value of the wrong type, which makes decoding fail;
// extra keys are not looked at.
void from_json(const nlohmann::json& json, Pair& pair) {
    json.at("name").get_to(pair.name);
    json.at("email").get_to(pair.email);
}

std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(JSONExtensions, RecordsBecomeTreesAndUnencodableValuesNothing) {
    EXPECT_EQ(toJSON(Pair{"Ann", "ann@x.test"}), (nlohmann::json{{"name", "Ann"}, {"email", "ann@x.test"}}));
    EXPECT_EQ(toJSON(7), nlohmann::json(7));
    EXPECT_EQ(toJSON(std::nan("")), std::nullopt);
    EXPECT_EQ(toJSON(std::vector<double>{1, INFINITY}), std::nullopt);
    EXPECT_EQ(toJSON(std::string("\xff\xfe")), std::nullopt);
}

TEST(JSONExtensions, EncodingIsPrettyAndRefusesWhatJSONCannotCarry) {
    auto encoded = encode(Pair{"Ann", "a"});
    std::string text(encoded.begin(), encoded.end());
    EXPECT_NE(text.find('\n'), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(text), (nlohmann::json{{"name", "Ann"}, {"email", "a"}}));
    EXPECT_THROW(encode(std::string("\xff")), nlohmann::json::exception);
    // The library itself would write NaN as null, so the refusal has to come from encode.
    EXPECT_THROW(encode(std::nan("")), std::domain_error);
}

TEST(JSONExtensions, DecodingFailsOnAMissingKeyAndIgnoresExtraOnes) {
    auto pair = decoded<Pair>(bytes(R"({"name": "Ann", "email": "a", "extra": true})"));
    EXPECT_EQ(pair.name, "Ann");
    EXPECT_THROW(decoded<Pair>(bytes(R"({"name": "Ann"})")), nlohmann::json::exception);
    EXPECT_THROW(decoded<Pair>(bytes(R"({"name": 1, "email": "a"})")), nlohmann::json::exception);
    EXPECT_THROW(decoded<Pair>(bytes("not json")), nlohmann::json::exception);
}

TEST(JSONExtensions, UniqueKeepsEachDistinctElementOnce) {
    auto distinct = unique(std::vector<std::string>{"a", "b", "a"});
    // The order of the result is left open, so it is sorted before the comparison.
    std::sort(distinct.begin(), distinct.end());
    EXPECT_EQ(distinct, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(unique(std::vector<int>{}).empty());
}

}  // namespace
