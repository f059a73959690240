/*
 * Checks the shared web service models and the registration model built on top of them. Status
 * records and environment lists are decoded from JSON and written back, and the tests pin which
 * members are required and which fields never reach the JSON. Registration adds its own fields,
 * formats phone numbers and writes a console line whenever its guid is set.
 */
#include <gtest/gtest.h>

#include "Kestrova/Core/Models/RegistrationWSModel.h"
#include "Kestrova/Core/Models/WebServiceModels.h"
#include "Platform/Core/Testing/ConsoleCapture.h"

using nlohmann::json;

// An object must hold both members with the right kinds, yet a text, a list or null decodes
// without error to a record with nothing set. Callers therefore cannot take a successful decode as
// proof that a status arrived.
TEST(WSResponseModel, ObjectsNeedBothMembersOtherValuesReadEmpty) {
    auto decoded = WSResponseModel::decode(json{{"statusCode", 200}, {"isSuccess", true}});
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->statusCode, 200);
    EXPECT_EQ(decoded->isSuccess, std::optional<bool>(true));
    EXPECT_FALSE(decoded->error);

    // Each body breaks one member only, so the expected kind can come from that member alone. A
    // code of 200.5 is refused rather than rounded.
    const std::pair<const char*, DecodingError::Kind> failures[] = {
        {R"({"statusCode": 200})", DecodingError::Kind::keyNotFound},
        {R"({"isSuccess": false})", DecodingError::Kind::keyNotFound},
        {R"({"statusCode": "200", "isSuccess": true})", DecodingError::Kind::typeMismatch},
        {R"({"statusCode": 200, "isSuccess": null})", DecodingError::Kind::valueNotFound},
        {R"({"statusCode": 200.5, "isSuccess": true})", DecodingError::Kind::typeMismatch},
    };
    for (const auto& [body, kind] : failures) {
        auto failed = WSResponseModel::decode(json::parse(body));
        ASSERT_FALSE(failed) << body;
        EXPECT_EQ(failed.error().kind, kind) << body;
    }
    for (const char* body : {R"("text")", "[1]", "null"}) {
        auto empty = WSResponseModel::decode(json::parse(body));
        ASSERT_TRUE(empty) << body;
        EXPECT_FALSE(empty->statusCode);
        EXPECT_FALSE(empty->isSuccess);
    }
}

TEST(WSResponseModel, WritesOnlyPresentMembers) {
    EXPECT_EQ(json(WSResponseModel{}), json::object());
    WSResponseModel notFound;
    notFound.statusCode = 404;
    // The error lives only in memory: it is set here and must not show up in the written JSON.
    notFound.error = platform::Error{"QK", 666, "Fatal"};
    EXPECT_EQ(json(notFound), (json{{"statusCode", 404}}));

    // Members left out when writing are required when reading, so only a record with both set,
    // like this one, can be read back.
    WSResponseModel both{200, std::nullopt, false};
    auto back = WSResponseModel::decode(json(both));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->statusCode, 200);
    EXPECT_EQ(back->isSuccess, std::optional<bool>(false));
}

TEST(ParentWSRequestModel, EnvironmentsAreRequiredAndLookedUpInOrder) {
    EXPECT_FALSE(ParentWSRequestModel::decode(json::object()));
    // "Staging" is not a known environment type, and one such entry fails the whole decode. An
    // entry with no type at all is accepted, as the last one below shows.
    EXPECT_FALSE(ParentWSRequestModel::decode(json{{"Environments", {{{"environmentType", "Staging"}}}}}));

    auto decoded = ParentWSRequestModel::decode(json::parse(R"({"Environments": [
        {"environmentType": "QA", "crashReportUserKey": "qa-key"},
        {"environmentType": "Prod", "crashReportUserKey": "prod-1"},
        {"environmentType": "Prod", "crashReportUserKey": "prod-2"},
        {"crashReportUserKey": "untyped"}]})"));
    ASSERT_TRUE(decoded);
    auto model = *decoded;
    // Two entries have the type Prod, and the lookup returns the first in list order, so "prod-2"
    // is never reached.
    EXPECT_EQ(model->getEnvironmentDetails(EnvironmentTypes::Prod)->crashReportUserKey,
              std::optional<std::string>("prod-1"));
    // A type that is not in the list gives an empty result, which callers must check before using
    // it.
    EXPECT_FALSE(model->getEnvironmentDetails(EnvironmentTypes::DEV));

    auto empty = ParentWSRequestModel::decode(json{{"Environments", json::array()}});
    ASSERT_TRUE(empty);
    // An empty list is kept as a present list, unlike a model from create(), which has none.
    ASSERT_TRUE((*empty)->environmentsArray);
    EXPECT_TRUE((*empty)->environmentsArray->empty());
    EXPECT_FALSE((*empty)->getEnvironmentDetails(EnvironmentTypes::QA));
}

// A new model has no environment list, and the lookup must cope with that instead of reading an
// absent value.
TEST(ParentWSRequestModel, LookupWithoutAListFindsNothing) {
    EXPECT_FALSE(ParentWSRequestModel::create()->getEnvironmentDetails(EnvironmentTypes::Prod));
}

TEST(ParentWSRequestModel, WritesOnlyTheEnvironments) {
    auto model = ParentWSRequestModel::create();
    // Headers and address describe the request itself and must stay out of its body, which matters
    // here because a header can carry a token.
    model->headers = std::map<std::string, std::string>{{"Authorization", "Bearer token"}};
    model->urlForGetRequest = "https://example.test";
    EXPECT_EQ(json(*model), json::object());
    model->environmentsArray = std::vector<Environment>{{EnvironmentTypes::Mock, std::nullopt}};
    EXPECT_EQ(json(*model), json::parse(R"({"Environments": [{"environmentType": "Mock"}]})"));
}

// Everything but digits is dropped and "+1" is put in front, so "(847) 555 9999" becomes
// "+18475559999". Input without digits leaves the bare "+1", so the result is never empty and does
// not show that a number was typed.
TEST(RegistrationWSModel, FormatsPhoneNumbersInInternationalForm) {
    auto model = RegistrationWSModel::create();
    const std::pair<const char*, const char*> cases[] = {
        {"8475559999", "+18475559999"},
        {"847-555-9999", "+18475559999"},
        {"(847) 555 9999", "+18475559999"},
        {"+1 847 555 9999", "+118475559999"},
        {"", "+1"},
        {"no digits", "+1"},
        // Digits of other scripts count and stay as typed.
        {"\u0668\u0664\u0667-55", "+1\u0668\u0664\u066755"},
    };
    for (const auto& [typed, formatted] : cases) {
        EXPECT_EQ(model->getFormattedMobileNumber(typed), formatted) << typed;
    }
}

TEST(RegistrationWSModel, StartsEmptyAndKeepsOwnFieldsOutOfJSON) {
    auto model = RegistrationWSModel::create();
    EXPECT_FALSE(model->email);
    EXPECT_FALSE(model->password);
    EXPECT_FALSE(model->acceptedTermsConditions);
    EXPECT_FALSE(model->environmentsArray);
    model->password = "secret";
    model->userName = "jane";
    // The cast picks the base type's conversion to JSON, the one that writes only the
    // environments. Password and user name must not appear in it.
    EXPECT_EQ(json(static_cast<const ParentWSRequestModel&>(*model)), json::object());

    auto decoded = RegistrationWSModel::decode(json{{"Environments", json::array()}});
    ASSERT_TRUE(decoded);
    EXPECT_FALSE((*decoded)->userName);
    // The environment list is required here too, just as for the base model.
    EXPECT_FALSE(RegistrationWSModel::decode(json::object()));
}

TEST(RegistrationWSModel, EveryGuidAssignmentWritesOneLine) {
    // The capture has to exist before the first assignment, or that line would be missed.
    platform::testing::ConsoleCapture console;
    auto model = RegistrationWSModel::create();
    model->setGuid("guid");
    // Clearing the guid counts as an assignment and writes a line as well, which makes two in
    // total.
    model->setGuid(std::nullopt);
    // Stops the test if lines are missing, because the next check reads the first one by index.
    ASSERT_EQ(console.lines().size(), 2u);
    EXPECT_NE(console.lines()[0].find("did set guid"), std::string::npos);
    EXPECT_FALSE(model->guid());
}
