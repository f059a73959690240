/*
 * Exercises the login worker: password and refresh-token logins, sign-out, the mailbox check and
 * the fetching of the legal documents. By default the worker's requests land in a recorder, and
 * the test plays the service by calling a recorded request's success or error callback. Tests that
 * care about paths and bodies call useServer() before the worker, which swaps in a client wired to
 * a local server. The messaging instance, the managers and the keychain are shared state, so
 * results are read back from them as well as from completions. Anything asynchronous needs the run
 * loop driven before it is checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Core/Models/LegalPolicesResponseModel.h"
#include "Kestrova/Scenes/Login/LoginWorker.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/LocalAuthManager.h"
#include "Kestrova/Core/Messaging/MessagingApigee.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"
#include "Tests/Kestrova/Core/Messaging/ServiceTestServer.h"
#include "Tests/Support/RecordingMessaging.h"

using nlohmann::json;
using testsupport::runLoop;
using testsupport::ScriptedReply;

namespace {

// Records the mailbox check's answers.
struct MailboxAnswers {
    // The returned callback holds a pointer to this object, so the object has to outlive the
    // request. An error takes precedence over the flag: found together with an error "Service
    // down" is recorded as "failed Service down", not "found". Each call appends, so a completion
    // that fires twice shows up as two entries.
    LoginWorker::ConnectedEmailsCompletion record() {
        return [this](bool found, std::optional<platform::Error> error) {
            calls.push_back(error ? "failed " + error->localizedDescription : found ? "found" : "none");
        };
    }
    std::vector<std::string> calls;
};

class LoginWorkerTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        // The base set-up runs first and the recorder goes in last; TearDown undoes this in
        // reverse, removing the instance before the base cleans up.
        SceneTest::SetUp();
        testing::setMessagingInstance(messaging_);
    }
    void TearDown() override {
        testing::setMessagingInstance(nullptr);
        SceneTest::TearDown();
    }

    // The real client, talking to the local server.
    void useServer() {
        auto client = MessagingApigee::create();
        testsupport::connectToServer(*client, server_);
        testing::setMessagingInstance(client);
    }
    // The count is the server's running total, not the number of new requests, so callers read it
    // beforehand and pass that value plus one. A timeout fails the test, but the ASSERT leaves
    // only this helper, and the caller carries on.
    void awaitRequests(std::size_t count) {
        ASSERT_TRUE(runLoop().runUntil([&] { return server_.requestCount() >= count; }, 5.0));
        // The predicate is never true, so the loop runs for the full 0.1 seconds. The count can
        // rise before the reply has been handled, and this gives the reply time to arrive.
        runLoop().runUntil([] { return false; }, 0.1);
    }

    std::shared_ptr<RecordingMessaging> messaging_ = std::make_shared<RecordingMessaging>();
    // Built with the fixture, before SetUp installs any messaging instance. The tests therefore
    // depend on the worker picking up the current instance when a request is made, which is also
    // what lets useServer() take effect afterwards.
    std::shared_ptr<LoginWorker> worker_ = LoginWorker::create();
    MailboxAnswers answers_;
    testsupport::ServiceTestServer server_;
};

TEST_F(LoginWorkerTest, ThePasswordLoginAsksForTheScopeThatTheBiometricSwitchAllowsWhateverTheCallerPasses) {
    useServer();
    server_.script("/auth/login", {ScriptedReply::json(200, {{"access_token", "a"}, {"refresh_token", "r"}})});
    struct Case {
        bool biometricLogin;
        LoginRequest::Scope passed;
        std::string sent;
    };
    // Each case passes the scope opposite to the expected one, so a worker that merely forwarded
    // its argument would fail both. With the switch on, email is passed and "offline_access" must
    // be sent; with it off, offline is passed and "email" must be sent.
    const std::vector<Case> cases = {{true, LoginRequest::Scope::email, "offline_access"},
                                     {false, LoginRequest::Scope::offline, "email"}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.sent);
        LocalAuthManager::shared().updateUserDefaults(testCase.biometricLogin);
        auto before = server_.requestCount();
        worker_->validateAuth0Login("ann", "S3cret pw", testCase.passed, nullptr);
        awaitRequests(before + 1);
        auto body = server_.requests().back().jsonBody();
        EXPECT_EQ(body["scope"], testCase.sent);
        EXPECT_EQ(body["username"], "ann");
    }
}

TEST_F(LoginWorkerTest, APasswordLoginKeepsThePasswordInMemoryAndStoresTheUserNameASecondLater) {
    useServer();
    server_.script("/auth/login", {ScriptedReply::json(200, {{"access_token", "a"}, {"refresh_token", "r"}})});
    std::vector<std::optional<platform::Error>> answers;
    worker_->validateAuth0Login("ann", "S3cret pw", LoginRequest::Scope::email,
                                [&](std::optional<platform::Error> error) { answers.push_back(error); });
    ASSERT_TRUE(runLoop().runUntil([&] { return !answers.empty(); }, 5.0));
    EXPECT_EQ(answers, (std::vector<std::optional<platform::Error>>{std::nullopt}));
    EXPECT_EQ(KestrovaManager::currentPassword(), "S3cret pw");
    // This has to come before the clock is advanced: the login has already been answered here, yet
    // the name must still be absent.
    EXPECT_EQ(UserKeychainStorageWorker::getLoggedInUsername(), std::nullopt) << "not before the delay";
    runLoop().advance(LoginWorker::loggedInUsernameStoreDelay);
    EXPECT_EQ(UserKeychainStorageWorker::getLoggedInUsername(), "ann");
    EXPECT_EQ(keychain_->stringForKey(BIOMETRIC_USER_NAME), "ann");
    // The password may live in KestrovaManager for the session, but neither of these keychain
    // entries may exist after a login.
    for (const auto& key : {std::string("credentials"), std::string("password")})
        EXPECT_FALSE(keychain_->objectForKey(key));
}

TEST_F(LoginWorkerTest, ARefreshTokenLoginGoesToRenewAndLeavesTheSessionPasswordAsItWas) {
    useServer();
    server_.script("/auth/renew", {ScriptedReply::json(200, {{"access_token", "fresh"}})});
    // currentPassword() hands back a reference, so the test can plant a value that a refresh-token
    // login must not overwrite.
    KestrovaManager::currentPassword() = "earlier";
    // The outer optional tells whether the completion ran, the inner one whether it carried an
    // error. A plain optional could not tell success from no answer yet.
    std::optional<std::optional<platform::Error>> answer;
    worker_->validateAuth0LoginWithRefreshToken("stored-refresh",
                                                [&](std::optional<platform::Error> error) { answer = error; });
    ASSERT_TRUE(runLoop().runUntil([&] { return answer.has_value(); }, 5.0));
    EXPECT_EQ(*answer, std::nullopt);
    EXPECT_EQ(server_.requests().back().path, "/auth/renew");
    // Comparing the whole body means any extra field sent along with the token fails the test.
    EXPECT_EQ(server_.requests().back().jsonBody(), (json{{"refresh_token", "stored-refresh"}}));
    EXPECT_EQ(KestrovaManager::currentPassword(), "earlier");
}

TEST_F(LoginWorkerTest, FailuresReachTheCallerUnchangedAndAFailureWithoutAnErrorStillAnswers) {
    std::vector<std::optional<platform::Error>> answers;
    auto record = [&](std::optional<platform::Error> error) { answers.push_back(error); };
    worker_->validateAuth0Login("ann", "pw", LoginRequest::Scope::email, record);
    worker_->renewRefreshToken(record);
    // Requests are recorded in the order they were made, so index 0 is the login and index 1 the
    // renewal. Stopping here on a wrong count keeps the indexing below within bounds.
    ASSERT_EQ(messaging_->calls.size(), 2u);
    platform::Error refused{"QK", 1000014, "Wrong user name or password"};
    messaging_->calls[0].error(refused);
    messaging_->calls[1].error(std::nullopt);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], refused);
    ASSERT_TRUE(answers[1]);
    // A failure that arrives with no error must not look like success, so the worker supplies an
    // error of its own with code 666.
    EXPECT_EQ(answers[1]->code, 666);
}

// Builds a complete reply in which all four documents share one version and each url ends in its
// own key, so privacyPolicy gets privacyPolicy.rtf. That lets a test tell which entry a decoded
// model came from.
json legalList(const std::string& version) {
    json list = {{"termsAndConditionsId", 11}};
    for (const auto* key : {"termsAndConditions", "privacyPolicy", "openSource", "premiumTermsAndConditions"}) {
        list[key] = {{"url", std::string("https://legal.test/") + key + ".rtf"}, {"version", version}};
    }
    return list;
}

TEST_F(LoginWorkerTest, SignOutEndsTheSessionButKeepsWhatBiometricLoginAndRememberMeNeed) {
    UserKeychainStorageWorker::storeAccessToken("access");
    UserKeychainStorageWorker::storeRefreshToken("refresh", "ann");
    UserKeychainStorageWorker::storeLoggedInUsername("ann");
    keychain_->set(true, "rememberme");
    keychain_->set(std::string("ann"), "emailid");
    KestrovaManager::user() = User(std::string("ann"));
    KestrovaManager::isLoggedIn() = true;
    auto account = AccountModel::create();
    account->emailAccount = "ann@gmail.com";
    AccountManager::sharedInstance().setScannedAccountsDict({account});
    // Proves the accounts are there before sign-out; otherwise the later check that they are gone
    // could pass without anything having been cleared.
    ASSERT_TRUE(AccountManager::sharedInstance().getScannedAccountsArray());
    worker_->getTermsAndConditionsVersion(nullptr);
    messaging_->callsOf("termsAndConditionsGet").at(0).success(legalList("1.0"));
    auto legal = AccountManager::sharedInstance().currentLegalPolicesResponseModel();
    ASSERT_TRUE(legal);

    worker_->signOutAuth0();

    EXPECT_FALSE(UserKeychainStorageWorker::getAccessToken());
    EXPECT_FALSE(KestrovaManager::user());
    EXPECT_FALSE(KestrovaManager::isLoggedIn());
    EXPECT_FALSE(AccountManager::sharedInstance().getScannedAccountsArray());
    EXPECT_EQ(UserKeychainStorageWorker::getRefreshToken(), "refresh");
    EXPECT_EQ(keychain_->stringForKey(BIOMETRIC_USER_NAME), "ann");
    EXPECT_EQ(UserKeychainStorageWorker::getLoggedInUsername(), "ann");
    EXPECT_EQ(keychain_->boolForKey("rememberme"), true);
    EXPECT_EQ(keychain_->stringForKey("emailid"), "ann");
    EXPECT_EQ(AccountManager::sharedInstance().currentLegalPolicesResponseModel(), legal)
        << "the legal list stays until the next one arrives";
}

json mailbox(int id, std::optional<std::string> lastScanTime) {
    json box = {
        {"emailAccountId", id}, {"emailAddress", "box" + std::to_string(id) + "@gmail.com"}, {"status", "Active"}};
    // Without a time the key is left out altogether rather than set to null.
    if (lastScanTime) box["lastScanTime"] = *lastScanTime;
    return box;
}

TEST_F(LoginWorkerTest, TheMailboxCheckTellsTheDelegateAndSavesTheLatestScanTime) {
    struct Case {
        const char* name;
        json mailboxes;
        std::vector<std::string> calls;
        std::optional<std::string> savedScanTime;
    };
    // The latest time sits in the middle of three, so taking the first or the last mailbox would
    // give the wrong answer. The last case shows that mailboxes without a scan time still count as
    // found, while nothing is saved.
    const std::vector<Case> cases = {
        {"no mailbox", json::array(), {"none"}, std::nullopt},
        {"latest of several",
         json::array({mailbox(1, "2018-02-10T18:45:12.000Z"), mailbox(2, "2019-01-02T03:04:05.000Z"),
                      mailbox(3, "2018-12-31T23:59:59.000Z")}),
         {"found"},
         "2019-01-02T03:04:05.000Z"},
        {"no scan time", json::array({mailbox(1, std::nullopt), mailbox(2, std::nullopt)}), {"found"}, std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The cases share one fixture, so each starts by clearing what the previous one left.
        // Otherwise the 2019 scan time would still be stored in the last case, and the request
        // count below would exceed one.
        testing::resetAccountManager();
        defaults_->removeObject("lastscantime");
        answers_.calls.clear();
        messaging_->calls.clear();
        worker_->getConnectedEmails(answers_.record());
        auto requests = messaging_->callsOf("emailAccountsGet");
        ASSERT_EQ(requests.size(), 1u);
        requests[0].success(json{
            {"emailAccounts", testCase.mailboxes}, {"maxAccountsAllowed", 3}, {"isPremium", false}, {"hashCode", "h"}});
        runLoop().runUntilIdle();
        EXPECT_EQ(answers_.calls, testCase.calls);
        EXPECT_EQ(UserDefaultsHelper::getLastScanTime(), testCase.savedScanTime);
    }
}

TEST_F(LoginWorkerTest, AFailedMailboxListIsReportedWithoutATokenAndEndsTheCallersWait) {
    // A distinctive token is stored so that the search through all analytics text at the end would
    // find it if the failure report included it.
    UserKeychainStorageWorker::storeAccessToken("secret-access-token");
    worker_->getConnectedEmails(answers_.record());
    messaging_->callsOf("emailAccountsGet").at(0).error(platform::Error{"QK", 999999, "Service down"});
    runLoop().runUntilIdle();
    EXPECT_EQ(answers_.calls, (std::vector<std::string>{"failed Service down"}));
    auto actions = hits("action");
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(tag(actions[0], "prop29"), "KESTROVA:T:Login-GetConnectedEmailsCallFailed-Service down");
    EXPECT_EQ(allAnalyticsText().find("secret-access-token"), std::string::npos);
}

TEST_F(LoginWorkerTest, TheTermsStepCountsAnyReplyAsSuccessAndOnlyAFailureAsFailure) {
    std::vector<std::pair<bool, std::optional<platform::Error>>> answers;
    auto record = [&](bool success, std::optional<platform::Error> error) { answers.emplace_back(success, error); };
    worker_->getTermsAndConditionsVersion(record);
    worker_->getTermsAndConditionsVersion(record);
    auto calls = messaging_->callsOf("termsAndConditionsGet");
    ASSERT_EQ(calls.size(), 2u);
    // An array is not a usable legal list, yet the step still reports success without an error;
    // only the error callback produces false.
    calls[0].success(json::array({"not", "an", "object"}));
    platform::Error down{"QK", 666, "down"};
    calls[1].error(down);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], (std::pair<bool, std::optional<platform::Error>>{true, std::nullopt}));
    EXPECT_EQ(answers[1], (std::pair<bool, std::optional<platform::Error>>{false, down}));
}

TEST_F(LoginWorkerTest, TheTermsStepStoresADecodedListAndKeepsTheEarlierOneWhenTheReplyCannotBeRead) {
    auto stored = [] { return AccountManager::sharedInstance().currentLegalPolicesResponseModel(); };
    // Sends one request, answers the newest recorded one and returns what the completion reported.
    // The completion writes to a local variable, so it has to run before the lambda returns; an
    // empty result means it did not, and fails the comparison with true.
    auto answer = [this](std::optional<json> reply) {
        std::optional<bool> success;
        worker_->getTermsAndConditionsVersion([&](bool ok, std::optional<platform::Error>) { success = ok; });
        messaging_->callsOf("termsAndConditionsGet").back().success(std::move(reply));
        return success;
    };
    EXPECT_EQ(answer(legalList("1.0")), true);
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->privacyPolicyModel->urlValue(), "https://legal.test/privacyPolicy.rtf");
    auto first = stored();

    auto withoutPremium = legalList("2.0");
    withoutPremium.erase("premiumTermsAndConditions");
    // Three ways to be unreadable: one of the four documents missing, an array instead of an
    // object, and no body at all. Each is still answered with true, and the stored list must stay
    // equal to the first, with no partial update from the 2.0 entries.
    const std::vector<std::optional<json>> unreadable = {
        withoutPremium, json::array({"https://legal.test/t.rtf", "1.0"}), std::nullopt};
    for (const auto& reply : unreadable) {
        EXPECT_EQ(answer(reply), true);
        EXPECT_EQ(stored(), first);
    }

    // The same version was rejected above when the premium entry was missing, so it is
    // completeness that decides whether the list is stored.
    EXPECT_EQ(answer(legalList("2.0")), true);
    EXPECT_EQ(stored()->openSourceModel->version(), "2.0") << "a later list replaces the earlier one whole";
}

}  // namespace
