/*
 * Runs the account discovery workers and the hourly background checks against a scripted local
 * HTTP service. A test scripts replies for a path, drives a worker through the fixture's helpers,
 * then checks the answer together with what the run leaves behind: stored scan id, account hash,
 * login flag, notices and running background tasks. Foreground calls return a response model,
 * while background calls are judged by the booleans in backgroundAnswers and by the notices
 * raised. Much of this state is shared by the whole process, so tests that loop over cases set it
 * up again for each round or rely on it surviving.
 */
#include <gtest/gtest.h>

#include <set>

#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/Core/Messaging/MessagingImplBase.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Kestrova/Core/Utils.h"
#include "Kestrova/Core/Workers/AccountDiscoveryCompletedWorker.h"
#include "Kestrova/Core/Workers/AccountDiscoveryProgressWorker.h"
#include "Kestrova/Core/Workers/BackgroundChecks.h"
#include "Kestrova/Core/Workers/EmailAccountsWorker.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/UI/App/Application.h"
#include "Tests/Kestrova/Core/Workers/LocalDataServiceFixture.h"
#include "Tests/Support/Ports.h"
#include "Tests/Support/RecordingMessaging.h"

using nlohmann::json;
using testsupport::ScriptedReply;

namespace {

class AccountDiscoveryProgressWorkerTest : public LocalDataServiceFixture {
protected:
    // askOnce supplies the completion, so the lambda is generic and the test gets the delivered
    // model back as a plain value.
    AccountDiscoveryProgressResponseModel ask() {
        return askOnce<AccountDiscoveryProgressResponseModel>(
            [](auto completion) { AccountDiscoveryProgressWorker().getAccountDiscoveryProgress(completion); });
    }
    // The answer is added to backgroundAnswers, so a test that loops over cases has to clear that
    // list before each call.
    void checkInBackground() {
        runBackgroundCheck(AccountDiscoveryProgressWorker::getAccountDiscoveryProgressWhileInBackground);
    }
};

// Three outcomes are kept apart: a known state, an object whose state is missing or unknown (a
// success without a status), and a reply that is no object (no success, yet no error either).
TEST_F(AccountDiscoveryProgressWorkerTest, TheForegroundAsksAboutTheSessionsScanAndDecodesItsState) {
    struct Case {
        const char* name;
        ScriptedReply reply;
        std::optional<AccountDiscoveryProgressStatus> status;
        // Tells whether the reply was an object that could be read, not whether it held a known
        // state: "Paused" still gives true.
        bool isSuccess;
    };
    const std::vector<Case> cases = {
        {"running", ScriptedReply::json(200, {{"Status", "Running"}}), AccountDiscoveryProgressStatus::running, true},
        {"completed", ScriptedReply::json(200, {{"Status", "Completed"}}), AccountDiscoveryProgressStatus::completed,
         true},
        {"unknown state", ScriptedReply::json(200, {{"Status", "Paused"}}), std::nullopt, true},
        {"no state", ScriptedReply::json(200, {{"Progress", 50}}), std::nullopt, true},
        {"a list", ScriptedReply::json(200, json::array({"Running"})), std::nullopt, false},
    };
    // The foreground call takes the scan id from this session value, whereas the background check
    // takes it from the keychain.
    KestrovaManager::scanId() = "scan-5";
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        server_.script("/data/ScanStatus", {testCase.reply});
        auto answer = ask();
        EXPECT_EQ(answer.status, testCase.status);
        // Asserted rather than expected because the next lines dereference it.
        ASSERT_TRUE(answer.wsResponseModel);
        EXPECT_EQ(answer.wsResponseModel->isSuccess, testCase.isSuccess);
        EXPECT_FALSE(answer.wsResponseModel->error);
    }
    // The scan id is the same in every round, so looking at the last request is enough.
    EXPECT_EQ(server_.requests().back().method, "POST");
    EXPECT_EQ(server_.requests().back().jsonBody(), (json{{"scanId", "scan-5"}}));
}

// The service's own text, "down", does not reach the caller. The error carries code 666 and the
// text the app keeps for that code.
TEST_F(AccountDiscoveryProgressWorkerTest, AForegroundFailureKeepsDomainAndCodeWithTheAppsText) {
    server_.script("/data/ScanStatus", {ScriptedReply::json(500, {{"message", "down"}})});
    auto answer = ask();
    EXPECT_FALSE(answer.status);
    EXPECT_EQ(answer.wsResponseModel->isSuccess, false);
    ASSERT_TRUE(answer.wsResponseModel->error);
    EXPECT_EQ(answer.wsResponseModel->error->domain, "QK");
    EXPECT_EQ(answer.wsResponseModel->error->code, 666);
    EXPECT_EQ(answer.wsResponseModel->error->localizedDescription, Utils::getErrorMessage(666));
}

// A notice and the end of the scan go together: where one is raised, the stored scan id is gone
// and the user counts as logged in; where none is, both stay as they were. The boolean answer is
// separate from this, since a scan in state "Error" answers true and a service failure answers
// false, though both raise the same notice.
TEST_F(AccountDiscoveryProgressWorkerTest, TheBackgroundCheckEndsAFinishedScanWithOneNotice) {
    struct Case {
        const char* name;
        ScriptedReply reply;
        std::optional<std::string> notice;  // the key of the notice's text
        // Compared only in the rows that expect a notice.
        std::string link;
        // What the completion receives: true when an object came back, whatever its state, and
        // false for a list or a failed request.
        bool answer;
    };
    const std::vector<Case> cases = {
        {"running", ScriptedReply::json(200, {{"Status", "Running"}}), std::nullopt, "", true},
        {"completed", ScriptedReply::json(200, {{"Status", "Completed"}}), "QK_Acount_Discovery_Notification",
         "qk://login", true},
        {"learning step failed", ScriptedReply::json(200, {{"Status", "MLError"}}), "QK_Acount_Discovery_Notification",
         "qk://login", true},
        {"failed", ScriptedReply::json(200, {{"Status", "Error"}}), "QK_Acount_Discovery_Failure_Notification",
         "qk://gmailOrOutlookEmail", true},
        {"unknown state", ScriptedReply::json(200, {{"Status", "Paused"}}), std::nullopt, "", true},
        {"no state", ScriptedReply::json(200, json::object()), std::nullopt, "", true},
        {"a list", ScriptedReply::json(200, json::array()), std::nullopt, "", false},
        {"service failure", ScriptedReply::json(500, {{"message", "down"}}), "QK_Acount_Discovery_Failure_Notification",
         "qk://gmailOrOutlookEmail", false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Notices outlive a round, and the size check below expects only those of the current
        // case.
        center_->removeAllPendingNotificationRequests();
        testing::resetNotificationManager();  // the badge counts up from zero again
        backgroundAnswers.clear();
        // A case that raises a notice leaves this flag true, so it must be lowered again or the
        // silent cases would fail.
        KestrovaManager::isLoggedIn() = false;
        // Stored anew each round because a finished scan removes it, and without a stored id no
        // request is sent.
        UserKeychainStorageWorker::storeAccountDiscoveryScanID("scan-8");
        server_.script("/data/ScanStatus", {testCase.reply});
        checkInBackground();
        EXPECT_EQ(server_.requests().back().jsonBody(), (json{{"scanId", "scan-8"}}));
        EXPECT_EQ(backgroundAnswers, std::vector<bool>{testCase.answer});
        auto raised = notices();
        if (testCase.notice) {
            ASSERT_EQ(raised.size(), 1u);
            EXPECT_EQ(raised[0].content.body, localizedString(*testCase.notice));
            EXPECT_EQ(linkOf(raised[0]), testCase.link);
            EXPECT_EQ(raised[0].content.badge, 1);
            // With the id gone, a later check has nothing to ask about, so the same scan cannot
            // raise a second notice.
            EXPECT_FALSE(UserKeychainStorageWorker::getAccountDiscoveryScanID());
            EXPECT_TRUE(KestrovaManager::isLoggedIn());
        } else {
            EXPECT_TRUE(raised.empty());
            EXPECT_EQ(UserKeychainStorageWorker::getAccountDiscoveryScanID(), "scan-8");
            EXPECT_FALSE(KestrovaManager::isLoggedIn());
        }
        // Checked for the silent and failing cases as well: a background task has to be ended
        // whatever the reply was.
        EXPECT_EQ(platform::BackgroundTasks::shared().runningCount(), 0u);
    }
}

// The worker is called directly instead of through checkInBackground because the completion is
// never called here, so there is no answer to wait for.
TEST_F(AccountDiscoveryProgressWorkerTest, WithoutAStoredScanTheBackgroundCheckDoesNothing) {
    AccountDiscoveryProgressWorker::getAccountDiscoveryProgressWhileInBackground(
        [this](bool ok) { backgroundAnswers.push_back(ok); });
    // The condition never holds, so the loop runs for its full time and a stray request or answer
    // gets a chance to appear before its absence is checked.
    testsupport::runLoop().runUntil([] { return false; }, 0.1);
    EXPECT_EQ(server_.requestCount(), 0u);
    EXPECT_TRUE(backgroundAnswers.empty());
    EXPECT_EQ(platform::BackgroundTasks::shared().runningCount(), 0u);
    EXPECT_EQ(AccountDiscoveryProgressWorker::accountDiscoveryBackgroundTask, platform::BackgroundTaskInvalid);
}

// Trouble on the way to the service leaves the scan id in place so that a later check can ask
// again. A refusal sent by the service itself ends the scan like any other service failure in the
// table above.
TEST_F(AccountDiscoveryProgressWorkerTest, ANetworkFailureIsNoVerdictOnTheScanButARefusalIs) {
    struct Case {
        const char* name;
        std::string origin;
    };
    // None of these origins delivers an HTTP reply. Names under .invalid are reserved and never
    // resolve, so the last case does not depend on the network the test runs in.
    const std::vector<Case> transient = {
        {"dropped connection", server_.droppingOrigin()},
        {"refused connection", "http://127.0.0.1:" + std::to_string(testsupport::closedPort())},
        {"unknown host", "http://no-such-host.invalid"},
    };
    // Stored once for all three rounds: if one of them removed it, the check after that round
    // would fail.
    UserKeychainStorageWorker::storeAccountDiscoveryScanID("scan-8");
    for (const auto& testCase : transient) {
        SCOPED_TRACE(testCase.name);
        // The client is pointed at a failing origin for this round and is put back after the loop,
        // where the scripted server is needed again.
        client_->apigeeBaseURL = testCase.origin + "/data/%@";
        // The handler below fills in an empty error if it is given none, so the wait ends and the
        // code check can fail instead of the test hanging.
        std::optional<platform::Error> delivered;
        // Asks the client directly, below the worker, because the worker's background answer is a
        // mere boolean that cannot show the cause of the failure.
        client_->scanStatusScanidPost(
            AccountDiscoveryRequestModel{}, [](std::optional<AccountDiscoveryProgressResponseModel>) {},
            [&](std::optional<platform::Error> error) { delivered = error ? error : platform::Error{}; });
        settle([&] { return delivered.has_value(); });
        // What the screens see stays the fatal error; the transport's own failure rides along.
        EXPECT_EQ(delivered->code, 666);
        // The background check needs this cause to tell an unreachable service from a refusal, as
        // code 666 alone also stands for a plain 500 reply.
        auto cause = MessagingImplBase::underlyingError(*delivered);
        ASSERT_TRUE(cause);
        EXPECT_EQ(cause->domain, platform::URLErrorDomain);

        backgroundAnswers.clear();
        AccountDiscoveryProgressWorker::getAccountDiscoveryProgressWhileInBackground(
            [this](bool ok) { backgroundAnswers.push_back(ok); });
        settle([&] { return !backgroundAnswers.empty(); });
        EXPECT_EQ(backgroundAnswers, std::vector<bool>{false});
        EXPECT_TRUE(notices().empty());
        EXPECT_EQ(UserKeychainStorageWorker::getAccountDiscoveryScanID(), "scan-8");
        EXPECT_EQ(platform::BackgroundTasks::shared().runningCount(), 0u);
    }

    client_->apigeeBaseURL = server_.dataBase();
    // This request fails too, but with a reply from the service, so the check raises the failure
    // notice and drops the id.
    server_.script("/data/ScanStatus", {ScriptedReply::json(403, {{"code", "AGU4030"}, {"message", "no such scan"}})});
    checkInBackground();
    auto raised = notices();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(linkOf(raised[0]), "qk://gmailOrOutlookEmail") << "a refusal by the service ends the scan";
    EXPECT_FALSE(UserKeychainStorageWorker::getAccountDiscoveryScanID());
}

// Builds a breach as the service sends it. The alert id is derived from the brand id, so brand 2
// gets alert 20, and brand id and domain should repeat those of the account it belongs to.
json breach(std::int64_t brandId, const std::string& name, const std::string& domain) {
    return {{"brandId", brandId},
            {"domain", domain},
            {"breachAlertId", brandId * 10},
            {"breachName", name},
            {"breachOverview", "o"},
            {"breachDetails", "d"},
            {"breachDate", "2020-01-02"},
            {"breachDisposition", "Unresolved"},
            {"dataClasses", json::object()},
            {"actions", nullptr}};
}

json account(const std::string& name, std::int64_t brandId, const std::string& domain, json breaches) {
    return {{"brandName", name},
            {"brandCreatedTime", "2021-03-04T05:06:07.890+0000"},
            {"emailAccount", "ann@gmail.com"},
            {"brandId", brandId},
            {"subscriberAccountId", brandId + 1000},
            {"newAccount", "false"},
            {"classification", 3},
            {"domains", json::array({{{domain, {{"domainUrl", "https://" + domain + "/privacy"}}}}})},
            {"breaches", std::move(breaches)}};
}

class AccountDiscoveryCompletedWorkerTest : public LocalDataServiceFixture {
protected:
    AccountDiscoveryResponseModel fetch() {
        return askOnce<AccountDiscoveryResponseModel>(
            [](auto completion) { AccountDiscoveryCompletedWorker().getAccountDiscoveryResults(completion); });
    }
    // Earlier answers are kept, so several calls build up one list in call order.
    void fetchInBackground() {
        runBackgroundCheck(AccountDiscoveryCompletedWorker::fetchUserAccountsWhileInBackground);
    }
};

TEST_F(AccountDiscoveryCompletedWorkerTest, AReplyFilesBreachesAndHandsBackTheAccountsInOrder) {
    server_.script("/data/UserAccounts",
                   {ScriptedReply::json(200, {{"brandDetails",
                                               {account("Beta", 2, "beta.test", {breach(2, "Beta leak", "beta.test")}),
                                                account("Alpha", 1, "alpha.test", json::array())}},
                                              {"lastLoginTime", "2021-01-02T03:04:05.000+0000"},
                                              {"hashCode", "accounts-1"}})});
    auto answer = fetch();
    ASSERT_TRUE(answer.wsResponseModel);
    EXPECT_EQ(answer.wsResponseModel->isSuccess, true);
    ASSERT_TRUE(answer.accountModelsArray);
    ASSERT_EQ(answer.accountModelsArray->size(), 2u);
    // The service sent Beta first, so this shows that the order of the reply is kept and not
    // sorted by name.
    EXPECT_EQ((*answer.accountModelsArray)[0]->friendlyName, "Beta");
    EXPECT_EQ((*answer.accountModelsArray)[1]->friendlyName, "Alpha");
    EXPECT_TRUE((*answer.accountModelsArray)[0]->associatedBreachAccountModel) << "linked with its breach";
    EXPECT_FALSE((*answer.accountModelsArray)[1]->associatedBreachAccountModel);
    EXPECT_TRUE((*answer.accountModelsArray)[1]->riskStatus) << "every account gets its risk status";
    // The time is read as UTC: 2021-01-02 begins at 1609545600, and 03:04:05 adds 11045 seconds,
    // which gives 1609556645.
    EXPECT_EQ(answer.lastLoginTime, 1609556645);
    EXPECT_EQ(KestrovaManager::lastLoginDate(), 1609556645);
    // The foreground fetch stores the hash too, and this is the value that a background check
    // compares with.
    EXPECT_EQ(UserDefaultsHelper::getUserAccountHash(), "accounts-1");
    auto breaches = AccountManager::sharedInstance().getAllBreachedAccounts();
    ASSERT_TRUE(breaches);
    EXPECT_EQ(breaches->size(), 1u);
}

// Reading is all or nothing: in the first case one good account stands beside one that lacks its
// fields, and neither the good one nor the hash is taken over.
TEST_F(AccountDiscoveryCompletedWorkerTest, RepliesThatDoNotReadChangeNothing) {
    // A value set beforehand shows that an unreadable reply leaves the login date alone, unlike
    // the readable reply after the loop.
    KestrovaManager::lastLoginDate() = 5;
    const std::pair<const char*, ScriptedReply> cases[] = {
        {"an account that does not read",
         ScriptedReply::json(200,
                             {{"brandDetails", {account("Beta", 2, "beta.test", json::array()), {{"brandName", "x"}}}},
                              {"hashCode", "accounts-2"}})},
        {"a list", ScriptedReply::json(200, json::array())},
        {"no accounts", ScriptedReply::json(200, {{"hashCode", "accounts-2"}})},
    };
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        server_.script("/data/UserAccounts", {reply});
        auto answer = fetch();
        EXPECT_EQ(answer.wsResponseModel->isSuccess, false);
        EXPECT_FALSE(answer.wsResponseModel->error);
        EXPECT_FALSE(answer.accountModelsArray);
        EXPECT_FALSE(UserDefaultsHelper::getUserAccountHash());
        EXPECT_EQ(KestrovaManager::lastLoginDate(), 5);
        EXPECT_FALSE(AccountManager::sharedInstance().getAllBreachedAccounts());
    }

    // An empty account list is a valid reply, whereas a missing one is not, so this reply does
    // update the login date.
    server_.script("/data/UserAccounts", {ScriptedReply::json(200, {{"brandDetails", json::array()}})});
    fetch();
    EXPECT_FALSE(KestrovaManager::lastLoginDate()) << "a reply without a last login clears it";

    // A failed request differs from an unreadable reply only in carrying an error; isSuccess is
    // false for both.
    server_.script("/data/UserAccounts", {ScriptedReply::json(500, {{"message", "down"}})});
    auto failed = fetch();
    EXPECT_EQ(failed.wsResponseModel->isSuccess, false);
    ASSERT_TRUE(failed.wsResponseModel->error);
    EXPECT_EQ(failed.wsResponseModel->error->domain, "QK");
}

// The hash alone decides: a1 is new, the second a1 is not, and a2 is new again, which makes two
// notices. Replies with a hash but no accounts count as well, because the check does not read the
// accounts.
TEST_F(AccountDiscoveryCompletedWorkerTest, TheBackgroundCheckNotifiesAboutChangedAccountsOnly) {
    // The replies are used up in order, one for each call below.
    server_.script("/data/UserAccounts",
                   {ScriptedReply::json(200, {{"hashCode", "a1"}, {"brandDetails", json::array()}}),
                    ScriptedReply::json(200, {{"hashCode", "a1"}}), ScriptedReply::json(200, {{"hashCode", "a2"}}),
                    ScriptedReply::json(200, {{"brandDetails", json::array()}}),
                    ScriptedReply::json(200, json::array()), ScriptedReply::json(500, {{"message", "down"}})});
    fetchInBackground();  // nothing stored yet: a change
    fetchInBackground();  // same
    fetchInBackground();  // changed
    fetchInBackground();  // no hash
    fetchInBackground();  // not an object: no answer
    fetchInBackground();  // failure
    // Six checks give five answers, as the list reply completes nothing. The last false belongs to
    // the failed request.
    EXPECT_EQ(backgroundAnswers, (std::vector<bool>{true, true, true, true, false}));
    auto raised = notices();
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[0].content.body, localizedString("QK_User_Accounts_Notification"));
    EXPECT_EQ(linkOf(raised[0]), "qk://login");
    // Neither the reply without a hash nor the two bad ones replaced the last hash seen.
    EXPECT_EQ(UserDefaultsHelper::getUserAccountHash(), "a2");
    EXPECT_FALSE(AccountManager::sharedInstance().getAllBreachedAccounts()) << "the background check files nothing";
    EXPECT_EQ(platform::BackgroundTasks::shared().runningCount(), 0u);
}

TEST_F(AccountDiscoveryCompletedWorkerTest, WithoutALoggedInUserNothingIsStoredAndEveryCheckIsAChange) {
    // An empty keychain takes the logged-in user away.
    platform::testing::setStandardKeychain(platform::Keychain::createInMemory());
    server_.script("/data/UserAccounts", {ScriptedReply::json(200, {{"hashCode", "a1"}})});
    // The same hash is checked twice on purpose: with a user, the second check would find it
    // stored and report no change.
    EXPECT_TRUE(AccountDiscoveryCompletedWorker::checkForChangesInHash("a1"));
    EXPECT_TRUE(AccountDiscoveryCompletedWorker::checkForChangesInHash("a1"));
    fetchInBackground();
    EXPECT_EQ(backgroundAnswers, std::vector<bool>{true});
    EXPECT_TRUE(notices().empty()) << "nobody to notify";
}

class BackgroundChecksTest : public LocalDataServiceFixture {
protected:
    // The test moves the shared application between background and foreground, so that state is
    // reset before the next test.
    void TearDown() override {
        ui::testing::resetApplication();
        LocalDataServiceFixture::TearDown();
    }
};

TEST_F(BackgroundChecksTest, EveryHourInTheBackgroundTheThreeChecksRunAndEndTheirTasks) {
    UserKeychainStorageWorker::storeAccountDiscoveryScanID("scan-3");
    server_.script("/data/UserAccounts", {ScriptedReply::json(200, {{"hashCode", "u"}})});
    server_.script("/data/EmailAccounts",
                   {ScriptedReply::json(200, {{"hashCode", "e"}, {"emailAccounts", json::array()}})});
    server_.script("/data/ScanStatus", {ScriptedReply::json(200, {{"Status", "Running"}})});
    BackgroundChecks::install();

    ui::Application::shared().enterBackground();
    // The capture has to begin before the clock moves, or the lines the workers print on starting
    // would be missed.
    platform::testing::ConsoleCapture console;
    // Moves the run loop's clock on instead of waiting. One interval must give exactly one round,
    // hence three requests.
    testsupport::runLoop().advance(BackgroundChecks::backgroundFetchInterval);
    awaitRequests(3);
    auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 3u);
    // The requests are under way together, so their order of arrival is not checked. A multiset
    // still shows a path that was asked twice, which a set would hide.
    std::multiset<std::string> paths;
    for (const auto& request : requests) paths.insert(request.path);
    EXPECT_EQ(paths, (std::multiset<std::string>{"/data/UserAccounts", "/data/EmailAccounts", "/data/ScanStatus"}));
    // The order in which the checks start is fixed, and it is read from the console because
    // arrival at the server does not prove it.
    std::vector<std::string> started;
    for (const auto& line : console.lines()) {
        if (line.find("IS CALLED") != std::string::npos) started.push_back(line);
    }
    EXPECT_EQ(started,
              (std::vector<std::string>{"AccountDiscoveryCompletedWorker IS CALLED", "EmailAccountsWorker IS CALLED",
                                        "AccountDiscoveryProgressWorker IS CALLED"}));
    EXPECT_EQ(notices().size(), 2u) << "accounts and mailboxes changed, the scan still runs";
    EXPECT_EQ(platform::BackgroundTasks::shared().runningCount(), 0u);

    ui::Application::shared().enterForeground();
    // A further full interval in the foreground must start no round, so the request count stays at
    // three.
    testsupport::runLoop().advance(BackgroundChecks::backgroundFetchInterval);
    testsupport::runLoop().runUntil([] { return false; }, 0.1);
    EXPECT_EQ(server_.requestCount(), 3u);
}

}  // namespace
