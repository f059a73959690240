/*
 * Tests the mailbox workers against a local scripted server, through the real data-service client
 * that the shared fixture sets up. Each test scripts replies for a path, starts a worker call,
 * lets the loop run until the answer is in, and then checks the request that was sent, the answer
 * and what was stored. Much of the result lands in process-wide state such as GlobalVariables,
 * AccountManager, KestrovaManager and the user defaults, so cases that run in a loop set that
 * state again for each row. The first test needs no server and covers only the decoding and
 * encoding of a mailbox.
 */
#include <gtest/gtest.h>

#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Kestrova/Core/Workers/DetachEmailAccountWorker.h"
#include "Kestrova/Core/Workers/EmailAccountsResponseModel.h"
#include "Kestrova/Core/Workers/EmailAccountsWorker.h"
#include "Kestrova/Core/Workers/OAuthWorker.h"
#include "Tests/Kestrova/Core/Workers/LocalDataServiceFixture.h"
#include "Tests/Support/CallRecorder.h"

using nlohmann::json;
using testsupport::ScriptedReply;

namespace {

// A complete mailbox as the service would list it. Tests that need an incomplete one write the
// JSON out by hand.
json mailbox(std::int64_t id, const std::string& address, const std::string& status) {
    return {{"emailAccountId", id},
            {"emailAddress", address},
            {"status", status},
            {"lastScanTime", "2018-02-14T07:02:51.000Z"}};
}

TEST(EmailAccountsResponseModel, OnlyIdAndAddressAreRequiredAndTheDerivedFieldsFollow) {
    auto full = EmailAccountsResponseModel::decode(mailbox(5, "ann@gmail.com", "ReAuthenticate"));
    ASSERT_TRUE(full);
    EXPECT_EQ((*full)->status, EmailAccountStatus::reAuthenticate);
    // 07:02:51 UTC on 14 February 2018 in seconds since 1970. The epoch is derived from the text,
    // and the comparison below shows that it is not written back out.
    EXPECT_EQ((*full)->lastScanTimeEpoch, 1518591771);
    EXPECT_EQ(json(**full), mailbox(5, "ann@gmail.com", "ReAuthenticate"));

    // Optional members never make decoding fail: the unknown status is kept as raw text without an
    // enum value, and the numeric scan time is treated as missing and does not come back when
    // encoded.
    auto sparse = EmailAccountsResponseModel::decode(json{
        {"emailAccountId", 6}, {"emailAddress", "bob@gmail.com"}, {"status", "reauthenticate"}, {"lastScanTime", 7}});
    ASSERT_TRUE(sparse);
    EXPECT_EQ((*sparse)->statusRaw(), "reauthenticate");
    EXPECT_FALSE((*sparse)->status) << "the status is matched with its letter case";
    EXPECT_FALSE((*sparse)->lastScanTime());
    EXPECT_FALSE((*sparse)->lastScanTimeEpoch);
    EXPECT_EQ(json(**sparse),
              (json{{"emailAccountId", 6}, {"emailAddress", "bob@gmail.com"}, {"status", "reauthenticate"}}));

    EXPECT_FALSE(EmailAccountsResponseModel::decode(json{{"emailAddress", "x@gmail.com"}}));
    // An id given as text is not converted. The id must be a number, and a mailbox without it or
    // without an address is refused.
    EXPECT_FALSE(EmailAccountsResponseModel::decode(json{{"emailAccountId", "5"}, {"emailAddress", "x@gmail.com"}}));
    EXPECT_FALSE(EmailAccountsResponseModel::decode(json{{"emailAccountId", 5}}));

    auto model = EmailAccountsResponseModel::create();
    // The setters keep the derived fields in step, and a missing value differs from an unreadable
    // one: nullopt clears the epoch, while text that cannot be read as a time leaves the earlier
    // one standing.
    model->setLastScanTime("2018-02-14T07:02:51.000Z");
    model->setLastScanTime("yesterday");
    EXPECT_EQ(model->lastScanTimeEpoch, 1518591771) << "an unreadable time keeps the last one";
    model->setLastScanTime(std::nullopt);
    EXPECT_FALSE(model->lastScanTimeEpoch);
    model->setStatusRaw("Active");
    EXPECT_EQ(model->status, EmailAccountStatus::active);
    model->setStatusRaw(std::nullopt);
    EXPECT_FALSE(model->status);
}

class EmailAccountsWorkerTest : public LocalDataServiceFixture {
protected:
    struct Answer {
        bool isSuccess = false;
        std::optional<platform::Error> error;
    };
    // Runs one foreground fetch to its end and returns what the completion was given.
    std::shared_ptr<Answer> fetch() {
        testsupport::CallRecorder<bool, std::optional<platform::Error>> answers;
        // The worker is a temporary that is gone before the reply arrives, so the running call
        // must not depend on it.
        EmailAccountsWorker().getEmailAccounts(answers.callback());
        settle([&] { return !answers.empty(); });
        EXPECT_EQ(answers.count(), 1u);
        auto answer = std::make_shared<Answer>();
        // A timeout inside settle only leaves settle, so execution still gets here without an
        // answer. The default Answer, a failure without an error, is then returned instead of
        // reading a record that does not exist.
        if (!answers.empty()) *answer = {answers.last<0>(), answers.last<1>()};
        return answer;
    }
    // Waits for one request rather than for an answer, because some background checks never give
    // one.
    void fetchInBackground() { runBackgroundCheck(EmailAccountsWorker::fetchEmailAccountsWhileInBackground); }
};

TEST_F(EmailAccountsWorkerTest, AReplyStoresTheLimitPremiumFlagFailedCountMailboxesAndHash) {
    // The third mailbox has a status but neither id nor address, so it cannot be decoded.
    server_.script("/data/EmailAccounts", {ScriptedReply::json(200, {{"maxAccountsAllowed", 3},
                                                                     {"isPremium", true},
                                                                     {"emailAccounts",
                                                                      {mailbox(1, "ann@gmail.com", "Active"),
                                                                       mailbox(2, "ann@outlook.com", "ReAuthenticate"),
                                                                       {{"status", "ReAuthenticate"}}}},
                                                                     {"hashCode", "h1"}})});
    auto answer = fetch();
    EXPECT_TRUE(answer->isSuccess);
    EXPECT_FALSE(answer->error);
    EXPECT_EQ(server_.requests().at(0).method, "GET");
    EXPECT_EQ(GlobalVariables::maxAccountsAllowed(), 3);
    EXPECT_TRUE(AccountManager::sharedInstance().isPremiumUser());
    EXPECT_EQ(GlobalVariables::failedAccountsCount(), 2) << "a mailbox that does not decode still counts";
    auto listed = AccountManager::sharedInstance().getConnectedEmailAddressArray();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[1]->emailAddress, "ann@outlook.com");
    EXPECT_EQ(UserDefaultsHelper::getEmailUserAccountHash(), "h1");
}

TEST_F(EmailAccountsWorkerTest, MissingOrMistypedMembersSkipOnlyTheirOwnStep) {
    struct Case {
        const char* name;
        json reply;
        int limit;
        bool premium;
    };
    // The premium flag is read only after a usable limit: with the limit missing or given as text,
    // a true flag is ignored. The reverse does not hold, since a limit of 4 is stored even when
    // the flag is text. In no row does the odd content turn the request into a failure.
    const std::vector<Case> cases = {
        {"premium without a limit", {{"isPremium", true}}, 0, false},
        {"limit as text", {{"maxAccountsAllowed", "3"}, {"isPremium", true}}, 0, false},
        {"premium as text", {{"maxAccountsAllowed", 4}, {"isPremium", "true"}}, 4, false},
        {"a list, not an object", json::array({1}), 0, false},
        {"no body", nullptr, 0, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Both values are process-wide and would otherwise carry over from the row before, where a
        // limit of 4 would hide that a later reply stored nothing.
        GlobalVariables::maxAccountsAllowed() = 0;
        AccountManager::sharedInstance().setIsPremiumUser(false);
        // A null in the table stands for a reply with an empty body, which has to be scripted as
        // raw text.
        server_.script("/data/EmailAccounts", {testCase.reply.is_null() ? ScriptedReply::raw(200, "")
                                                                        : ScriptedReply::json(200, testCase.reply)});
        auto answer = fetch();
        EXPECT_TRUE(answer->isSuccess);
        EXPECT_FALSE(answer->error);
        EXPECT_EQ(GlobalVariables::maxAccountsAllowed(), testCase.limit);
        EXPECT_EQ(AccountManager::sharedInstance().isPremiumUser(), testCase.premium);
        EXPECT_FALSE(UserDefaultsHelper::getEmailUserAccountHash());
    }
}

TEST_F(EmailAccountsWorkerTest, AFailedRequestHandsOnTheErrorAndStoresNothing) {
    // Starts from a value other than zero, so the check at the end can tell a limit that was left
    // alone from one that was reset.
    GlobalVariables::maxAccountsAllowed() = 2;
    server_.script("/data/EmailAccounts", {ScriptedReply::json(500, {{"message", "down"}})});
    auto answer = fetch();
    EXPECT_FALSE(answer->isSuccess);
    ASSERT_TRUE(answer->error);
    EXPECT_EQ(answer->error->domain, "QK");
    EXPECT_EQ(GlobalVariables::maxAccountsAllowed(), 2);
}

TEST_F(EmailAccountsWorkerTest, TheBackgroundCheckNotifiesOnlyAboutAChangedHash) {
    // The hash that the first background reply is compared with.
    UserDefaultsHelper::saveEmailUserAccountHash("h1");
    auto reply = [](const char* hash, json mailboxes) {
        return ScriptedReply::json(
            200, {{"hashCode", hash}, {"emailAccounts", std::move(mailboxes)}, {"maxAccountsAllowed", 9}});
    };
    // One reply for each of the six checks below, used up in this order; moving a check means
    // moving its reply.
    server_.script("/data/EmailAccounts",
                   {reply("h1", json::array({mailbox(1, "ann@gmail.com", "Active")})),
                    reply("h2", json::array({mailbox(1, "ann@gmail.com", "Active")})),
                    reply("h3", json::array({mailbox(1, "ann@gmail.com", "ReAuthenticate"),
                                             {{"emailAccountId", 2}, {"status", "ReAuthenticate"}},
                                             mailbox(3, "ann@outlook.com", "ReAuthenticate")})),
                    ScriptedReply::json(200, {{"hashCode", "h4"}}), ScriptedReply::json(200, json::array()),
                    ScriptedReply::json(500, {{"message", "down"}})});

    fetchInBackground();  // unchanged
    EXPECT_TRUE(notices().empty());

    // The mailboxes are the same as before and only the hash differs, which is enough for the
    // general notice.
    fetchInBackground();  // changed, nobody to sign in again
    auto synced = notices();
    ASSERT_EQ(synced.size(), 1u);
    EXPECT_EQ(synced[0].content.body, localizedString("QK_User_Accounts_Notification"));
    EXPECT_EQ(synced[0].content.title, "");
    EXPECT_EQ(synced[0].content.badge, 1);
    EXPECT_EQ(linkOf(synced[0]), "qk://login");
    EXPECT_EQ(UserDefaultsHelper::getEmailUserAccountHash(), "h2");

    // Three mailboxes need a new sign-in, but number 2 has no address and gets no notice.
    fetchInBackground();  // changed, two mailboxes with an address to sign in again
    auto failed = notices();
    // Pending notices add up: the general one from the previous check is still at index 0, and the
    // two new ones follow it. Their identifiers must differ, as each stands for its own mailbox.
    ASSERT_EQ(failed.size(), 3u);
    EXPECT_EQ(failed[1].content.body, localizedString("QK_User_Accounts_Fail_Notification", "", "ann@gmail.com"));
    EXPECT_EQ(failed[2].content.body, localizedString("QK_User_Accounts_Fail_Notification", "", "ann@outlook.com"));
    EXPECT_NE(failed[1].identifier, failed[2].identifier);

    fetchInBackground();  // no mailbox list: the hash is neither compared nor stored
    // The reply carried "h4", but without a list beside it the stored hash stays at "h3".
    EXPECT_EQ(UserDefaultsHelper::getEmailUserAccountHash(), "h3");
    fetchInBackground();  // not an object: no answer
    fetchInBackground();  // failure
    // Six checks give five answers. The reply that was a list instead of an object called no
    // completion, and only the server error answered false.
    EXPECT_EQ(backgroundAnswers, (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(notices().size(), 3u);
    EXPECT_EQ(GlobalVariables::maxAccountsAllowed(), 0) << "the background check stores nothing but the hash";
    // This includes the check that gave no answer: its background task was ended all the same.
    EXPECT_EQ(platform::BackgroundTasks::shared().runningCount(), 0u) << "each check ended its task";
    EXPECT_EQ(EmailAccountsWorker::backgroundTask, platform::BackgroundTaskInvalid);
}

TEST_F(EmailAccountsWorkerTest, AnUnansweredBackgroundCheckEndsItsTaskWhenItExpires) {
    // An expired token is dealt with by the session prompt, and the caller's completion is not
    // called.
    server_.script("/data/EmailAccounts",
                   {ScriptedReply::json(401, {{"fault", {{"detail", {{"errorcode", "steps.jwt.TokenExpired"}}}}}})});
    fetchInBackground();
    EXPECT_TRUE(backgroundAnswers.empty());
    EXPECT_EQ(prompt_->prompts, 1);
    // With no answer the task stays open. Only its expiration, reached below by moving the loop's
    // time on, closes it and clears the stored identifier.
    EXPECT_NE(EmailAccountsWorker::backgroundTask, platform::BackgroundTaskInvalid);
    testsupport::runLoop().advance(platform::BackgroundTasks::shared().expirationSeconds);
    EXPECT_EQ(EmailAccountsWorker::backgroundTask, platform::BackgroundTaskInvalid);
    EXPECT_EQ(platform::BackgroundTasks::shared().runningCount(), 0u);
}

// Adds nothing to the shared fixture; it gives these tests a name of their own.
class DetachEmailAccountWorkerTest : public LocalDataServiceFixture {};

TEST_F(DetachEmailAccountWorkerTest, TheIdentifierGoesAsTextAndTheReplyIsPassedOnUninterpreted) {
    server_.script("/data/DetachEmailAccount",
                   {ScriptedReply::json(200, {{"Status", "Email accounts detached successfully"}}),
                    ScriptedReply::raw(200, ""), ScriptedReply::json(400, {{"message", "no such mailbox"}})});
    std::vector<DetachEmailAccountResponseModel> answers;
    // Sends one detach request and waits for its answer before returning, so that the answers, the
    // requests and the scripted replies line up by index.
    auto detach = [&](std::optional<std::string> id) {
        DetachEmailAccountRequestModel request;
        request.emailAccountId = std::move(id);
        auto before = answers.size();
        // The callback writes to a local of this test by reference, which holds because settle
        // keeps the test here until the answer is in.
        DetachEmailAccountWorker().postDetachConnectedEmailWithCognito(
            request, [&](DetachEmailAccountResponseModel response) { answers.push_back(std::move(response)); });
        settle([&] { return answers.size() > before; });
    };
    detach("10002");
    detach(std::nullopt);
    detach("7");
    ASSERT_EQ(answers.size(), 3u);
    auto requests = server_.requests();
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].jsonBody(), (json{{"emailAccountId", "10002"}}));
    // A missing identifier is left out, so the body is an empty object; the request is sent
    // nevertheless.
    EXPECT_EQ(requests[1].jsonBody(), json::object());

    EXPECT_EQ(answers[0].isSuccess, true);
    // The reply is handed on as it came, including the capital letter of its key.
    EXPECT_EQ(answers[0].jsonResponse, (json{{"Status", "Email accounts detached successfully"}}));
    EXPECT_FALSE(answers[0].error);
    EXPECT_EQ(answers[1].isSuccess, true);
    // An empty body is still a success, just without JSON.
    EXPECT_FALSE(answers[1].jsonResponse);
    EXPECT_EQ(answers[2].isSuccess, false);
    // The body of a refused request is not passed on as a response; the caller gets only the
    // error.
    EXPECT_FALSE(answers[2].jsonResponse);
    ASSERT_TRUE(answers[2].error);
    EXPECT_EQ(answers[2].error->domain, "QK");

    // The identifier is optional when decoding too, so an empty object gives a request without
    // one.
    auto empty = DetachEmailAccountRequestModel::decode(json::object());
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->emailAccountId);
}

class OAuthWorkerTest : public LocalDataServiceFixture {
protected:
    // Runs one credential hand-over to its end. The outer optional is empty when no reply arrived
    // or when the worker itself answered with nothing.
    std::optional<ScanIdRetrievalResponseModel> pass() {
        testsupport::CallRecorder<std::optional<ScanIdRetrievalResponseModel>> replies;
        OAuthWorker().passOAuth(replies.callback());
        // The client may repeat this call after a delay, so the wait moves the loop's time on
        // between rounds instead of giving up.
        settleAcrossRetries([&] { return !replies.empty(); });
        EXPECT_EQ(replies.count(), 1u);
        return replies.empty() ? std::nullopt : replies.last();
    }
};

// What is sent depends on the flow: the connected mailbox normally, the user while signing up. The
// answers of pass are ignored here, since only the request body matters.
TEST_F(OAuthWorkerTest, TheCredentialOfTheMailboxBeingConnectedIsSent) {
    server_.script("/data/IngestEmailScan", {ScriptedReply::json(200, {{"scanId", "s1"}})});
    GlobalVariables::isSignUpFlow() = false;
    KestrovaManager::connectedEmail() = ConnectedEmail("ann@outlook.com");
    KestrovaManager::connectedEmail()->emailProviderModel = EmailProviderModel::withRefreshToken(
        true, "ann@hotmail.com", std::nullopt, EmailProvider::outlook, "ms-refresh");
    pass();
    EXPECT_EQ(
        server_.requests().back().jsonBody(),
        (json{{"emailAddress", "ann@hotmail.com"}, {"emailProvider", "outlook"}, {"refreshToken", "ms-refresh"}}));

    // With nothing being connected the request still goes out, with an empty object as its body.
    KestrovaManager::connectedEmail().reset();
    pass();
    EXPECT_EQ(server_.requests().back().jsonBody(), json::object()) << "no mailbox being connected";

    // Switches to the other source and empties that as well.
    GlobalVariables::isSignUpFlow() = true;
    KestrovaManager::user().reset();
    pass();
    EXPECT_EQ(server_.requests().back().jsonBody(), json::object()) << "no user while signing up";
}

TEST_F(OAuthWorkerTest, RepliesBecomeTheScanIdOrOneClearFailure) {
    struct Case {
        const char* name;
        ScriptedReply reply;
        bool isSuccess;
        std::optional<std::string> scanId;
        std::optional<std::string> sessionScanId;
        std::optional<std::string> errorDomain;
    };
    // An empty object counts as success and clears the session's scan id, whereas each failure
    // leaves "earlier" in place. The error domain tells failures apart: a body that is there but
    // does not decode gives NSCocoaErrorDomain, while a missing body or a server error gives QK.
    const std::vector<Case> cases = {
        {"scan id", ScriptedReply::json(200, {{"scanId", "scan-9"}}), true, "scan-9", "scan-9", std::nullopt},
        {"empty object", ScriptedReply::json(200, json::object()), true, std::nullopt, std::nullopt, std::nullopt},
        {"numeric scan id", ScriptedReply::json(200, {{"scanId", 9}}), false, std::nullopt, "earlier",
         "NSCocoaErrorDomain"},
        {"a list", ScriptedReply::json(200, json::array({"scan-9"})), false, std::nullopt, "earlier",
         "NSCocoaErrorDomain"},
        {"no body", ScriptedReply::raw(200, ""), false, std::nullopt, "earlier", "QK"},
        {"service error", ScriptedReply::json(500, {{"message", "down"}}), false, std::nullopt, "earlier", "QK"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Set again for each row, because the first row stores "scan-9" and the second clears the
        // value.
        KestrovaManager::scanId() = "earlier";
        server_.script("/data/IngestEmailScan", {testCase.reply});
        auto reply = pass();
        // ASSERT, because the lines after it dereference both the reply and its response model.
        ASSERT_TRUE(reply);
        ASSERT_TRUE(reply->wsResponseModel);
        EXPECT_EQ(reply->wsResponseModel->isSuccess, testCase.isSuccess);
        EXPECT_EQ(reply->scanId, testCase.scanId);
        EXPECT_EQ(KestrovaManager::scanId(), testCase.sessionScanId);
        // Turns the optional error into an optional domain, so that a row expecting no error is
        // compared in the same way as one expecting a domain.
        EXPECT_EQ(reply->wsResponseModel->error ? std::optional(reply->wsResponseModel->error->domain) : std::nullopt,
                  testCase.errorDomain);
    }
}

}  // namespace
