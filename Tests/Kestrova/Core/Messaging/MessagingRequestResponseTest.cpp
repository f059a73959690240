#include <gtest/gtest.h>

#include "Kestrova/Core/Messaging/MessagingRequestResponse.h"

using nlohmann::json;

TEST(MessagingError, RawValuesRoundTripAndOthersGiveNoCase) {
    EXPECT_EQ(messagingErrorFromRawValue(1000017), MessagingError::expiredToken);
    EXPECT_EQ(messagingErrorFromRawValue(-1009), MessagingError::noInternetConnectivity);
    EXPECT_EQ(messagingErrorFromRawValue(-1200), MessagingError::sslConnectivityError);
    EXPECT_EQ(messagingErrorFromRawValue(666), MessagingError::fatal);
    EXPECT_EQ(messagingErrorFromRawValue(999999), MessagingError::unknown);
    for (std::int64_t raw : {1000018LL, 0LL, 1009LL, 1200LL, -1LL}) {
        EXPECT_FALSE(messagingErrorFromRawValue(raw)) << raw;
    }
    // The named service errors follow the case order without gaps.
    for (std::int64_t raw = 1000000; raw <= 1000017; ++raw) {
        ASSERT_TRUE(messagingErrorFromRawValue(raw)) << raw;
        EXPECT_EQ(rawValue(*messagingErrorFromRawValue(raw)), raw);
    }
}

TEST(ErrorResponse, MapsCodeAndDescriptionLeniently) {
    struct Case {
        const char* body;
        std::optional<std::string> code;
        std::optional<std::vector<std::string>> lines;
    };
    const Case cases[] = {
        {R"({"code": "AGLN4011", "description": ["first", "second"]})", "AGLN4011",
         std::vector<std::string>{"first", "second"}},
        {R"({"Code": "AGLN4011"})", "AGLN4011", std::nullopt},
        {R"({"code": "lower", "Code": "upper"})", "lower", std::nullopt},
        // A "code" that is no text gives no value, so "Code" is read.
        {R"({"code": 12, "Code": "upper"})", "upper", std::nullopt},
        {R"({})", std::nullopt, std::nullopt},
        {R"({"description": ["only"]})", std::nullopt, std::vector<std::string>{"only"}},
        {R"({"description": "not a list"})", std::nullopt, std::nullopt},
        {R"({"description": ["text", 3]})", std::nullopt, std::nullopt},
        {R"("a text body")", std::nullopt, std::nullopt},
        {R"([1, 2])", std::nullopt, std::nullopt},
        {R"(null)", std::nullopt, std::nullopt},
    };
    for (const auto& testCase : cases) {
        auto response = ErrorResponse::map(json::parse(testCase.body));
        EXPECT_EQ(response.code, testCase.code) << testCase.body;
        EXPECT_EQ(response.errorDescription, testCase.lines) << testCase.body;
    }
}

TEST(LoginRequest, GrantsGiveTheirBodiesAndPaths) {
    LoginRequest renewal("stored-refresh", LoginRequest::GrantType::refreshToken);
    EXPECT_EQ(endpointSuffix(renewal.grantType), "/renew");
    EXPECT_EQ(renewal.scope, LoginRequest::Scope::email);
    EXPECT_FALSE(renewal.username);
    EXPECT_FALSE(renewal.password);
    EXPECT_EQ(renewal.requestBody(), (json{{"refresh_token", "stored-refresh"}}));

    LoginRequest login("jane", "secret", LoginRequest::Scope::offline);
    EXPECT_EQ(endpointSuffix(login.grantType), "/login");
    EXPECT_EQ(login.audience, LoginRequest::defaultAudience);
    EXPECT_EQ(login.requestBody(), (json{{"username", "jane"}, {"password", "secret"}, {"scope", "offline_access"}}));

    login.password.reset();
    EXPECT_FALSE(login.requestBody());
    // A password grant carrying only a refresh token is refused too.
    LoginRequest mixed("token", LoginRequest::GrantType::password);
    EXPECT_FALSE(mixed.requestBody());
}

TEST(LoginRequest, EnumerationsReadOnlyTheirExactTexts) {
    EXPECT_EQ(fromString<LoginRequest::GrantType>("refresh_token"), LoginRequest::GrantType::refreshToken);
    EXPECT_EQ(fromString<LoginRequest::GrantType>("password"), LoginRequest::GrantType::password);
    EXPECT_FALSE(fromString<LoginRequest::GrantType>("Password"));
    EXPECT_EQ(fromString<LoginRequest::Scope>("offline_access"), LoginRequest::Scope::offline);
    EXPECT_FALSE(fromString<LoginRequest::Scope>("Email"));
    EXPECT_FALSE(fromString<LoginRequest::Scope>("offline"));
}

TEST(IdentityRecords, CopiesAreIndependentAndAbsentStaysApartFromEmpty) {
    ConfirmOldPasswordRequest confirm("", "");
    ASSERT_TRUE(confirm.username);
    ASSERT_TRUE(confirm.password);
    EXPECT_EQ(*confirm.username, "");

    RetrieveUserNameResponse reply{"200", std::vector<std::string>{}};
    RetrieveUserNameResponse copy = reply;
    copy.description->push_back("jane");
    EXPECT_TRUE(reply.description->empty());
    EXPECT_FALSE(ForgotUsernameResponse{}.code);
    EXPECT_FALSE(UpdateUserRequestModel{}.serviceTypeId);
}
