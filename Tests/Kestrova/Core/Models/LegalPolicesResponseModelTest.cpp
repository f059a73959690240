/*
 * Checks how the reply listing the legal documents is decoded and written back. The cases start
 * from one complete reply, change a fresh copy of it and pass that to decode, which gives either a
 * model or an error naming the kind of failure and the path to the member. The four documents and
 * the identifier must be present and of the right kind, while the members inside a document are
 * optional. Writing a decoded model must give back the same JSON.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Core/Models/LegalPolicesResponseModel.h"
#include "Kestrova/Core/Extensions/JSONExtensions.h"

using nlohmann::json;
using Kind = DecodingError::Kind;

namespace {

// The nested braces make a JSON object, because the library reads a list of pairs that each start
// with a string as members.
json entry(const std::string& name) { return {{"url", "https://legal.test/" + name + ".rtf"}, {"version", "1.0"}}; }

// Holds every member that decode requires and nothing more, so a test can remove or alter one
// member and know that this change alone caused the result.
json fullReply() {
    return {{"termsAndConditions", entry("terms")},
            {"privacyPolicy", entry("privacy")},
            {"openSource", entry("oss")},
            {"premiumTermsAndConditions", entry("premium")},
            {"termsAndConditionsId", 11}};
}

TEST(LegalPolicesResponseModel, AFullReplyGivesEveryDocumentAddressAndIgnoresUnknownKeys) {
    auto reply = fullReply();
    // Unknown keys are tried at both levels, beside the documents and inside one of them, since
    // each level has its own decoding.
    reply["extra"] = "ignored";
    reply["openSource"]["checksum"] = 7;
    auto list = LegalPolicesResponseModel::decode(reply);
    ASSERT_TRUE(list) << list.error().description();
    // The first star opens the decode result and the second follows the pointer it holds. The
    // reference is valid only while list lives.
    const auto& model = **list;
    ASSERT_TRUE(model.termsAndConditionsModel && model.privacyPolicyModel && model.openSourceModel &&
                model.premiumTermsAndConditionsModel);
    EXPECT_EQ(model.termsAndConditionsModel->urlValue(), "https://legal.test/terms.rtf");
    EXPECT_EQ(model.privacyPolicyModel->urlValue(), "https://legal.test/privacy.rtf");
    EXPECT_EQ(model.openSourceModel->urlValue(), "https://legal.test/oss.rtf");
    EXPECT_EQ(model.premiumTermsAndConditionsModel->urlValue(), "https://legal.test/premium.rtf");
    EXPECT_EQ(model.premiumTermsAndConditionsModel->version(), "1.0");
    EXPECT_EQ(model.termsAndConditionsId, 11);
    // The status record is not part of the reply, so decoding leaves it unset.
    EXPECT_FALSE(model.wsResponseModel);
}

// A missing member gives keyNotFound, a null one valueNotFound and a value of another kind
// typeMismatch. The coding path joins nested names with a dot, as in "privacyPolicy.version".
TEST(LegalPolicesResponseModel, AnyRequiredMemberMissingNullOrOfAnotherKindFailsTheWholeList) {
    struct Case {
        const char* name;
        std::function<void(json&)> change;
        Kind kind;
        std::string codingPath;
    };
    const std::vector<Case> cases = {
        {"no terms", [](json& j) { j.erase("termsAndConditions"); }, Kind::keyNotFound, "termsAndConditions"},
        {"no privacy policy", [](json& j) { j.erase("privacyPolicy"); }, Kind::keyNotFound, "privacyPolicy"},
        {"no open source", [](json& j) { j.erase("openSource"); }, Kind::keyNotFound, "openSource"},
        {"no premium terms", [](json& j) { j.erase("premiumTermsAndConditions"); }, Kind::keyNotFound,
         "premiumTermsAndConditions"},
        {"no identifier", [](json& j) { j.erase("termsAndConditionsId"); }, Kind::keyNotFound, "termsAndConditionsId"},
        {"identifier as text", [](json& j) { j["termsAndConditionsId"] = "11"; }, Kind::typeMismatch,
         "termsAndConditionsId"},
        {"identifier null", [](json& j) { j["termsAndConditionsId"] = nullptr; }, Kind::valueNotFound,
         "termsAndConditionsId"},
        {"identifier fractional", [](json& j) { j["termsAndConditionsId"] = 11.5; }, Kind::typeMismatch,
         "termsAndConditionsId"},
        {"entry null", [](json& j) { j["openSource"] = nullptr; }, Kind::valueNotFound, "openSource"},
        {"entry as text", [](json& j) { j["privacyPolicy"] = "https://legal.test/p.rtf"; }, Kind::typeMismatch,
         "privacyPolicy"},
        {"version as number", [](json& j) { j["privacyPolicy"]["version"] = 1.0; }, Kind::typeMismatch,
         "privacyPolicy.version"},
        {"url as list", [](json& j) { j["premiumTermsAndConditions"]["url"] = json::array(); }, Kind::typeMismatch,
         "premiumTermsAndConditions.url"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A fresh reply for each case keeps one change from leaking into the next.
        auto reply = fullReply();
        testCase.change(reply);
        auto list = LegalPolicesResponseModel::decode(reply);
        // Must stop the test here, because error() is read next and there is an error only when
        // decoding failed.
        ASSERT_FALSE(list);
        EXPECT_EQ(list.error().kind, testCase.kind);
        EXPECT_EQ(list.error().codingPath, testCase.codingPath);
    }
    // The whole reply must be an object: a list, a text and null are each refused.
    for (const auto& notAnObject : {json::array({"https://legal.test/terms.rtf", "1.0"}), json("list"), json()}) {
        EXPECT_FALSE(LegalPolicesResponseModel::decode(notAnObject)) << notAnObject.dump();
    }
}

TEST(LegalPolicesResponseModel, EntryMembersMayBeMissingOrNull) {
    auto reply = fullReply();
    // An empty object still counts as a document, so the model exists with both members absent.
    // Leaving the document out altogether fails the decode.
    reply["termsAndConditions"] = json::object();
    reply["privacyPolicy"] = {{"url", nullptr}, {"version", "2.1"}};
    // A number with a fraction of zero is taken as an integer, so 11.0 reads as 11, while 11.5 is
    // a type mismatch.
    reply["termsAndConditionsId"] = 11.0;
    auto list = LegalPolicesResponseModel::decode(reply);
    ASSERT_TRUE(list) << list.error().description();
    EXPECT_EQ((*list)->termsAndConditionsModel->urlValue(), std::nullopt);
    EXPECT_EQ((*list)->termsAndConditionsModel->version(), std::nullopt);
    EXPECT_EQ((*list)->privacyPolicyModel->urlValue(), std::nullopt);
    EXPECT_EQ((*list)->privacyPolicyModel->version(), "2.1");
    EXPECT_EQ((*list)->termsAndConditionsId, 11);
}

TEST(LegalPolicesResponseModel, WritingLeavesAbsentValuesOutAndReadsBackTheSame) {
    auto reply = fullReply();
    // This document has no address, so a writer that put null for absent values would make the
    // comparison with reply fail.
    reply["openSource"] = {{"version", "3"}};
    auto list = LegalPolicesResponseModel::decode(reply);
    ASSERT_TRUE(list);
    (*list)->wsResponseModel = WSResponseModel{200, std::nullopt, true};
    auto written = toJSON(**list);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, reply) << "no null for the missing address, nothing for the status record";

    LegalTermsAndConditionsModel empty;
    // A model with nothing set must still become an empty object, not null.
    EXPECT_EQ(json(empty), json::object());
}

}  // namespace
