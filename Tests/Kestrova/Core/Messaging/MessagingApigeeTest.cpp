/*
 * Drives a MessagingApigee client against a local test server and checks the requests it sends,
 * the callback that answers, and what reaches the keychain, the crash-report transactions and the
 * session prompt. The usual path is to script a reply for a path, call an operation with callbacks
 * that write into an ApigeeOutcome, run the loop with settle, and then read the outcome and the
 * recorded request. Repeats wait on the run loop's clock, which the tests move by hand with
 * advance. The keychain, prompt and transactions are shared by the whole process, so the fixture
 * installs fresh ones for each test and removes them afterwards. A reply has to be scripted before
 * the call that uses it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <set>
#include <thread>

#include "Kestrova/Core/Messaging/CrashReporterTransactions.h"
#include "Kestrova/Core/Messaging/ExpiredSessionHandler.h"
#include "Kestrova/Core/Messaging/MessagingApigee.h"
#include "Kestrova/Core/Workers/DetachEmailAccountRequestModel.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Security/Keychain.h"
#include "Tests/Kestrova/Core/Messaging/ServiceTestServer.h"
#include "Tests/Support/AnySuccess.h"
#include "Tests/Support/TestSupport.h"

using nlohmann::json;
using testsupport::runLoop;
using testsupport::ScriptedReply;

namespace {

// The fault that leads to the session prompt when it comes with status 401. Its key is "errorcode"
// in lower case; a 401 whose fault has "errorCode" and no faultstring is treated as an ordinary
// failure further down.
const json expiredTokenFault = {
    {"fault", {{"faultstring", "expired"}, {"detail", {{"errorcode", "steps.jwt.TokenExpired"}}}}}};

// What one operation answered, and where.
struct ApigeeOutcome {
    // Counters rather than flags, so that a second answer, or one answer from both callbacks,
    // shows up as calls() above 1.
    int successes = 0;
    int errors = 0;
    std::any reply;  // no value: the success carried none
    std::optional<platform::Error> error;
    // Callbacks OR into this, so one call on another thread stays recorded whatever follows it.
    bool offMainThread = false;

    int calls() const { return successes + errors; }
    const json* replyJSON() const { return testsupport::replyJSON(reply); }
    // Reads the reply as the given record. The forgotten-username test relies on a null result to
    // tell a success that carries the record from one that does not.
    template <typename Record>
    const Record* as() const {
        return testsupport::replyAs<Record>(reply);
    }
    // Gives 0 when no error was recorded, so a comparison with an expected code fails plainly
    // instead of reading an empty optional.
    int errorCode() const { return error ? error->code : 0; }
};

// Both calls go into one list so that their order can be checked: the overlay has to be hidden
// before the prompt is shown.
class SessionPromptSpy final : public ExpiredSessionHandler {
public:
    void hideLoadingOverlay() override { events.push_back("hide"); }
    void showSessionExpiredPrompt() override { events.push_back("prompt"); }
    std::vector<std::string> events;
};

// Keeps transactions in the order they began and counts how often each is stopped, which exposes
// one left open as 0 and one closed twice as 2. The extra data shows how it was closed: a status
// code from endTransaction, an error code and description from failTransaction.
class TransactionsSpy final : public CrashReporterTransactions {
public:
    struct Transaction {
        std::string name;
        int stops = 0;
        std::map<std::string, std::string> extraData;
    };
    std::string beginTransaction(const std::string& name) override {
        transactions.push_back({name, 0, {}});
        // The identifier is "t" followed by the index in the vector: the first transaction is
        // "t0", the second "t1". Entries must therefore not be removed or reordered while
        // identifiers are in use.
        return "t" + std::to_string(transactions.size() - 1);
    }
    void endTransaction(const std::string& identifier, int statusCode) override {
        // Drops the leading "t" and uses the rest as an index; at() throws for an identifier that
        // was not handed out here.
        auto& transaction = transactions.at(std::stoul(identifier.substr(1)));
        ++transaction.stops;
        transaction.extraData["statusCode"] = std::to_string(statusCode);
    }
    void failTransaction(const std::string& identifier, const platform::Error& error) override {
        auto& transaction = transactions.at(std::stoul(identifier.substr(1)));
        ++transaction.stops;
        transaction.extraData["errorDescription"] = error.localizedDescription;
        transaction.extraData["errorCode"] = std::to_string(error.code);
    }
    std::vector<Transaction> transactions;
};

class MessagingApigeeTest : public ::testing::Test {
protected:
    // The shared spies and the keychain are in place before the client is created, so it meets
    // them whether it looks them up at creation or later. The server address comes last because it
    // is written into the client.
    void SetUp() override {
        keychain_ = platform::Keychain::createInMemory();
        platform::testing::setStandardKeychain(keychain_);
        ExpiredSessionHandler::setShared(prompt_);
        CrashReporterTransactions::setShared(transactions_);
        client_ = MessagingApigee::create();
        useServer(server_);
    }

    // The client is released and the loop reset while the spies are still installed, so whatever
    // either of them does on the way out cannot reach the real shared objects or the next test.
    void TearDown() override {
        client_.reset();
        runLoop().reset();
        ExpiredSessionHandler::setShared(nullptr);
        CrashReporterTransactions::setShared(nullptr);
        platform::testing::setStandardKeychain(nullptr);
    }

    void useServer(const testsupport::ServiceTestServer& server) { testsupport::connectToServer(*client_, server); }

    // Callbacks that record into a fresh outcome and note any call off the main thread.
    std::shared_ptr<ApigeeOutcome> outcome() { return std::make_shared<ApigeeOutcome>(); }
    // The thread id is taken when the callback is made, which happens on the test's own thread,
    // the one that runs the loop. The lambda shares ownership of the outcome, so an answer that
    // comes late still writes into a live object.
    static testsupport::AnySuccess onSuccess(const std::shared_ptr<ApigeeOutcome>& outcome) {
        auto testThread = std::this_thread::get_id();
        return testsupport::AnySuccess([outcome, testThread](std::any reply) {
            ++outcome->successes;
            outcome->reply = std::move(reply);
            outcome->offMainThread |= std::this_thread::get_id() != testThread;
        });
    }
    // The counterpart of onSuccess for failures. It counts the call even if the optional error is
    // empty, so calls() stays right in that case too.
    static MessagingErrorCompletion onError(const std::shared_ptr<ApigeeOutcome>& outcome) {
        auto testThread = std::this_thread::get_id();
        return [outcome, testThread](std::optional<platform::Error> error) {
            ++outcome->errors;
            outcome->error = std::move(error);
            outcome->offMainThread |= std::this_thread::get_id() != testThread;
        };
    }

    // Runs the loop until the operation has answered, then a little longer to
    // catch a second answer; every answer must have come on the main thread.
    void settle(const std::shared_ptr<ApigeeOutcome>& outcome) {
        // ASSERT_TRUE returns from this helper alone, so after a time-out the calling test carries
        // on with an outcome whose calls() is 0.
        ASSERT_TRUE(runLoop().runUntil([&] { return outcome->calls() > 0; }, 5.0));
        // The condition is never true, so the loop runs for the full 0.05 instead of stopping
        // early; this idiom is used throughout to give unwanted events time to happen.
        runLoop().runUntil([] { return false; }, 0.05);
        EXPECT_EQ(outcome->calls(), 1);
        EXPECT_FALSE(outcome->offMainThread);
    }

    // Runs the loop until the server has seen `count` requests and their answers were handled.
    void awaitRequests(std::size_t count) {
        // The server's count covers its whole lifetime, not the current step. Tests that loop over
        // cases note the count beforehand and wait for that value plus one.
        ASSERT_TRUE(runLoop().runUntil([&] { return server_.requestCount() >= count; }, 5.0));
        // The server counts a request before the client has handled the answer. Without this extra
        // run a test could advance the clock before the repeat's timer was set, and the repeat
        // would then be due later than the test expects.
        runLoop().runUntil([] { return false; }, 0.1);
    }

    testsupport::RecordedRequest lastRequest() const {
        auto requests = server_.requests();
        // An empty request stands in when nothing was sent, so the caller's comparisons fail;
        // back() on an empty vector would be undefined.
        return requests.empty() ? testsupport::RecordedRequest{} : requests.back();
    }

    std::shared_ptr<platform::Keychain> keychain_;
    std::shared_ptr<SessionPromptSpy> prompt_ = std::make_shared<SessionPromptSpy>();
    std::shared_ptr<TransactionsSpy> transactions_ = std::make_shared<TransactionsSpy>();
    testsupport::ServiceTestServer server_;
    std::shared_ptr<MessagingApigee> client_;
};

// The data service.

TEST_F(MessagingApigeeTest, TheGatewayWrapperReplacesStatusAndBodyEachOnItsOwn) {
    struct Case {
        const char* name;
        ScriptedReply reply;
        std::optional<json> delivered;  // for a success
        int errorCode;                  // for a failure
    };
    // A numeric statusCode in the reply replaces the HTTP status, and a body member replaces what
    // is delivered, independently of each other. HTTP 500 with statusCode 200 and body {"x": 1} is
    // thus a success delivering {"x": 1}. With the text "500" as statusCode the HTTP 200 stands,
    // yet the body 5 is still unwrapped. A statusCode without a body leaves the whole object as
    // the reply.
    const Case cases[] = {
        {"wrapped list", ScriptedReply::json(200, {{"statusCode", 200}, {"body", {1, 2}}}), json{1, 2}, 0},
        {"no wrapper", ScriptedReply::json(200, {{"accounts", json::array()}}), json{{"accounts", json::array()}}, 0},
        {"status only", ScriptedReply::json(200, {{"statusCode", 200}}), json{{"statusCode", 200}}, 0},
        {"wrapper beats HTTP", ScriptedReply::json(500, {{"statusCode", 200}, {"body", {{"x", 1}}}}), json{{"x", 1}},
         0},
        {"text status ignored", ScriptedReply::json(200, {{"statusCode", "500"}, {"body", 5}}), json(5), 0},
        {"null body", ScriptedReply::json(200, {{"statusCode", 200}, {"body", nullptr}}), json(), 0},
        {"wrapped failure",
         ScriptedReply::json(200, {{"statusCode", 429}, {"body", {{"code", "AGLN4291"}, {"description", {"Wait."}}}}}),
         std::nullopt, static_cast<int>(rawValue(MessagingError::tooManyAttempts))},
        {"unlisted code", ScriptedReply::json(503, {{"code", "AGZZ9999"}}), std::nullopt, 666},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.script("/data/UserAccounts", {c.reply});
        auto result = outcome();
        // The pipeline's own reply, before any operation reads it into a record.
        client_->makeCallFunctionName(onSuccess(result), onError(result), "UserAccounts",
                                      "userAccountsGet(successCompletion:errorCompletion:)");
        settle(result);
        // In the null-body case the optional holds a JSON null and so has a value: the case is
        // checked as a success that delivers null. Only std::nullopt marks a failure.
        if (c.delivered) {
            ASSERT_EQ(result->successes, 1);
            ASSERT_TRUE(result->replyJSON());
            EXPECT_EQ(*result->replyJSON(), *c.delivered);
        } else {
            ASSERT_EQ(result->errors, 1);
            // The failures carry the service's own domain, "QK". A code from the error table is
            // looked up in the unwrapped body, so HTTP 200 wrapping 429 and AGLN4291 ends as
            // tooManyAttempts, while the unlisted AGZZ9999 ends as 666.
            EXPECT_EQ(result->error->domain, "QK");
            EXPECT_EQ(result->errorCode(), c.errorCode);
        }
    }
    auto request = lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/data/UserAccounts");
}

// A reply of no bytes is told apart from a null body: the success callback runs with an empty
// std::any, whereas the null body in the test above delivers a JSON null.
TEST_F(MessagingApigeeTest, AnEmptyReplyIsASuccessWithNoValue) {
    server_.script("/data/EmailAccounts", {ScriptedReply::raw(200, "")});
    auto result = outcome();
    client_->emailAccountsGet(onSuccess(result), onError(result));
    settle(result);
    EXPECT_EQ(result->successes, 1);
    EXPECT_FALSE(result->reply.has_value());
}

// The fault has to be recognised both as a plain HTTP 401 and as a 401 wrapped inside an HTTP 200.
// The scan operation is a strict choice because it otherwise makes up to three attempts, so a
// repeat that should not happen would be visible.
TEST_F(MessagingApigeeTest, AnExpiredTokenShowsThePromptAndAnswersNoCallbackNorRepeats) {
    const ScriptedReply expired[] = {ScriptedReply::json(401, expiredTokenFault),
                                     ScriptedReply::json(200, {{"statusCode", 401}, {"body", expiredTokenFault}})};
    for (const auto& reply : expired) {
        prompt_->events.clear();
        server_.script("/data/IngestEmailScan", {reply});
        auto before = server_.requestCount();
        auto result = outcome();
        client_->ingestEmailScanPost({}, onSuccess(result), onError(result));
        // No callback is expected, so settle would time out; the wait is on the server's count
        // instead.
        awaitRequests(before + 1);
        // Well past the thirty-second delay, so a repeat scheduled by mistake would be sent during
        // the next run of the loop.
        runLoop().advance(100);
        runLoop().runUntil([] { return false; }, 0.1);
        EXPECT_EQ(server_.requestCount(), before + 1);
        EXPECT_EQ(result->calls(), 0);
        EXPECT_EQ(prompt_->events, (std::vector<std::string>{"hide", "prompt"}));
    }
}

// Status 401 alone does not bring up the prompt. This fault is handled as a normal failure: the
// operation uses its one repeat, making two requests, and then answers with 666.
TEST_F(MessagingApigeeTest, AnUnauthorisedReplyWithAnotherFaultIsAnOrdinaryFailure) {
    json otherFault = {{"fault", {{"detail", {{"errorCode", "steps.jwt.TokenExpired"}}}}}};
    server_.script("/data/LearningCenter", {ScriptedReply::json(401, otherFault)});
    auto result = outcome();
    client_->tracksGet(onSuccess(result), onError(result));
    awaitRequests(1);
    // On a busy machine the first reply can be handled after the wait above, and its retry timer set after the
    // clock moved: step the clock until the retry has gone out rather than jumping it once.
    for (int second = 0; second < 60 && server_.requestCount() < 2; ++second) {
        runLoop().advance(1);
        runLoop().runUntil([&] { return server_.requestCount() >= 2; }, 0.05);
    }
    settle(result);
    EXPECT_EQ(server_.requestCount(), 2u);
    EXPECT_EQ(result->errorCode(), 666);
    EXPECT_TRUE(prompt_->events.empty());
}

// Checks both the moment and the number of repeats. The delay counts from the handling of the
// previous failure, so each failure must be handled before the clock moves on.
TEST_F(MessagingApigeeTest, FailedRequestsRepeatThirtySecondsAfterEachFailureUpToTheirCount) {
    platform::testing::ConsoleCapture console;
    // One scripted reply serves all three requests here; the last answer still yields the code
    // that belongs to AGLN4291.
    server_.script("/data/IngestEmailScan", {ScriptedReply::json(500, {{"code", "AGLN4291"}})});
    auto result = outcome();
    client_->ingestEmailScanPost({}, onSuccess(result), onError(result));
    awaitRequests(1);
    runLoop().advance(29.9);
    runLoop().runUntil([] { return false; }, 0.1);
    // At 29.9 seconds the repeat must not have gone out yet; the further 0.1 reaches exactly 30
    // and releases it.
    EXPECT_EQ(server_.requestCount(), 1u);
    runLoop().advance(0.1);
    awaitRequests(2);
    runLoop().advance(30);
    settle(result);
    EXPECT_EQ(server_.requestCount(), 3u);
    EXPECT_EQ(result->errorCode(), static_cast<int>(rawValue(MessagingError::tooManyAttempts)));

    std::vector<std::string> retries;
    for (const auto& line : console.lines()) {
        // Cutting the line at the marker drops the time and zone in front, which differ from run
        // to run.
        auto at = line.find("FAIL WITH RETRY: ");
        if (at != std::string::npos) retries.push_back(line.substr(at));
    }
    // Three attempts give two retry lines, as the last failure goes to the error callback. The
    // counts fall from 2 to 1, and the second line names makeCall because the repeat goes through
    // the general call rather than the operation.
    ASSERT_EQ(retries.size(), 2u);
    EXPECT_EQ(retries[0],
              "FAIL WITH RETRY: ingestEmailScanPost(emailBody:successCompletion:errorCompletion:) -> IngestEmailScan) "
              "retryCount: 2");
    EXPECT_EQ(retries[1],
              "FAIL WITH RETRY: makeCall(endPointName:headers:params:requestJson:httpMethod:successCompletion:"
              "errorCompletion:functionName:retryCount:) -> IngestEmailScan) retryCount: 1");
}

// The body of a failed reply does not decide whether it is repeated: a 500 with text that is not
// JSON and a 502 with an empty object both lead to another attempt. The two failures passed over
// on the way do not reach the error callback.
TEST_F(MessagingApigeeTest, ARepeatThatSucceedsAnswersOnlyTheSuccessCallback) {
    server_.script("/data/IngestEmailScan", {ScriptedReply::raw(500, "not json"), ScriptedReply::json(502, {}),
                                             ScriptedReply::json(200, {{"scanId", "s-1"}})});
    auto result = outcome();
    client_->ingestEmailScanPost({}, onSuccess(result), onError(result));
    awaitRequests(1);
    runLoop().advance(30);
    awaitRequests(2);
    runLoop().advance(30);
    settle(result);
    EXPECT_EQ(result->successes, 1);
    ASSERT_TRUE(result->as<ScanIdRetrievalResponseModel>());
    EXPECT_EQ(result->as<ScanIdRetrievalResponseModel>()->scanId, "s-1");
}

// An operation makes its first attempt plus its retry count: a count of 0 gives one request, 1
// gives two and 2 gives three. The server fails every attempt, so the whole allowance is used
// before the error arrives.
TEST_F(MessagingApigeeTest, EachOperationMakesAtMostOneMoreAttemptThanItsRetryCount) {
    struct Case {
        const char* path;
        std::function<void(MessagingApigee&, testsupport::AnySuccess, MessagingErrorCompletion)> call;
        std::size_t attempts;
    };
    const Case cases[] = {
        {"/data/UserAccounts", [](auto& c, auto s, auto e) { c.userAccountsGet(s, e); }, 1},
        {"/data/LearningCenter", [](auto& c, auto s, auto e) { c.tracksGet(s, e); }, 2},
        {"/data/TopicsAndBestPractices", [](auto& c, auto s, auto e) { c.topicsAndBestPracticesGet(s, e); }, 3},
        {"/data/TermsAndConditions", [](auto& c, auto s, auto e) { c.termsAndConditionsGet(s, e); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        server_.script(c.path, {ScriptedReply::json(500, {})});
        auto before = server_.requestCount();
        auto result = outcome();
        c.call(*client_, onSuccess(result), onError(result));
        // Each round waits for an answer and then moves the clock by one repeat delay. For three
        // attempts, rounds one and two release the repeats and round three sees the error. The
        // limit of four keeps the loop finite if no answer comes.
        for (int step = 0; step < 4 && result->calls() == 0; ++step) {
            runLoop().runUntil([&] { return result->calls() > 0; }, 1.0);
            runLoop().advance(30);
        }
        settle(result);
        // Taken after settle, so a request sent during its extra run would be counted as well.
        EXPECT_EQ(server_.requestCount() - before, c.attempts);
        EXPECT_EQ(result->errors, 1);
    }
}

// Clearing the token is what ends the session for a waiting repeat. The next test replaces the
// token without clearing it, and there the repeat goes ahead. If it were sent here, Ann's request
// would run under Ben's token.
TEST_F(MessagingApigeeTest, ARepeatDueAfterSignOutIsDropped) {
    UserKeychainStorageWorker::storeAccessToken("token-of-ann");
    server_.script("/data/IngestEmailScan", {ScriptedReply::json(500, {}), ScriptedReply::json(200, {})});
    auto result = outcome();
    client_->ingestEmailScanPost({}, onSuccess(result), onError(result));
    awaitRequests(1);
    // Ann signs out (the session reset clears her token) and Ben signs in.
    UserKeychainStorageWorker::clearAccessToken();
    UserKeychainStorageWorker::storeAccessToken("token-of-ben");
    // Twice the repeat delay. The second scripted reply is a success, so a repeat that went out
    // would show both in the request count and in the success callback.
    runLoop().advance(60);
    runLoop().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(server_.requestCount(), 1u);
    EXPECT_EQ(result->calls(), 0);
}

// The Authorization header is built anew for each attempt, so a token renewed during the wait is
// used. A header kept from the first attempt would still say "Bearer first".
TEST_F(MessagingApigeeTest, ARepeatWithinTheSessionCarriesTheTokenStoredWhenItRuns) {
    UserKeychainStorageWorker::storeAccessToken("first");
    server_.script("/data/LearningCenter", {ScriptedReply::json(500, {}), ScriptedReply::json(200, {})});
    auto result = outcome();
    client_->tracksGet(onSuccess(result), onError(result));
    awaitRequests(1);
    UserKeychainStorageWorker::storeAccessToken("renewed");
    runLoop().advance(30);
    settle(result);
    auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer first");
    EXPECT_EQ(requests[1].header("Authorization"), "Bearer renewed");
}

// The three operations used here have no repeats, so settle gets the answer without moving the
// clock. Each part changes the client's base address or the scripted reply before its call.
TEST_F(MessagingApigeeTest, TransportFailuresWithoutRetriesLeft) {
    // A failed secure connection is passed on as the platform's own error.
    client_->apigeeBaseURL = "https://127.0.0.1:" + server_.dataBase().substr(server_.dataBase().rfind(':') + 1);
    auto secure = outcome();
    client_->termsAndConditionsGet(onSuccess(secure), onError(secure));
    settle(secure);
    EXPECT_EQ(secure->error->domain, platform::URLErrorDomain);
    EXPECT_EQ(secure->errorCode(), -1200);

    // A dropped connection becomes the fatal service error carrying the platform's code.
    client_->apigeeBaseURL = server_.droppingOrigin() + "/%@";
    auto dropped = outcome();
    client_->emailAccountsGet(onSuccess(dropped), onError(dropped));
    settle(dropped);
    EXPECT_EQ(dropped->error->domain, "QK");
    EXPECT_EQ(dropped->errorCode(), 666);
    // The code is 666 for different causes, so the platform's -1005 survives in the description
    // alone.
    EXPECT_NE(dropped->error->localizedDescription.find("-1005"), std::string::npos)
        << dropped->error->localizedDescription;

    // A reply that is not JSON: the fatal error with the parser's code.
    client_->apigeeBaseURL = server_.dataBase();
    server_.script("/data/UserAccounts", {ScriptedReply::raw(200, "{\"accounts\": [")});
    auto malformed = outcome();
    client_->userAccountsGet(onSuccess(malformed), onError(malformed));
    settle(malformed);
    // The HTTP status was 200, but a body that cannot be parsed still makes the call a failure.
    EXPECT_EQ(malformed->errorCode(), 666);
    EXPECT_NE(malformed->error->localizedDescription.find("3840"), std::string::npos);
}

// A connection that closes without a reply is repeated under the same rule as a bad status: three
// attempts, thirty seconds apart.
TEST_F(MessagingApigeeTest, DroppedConnectionsAreRepeatedToo) {
    client_->apigeeBaseURL = server_.droppingOrigin() + "/%@";
    auto result = outcome();
    client_->ingestEmailScanPost({}, onSuccess(result), onError(result));
    for (int attempt = 1; attempt <= 3; ++attempt) {
        // Waits on the count of dropped connections, since no reply marks the end of an attempt.
        // The loop then runs a little so that the client handles the failure and sets its timer
        // before the clock moves.
        ASSERT_TRUE(runLoop().runUntil([&] { return server_.droppedConnections() >= attempt; }, 5.0));
        runLoop().runUntil([] { return false; }, 0.1);
        runLoop().advance(30);
    }
    settle(result);
    EXPECT_EQ(server_.droppedConnections(), 3);
    EXPECT_EQ(result->errorCode(), 666);
}

// The address must not be used as a printf format: %d, %s and %n are ordinary characters in it and
// stay where they are. An address without %@ comes back unchanged, so the endpoint name is then
// lost rather than added at the end.
TEST_F(MessagingApigeeTest, TheDataServiceAddressPutsTheEndpointInPlaceOfThePlaceholderOnly) {
    client_->apigeeBaseURL = "https://gw.example/v1/%d%s/%@?x=%n";
    EXPECT_EQ(client_->dataServiceAddress("EmailAccounts"), "https://gw.example/v1/%d%s/EmailAccounts?x=%n");
    client_->apigeeBaseURL = "https://gw.example/";
    EXPECT_EQ(client_->dataServiceAddress("EmailAccounts"), "https://gw.example/");
}

TEST_F(MessagingApigeeTest, DataOperationsSendTheirEndpointMethodAndBody) {
    FavoriteAccountChangeRequestModel favourite;
    favourite.subscriberAccountId = 42;
    favourite.setIsFavorite(true);
    // "maybe" is not a value isFavorite accepts, so it stays out of the body: the second case
    // below sends subscriberAccountId 7 with no favorite member, not a false one.
    auto unclearFavourite =
        *FavoriteAccountChangeRequestModel::decode(json{{"isFavorite", "maybe"}, {"subscriberAccountId", 7}});
    AccountModelUpdateRequestModel update;
    update.newAccount = false;
    update.subscriberAccountId = 3;
    DetachEmailAccountRequestModel detach;
    detach.emailAccountId = "m-1";
    AccountDiscoveryRequestModel scan;
    scan.scanId = "scan-1";
    LastLoginDateRequestModel lastLogin;
    lastLogin.ipAddress = "10.0.0.1";
    ScanIdRetrievalRequestAWSModel ingest;
    ingest.emailAddress = "ann@gmail.com";
    ingest.authorizationCode = "auth-code";

    struct Case {
        const char* path;
        const char* method;
        // Empty for requests that must go without a body. An empty object is a different
        // expectation: a last-login record with no fields set is still sent as {}.
        std::optional<json> body;
        std::function<void(MessagingApigee&, testsupport::AnySuccess, MessagingErrorCompletion)> call;
    };
    // Account changes are sent as a list under "payload", even for a single account, and an empty
    // list stays an empty list. In the nested braces, the inner pairs form an object and the
    // braces around it a list of one. The member read as isFavorite is written as favorite. The
    // expected deviceVersion is read from the bundle with the same empty fallback, so the test
    // does not depend on the version number.
    const Case cases[] = {
        {"/data/UpdateUserAccounts", "POST", json{{"payload", {{{"favorite", true}, {"subscriberAccountId", 42}}}}},
         [&](auto& c, auto s, auto e) { c.favoriteAccountsPost(favourite, s, e); }},
        {"/data/UpdateUserAccounts", "POST", json{{"payload", {{{"subscriberAccountId", 7}}}}},
         [&](auto& c, auto s, auto e) { c.favoriteAccountsPost(unclearFavourite, s, e); }},
        {"/data/UpdateUserAccounts", "POST", json{{"payload", json::array()}},
         [&](auto& c, auto s, auto e) { c.updateAccountsStatusPost({}, s, e); }},
        {"/data/UpdateUserAccounts", "POST", json{{"payload", {{{"newAccount", false}, {"subscriberAccountId", 3}}}}},
         [&](auto& c, auto s, auto e) { c.updateAccountsStatusPost({update}, s, e); }},
        {"/data/DetachEmailAccount", "POST", json{{"emailAccountId", "m-1"}},
         [&](auto& c, auto s, auto e) { c.detachEmailAccountPost(detach, s, e); }},
        {"/data/ScanStatus", "POST", json{{"scanId", "scan-1"}},
         [&](auto& c, auto s, auto e) { c.scanStatusScanidPost(scan, s, e); }},
        {"/data/LastLogin", "POST", json{{"ipAddress", "10.0.0.1"}},
         [&](auto& c, auto s, auto e) { c.lastLoginPost(lastLogin, s, e); }},
        {"/data/LastLogin", "POST", json::object(),
         [&](auto& c, auto s, auto e) { c.lastLoginPost(LastLoginDateRequestModel{}, s, e); }},
        {"/data/IngestEmailScan", "POST", json{{"emailAddress", "ann@gmail.com"}, {"authorizationCode", "auth-code"}},
         [&](auto& c, auto s, auto e) { c.ingestEmailScanPost(ingest, s, e); }},
        {"/data/MobileConfig", "POST",
         json{{"deviceType", "ios"},
              {"deviceVersion", platform::Bundle::main().infoDictionary().value("CFBundleShortVersionString", "")}},
         [&](auto& c, auto s, auto e) { c.appVersionGet(s, e); }},
        {"/data/EmailAccounts", "GET", std::nullopt, [&](auto& c, auto s, auto e) { c.emailAccountsGet(s, e); }},
        {"/data/TermsAndConditions", "GET", std::nullopt,
         [&](auto& c, auto s, auto e) { c.termsAndConditionsGet(s, e); }},
        {"/data/TopicsAndBestPractices", "GET", std::nullopt,
         [&](auto& c, auto s, auto e) { c.topicsAndBestPracticesGet(s, e); }},
        {"/data/LearningCenter", "GET", std::nullopt, [&](auto& c, auto s, auto e) { c.tracksGet(s, e); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Several cases share a path, so the reply is scripted afresh in the loop. An object with
        // none of the records' members is enough for a success in all these operations, even the
        // scan, whose scanId fails the call only when present with the wrong kind.
        server_.script(c.path, {ScriptedReply::json(200, {{"ok", true}})});
        auto result = outcome();
        c.call(*client_, onSuccess(result), onError(result));
        settle(result);
        EXPECT_EQ(result->successes, 1);
        auto request = lastRequest();
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(request.method, c.method);
        if (c.body) {
            EXPECT_EQ(request.jsonBody(), *c.body);
            EXPECT_EQ(request.header("Content-Type"), "application/json");
        } else {
            EXPECT_TRUE(request.body.empty());
        }
    }
}

// Each data reply is read into its record where it arrives. JSON that is not the record (a list, a text, an object
// whose members are of other kinds) must end in one answer: the record left empty where the app carries on without
// it, a clear error where it cannot.
TEST_F(MessagingApigeeTest, DataRepliesThatAreNotTheirRecordEndInOneClearAnswer) {
    // One object holds a wrongly typed value for members of several records, so the same reply can
    // be sent to all the endpoints below.
    const json wrongKinds = {{"brandDetails", 5},         {"hashCode", 7},      {"Status", 7},
                             {"maxAccountsAllowed", "3"}, {"isPremium", "yes"}, {"emailAccounts", json::object()},
                             {"termsAndConditions", 1},   {"url", 5},           {"scanId", 9}};
    const json replies[] = {json::array({1, "two"}), json("text"), wrongKinds};
    struct Case {
        const char* path;
        std::function<void(MessagingApigee&, testsupport::AnySuccess, MessagingErrorCompletion)> call;
        std::function<void(const ApigeeOutcome&, const json& reply)> check;
    };
    // Wraps a check for the operations where an unreadable reply may end either as a success
    // without a value or as a success with an empty record. Exactly one success is required in
    // both cases, and the inner check runs when there is a record to look at.
    auto nothingOr = [](auto check) {
        return [check](const ApigeeOutcome& result, const json& reply) {
            ASSERT_EQ(result.successes, 1) << reply;
            if (result.reply.has_value()) check(result);
        };
    };
    const Case cases[] = {
        {"/data/UserAccounts", [](auto& c, auto s, auto e) { c.userAccountsGet(s, e); },
         nothingOr([](const ApigeeOutcome& result) {
             ASSERT_TRUE(result.as<UserAccountsResponseModel>());
             EXPECT_FALSE(result.as<UserAccountsResponseModel>()->accounts);
             EXPECT_FALSE(result.as<UserAccountsResponseModel>()->hashCode);
         })},
        {"/data/ScanStatus", [](auto& c, auto s, auto e) { c.scanStatusScanidPost({}, s, e); },
         nothingOr([](const ApigeeOutcome& result) {
             ASSERT_TRUE(result.as<AccountDiscoveryProgressResponseModel>());
             // The status is unset rather than some default, so the caller can tell an unreadable
             // state from a known one.
             EXPECT_FALSE(result.as<AccountDiscoveryProgressResponseModel>()->status) << "an unknown state";
         })},
        {"/data/EmailAccounts", [](auto& c, auto s, auto e) { c.emailAccountsGet(s, e); },
         nothingOr([](const ApigeeOutcome& result) {
             const auto* list = result.as<EmailAccountsListResponseModel>();
             ASSERT_TRUE(list);
             EXPECT_FALSE(list->maxAccountsAllowed);
             EXPECT_FALSE(list->isPremium);
             EXPECT_FALSE(list->emailAccounts);
             EXPECT_FALSE(list->hashCode);
         })},
        {"/data/TermsAndConditions", [](auto& c, auto s, auto e) { c.termsAndConditionsGet(s, e); },
         [](const ApigeeOutcome& result, const json& reply) {
             EXPECT_EQ(result.successes, 1) << reply;
             EXPECT_FALSE(result.reply.has_value()) << "no legal list";
         }},
        {"/data/MobileConfig", [](auto& c, auto s, auto e) { c.appVersionGet(s, e); },
         [](const ApigeeOutcome& result, const json& reply) {
             EXPECT_EQ(result.successes, 1) << reply;
             EXPECT_FALSE(result.reply.has_value()) << "no app-update record";
         }},
        {"/data/IngestEmailScan", [](auto& c, auto s, auto e) { c.ingestEmailScanPost({}, s, e); },
         [](const ApigeeOutcome& result, const json& reply) {
             // The error comes from reading the record, hence the Cocoa domain and not "QK". It
             // arrives without the clock being moved, although this operation repeats failed
             // requests: a reply with status 200 that cannot be read is not asked for again.
             ASSERT_EQ(result.errors, 1) << "a scan without an id cannot go on: " << reply;
             EXPECT_EQ(result.error->domain, "NSCocoaErrorDomain");
         }},
    };
    for (const auto& c : cases) {
        for (const auto& reply : replies) {
            SCOPED_TRACE(std::string(c.path) + " " + reply.dump());
            // Six operations times three replies give eighteen calls; each call gets its reply and
            // outcome anew, and the trace names both the path and the body.
            server_.script(c.path, {ScriptedReply::json(200, reply)});
            auto result = outcome();
            c.call(*client_, onSuccess(result), onError(result));
            settle(result);
            c.check(*result, reply);
        }
    }
}

// This operation treats replies differently from the other data calls: a refusal with status 400
// arrives through the success callback, with its text in the record's error member.
TEST_F(MessagingApigeeTest, UpdateUserSendsThreeFieldsAndReportsARefusalAsAResult) {
    UpdateUserRequestModel request;
    request.zipCode = "60601";
    request.state = "IL";
    request.phoneNumber = "+18475559999";
    // Set on purpose although it is not sent: the body checked below has the state, the ZIP code
    // and the phone number and nothing else.
    request.action = "create";

    // The wrapper rule does not apply here. HTTP 200 decides, and the inner statusCode of 500 is
    // ignored.
    server_.script("/data/UpdateUser", {ScriptedReply::json(200, {{"statusCode", 500}})});
    auto saved = outcome();
    client_->updateUserPost(request, onSuccess(saved), onError(saved));
    settle(saved);
    ASSERT_TRUE(saved->as<UpdateUserResponseModel>());
    EXPECT_FALSE(saved->as<UpdateUserResponseModel>()->error);
    EXPECT_EQ(lastRequest().jsonBody(), (json{{"state", "IL"}, {"zipCode", "60601"}, {"phoneNumber", "+18475559999"}}));

    struct Case {
        ScriptedReply reply;
        std::optional<std::string> errorText;
    };
    // The text is taken from an object whose members are all texts. Adding the number in count
    // makes the whole object unusable, so the same "Invalid ZIP" is not reported; an empty body
    // gives no text either. In all three cases the answer is still a success.
    const Case refusals[] = {
        {ScriptedReply::json(400, {{"error", "Invalid ZIP"}}), "Invalid ZIP"},
        {ScriptedReply::json(400, {{"error", "Invalid ZIP"}, {"count", 1}}), std::nullopt},
        {ScriptedReply::raw(400, ""), std::nullopt},
    };
    for (const auto& c : refusals) {
        server_.script("/data/UpdateUser", {c.reply});
        auto refused = outcome();
        client_->updateUserPost(request, onSuccess(refused), onError(refused));
        settle(refused);
        ASSERT_EQ(refused->successes, 1);
        EXPECT_EQ(refused->as<UpdateUserResponseModel>()->error, c.errorText);
    }

    // An expired token here is an ordinary failure: no prompt.
    server_.script("/data/UpdateUser", {ScriptedReply::json(401, expiredTokenFault)});
    auto expired = outcome();
    client_->updateUserPost(request, onSuccess(expired), onError(expired));
    settle(expired);
    EXPECT_EQ(expired->errorCode(), 666);
    EXPECT_TRUE(prompt_->events.empty());

    auto before = server_.requestCount();
    // With the state unset the request is refused before it is sent, which the unchanged request
    // count confirms; the error callback still answers.
    request.state.reset();
    auto incomplete = outcome();
    client_->updateUserPost(request, onSuccess(incomplete), onError(incomplete));
    settle(incomplete);
    EXPECT_EQ(incomplete->errorCode(), 666);
    EXPECT_EQ(server_.requestCount(), before);
}

// The second server has an origin of its own, so a redirection to it leaves the host the token was
// meant for.
TEST_F(MessagingApigeeTest, TheBearerTokenDoesNotFollowARedirectionToAnotherHost) {
    testsupport::ServiceTestServer elsewhere;
    elsewhere.script("/collect", {ScriptedReply::json(200, {})});
    UserKeychainStorageWorker::storeAccessToken("session-token");
    server_.script("/data/EmailAccounts", {ScriptedReply::redirect(elsewhere.origin() + "/collect")});
    auto result = outcome();
    client_->emailAccountsGet(onSuccess(result), onError(result));
    settle(result);
    ASSERT_EQ(server_.requests().size(), 1u);
    EXPECT_EQ(server_.requests()[0].header("Authorization"), "Bearer session-token");
    // Holds whether the client follows the redirection without the header or does not follow it; a
    // request that did arrive there must not carry the token.
    for (const auto& request : elsewhere.requests()) EXPECT_FALSE(request.header("Authorization"));
}

// The identity service.

TEST_F(MessagingApigeeTest, IdentityOperationsSendTheirPathMethodHeadersAndBody) {
    UserKeychainStorageWorker::storeAccessToken("stored-token");
    struct Case {
        const char* path;
        const char* method;
        std::optional<json> body;
        // The expected bearer comes from one of three places: the token in the keychain, the
        // transaction token for the one-time code, or the token inside the request for password
        // and name changes.
        std::optional<std::string> authorization;
        std::function<void(MessagingApigee&, testsupport::AnySuccess, MessagingErrorCompletion)> call;
        // Defaults to no query, so just the case that has one needs to spell it out.
        std::map<std::string, std::string> query = {};
    };
    const Case cases[] = {
        {"/auth/usernamecheck", "POST", json{{"username", ""}}, "Bearer stored-token",
         [](auto& c, auto s, auto e) { c.checkUsernameAvailability({""}, s, e); }},
        {"/auth/emailcheck", "POST", json{{"email", "ann@gmail.com"}}, "Bearer stored-token",
         [](auto& c, auto s, auto e) { c.checkEmailAvailabilty({"ann@gmail.com"}, s, e); }},
        {"/auth/signup", "POST",
         json{{"email", "ann@gmail.com"},
              {"username", "ann"},
              {"password", "pw"},
              {"user_metadata", {{"firstname", "Ann"}, {"lastname", "Lee"}}}},
         "Bearer stored-token",
         [](auto& c, auto s, auto e) {
             c.signUp({"ann@gmail.com", "ann", "pw", "Ann", "Lee"}, s, e);
         }},
        {"/auth/enrollphone", "POST", json{{"username", "ann"}, {"phone_number", "+1847"}}, "Bearer stored-token",
         [](auto& c, auto s, auto e) {
             c.enrollPhone({"ann", "+1847"}, s, e);
         }},
        {"/auth/verifyotp", "POST", json{{"username", "ann"}, {"code", "123456"}, {"zip", "60601"}, {"state", "IL"}},
         "Bearer tx-1",
         [](auto& c, auto s, auto e) {
             // The transaction token "tx-1" travels in the Authorization header in place of the
             // stored one and is not repeated in the body. The phone number is also left out of
             // the body.
             c.verifyOtp({"ann", "tx-1", "123456", "+1847", "60601", "IL"}, s, e);
         }},
        {"/auth/login", "POST", json{{"username", "ann"}, {"password", "pw"}, {"scope", "offline_access"}},
         "Bearer stored-token",
         [](auto& c, auto s, auto e) { c.login(LoginRequest("ann", "pw", LoginRequest::Scope::offline), s, e); }},
        {"/auth/renew", "POST", json{{"refresh_token", "r-1"}}, "Bearer stored-token",
         [](auto& c, auto s, auto e) { c.login(LoginRequest("r-1", LoginRequest::GrantType::refreshToken), s, e); }},
        {"/auth/confirmoldpassword", "POST", json{{"username", "ann"}, {"password", "pw"}}, "Bearer stored-token",
         [](auto& c, auto s, auto e) { c.confirmOldPassword(ConfirmOldPasswordRequest("ann", "pw"), s, e); }},
        {"/auth/changepassword", "PATCH", json{{"password", nullptr}}, "Bearer own-token",
         [](auto& c, auto s, auto e) {
             // An unset password is written as an explicit null, unlike the data-service records,
             // whose unset members are left out. The unset last name in the metadata case follows
             // the same rule.
             c.updatePassword({"own-token", std::nullopt}, s, e);
         }},
        {"/auth/forgotusername", "POST", json{{"phone_number", "+1847"}}, "Bearer stored-token",
         [](auto& c, auto s, auto e) { c.forgotUserName({"+1847"}, s, e); }},
        {"/auth/retrieveusername", "POST", json{{"phone_number", "+1847"}, {"code", "123456"}}, "Bearer stored-token",
         [](auto& c, auto s, auto e) {
             c.retrieveUserName({"+1847", "123456"}, s, e);
         }},
        {"/auth/forgotpassword", "POST", json{{"username", "ann"}}, "Bearer stored-token",
         [](auto& c, auto s, auto e) { c.forgotPassword({"ann"}, s, e); }},
        {"/auth/resetpassword", "PATCH", json{{"username", "ann"}, {"code", "123456"}, {"password", "new"}},
         "Bearer stored-token",
         [](auto& c, auto s, auto e) {
             c.resetPassword({"ann", "123456", "new"}, s, e);
         }},
        {"/auth/updatefnln", "PATCH", json{{"firstname", "Ann"}, {"lastname", nullptr}}, "Bearer own-token",
         [](auto& c, auto s, auto e) {
             c.updateUserMetadata({"Ann", std::nullopt, "own-token"}, s, e);
         }},
        {"/auth/updatephone", "PATCH", json{{"phone_number", "+1847"}}, "Bearer stored-token",
         [](auto& c, auto s, auto e) {
             // The user name in the request is not sent; the body holds the phone number alone.
             c.changePhoneNumber({"ann", "+1847"}, s, e);
         }},
        {"/auth/deleteuser",
         "GET",
         std::nullopt,
         "Bearer stored-token",
         [](auto& c, auto s, auto e) { c.deleteUser({"ann lee&x=1"}, s, e); },
         {{"username", "ann lee&x=1"}}},
        {"/auth/deleteuser-by-phone", "POST", json{{"phone_number", "+1847"}}, "Bearer stored-token",
         [](auto& c, auto s, auto e) { c.deleteUserByPhoneNumber({"+1847"}, s, e); }},
        {"/auth/userinfo", "GET", std::nullopt, "Bearer stored-token",
         [](auto& c, auto s, auto e) { c.userInfoGet(s, e); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // A failure is scripted for all cases on purpose. A login that succeeded would replace the
        // stored token, and the later cases would no longer carry "Bearer stored-token". Settling
        // without moving the clock also shows that identity calls answer a failure at once, with
        // no repeat.
        server_.script(c.path, {ScriptedReply::json(500, {})});
        auto result = outcome();
        c.call(*client_, onSuccess(result), onError(result));
        settle(result);
        auto request = lastRequest();
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.header("Authorization"), c.authorization);
        // The query is compared after decoding. A user name of "ann lee&x=1" must arrive as one
        // value; without escaping, the "&" would start a second parameter named x.
        EXPECT_EQ(request.query, c.query);
        if (c.body) {
            EXPECT_EQ(request.jsonBody(), *c.body);
        } else {
            EXPECT_TRUE(request.body.empty());
        }
    }
}

TEST_F(MessagingApigeeTest, OnlyStatus200IsAnIdentitySuccessAndOtherRepliesMapThroughTheErrorTable) {
    struct Case {
        ScriptedReply reply;
        int code;
        std::string message;
    };
    // Other 2xx statuses count as failures too: 201 and 204 both end as 666. A code found in the
    // error table decides the result where there is one, so AGLN4291 gives tooManyAttempts.
    const Case cases[] = {
        {ScriptedReply::json(201, {}), 666, ""},
        {ScriptedReply::raw(204, ""), 666, ""},
        {ScriptedReply::json(429, {{"code", "AGLN4291"}, {"description", {"Too many", "Wait."}}}),
         static_cast<int>(rawValue(MessagingError::tooManyAttempts)), ""},
        {ScriptedReply::json(400, {{"Code", "AGXX1"}, {"description", {"Only line"}}}), 666, ""},
    };
    for (const auto& c : cases) {
        server_.script("/auth/usernamecheck", {c.reply});
        auto result = outcome();
        client_->checkUsernameAvailability({"ann"}, onSuccess(result), onError(result));
        settle(result);
        EXPECT_EQ(result->errors, 1) << c.reply.status;
        EXPECT_EQ(result->error->domain, "QK");
        EXPECT_EQ(result->errorCode(), c.code);
    }
    server_.script("/auth/usernamecheck", {ScriptedReply::json(200, {{"anything", 1}})});
    auto available = outcome();
    client_->checkUsernameAvailability({"ann"}, onSuccess(available), onError(available));
    settle(available);
    EXPECT_EQ(available->successes, 1);
    // The status alone answers the question here, so the body is not handed over, whatever it
    // contains.
    EXPECT_FALSE(available->reply.has_value());
}

// Unlike the data service, which passes a failed secure connection on in the platform's domain,
// identity calls report it under "QK" and keep the code -1200. A dropped connection becomes 666.
TEST_F(MessagingApigeeTest, IdentityTransportFailuresUseTheDefaultMapping) {
    client_->auth0BaseUrl = "https://127.0.0.1:" + server_.identityBase().substr(server_.identityBase().rfind(':') + 1);
    auto secure = outcome();
    client_->signUp({"a@gmail.com", "a", "pw", "A", "B"}, onSuccess(secure), onError(secure));
    settle(secure);
    EXPECT_EQ(secure->error->domain, "QK");
    EXPECT_EQ(secure->errorCode(), -1200);

    client_->auth0BaseUrl = server_.droppingOrigin();
    auto dropped = outcome();
    client_->resetPassword({"ann", "123456", "new"}, onSuccess(dropped), onError(dropped));
    settle(dropped);
    EXPECT_EQ(dropped->errorCode(), 666);

    ASSERT_EQ(transactions_->transactions.size(), 2u);
    EXPECT_EQ(transactions_->transactions[0].name, "Sign Up");
    EXPECT_EQ(transactions_->transactions[1].name, "Reset Password");
    // Transport failures have no HTTP status, so the transaction must be closed through
    // failTransaction, once, with no statusCode entry.
    for (const auto& transaction : transactions_->transactions) {
        EXPECT_EQ(transaction.stops, 1);
        EXPECT_FALSE(transaction.extraData.count("statusCode"));
    }
    // The transaction keeps the platform's own code even though the callback received 666.
    EXPECT_EQ(transactions_->transactions[1].extraData.at("errorCode"), "-1005");
}

TEST_F(MessagingApigeeTest, SuccessValuesAreBuiltFromTheRepliesTheOperationsAccept) {
    // Scripts one reply, starts the given operation and returns its settled outcome. The
    // path-specific helpers below bind the request, so each check needs to state just the reply.
    auto run = [&](const std::string& path, ScriptedReply reply, auto call) {
        server_.script(path, {std::move(reply)});
        auto result = outcome();
        call(onSuccess(result), onError(result));
        settle(result);
        return result;
    };
    auto enroll = [&](ScriptedReply reply) {
        return run("/auth/enrollphone", reply, [&](auto s, auto e) { client_->enrollPhone({"ann", "+1"}, s, e); });
    };
    // An additional text member such as status does no harm.
    auto enrolled = enroll(ScriptedReply::json(200, {{"transaction_token", "tx-1"}, {"status", "sent"}}));
    ASSERT_TRUE(enrolled->as<EnrollPhoneResponse>());
    EXPECT_EQ(enrolled->as<EnrollPhoneResponse>()->transactionToken, "tx-1");
    // The reply must be an object of texts with a non-empty transaction_token. A single number
    // elsewhere in it, an empty token or a list makes the call fail, even with status 200.
    EXPECT_EQ(enroll(ScriptedReply::json(200, {{"transaction_token", "tx-1"}, {"tries", 3}}))->errorCode(), 666);
    EXPECT_EQ(enroll(ScriptedReply::json(200, {{"transaction_token", ""}}))->errorCode(), 666);
    EXPECT_EQ(enroll(ScriptedReply::json(200, json::array()))->errorCode(), 666);

    auto change = [&](ScriptedReply reply) {
        return run("/auth/updatephone", reply, [&](auto s, auto e) {
            client_->changePhoneNumber({"ann", "+1"}, s, e);
        });
    };
    EXPECT_EQ(change(ScriptedReply::json(200, {{"transaction_token", "tx-2"}}))
                  ->as<ChangePhoneNumberResponse>()
                  ->transactionToken,
              "tx-2");
    // A null member counts as something other than a text, so it spoils the reply just as the
    // number did above.
    EXPECT_EQ(change(ScriptedReply::json(200, {{"transaction_token", "tx-2"}, {"n", nullptr}}))->errorCode(), 666);

    auto retrieve = [&](ScriptedReply reply) {
        return run("/auth/retrieveusername", reply, [&](auto s, auto e) {
            client_->retrieveUserName({"+1", "123456"}, s, e);
        });
    };
    // Here a number is tolerated: code 200 reads as unset while the description is kept. The code
    // member still has to be present, since the reply without it fails below. An empty description
    // list is accepted.
    auto found = retrieve(ScriptedReply::json(200, {{"code", 200}, {"description", {"Found", "ann"}}}));
    ASSERT_TRUE(found->as<RetrieveUserNameResponse>());
    EXPECT_FALSE(found->as<RetrieveUserNameResponse>()->code);
    EXPECT_EQ(found->as<RetrieveUserNameResponse>()->description, (std::vector<std::string>{"Found", "ann"}));
    auto emptyList = retrieve(ScriptedReply::json(200, {{"code", "OK"}, {"description", json::array()}}));
    EXPECT_EQ(emptyList->as<RetrieveUserNameResponse>()->description, std::vector<std::string>{});
    EXPECT_EQ(retrieve(ScriptedReply::json(200, {{"description", {"x"}}}))->errorCode(), 666);
    EXPECT_EQ(retrieve(ScriptedReply::raw(200, ""))->errorCode(), 666);

    auto update = [&](ScriptedReply reply) {
        return run("/auth/changepassword", reply, [&](auto s, auto e) {
            client_->updatePassword({"t", std::string("pw")}, s, e);
        });
    };
    // The members are read separately: a list as description leaves that member unset and does not
    // affect the code. An empty body, however, is an error for this operation.
    auto changed = update(ScriptedReply::json(200, {{"code", "OK"}, {"description", {"list"}}}));
    EXPECT_EQ(changed->as<UpdatePasswordResponse>()->code, "OK");
    EXPECT_FALSE(changed->as<UpdatePasswordResponse>()->description);
    EXPECT_EQ(update(ScriptedReply::raw(200, ""))->errorCode(), 666);

    auto metadata = [&](ScriptedReply reply) {
        return run("/auth/updatefnln", reply, [&](auto s, auto e) {
            client_->updateUserMetadata({"A", "B", "t"}, s, e);
        });
    };
    // The most lenient of these replies: both members may be of the wrong kind and simply stay
    // unset, and even an empty body gives a record, where the password change above fails.
    auto renamed = metadata(ScriptedReply::json(200, {{"code", 5}, {"description", {"x"}}}));
    ASSERT_TRUE(renamed->as<UpdateUserMetadataResponse>());
    EXPECT_FALSE(renamed->as<UpdateUserMetadataResponse>()->code);
    EXPECT_FALSE(renamed->as<UpdateUserMetadataResponse>()->description);
    EXPECT_TRUE(metadata(ScriptedReply::raw(200, ""))->as<UpdateUserMetadataResponse>());

    // The reply is passed through as parsed JSON, so a list of mixed kinds is fine.
    auto forgot = run("/auth/forgotpassword", ScriptedReply::json(200, {1, "two"}),
                      [&](auto s, auto e) { client_->forgotPassword({"ann"}, s, e); });
    EXPECT_EQ(*forgot->replyJSON(), (json{1, "two"}));

    auto info = [&](ScriptedReply reply) {
        return run("/auth/userinfo", reply, [&](auto s, auto e) { client_->userInfoGet(s, e); });
    };
    // The profile is the userinfo of the first entry in the description list: "u|1" wins over
    // "other".
    json profile = {{"sub", "u|1"}, {"phonenumber", 5}};
    auto user = info(
        ScriptedReply::json(200, {{"description", {{{"userinfo", profile}}, {{"userinfo", {{"sub", "other"}}}}}}}));
    ASSERT_TRUE(user->as<User>());
    EXPECT_EQ(user->as<User>()->sub, "u|1");
    EXPECT_EQ(user->as<User>()->phoneNumber, "") << "a profile value that is no text reads as empty";
    EXPECT_EQ(info(ScriptedReply::json(200, {{"description", json::array()}}))->errorCode(), 666);
    EXPECT_EQ(info(ScriptedReply::json(200, {{"description", {{{"userinfo", "text"}}}}}))->errorCode(), 666);
    // The first entry is good, but the text "x" after it is not an object, and that is enough to
    // refuse the whole reply.
    EXPECT_EQ(info(ScriptedReply::json(200, {{"description", {{{"userinfo", profile}}, "x"}}}))->errorCode(), 666);
}

// A failed reply becomes a success when its description list contains the app's own "no account"
// text. The caller then gets a record with that text instead of an error.
TEST_F(MessagingApigeeTest, NoAccountForAPhoneNumberIsASuccessOfForgotUserName) {
    // Read from the bundle, because the match is against the localised text and not against a
    // code.
    const auto noAccount = platform::Bundle::main().localizedString("QK_No_Account_Error");
    struct Case {
        ScriptedReply reply;
        // With both flags false the call is a success without the record, as for the plain 200
        // reply.
        bool answered;  // with a ForgotUsernameResponse
        bool failed;
    };
    // The text may be at any position in the list, and the code plays no part: {"Other",
    // noAccount} with code 1 matches. The same text as a bare string instead of a list does not.
    const Case cases[] = {
        {ScriptedReply::json(400, {{"code", "AGFUN4041"}, {"description", {noAccount}}}), true, false},
        {ScriptedReply::json(400, {{"code", 1}, {"description", {"Other", noAccount}}}), true, false},
        {ScriptedReply::json(400, {{"code", "AGFUN4041"}, {"description", noAccount}}), false, true},
        {ScriptedReply::json(400, {{"code", "AGFUN4041"}, {"description", {"Something else"}}}), false, true},
        {ScriptedReply::raw(500, ""), false, true},
        {ScriptedReply::json(200, {{"whatever", 1}}), false, false},
    };
    for (const auto& c : cases) {
        server_.script("/auth/forgotusername", {c.reply});
        auto result = outcome();
        client_->forgotUserName({"+1847"}, onSuccess(result), onError(result));
        settle(result);
        EXPECT_EQ(result->errors, c.failed ? 1 : 0) << c.reply.body;
        EXPECT_EQ(result->as<ForgotUsernameResponse>() != nullptr, c.answered) << c.reply.body;
        if (c.answered) {
            // The matched text is returned, not the first line: for {"Other", noAccount} the
            // description is noAccount.
            EXPECT_EQ(result->as<ForgotUsernameResponse>()->description, noAccount);
        }
    }
}

TEST_F(MessagingApigeeTest, LoginStoresTheTokensItReceives) {
    platform::testing::ConsoleCapture console;
    server_.script("/auth/login", {ScriptedReply::json(200, {{"access_token", "a-1"}, {"refresh_token", "r-1"}})});
    auto withBoth = outcome();
    client_->login(LoginRequest("ann", "pw", LoginRequest::Scope::offline), onSuccess(withBoth), onError(withBoth));
    settle(withBoth);
    EXPECT_EQ(withBoth->successes, 1);
    EXPECT_EQ(UserKeychainStorageWorker::getAccessToken(), "a-1");
    EXPECT_EQ(UserKeychainStorageWorker::getRefreshToken(), "r-1");
    // The user name is stored along with the refresh token.
    EXPECT_EQ(keychain_->stringForKey("biometricUserName"), "ann");
    EXPECT_EQ(std::count(console.lines().begin(), console.lines().end(), "🤴🏻successCompletion"), 1);

    // A refresh-token login names no user, so a refresh token in its reply is not kept.
    server_.script("/auth/renew", {ScriptedReply::json(200, {{"access_token", "a-2"}, {"refresh_token", "r-2"}})});
    auto byRefresh = outcome();
    client_->login(LoginRequest("r-1", LoginRequest::GrantType::refreshToken), onSuccess(byRefresh),
                   onError(byRefresh));
    settle(byRefresh);
    EXPECT_EQ(UserKeychainStorageWorker::getAccessToken(), "a-2");
    EXPECT_EQ(UserKeychainStorageWorker::getRefreshToken(), "r-1");

    // A token that is a number is refused, and the refusal must leave the earlier token "a-2" in
    // the keychain.
    server_.script("/auth/login", {ScriptedReply::json(200, {{"access_token", 12}})});
    auto numeric = outcome();
    client_->login(LoginRequest("ann", "pw", LoginRequest::Scope::email), onSuccess(numeric), onError(numeric));
    settle(numeric);
    EXPECT_EQ(numeric->errorCode(), 666);
    EXPECT_EQ(UserKeychainStorageWorker::getAccessToken(), "a-2");

    server_.script("/auth/login", {ScriptedReply::json(401, {{"code", "AGLN4011"}})});
    auto refused = outcome();
    client_->login(LoginRequest("ann", "bad", LoginRequest::Scope::email), onSuccess(refused), onError(refused));
    settle(refused);
    EXPECT_EQ(refused->errors, 1);
    EXPECT_EQ(UserKeychainStorageWorker::getAccessToken(), "a-2");

    // Four logins were made, the one by refresh token included, and they share one transaction
    // name. Index 3 is the refused one, closed with its HTTP status.
    ASSERT_EQ(transactions_->transactions.size(), 4u);
    for (const auto& transaction : transactions_->transactions) {
        EXPECT_EQ(transaction.name, "Log In");
        EXPECT_EQ(transaction.stops, 1);
    }
    EXPECT_EQ(transactions_->transactions[3].extraData.at("statusCode"), "401");
}

// The grant type decides which field is required. The requests are built complete and then have
// that field removed.
TEST_F(MessagingApigeeTest, AnIncompleteLoginIsRefusedWithoutARequest) {
    LoginRequest missingPassword("ann", "pw", LoginRequest::Scope::email);
    missingPassword.password.reset();
    // A refresh token is set here to show that it does not stand in for the missing password.
    missingPassword.refreshToken = "r-1";
    LoginRequest missingToken("", LoginRequest::GrantType::refreshToken);
    missingToken.refreshToken.reset();
    for (const auto& request : {missingPassword, missingToken}) {
        auto result = outcome();
        client_->login(request, onSuccess(result), onError(result));
        settle(result);
        EXPECT_EQ(result->errorCode(), 666);
    }
    EXPECT_EQ(server_.requestCount(), 0u);
    // Holds whether or not a transaction was opened for a refused request: one that was opened has
    // to be closed exactly once.
    for (const auto& transaction : transactions_->transactions) EXPECT_EQ(transaction.stops, 1);
}

// Starts with an empty keychain, so the first call has no refresh token and must answer with
// expiredToken without contacting the server.
TEST_F(MessagingApigeeTest, TokenRenewalPostsTheStoredRefreshTokenAndKeepsIt) {
    auto missing = outcome();
    client_->renewAccessToken(onSuccess(missing), onError(missing));
    settle(missing);
    EXPECT_EQ(missing->errorCode(), static_cast<int>(rawValue(MessagingError::expiredToken)));
    EXPECT_EQ(missing->error->localizedDescription, "Missing Refresh Token");
    EXPECT_EQ(server_.requestCount(), 0u);

    UserKeychainStorageWorker::storeRefreshToken("r-1", "ann");
    server_.script("/auth/renew", {ScriptedReply::json(200, {{"access_token", "a-9"}, {"refresh_token", "r-9"}})});
    auto renewed = outcome();
    client_->renewAccessToken(onSuccess(renewed), onError(renewed));
    settle(renewed);
    EXPECT_EQ(renewed->successes, 1);
    EXPECT_EQ(lastRequest().jsonBody(), (json{{"refresh_token", "r-1"}}));
    EXPECT_EQ(UserKeychainStorageWorker::getAccessToken(), "a-9");
    // The reply offers "r-9", but the stored "r-1" is kept; just the access token is replaced. The
    // refresh-token login above behaves the same way.
    EXPECT_EQ(UserKeychainStorageWorker::getRefreshToken(), "r-1");

    server_.script("/auth/renew", {ScriptedReply::json(200, {{"token", "x"}})});
    auto unreadable = outcome();
    client_->renewAccessToken(onSuccess(unreadable), onError(unreadable));
    settle(unreadable);
    EXPECT_EQ(unreadable->errorCode(), 666);
}

// The new access token may be stored only once the whole reply has been accepted. One number
// beside it, as in expires, rejects the reply, and the keychain must stay empty.
TEST_F(MessagingApigeeTest, TheOldPasswordCheckStoresItsTokenOnlyFromAnObjectOfTexts) {
    server_.script("/auth/confirmoldpassword", {ScriptedReply::json(200, {{"access_token", "a-5"}, {"expires", 60}})});
    auto mixed = outcome();
    client_->confirmOldPassword(ConfirmOldPasswordRequest("ann", "pw"), onSuccess(mixed), onError(mixed));
    settle(mixed);
    EXPECT_EQ(mixed->errorCode(), 666);
    EXPECT_FALSE(UserKeychainStorageWorker::getAccessToken());

    server_.script("/auth/confirmoldpassword", {ScriptedReply::json(200, {{"access_token", "a-5"}})});
    auto confirmed = outcome();
    client_->confirmOldPassword(ConfirmOldPasswordRequest("ann", "pw"), onSuccess(confirmed), onError(confirmed));
    settle(confirmed);
    ASSERT_TRUE(confirmed->as<ConfirmOldPasswordResponse>());
    EXPECT_EQ(confirmed->as<ConfirmOldPasswordResponse>()->accessToken, "a-5");
    EXPECT_EQ(UserKeychainStorageWorker::getAccessToken(), "a-5");

    ConfirmOldPasswordRequest incomplete("ann", "pw");
    // Without a user name the request is refused locally, so the request count does not move but
    // the error callback still runs.
    incomplete.username.reset();
    auto before = server_.requestCount();
    auto refused = outcome();
    client_->confirmOldPassword(incomplete, onSuccess(refused), onError(refused));
    settle(refused);
    EXPECT_EQ(refused->errorCode(), 666);
    EXPECT_EQ(server_.requestCount(), before);
}

// A transaction closes with the status when the reply could be read, even for a 404, and with the
// error when it could not.
TEST_F(MessagingApigeeTest, TransactionsRecordTheStatusOrTheTransportError) {
    server_.script("/auth/forgotpassword", {ScriptedReply::json(404, {{"code", "AGFP4041"}})});
    auto notFound = outcome();
    client_->forgotPassword({"ann"}, onSuccess(notFound), onError(notFound));
    settle(notFound);
    EXPECT_EQ(notFound->errors, 1);

    server_.script("/auth/resetpassword", {ScriptedReply::raw(200, "{\"code\": ")});
    auto malformed = outcome();
    client_->resetPassword({"ann", "123456", "new"}, onSuccess(malformed), onError(malformed));
    settle(malformed);
    EXPECT_EQ(malformed->errorCode(), 666);

    ASSERT_EQ(transactions_->transactions.size(), 2u);
    const auto& forgot = transactions_->transactions[0];
    EXPECT_EQ(forgot.name, "Forgot Password");
    // Compares the whole map, so error entries next to the status would fail the test as well.
    EXPECT_EQ(forgot.extraData, (std::map<std::string, std::string>{{"statusCode", "404"}}));
    const auto& reset = transactions_->transactions[1];
    EXPECT_EQ(reset.name, "Reset Password");
    EXPECT_EQ(reset.stops, 1);
    // The server did answer 200, but the body breaks off. The parser's error is what gets
    // recorded, and the status is left out.
    EXPECT_EQ(reset.extraData.at("errorCode"), "3840");
    EXPECT_FALSE(reset.extraData.count("statusCode"));
}

// Runs operations that carry passwords, codes and tokens, then searches what they left behind for
// those strings. The values are distinctive, so a plain substring search cannot match by chance in
// ordinary log text.
TEST_F(MessagingApigeeTest, SecretsStayOutOfLogLinesAndCrashReports) {
    const std::vector<std::string> secrets = {"Pa55-word!",       "918273",      "tx-secret-1", "access-secret-2",
                                              "refresh-secret-3", "own-token-4", "new-Pa55!"};
    platform::testing::ConsoleCapture console;
    UserKeychainStorageWorker::storeAccessToken("stored-secret-0");
    server_.script(
        "/auth/login",
        {ScriptedReply::json(200, {{"access_token", "access-secret-2"}, {"refresh_token", "refresh-secret-3"}})});
    server_.script("/auth/enrollphone", {ScriptedReply::json(200, {{"transaction_token", "tx-secret-1"}})});
    // A reply that breaks off inside a token reaches the crash reporter as an error.
    server_.script("/auth/resetpassword", {ScriptedReply::raw(200, "{\"access_token\": \"access-secret-2")});
    server_.script("/auth/signup", {ScriptedReply::json(400, {{"code", "AGSU4001"}})});

    std::vector<std::shared_ptr<ApigeeOutcome>> outcomes(7);
    // The vector starts with null pointers; each call needs an outcome of its own because the
    // seven calls overlap.
    for (auto& result : outcomes) result = outcome();
    client_->login(LoginRequest("ann", "Pa55-word!", LoginRequest::Scope::offline), onSuccess(outcomes[0]),
                   onError(outcomes[0]));
    client_->signUp({"ann@gmail.com", "ann", "Pa55-word!", "Ann", "Lee"}, onSuccess(outcomes[1]), onError(outcomes[1]));
    client_->enrollPhone({"ann", "+1847"}, onSuccess(outcomes[2]), onError(outcomes[2]));
    client_->verifyOtp({"ann", "tx-secret-1", "918273", "+1", "60601", "IL"}, onSuccess(outcomes[3]),
                       onError(outcomes[3]));
    client_->resetPassword({"ann", "918273", "new-Pa55!"}, onSuccess(outcomes[4]), onError(outcomes[4]));
    client_->updatePassword({"own-token-4", std::string("new-Pa55!")}, onSuccess(outcomes[5]), onError(outcomes[5]));
    client_->updateUserMetadata({"Ann", "Lee", "own-token-4"}, onSuccess(outcomes[6]), onError(outcomes[6]));
    // Settling the first outcome may already run callbacks of the others, which is fine since the
    // counts are kept per outcome.
    for (auto& result : outcomes) settle(result);

    // Collects the three places a secret could end up: log lines, the extra data of transactions,
    // and the descriptions of errors given to callers.
    std::vector<std::string> recorded = console.lines();
    for (const auto& transaction : transactions_->transactions) {
        for (const auto& [key, value] : transaction.extraData) recorded.push_back(value);
    }
    for (const auto& result : outcomes) {
        if (result->error) recorded.push_back(result->error->localizedDescription);
    }
    // Guards against passing on an empty log, where the search below would have nothing to look
    // at.
    ASSERT_FALSE(console.lines().empty());
    for (const auto& line : recorded) {
        for (const auto& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
        EXPECT_EQ(line.find("stored-secret-0"), std::string::npos) << line;
    }
}

// The two services differ for text that cannot be written as JSON: an identity call is refused
// outright, while a data call is sent without its body.
TEST_F(MessagingApigeeTest, TextThatIsNotUTF8NeverReachesTheWire) {
    // An identity body is refused, with its transaction closed.
    auto refused = outcome();
    // The byte 0xff does not occur in valid UTF-8. The escape ends before the "s", which is not a
    // hexadecimal digit.
    client_->signUp({"ann@gmail.com", "ann", "pa\xffss", "Ann", "Lee"}, onSuccess(refused), onError(refused));
    settle(refused);
    EXPECT_EQ(refused->errorCode(), 666);
    EXPECT_EQ(server_.requestCount(), 0u);
    ASSERT_EQ(transactions_->transactions.size(), 1u);
    EXPECT_EQ(transactions_->transactions[0].stops, 1);

    // A data-service record that cannot be written goes without a body.
    LastLoginDateRequestModel body;
    // 0xc3 starts a two-byte character, and the text ends before its second byte.
    body.deviceId = "device-\xc3";
    server_.script("/data/LastLogin", {ScriptedReply::json(200, {})});
    auto sent = outcome();
    client_->lastLoginPost(body, onSuccess(sent), onError(sent));
    settle(sent);
    EXPECT_EQ(sent->successes, 1);
    EXPECT_TRUE(lastRequest().body.empty());
}

// The second call starts before the loop has run for the first, so both are open at the same time
// and must not share reply state.
TEST_F(MessagingApigeeTest, OverlappingCallsEachGetTheirOwnReply) {
    server_.script("/auth/enrollphone", {ScriptedReply::json(200, {{"transaction_token", "first"}}),
                                         ScriptedReply::json(200, {{"transaction_token", "second"}})});
    auto first = outcome();
    auto second = outcome();
    client_->enrollPhone({"ann", "+1"}, onSuccess(first), onError(first));
    client_->enrollPhone({"ben", "+2"}, onSuccess(second), onError(second));
    settle(first);
    settle(second);
    // The requests may reach the server in either order, so the tokens are compared as a set. If
    // both calls had received the same reply, the set would hold one entry and not two.
    std::set<std::string> tokens = {first->as<EnrollPhoneResponse>()->transactionToken,
                                    second->as<EnrollPhoneResponse>()->transactionToken};
    EXPECT_EQ(tokens, (std::set<std::string>{"first", "second"}));
}

// With messagingRest released, an operation returns without sending a request and without calling
// either callback. That holds for both services, so callers must not count on an answer in this
// state.
TEST_F(MessagingApigeeTest, WithoutAnHTTPLayerNothingIsSentAndNothingAnswers) {
    client_->messagingRest.reset();
    auto data = outcome();
    auto identity = outcome();
    client_->userAccountsGet(onSuccess(data), onError(data));
    client_->userInfoGet(onSuccess(identity), onError(identity));
    // A fixed run of the loop replaces settle, which would fail for lack of an answer.
    runLoop().runUntil([] { return false; }, 0.1);
    EXPECT_EQ(data->calls() + identity->calls(), 0);
    EXPECT_EQ(server_.requestCount(), 0u);
}

}  // namespace
