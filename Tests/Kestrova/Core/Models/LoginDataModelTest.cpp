/*
 * Checks the sign-in models: the user, the connected address, the login data and the last login
 * records. A user or connected address carries a sign-in record whose provider is worked out from
 * the address, and the tests pin when that happens and when the record starts afresh. The request
 * models are decoded from JSON and written back, with absent texts left out.
 */
#include <gtest/gtest.h>

#include "Kestrova/Core/Models/LoginDataModel.h"

using nlohmann::json;

// Reading a user from a dictionary is lenient: a key that is missing or holds something other than
// text gives an empty text, not a failure.
TEST(User, FromDictionaryTakesOnlyTextsAndDetectsNoProvider) {
    auto user = User::fromDictionary(json::object());
    EXPECT_EQ(user.sub, "");
    EXPECT_EQ(user.email(), "");
    // Comparing with an optional that holds "" matters, because an optional without a value would
    // not be equal to it.
    EXPECT_EQ(user.firstname, std::optional<std::string>(""));
    EXPECT_EQ(user.lastname, std::optional<std::string>(""));
    EXPECT_EQ(user.user_id, std::optional<std::string>(""));
    EXPECT_FALSE(user.emailProviderModel.isSuccess);
    EXPECT_EQ(user.emailProviderModel.emailId, std::optional<std::string>(""));
    EXPECT_FALSE(user.emailProviderModel.emailProvider);

    user = User::fromDictionary(json::parse(R"({
        "sub": "auth|1", "phonenumber": "+18475559999", "phoneNumber": "other",
        "phoneNumberVerified": true, "firstName": "Capital", "userid": "no underscore",
        "user_id": 42, "email": "jane@gmail.com", "username": "jane", "lastname": "Doe"})"));
    EXPECT_EQ(user.sub, "auth|1");
    // When both spellings hold text, "phonenumber" wins over "phoneNumber".
    EXPECT_EQ(user.phoneNumber, "+18475559999");
    // The value true is not text, so it is dropped rather than turned into "true". The number 42
    // under "user_id" goes the same way below.
    EXPECT_EQ(user.phoneNumberVerified, "");
    // Keys match by exact letter case, so "firstName" does not fill firstname.
    EXPECT_EQ(user.firstname, std::optional<std::string>(""));
    EXPECT_EQ(user.lastname, std::optional<std::string>("Doe"));
    EXPECT_EQ(user.user_id, std::optional<std::string>(""));
    EXPECT_EQ(user.emailProviderModel.emailId, std::optional<std::string>("jane@gmail.com"));
    // The address is copied into the record, but no provider is set even for a plain gmail
    // address. Detection happens in setEmail and the constructors.
    EXPECT_FALSE(user.emailProviderModel.emailProvider);

    // A "phonenumber" of the wrong kind does not block the other spelling, which is then used.
    auto fallback = User::fromDictionary(json::parse(R"({"phonenumber": 5, "phoneNumber": "555"})"));
    EXPECT_EQ(fallback.phoneNumber, "555");
}

// Sign-in results belong to one address, so setting an address drops the success flag and both
// codes and then detects the provider again.
TEST(User, EveryEmailChangeReplacesTheSignInRecord) {
    auto user = User::fromDictionary(json{{"email", "jane@gmail.com"}});
    user.emailProviderModel.isSuccess = true;
    user.emailProviderModel.serverAuthCode = "auth-code";
    user.emailProviderModel.refreshToken = "refresh";

    // The same address is set again on purpose: the record is replaced even when the text does not
    // change.
    user.setEmail("jane@gmail.com");
    EXPECT_FALSE(user.emailProviderModel.isSuccess);
    EXPECT_FALSE(user.emailProviderModel.serverAuthCode);
    EXPECT_FALSE(user.emailProviderModel.refreshToken);
    EXPECT_EQ(user.emailProviderModel.emailProvider, EmailProvider::gmail);

    User named("jane");
    EXPECT_EQ(named.username, "jane");
    EXPECT_EQ(named.email(), "");
    // A user built from a name alone has an empty address, which detection reports as
    // invalidEmail. That differs from the unset provider that fromDictionary leaves.
    EXPECT_EQ(named.emailProviderModel.emailProvider, EmailProvider::invalidEmail);
    // Here the identifier has no value at all, whereas fromDictionary gives an empty text.
    EXPECT_FALSE(named.user_id);
}

TEST(User, ProviderIsDetectedFromTheAddress) {
    const std::pair<const char*, EmailProvider> cases[] = {
        {"jane@gmail.com", EmailProvider::gmail},          {"jane@gmail.COM", EmailProvider::gmail},
        {"jane@Gmail.com", EmailProvider::gmail},          {"jane@mail.gmail.com", EmailProvider::invalidEmail},
        {"jane@gmail.co.uk", EmailProvider::invalidEmail}, {"jane@outlook.com", EmailProvider::outlook},
        {"a@b@hotmail.com", EmailProvider::hotmail},       {"yahoo.com", EmailProvider::yahoo},
        {"jane@gmail", EmailProvider::invalidEmail},       {"", EmailProvider::invalidEmail},
    };
    for (const auto& [address, provider] : cases) {
        User user("", "", "", "", "", address, "", "");
        EXPECT_EQ(user.emailProviderModel.emailProvider, provider) << address;
    }
}

// Two forms of the address are kept: the lower-cased one in email and the text exactly as typed in
// the sign-in record.
TEST(ConnectedEmail, LowerCasesTheAddressButKeepsTheTypedTextAsTheSignInAddress) {
    ConnectedEmail typed("Jane@Gmail.com");
    EXPECT_EQ(typed.email, "jane@gmail.com");
    EXPECT_EQ(typed.emailProviderModel.emailId, std::optional<std::string>("Jane@Gmail.com"));
    EXPECT_EQ(typed.emailProviderModel.emailProvider, EmailProvider::gmail);

    ConnectedEmail empty("");
    EXPECT_EQ(empty.email, "");
    EXPECT_EQ(empty.emailProviderModel.emailId, std::optional<std::string>(""));
    EXPECT_EQ(empty.emailProviderModel.emailProvider, EmailProvider::invalidEmail);
}

TEST(LoginDataModel, ReadsAndWritesOptionalTexts) {
    auto decoded = LoginDataModel::decode(json{{"userName", "jane"}});
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->userName, std::optional<std::string>("jane"));
    EXPECT_FALSE(decoded->password);
    // The extra parentheses are needed because the preprocessor would otherwise split the macro
    // arguments at the comma inside the braces.
    EXPECT_EQ(json(*decoded), (json{{"userName", "jane"}}));

    // Null counts as absent and decodes, but a value of another kind is an error that names the
    // member.
    EXPECT_TRUE(LoginDataModel::decode(json{{"userName", nullptr}}));
    auto mistyped = LoginDataModel::decode(json{{"userName", 5}});
    ASSERT_FALSE(mistyped);
    EXPECT_EQ(mistyped.error().kind, DecodingError::Kind::typeMismatch);
    EXPECT_EQ(mistyped.error().codingPath, "userName");
    EXPECT_FALSE(LoginDataModel::decode(json::array()));
}

TEST(LastLoginDateRequestModel, ReadsOptionalTextsAndWritesOnlyPresentOnes) {
    EXPECT_EQ(json(LastLoginDateRequestModel{}), json::object());
    // Only the address is given, so "deviceId" must not appear, not even as null.
    EXPECT_EQ(json(LastLoginDateRequestModel{std::nullopt, "10.0.0.1"}), (json{{"ipAddress", "10.0.0.1"}}));

    auto decoded = LastLoginDateRequestModel::decode(json{{"deviceId", nullptr}, {"ipAddress", "10.0.0.1"}});
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(decoded->deviceId);
    EXPECT_EQ(decoded->ipAddress, std::optional<std::string>("10.0.0.1"));
    EXPECT_FALSE(LastLoginDateRequestModel::decode(json{{"deviceId", 7}}));
    EXPECT_TRUE(LastLoginDateRequestModel::decode(json::object()));
}

TEST(LastLoginDateResponseModel, OutcomeFieldsAreTheSharedOnes) {
    LastLoginDateResponseModel record;
    EXPECT_FALSE(record.isSuccess);
    // Writing through the base reference and reading through the record shows that both use one
    // field. A field of the same name declared again in the derived type would leave
    // record.isSuccess unset.
    WebResponseModel& outcome = record;
    outcome.isSuccess = true;
    EXPECT_EQ(record.isSuccess, std::optional<bool>(true));

    // A copy has its own fields, so changing it must leave the first record as it was.
    LastLoginDateResponseModel copy = record;
    copy.isSuccess = false;
    copy.statusMessage = "changed";
    EXPECT_EQ(record.isSuccess, std::optional<bool>(true));
    EXPECT_FALSE(record.statusMessage);

    LastLoginDateResponseModel full(json{{"ok", 1}}, false, platform::Error{"QK", 666, "Fatal"}, "status");
    EXPECT_EQ(full.error->code, 666);
    EXPECT_EQ(full.isSuccess, std::optional<bool>(false));
}
