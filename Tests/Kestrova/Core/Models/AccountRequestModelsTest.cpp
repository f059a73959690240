/*
 * Pins down the JSON the account request models write and the bodies their reply counterparts
 * accept. The writing tests fill a model, convert it and compare the whole object, so an extra key
 * fails just as a missing one does. The reading tests hand literal bodies to decode, whose result
 * holds either a value or an error. Across both directions an unset member is left out rather than
 * written as null, a null is read as unset, and a value of the wrong kind fails the whole decode.
 */
#include <gtest/gtest.h>

#include "Kestrova/Core/Models/AccountModelUpdateRequestModel.h"
#include "Kestrova/Core/Models/FavoriteAccountModels.h"
#include "Kestrova/Core/Models/ScanIdRetrievalModels.h"

using nlohmann::json;

namespace {
// The authorization code sits in the nested provider model, not in the User itself. The first
// comparison below expects exactly three keys for this user.
User googleUser() {
    User user("", "", "", "", "", "jane@gmail.com", "", "jane");
    user.emailProviderModel =
        EmailProviderModel(true, "jane@gmail.com", std::nullopt, EmailProvider::gmail, "auth-code");
    return user;
}
}  // namespace

TEST(ScanIdRetrievalRequest, TheFlagAlonePicksTheSource) {
    // No provider is given here, yet "yahoo" is expected below: it follows from the address
    // whatever its case, while the address itself keeps its capitals.
    ConnectedEmail mailbox("Other@Yahoo.com");
    mailbox.emailProviderModel.password = "mailbox-password";

    ScanIdRetrievalRequestAWSModel request;
    // Both sources are present, so the flag alone decides. The mailbox password must not slip into
    // the user's request.
    request.setAllValues(true, googleUser(), mailbox);
    EXPECT_EQ(
        json(request),
        (json{{"emailAddress", "jane@gmail.com"}, {"emailProvider", "gmail"}, {"authorizationCode", "auth-code"}}));

    // The same object is filled again on purpose: the authorization code from the previous call
    // has to vanish.
    request.setAllValues(false, googleUser(), mailbox);
    EXPECT_EQ(
        json(request),
        (json{{"emailAddress", "Other@Yahoo.com"}, {"emailProvider", "yahoo"}, {"password", "mailbox-password"}}));

    // Values set by hand go when the source lacks them, and so does everything
    // without a source.
    request.refreshToken = "left over";
    request.setAllValues(false, googleUser(), std::nullopt);
    EXPECT_EQ(json(request), json::object());
    // A missing user is not replaced by the mailbox, even though one is supplied.
    request.setAllValues(true, std::nullopt, mailbox);
    EXPECT_EQ(json(request), json::object());

    ConnectedEmail outlook("jane@outlook.com");
    outlook.emailProviderModel =
        EmailProviderModel(true, "jane@outlook.com", std::nullopt, EmailProvider::outlook, std::nullopt);
    outlook.emailProviderModel.refreshToken = "ms-refresh";
    // The absent user does not matter while the flag is false.
    request.setAllValues(false, std::nullopt, outlook);
    EXPECT_EQ(
        json(request),
        (json{{"emailAddress", "jane@outlook.com"}, {"emailProvider", "outlook"}, {"refreshToken", "ms-refresh"}}));
}

TEST(ScanIdRetrievalReply, ScanIdMustBeTextWhenPresent) {
    auto reply = ScanIdRetrievalResponseModel::decode(json{{"scanId", "1231"}});
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->scanId, std::optional<std::string>("1231"));
    EXPECT_FALSE(reply->wsResponseModel);
    // A number is refused outright, whereas the null on the next line decodes and just leaves the
    // id unset.
    EXPECT_FALSE(ScanIdRetrievalResponseModel::decode(json{{"scanId", 1231}}));
    EXPECT_FALSE(ScanIdRetrievalResponseModel::decode(json{{"scanId", nullptr}})->scanId);
    EXPECT_TRUE(ScanIdRetrievalResponseModel::decode(json::object()));

    auto withStatus = ScanIdRetrievalResponseModel::decode(
        json{{"scanId", "1"}, {"wsResponseModel", {{"statusCode", 200}, {"isSuccess", true}}}});
    ASSERT_TRUE(withStatus);
    EXPECT_EQ(withStatus->wsResponseModel->statusCode, 200);
    // The nested status is optional, but once present it must be complete. The error path joins
    // outer and inner names with a dot.
    auto malformed = ScanIdRetrievalResponseModel::decode(json{{"wsResponseModel", {{"statusCode", 200}}}});
    ASSERT_FALSE(malformed);
    EXPECT_EQ(malformed.error().codingPath, "wsResponseModel.isSuccess");
    EXPECT_EQ(json(*withStatus),
              (json{{"scanId", "1"}, {"wsResponseModel", {{"statusCode", 200}, {"isSuccess", true}}}}));

    auto request = ScanIdRetrievalRequestAWSModel::decode(json{{"emailAddress", "a@b.com"}, {"password", nullptr}});
    ASSERT_TRUE(request);
    EXPECT_FALSE(request->password);
    EXPECT_FALSE(ScanIdRetrievalRequestAWSModel::decode(json{{"refreshToken", 5}}));
}

TEST(FavoriteAccountChangeRequest, FlagTravelsAsText) {
    FavoriteAccountChangeRequestModel change;
    EXPECT_EQ(json(change), json::object());
    change.subscriberAccountId = 9001;
    // The flag becomes the text "true" on its way out, while the account id beside it stays a
    // number.
    change.setIsFavorite(true);
    EXPECT_EQ(json(change), (json{{"isFavorite", "true"}, {"subscriberAccountId", 9001}}));
    change.setIsFavorite(std::nullopt);
    EXPECT_EQ(json(change), (json{{"subscriberAccountId", 9001}}));

    // Matching is exact, so "True", "1" and " true" decode without error but give no flag. The raw
    // text is kept in every case, which lets a caller tell an unknown text from an absent one.
    const std::pair<const char*, std::optional<bool>> texts[] = {
        {"true", true}, {"false", false}, {"True", std::nullopt}, {"1", std::nullopt}, {" true", std::nullopt}};
    for (const auto& [text, flag] : texts) {
        auto decoded = FavoriteAccountChangeRequestModel::decode(json{{"isFavorite", text}});
        ASSERT_TRUE(decoded) << text;
        EXPECT_EQ(decoded->isFavorite(), flag) << text;
        EXPECT_EQ(decoded->isFavoriteText(), std::optional<std::string>(text));
    }
    // A real JSON boolean is refused here, the reverse of the update request below, which refuses
    // the text.
    EXPECT_FALSE(FavoriteAccountChangeRequestModel::decode(json{{"isFavorite", true}}));
    EXPECT_FALSE(FavoriteAccountChangeRequestModel::decode(json{{"subscriberAccountId", "9001"}}));
}

TEST(AccountModelUpdateRequest, WritesOnlyPresentFlags) {
    // Positional order is newAccount, favorite, subscriberAccountId; swapping the first two would
    // compile and change the meaning.
    AccountModelUpdateRequestModel favourite{std::nullopt, true, 9001};
    EXPECT_EQ(json(favourite), (json{{"favorite", true}, {"subscriberAccountId", 9001}}));
    EXPECT_EQ(json(AccountModelUpdateRequestModel{false, std::nullopt, 1}),
              (json{{"newAccount", false}, {"subscriberAccountId", 1}}));
    // The account id is missing from this body and the decode still succeeds.
    auto decoded = AccountModelUpdateRequestModel::decode(json{{"newAccount", nullptr}, {"favorite", false}});
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(decoded->newAccount);
    EXPECT_EQ(decoded->favorite, std::optional<bool>(false));
    EXPECT_FALSE(AccountModelUpdateRequestModel::decode(json{{"favorite", "true"}}));

    AccountModelUpdateResponseModel outcome;
    EXPECT_FALSE(outcome.isSuccess);
    EXPECT_FALSE(outcome.jsonResponse);
    EXPECT_FALSE(outcome.statusMessage);
    FavoriteAccountChangeResponseModel failed(std::nullopt, false, platform::Error{"QK", 666, "Fatal"}, std::nullopt);
    // Read through the base reference, so the error handed to the derived constructor must land in
    // the base's own member.
    WebResponseModel& asOutcome = failed;
    EXPECT_EQ(asOutcome.error->code, 666);
}
