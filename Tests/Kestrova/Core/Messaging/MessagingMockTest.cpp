/*
 * Drives MessagingMock through its callback interface and checks which answer comes back, with
 * which error code, and when. Tests put a session user into the global KestrovaManager, start an
 * operation with a success and an error completion, then move the test run loop forward so that
 * queued answers arrive. Tables of named calls cover the data operations and the identity
 * operations, and longer tests follow a mailbox scan, the fixtures, the legal documents and
 * background delivery. The session user, the user defaults, the Messaging instance, the chosen
 * accounts fixture and the application state are shared by the whole process, so the test fixture
 * resets them around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/CoreData/CoreDataHelper.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingMock.h"
#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Kestrova/Core/Models/BreachModels.h"
#include "Kestrova/Core/Models/CheckForUpdateModel.h"
#include "Kestrova/Core/Models/CorvaneDomainCategory.h"
#include "Kestrova/Core/Models/LegalPolicesResponseModel.h"
#include "Kestrova/Core/Models/ScanIdRetrievalModels.h"
#include "Kestrova/Core/Workers/DetachEmailAccountRequestModel.h"
#include "Kestrova/Core/Workers/EmailAccountsResponseModel.h"
#include "Kestrova/Core/Workers/TracksWorker.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Network/LocalOrigin.h"
#include "Platform/Network/URLSession.h"
#include "Platform/UI/Text/RichTextReader.h"
#include "Platform/UI/App/Application.h"
#include "Tests/Support/AnySuccess.h"
#include "Tests/Support/TestSupport.h"
#include "Tests/Support/CallRecorder.h"

using nlohmann::json;

namespace {

using Call = std::function<void(MessagingMock&, testsupport::AnySuccess, MessagingErrorCompletion)>;

// What one call delivered, and whether it arrived inside the call.
struct Outcome {
    // Counted rather than flagged, so a test can tell one answer from two, or notice that both
    // completions ran.
    int successes = 0;
    int failures = 0;
    // Written by whichever completion ran last, so it describes the answer reliably when exactly
    // one arrived. It is also false when nothing arrived, and needs the two counts beside it to
    // mean anything.
    bool answeredInsideTheCall = false;
    std::any reply;  // no value: the success carried none
    // An error completion may be called with no error, so failures can be 1 while this is empty.
    std::optional<platform::Error> error;

    // The reply of an operation that answers with JSON as it came.
    const json& replyJson() const {
        // A shared null value that lets the method return a reference even when the reply holds no
        // JSON. Null equals none of the expected replies, so a missing reply shows up as a failed
        // comparison and not as a crash.
        static const json none;
        const auto* json = testsupport::replyJSON(reply);
        return json ? *json : none;
    }
    // Gives null when the reply is empty or holds another type, which is how tests check the
    // delivered type. The callers keep the Outcome in a local while they read through the pointer.
    template <typename Record>
    const Record* as() const {
        return testsupport::replyAs<Record>(reply);
    }
};

// The session user a case runs with; no e-mail means nobody is signed in.
struct UserSpec {
    std::optional<std::string> email;
    // This name, like the other defaults here, is expected to set off no special answer, so a case
    // changes just the one field it is about.
    std::string username = "mockperson";
    std::string password = "Pa55word!";
    std::string phoneNumber = "+15555550100";
    std::optional<std::string> firstname = "Pat";
};

UserSpec noUser() { return UserSpec{}; }
// Fills the first member alone; the others keep their default initialisers because UserSpec is an
// aggregate.
UserSpec userWithEmail(std::string email) { return UserSpec{std::move(email)}; }
UserSpec plainUser() { return userWithEmail("mock.person@gmail.com"); }
// Keeps the plain e-mail address, so that a special answer can come from the password and from
// nothing else.
UserSpec userWithPassword(std::string password) {
    auto spec = plainUser();
    spec.password = std::move(password);
    return spec;
}
// The same idea for the user name: address, password and phone number stay plain.
UserSpec userWithName(std::string username) {
    auto spec = plainUser();
    spec.username = std::move(username);
    return spec;
}

// Replaces the global session user outright. The mock looks at that user when an operation is
// called, so a test can switch users between two calls on one mock without creating it again.
void signIn(const UserSpec& spec) {
    // The address alone decides whether somebody is signed in; a spec without one has its other
    // fields ignored.
    if (!spec.email) {
        KestrovaManager::user().reset();
        return;
    }
    User user(spec.username);
    user.setEmail(*spec.email);
    user.password = spec.password;
    user.phoneNumber = spec.phoneNumber;
    user.firstname = spec.firstname;
    KestrovaManager::user() = std::move(user);
}

// What the console shows besides the mock's own banner around an operation.
std::vector<std::string> linesBesideTheBanner(const platform::testing::ConsoleCapture& console) {
    std::vector<std::string> lines;
    for (const auto& line : console.lines()) {
        // The banner is a row of 55 '#' characters, a line starting with "MOCK: " and another such
        // row. rfind with position 0 can match at the start only, which makes it a prefix test.
        if (line == std::string(55, '#') || line.rfind("MOCK: ", 0) == 0) continue;
        lines.push_back(line);
    }
    return lines;
}

// Gives each test its own user defaults in a temporary folder and a process without session user,
// sign-up record or Messaging instance state from earlier tests. run() is the usual way to make a
// call and collect its Outcome.
class MessagingMockTest : public ::testing::Test {
protected:
    // The defaults come first, so that everything after them already sees the temporary store and
    // not the one of the machine.
    void SetUp() override {
        defaults_ = platform::UserDefaults::create(folder_.path() / "UserDefaults.json");
        platform::testing::setStandardUserDefaults(defaults_);
        testing::resetMessaging();
        KestrovaManager::user().reset();
        KestrovaManager::registrationWSModel().reset();
        // The background tests leave the shared application in the background, and the tear-down
        // does not bring it back. Without this line a following test would get its delayed answers
        // inside the call.
        ui::Application::shared().becomeActive();
    }
    void TearDown() override {
        // The fixture choice is a static member, which the full footprint test changes. Left as it
        // was, later tests would read 252 accounts where they expect 3.
        MessagingMock::userAccountsFixture = MessagingMock::sampleFootprintFixture;
        // The account manager is a shared instance as well, and the footprint test loads breaches
        // into it.
        testing::resetAccountManager();
        KestrovaManager::user().reset();
        KestrovaManager::registrationWSModel().reset();
        testing::resetMessaging();
        // Removes the pointer to this test's store before the folder under it goes away with the
        // fixture.
        platform::testing::setStandardUserDefaults(nullptr);
    }

    // Calls once and runs the loop until every answer is in.
    Outcome run(MessagingMock& mock, const Call& call) {
        // The two completions write to these locals by reference, so the answer has to arrive
        // before run() returns.
        Outcome outcome;
        bool returned = false;
        call(mock, testsupport::AnySuccess([&](std::any reply) {
                 ++outcome.successes;
                 // returned is still false while the operation is on the stack, so an answer given
                 // right then is recorded as true and a queued one as false.
                 outcome.answeredInsideTheCall = !returned;
                 outcome.reply = std::move(reply);
             }),
             [&](std::optional<platform::Error> error) {
                 ++outcome.failures;
                 outcome.answeredInsideTheCall = !returned;
                 outcome.error = std::move(error);
             });
        // Has to stand directly after the call and before the loop moves; any later, and queued
        // answers would look as if they had come inside the call.
        returned = true;
        // One second is enough for both kinds of delivery: the delayed answers are expected
        // between 0.4 and 0.5 seconds after the call, the others on the next turns of the loop.
        testsupport::runLoop().advance(1.0);
        return outcome;
    }

    // Declared before the defaults, and therefore destroyed after them, so the folder outlives
    // this fixture's reference to the store whose file lies in it.
    testsupport::TemporaryFolder folder_;
    std::shared_ptr<platform::UserDefaults> defaults_;
};

// The data operations, each with the delivery its callers see while the app is active.
struct DataOperation {
    // Shown through SCOPED_TRACE, since the operations run in a loop and a failure would not
    // otherwise name its row.
    const char* name;
    Call call;
    // True when the answer waits for the mock's delay while the app is active. The same flag
    // predicts the background behaviour, where these answers arrive inside the call and the others
    // stay queued.
    bool delayed;
    // False for termsAndConditionsGet, renewAccessToken, appVersionGet and userInfoGet, which
    // succeed even when the session user has the fail address.
    bool failsForFailUser;
};

// Three tests walk this table, so a new row is checked for timing, for the fail user, without a
// session user and in the background. The generic lambdas let the same AnySuccess object stand in
// for success completions of different types.
std::vector<DataOperation> dataOperations() {
    return {
        {"updateUserPost", [](auto& m, auto s, auto e) { m.updateUserPost({}, s, e); }, false, true},
        {"detachEmailAccountPost", [](auto& m, auto s, auto e) { m.detachEmailAccountPost({}, s, e); }, false, true},
        {"scanStatusScanidPost",
         [](auto& m, auto s, auto e) { m.scanStatusScanidPost(AccountDiscoveryRequestModel{"223"}, s, e); }, true,
         true},
        {"userAccountsGet", [](auto& m, auto s, auto e) { m.userAccountsGet(s, e); }, true, true},
        {"lastLoginPost", [](auto& m, auto s, auto e) { m.lastLoginPost({}, s, e); }, true, true},
        {"ingestEmailScanPost",
         [](auto& m, auto s, auto e) {
             // A named address, because this call starts a scan for the mailbox in the body. The
             // result is of no interest here, just the delivery.
             ScanIdRetrievalRequestAWSModel body;
             body.emailAddress = "mock.new@gmail.com";
             m.ingestEmailScanPost(body, s, e);
         },
         true, true},
        {"emailAccountsGet", [](auto& m, auto s, auto e) { m.emailAccountsGet(s, e); }, true, true},
        {"termsAndConditionsGet", [](auto& m, auto s, auto e) { m.termsAndConditionsGet(s, e); }, true, false},
        {"topicsAndBestPracticesGet", [](auto& m, auto s, auto e) { m.topicsAndBestPracticesGet(s, e); }, true, true},
        {"tracksGet", [](auto& m, auto s, auto e) { m.tracksGet(s, e); }, true, true},
        {"favoriteAccountsPost",
         [](auto& m, auto s, auto e) { m.favoriteAccountsPost(FavoriteAccountChangeRequestModel(), s, e); }, false,
         true},
        {"renewAccessToken", [](auto& m, auto s, auto e) { m.renewAccessToken(s, e); }, false, false},
        {"updateAccountsStatusPost", [](auto& m, auto s, auto e) { m.updateAccountsStatusPost({}, s, e); }, true, true},
        {"appVersionGet", [](auto& m, auto s, auto e) { m.appVersionGet(s, e); }, true, false},
        {"userInfoGet", [](auto& m, auto s, auto e) { m.userInfoGet(s, e); }, true, false},
    };
}

TEST_F(MessagingMockTest, DataOperationsAnswerOnceWithTheirDeliveryAndFailForTheFailUser) {
    for (const auto& operation : dataOperations()) {
        SCOPED_TRACE(operation.name);
        signIn(plainUser());
        auto mock = MessagingMock::create();
        // New recorders for each row keep the counts from running on from the operation before.
        testsupport::CallRecorder<std::any> successes;
        testsupport::CallRecorder<std::optional<platform::Error>> failures;
        operation.call(*mock, testsupport::AnySuccess(successes.callback()), failures.callback());
        // Adds both completions, so the timing checks hold whether the operation succeeds or
        // fails.
        auto calls = [&] { return successes.count() + failures.count(); };
        EXPECT_EQ(calls(), 0u) << "answered inside the call while active";
        // Brackets the delay: at 0.4 seconds a delayed answer must still be out, and 0.1 later, at
        // 0.5, it must be in. An undelayed one has arrived by the first check.
        testsupport::runLoop().advance(0.4);
        EXPECT_EQ(calls(), operation.delayed ? 0u : 1u);
        testsupport::runLoop().advance(0.1);
        EXPECT_EQ(calls(), 1u);
        // Five further seconds would bring out a second answer to the same call.
        testsupport::runLoop().advance(5);
        EXPECT_EQ(calls(), 1u);

        // The mock created for the plain user is kept on purpose: the failure has to follow from
        // the user at the time of the call, not at the time of creation.
        signIn(userWithEmail(MessagingMock::failUserEmail));
        auto outcome = run(*mock, operation.call);
        if (operation.failsForFailUser) {
            EXPECT_EQ(outcome.successes, 0);
            ASSERT_EQ(outcome.failures, 1);
            // Compares the whole error with the one the shared base creates, and then pins the
            // number, so that a change to the base is noticed too.
            EXPECT_EQ(*outcome.error, MessagingImplBase::createError());
            EXPECT_EQ(outcome.error->code, 1000009);
        } else {
            EXPECT_EQ(outcome.successes, 1);
            EXPECT_EQ(outcome.failures, 0);
        }
    }
}

// SetUp has already cleared the session user, hence no signIn here. This is where the data
// operations part from many identity operations, which refuse with 666 when nobody is signed in.
TEST_F(MessagingMockTest, EveryDataOperationSucceedsWithoutASessionUser) {
    for (const auto& operation : dataOperations()) {
        SCOPED_TRACE(operation.name);
        auto mock = MessagingMock::create();
        auto outcome = run(*mock, operation.call);
        EXPECT_EQ(outcome.successes, 1);
        EXPECT_EQ(outcome.failures, 0);
    }
}

// Pairs a session user with an operation and states what must come back. The rows cover the
// different places a trigger can sit: e-mail address, user name or first name.
TEST_F(MessagingMockTest, DataTriggersSelectTheirAnswers) {
    struct Case {
        const char* name;
        UserSpec user;
        Call call;
        // No value means that the operation must succeed.
        std::optional<int> errorCode;
        json reply;  // checked when not null, for the operations that answer with JSON
        // Called for successful outcomes only, unlike the check of IdentityCase, which sees
        // failures as well.
        std::function<void(const Outcome&)> check = nullptr;
    };
    // Takes an optional so that a row can also describe a user who has no first name, which must
    // behave like an ordinary one.
    auto withFirstName = [](std::optional<std::string> firstname) {
        auto spec = plainUser();
        spec.firstname = std::move(firstname);
        return spec;
    };
    auto terms = [](auto& m, auto s, auto e) { m.termsAndConditionsGet(s, e); };
    auto ingest = [](auto& m, auto s, auto e) { m.ingestEmailScanPost({}, s, e); };
    const std::vector<Case> cases = {
        {"update-failure address", userWithEmail(MessagingMock::updateUserFailEmail),
         [](auto& m, auto s, auto e) { m.updateUserPost({}, s, e); }, 1000009, nullptr},
        {"failure prefix in capitals", userWithEmail("INGESTFAIL@gmail.com"), ingest, 1000009, nullptr},
        {"fail address in other case", userWithEmail("MOCK.FAILUSER@gmail.com"), ingest, std::nullopt, nullptr},
        {"first name fail", withFirstName("fail"), terms, 1000009, nullptr},
        {"no first name", withFirstName(std::nullopt), terms, std::nullopt, nullptr},
        {"user name noResponse", userWithName("noResponse"), terms, std::nullopt, nullptr,
         [](const Outcome& outcome) { EXPECT_FALSE(outcome.reply.has_value()) << "a list that is no legal list"; }},
        {"legal list", plainUser(), terms, std::nullopt, nullptr,
         [](const Outcome& outcome) {
             // The reply is itself a shared pointer, so there are two things to rule out before
             // reading: a reply of another type, and a right type holding null.
             const auto* list = outcome.as<std::shared_ptr<LegalPolicesResponseModel>>();
             ASSERT_TRUE(list && *list);
             EXPECT_EQ((*list)->termsAndConditionsModel->urlValue(), TERMS_CONDITIONS_DIRECT_URL);
             EXPECT_EQ((*list)->privacyPolicyModel->urlValue(), PRIVACY_POLICY_DIRECT_URL);
             EXPECT_EQ((*list)->openSourceModel->urlValue(), OPEN_SOURCE_DIRECT_URL);
             EXPECT_EQ((*list)->premiumTermsAndConditionsModel->urlValue(), MessagingMock::premiumTermsAddress);
             EXPECT_EQ((*list)->openSourceModel->version(), "1.0");
         }},
        {"renewal trigger", userWithEmail(MessagingMock::renewAccessTokenFail),
         [](auto& m, auto s, auto e) { m.renewAccessToken(s, e); }, 1000009, nullptr},
        {"empty user name", userWithName(""), [](auto& m, auto s, auto e) { m.appVersionGet(s, e); }, 1000009, nullptr},
        {"empty mailbox list", userWithEmail("EmptyAccounts"),
         [](auto& m, auto s, auto e) { m.emailAccountsGet(s, e); }, std::nullopt, nullptr,
         [](const Outcome& outcome) {
             // This user gets a success whose fields are both absent, which differs from a list
             // with no entries; callers have to cope with missing fields.
             const auto* list = outcome.as<EmailAccountsListResponseModel>();
             ASSERT_TRUE(list);
             EXPECT_FALSE(list->emailAccounts);
             EXPECT_FALSE(list->maxAccountsAllowed);
         }},
        {"detach", plainUser(), [](auto& m, auto s, auto e) { m.detachEmailAccountPost({}, s, e); }, std::nullopt,
         json{{"Status", "Email accounts detached successfully"}}},
        {"favourites", plainUser(),
         [](auto& m, auto s, auto e) { m.favoriteAccountsPost(FavoriteAccountChangeRequestModel(), s, e); },
         std::nullopt, json("No updates required")},
        {"account status", plainUser(), [](auto& m, auto s, auto e) { m.updateAccountsStatusPost({}, s, e); },
         std::nullopt, json("No updates required")},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        signIn(testCase.user);
        auto mock = MessagingMock::create();
        auto outcome = run(*mock, testCase.call);
        // Checked before the branch, so a call that answers twice or not at all fails whichever
        // result the row expects.
        EXPECT_EQ(outcome.successes + outcome.failures, 1);
        if (testCase.errorCode) {
            // ASSERT and not EXPECT, because the next line dereferences the error.
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error->code, *testCase.errorCode);
        } else {
            EXPECT_EQ(outcome.successes, 1);
            // Rows that gave nullptr for the reply stop here and rely on the success count and
            // their own check.
            if (!testCase.reply.is_null()) {
                EXPECT_EQ(outcome.replyJson(), testCase.reply);
            }
            if (testCase.check) testCase.check(outcome);
        }
    }
}

// The ids "222", "223" and "224" stand for one state each, and asking again does not move them on.
// That separates them from the ids of simulated scans, which progress with each poll.
TEST_F(MessagingMockTest, ScanStatusAnswersFixedIdsAndRefusesUnknownOnes) {
    auto mock = MessagingMock::create();
    // The inner lambda can hold scanId by reference because run() finishes the call before this
    // lambda returns.
    auto status = [&](std::optional<std::string> scanId) {
        return run(*mock, [&](auto& m, auto s, auto e) {
            m.scanStatusScanidPost(AccountDiscoveryRequestModel{scanId}, s, e);
        });
    };
    // Turns a refusal, a reply of another type and a reply without a status alike into no value,
    // which equals none of the expected states.
    auto state = [&](std::optional<std::string> scanId) -> std::optional<AccountDiscoveryProgressStatus> {
        auto outcome = status(std::move(scanId));
        const auto* reply = outcome.as<AccountDiscoveryProgressResponseModel>();
        return reply ? reply->status : std::nullopt;
    };
    // The second round proves that a poll leaves the fixed answers as they were.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(state("222"), AccountDiscoveryProgressStatus::completed);
        EXPECT_EQ(state("223"), AccountDiscoveryProgressStatus::running);
        EXPECT_EQ(state("224"), AccountDiscoveryProgressStatus::error);
    }
    // Six requests have gone out, three ids in two rounds, yet the count is 2: one request a round
    // reached the scan the mock starts with.
    EXPECT_EQ(mock->emailAccountScansInProgress().front()->scanCount, 2) << "the initial scan counts its polls";

    platform::testing::ConsoleCapture console;
    // Four ways for an id to be unusable: a number nobody was given, text that is no number, no id
    // at all and an empty one. All must end in the ordinary error and none in a crash or a silent
    // success.
    for (std::optional<std::string> unknown : {std::optional<std::string>("999"), std::optional<std::string>("22x"),
                                               std::optional<std::string>(), std::optional<std::string>("")}) {
        auto outcome = status(unknown);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->code, 1000009);
    }
    // Looks for the complete line among all captured ones, so that other output around it does not
    // matter.
    EXPECT_NE(std::find(console.lines().begin(), console.lines().end(),
                        "scanStatusScanidPost(body:successCompletion:errorCompletion:): Could not find scan id = 999"),
              console.lines().end());
}

// Follows a mailbox from ingest to the list through the shared Messaging instance, the way the app
// reaches its back end. The loop's clock is moved by hand, so two minutes of polling cost no real
// waiting.
TEST_F(MessagingMockTest, ASimulatedScanCompletesThroughStatusPollsInVirtualTime) {
    struct Case {
        const char* address;
        int polls;
    };
    // The address decides how long the scan lasts: 2 polls for the gmail one, 12 for the yahoo
    // one, which is written with a capital domain to show that case does not matter there.
    for (const auto& [address, expectedPolls] : {Case{"mock.new@gmail.com", 2}, Case{"Mock.Person@YAHOO.COM", 12}}) {
        SCOPED_TRACE(address);
        // Drops the mock of the previous address. Its scans and mailboxes would otherwise still be
        // there, and the expected ids 20001 and 10002 hold for a new mock only.
        testing::resetMessaging();
        // Set before instance() is asked for, since the mode has to be known when the back end is
        // chosen.
        Messaging::setMockMode(true);
        auto backEnd = Messaging::instance();

        std::optional<std::string> scanId;
        ScanIdRetrievalRequestAWSModel body;
        body.emailAddress = address;
        backEnd->ingestEmailScanPost(
            body, [&](ScanIdRetrievalResponseModel reply) { scanId = reply.scanId; },
            [](std::optional<platform::Error>) { FAIL(); });
        // Exactly the delay of the ingest answer; the assertion below then also guards the polls,
        // which need the id.
        testsupport::runLoop().advance(0.5);
        ASSERT_EQ(scanId, "20001");

        // A poller as the app runs one: a status request every five seconds until the scan is done.
        int polls = 0;
        std::vector<AccountDiscoveryProgressStatus> seen;
        // Refers to itself by reference so that it can schedule its next run. The queued copies
        // still point at polls, seen and scanId in this loop body, so the polling must have ended
        // before the body does.
        std::function<void()> poll = [&] {
            ++polls;
            backEnd->scanStatusScanidPost(
                AccountDiscoveryRequestModel{scanId},
                [&](std::optional<AccountDiscoveryProgressResponseModel> reply) {
                    ASSERT_TRUE(reply && reply->status);
                    seen.push_back(*reply->status);
                    // An error state would keep the poller going as well; the counts after the
                    // loop would show it.
                    if (*reply->status != AccountDiscoveryProgressStatus::completed) {
                        platform::DispatchQueue::main().asyncAfter(5, poll);
                    }
                },
                [](std::optional<platform::Error>) { FAIL(); });
        };
        poll();
        // Leaves ample room. A round takes at most 5.5 seconds, 0.5 for the answer and 5 until the
        // next request, so 12 polls finish after about 11 * 5.5 + 0.5 = 61 seconds. The remaining
        // time would reveal a poller that did not stop.
        testsupport::runLoop().advance(120);
        EXPECT_EQ(polls, expectedPolls);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), AccountDiscoveryProgressStatus::completed);
        // Everything before the last answer must have said running, for example 11 of the 12
        // polls, so no other state slips in between.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), AccountDiscoveryProgressStatus::running), expectedPolls - 1);

        // Once done, the mailbox is listed, and a later poll still says completed.
        std::optional<json> list;
        backEnd->emailAccountsGet(
            [&](std::optional<EmailAccountsListResponseModel> reply) {
                // Copies the entries out, because the reply object ends with the callback.
                if (reply) list = reply->emailAccounts;
            },
            [](std::optional<platform::Error>) { FAIL(); });
        testsupport::runLoop().advance(0.5);
        ASSERT_TRUE(list);
        // The scanned mailbox is appended, hence the last entry. The reference points into list,
        // which must stay unchanged while it is used.
        const auto& added = list->back();
        auto mailbox = EmailAccountsResponseModel::decode(added);
        ASSERT_TRUE(mailbox);
        EXPECT_EQ((*mailbox)->emailAddress, address);
        EXPECT_EQ(added["emailAccountId"], 10002) << "after the two fixture mailboxes";
        EXPECT_EQ((*mailbox)->status, EmailAccountStatus::active);
        EXPECT_TRUE((*mailbox)->lastScanTimeEpoch);
        // Asking again must not build a second mock, as that one would know nothing of the
        // finished scan.
        EXPECT_EQ(Messaging::instance(), backEnd) << "the same mock keeps its scans";
    }
}

TEST_F(MessagingMockTest, TheMailboxListComesFromItsFixtureAndTheAlternateUserReloadsIt) {
    // Set to a wrong value first, so the 3 below can only come from creating the mock.
    GlobalVariables::maxAccountsAllowed() = 0;
    auto mock = MessagingMock::create();
    EXPECT_EQ(GlobalVariables::maxAccountsAllowed(), 3);
    // A new mock already has one scan under way, and it belongs to the first mailbox of the
    // fixture. Tests that count scans have to start from 1.
    ASSERT_EQ(mock->emailAccountScansInProgress().size(), 1u);
    EXPECT_EQ(mock->emailAccountScansInProgress()[0]->scanId, MessagingMock::testScanID);
    EXPECT_EQ(mock->emailAccountScansInProgress()[0]->emailAccount, mock->emailAccounts().front());

    // Falls back to an empty model, so that a failed request shows up in the field comparisons and
    // does not dereference null.
    auto listed = [&] {
        auto outcome = run(*mock, [](auto& m, auto s, auto e) { m.emailAccountsGet(s, e); });
        const auto* list = outcome.as<EmailAccountsListResponseModel>();
        return list ? *list : EmailAccountsListResponseModel{};
    };
    // An absent list counts as an empty array here, which keeps size() and the loop below usable.
    auto mailboxes = [&] { return listed().emailAccounts.value_or(json::array()); };
    auto list = listed();
    EXPECT_EQ(list.maxAccountsAllowed, 3);
    EXPECT_EQ(list.hashCode, "2313fdfgr34r34g");
    ASSERT_TRUE(list.emailAccounts);
    ASSERT_EQ(list.emailAccounts->size(), 2u);
    EXPECT_EQ((*list.emailAccounts)[1]["status"], "ReAuthenticate");

    // A detached mailbox stays listed; for the alternate user the list is its own fixture every time.
    run(*mock, [](auto& m, auto s, auto e) { m.detachEmailAccountPost({}, s, e); });
    EXPECT_EQ(mailboxes().size(), 2u);
    signIn(userWithEmail(MessagingMock::alternateUserEmail));
    // The ingest must succeed and still leave no trace in the next list, since for the alternate
    // user that list is loaded again from its own fixture.
    ScanIdRetrievalRequestAWSModel body;
    body.emailAddress = "mock.extra@gmail.com";
    EXPECT_EQ(run(*mock, [&](auto& m, auto s, auto e) { m.ingestEmailScanPost(body, s, e); }).successes, 1);
    auto alternate = mailboxes();
    ASSERT_EQ(alternate.size(), 2u);
    for (const auto& mailbox : alternate) {
        // Tells the two fixtures apart: in the ordinary one the second mailbox has the status
        // "ReAuthenticate".
        EXPECT_EQ(mailbox["status"], "Active");
        EXPECT_NE(mailbox["emailAddress"], "mock.extra@gmail.com");
    }
}

TEST_F(MessagingMockTest, IngestFailuresAddNothing) {
    // Another domain and mixed case than in the trigger table, which shows that the beginning of
    // the address is what counts.
    signIn(userWithEmail("IngestFail@hotmail.com"));
    auto mock = MessagingMock::create();
    auto outcome = run(*mock, [](auto& m, auto s, auto e) { m.ingestEmailScanPost({}, s, e); });
    EXPECT_EQ(outcome.failures, 1);
    // Two mailboxes and one scan are what a new mock starts with, so the refused request has left
    // both collections alone.
    EXPECT_EQ(mock->emailAccounts().size(), 2u);
    EXPECT_EQ(mock->emailAccountScansInProgress().size(), 1u);
    // The trigger belongs to the ingest operation; the same user can still read the mailbox list.
    EXPECT_EQ(run(*mock, [](auto& m, auto s, auto e) { m.emailAccountsGet(s, e); }).successes, 1);
}

TEST_F(MessagingMockTest, OperationsLogTheirEntryAsTheyShould) {
    auto mock = MessagingMock::create();
    {
        // The inner block ends this capture before the next one starts, so the banner cannot show
        // up in the second, which must stay empty.
        platform::testing::ConsoleCapture console;
        run(*mock, [](auto& m, auto s, auto e) { m.tracksGet(s, e); });
        const std::vector<std::string> banner{
            std::string(55, '#'), "MOCK: tracksGet(successCompletion:errorCompletion:)", std::string(55, '#')};
        // Has to be an assertion, since the next line copies the first three entries.
        ASSERT_GE(console.lines().size(), 3u);
        EXPECT_EQ(std::vector<std::string>(console.lines().begin(), console.lines().begin() + 3), banner);
    }
    // One capture spans all three calls: listing mailboxes, deleting the user and reading the
    // profile print no line at all, the banner included.
    platform::testing::ConsoleCapture console;
    run(*mock, [](auto& m, auto s, auto e) { m.emailAccountsGet(s, e); });
    run(*mock, [](auto& m, auto s, auto e) { m.deleteUser({}, s, e); });
    run(*mock, [](auto& m, auto s, auto e) { m.userInfoGet(s, e); });
    EXPECT_TRUE(console.lines().empty());
}

// Identity operations: answer per session user (or, without one, per request).
struct IdentityCase {
    const char* name;
    UserSpec user;
    Call call;
    // As in the data table, no value stands for an expected success.
    std::optional<int> errorCode;
    // Runs after the result check for failures too, so a row can look at the domain or description
    // of its error.
    std::function<void(const Outcome&)> check = nullptr;
};

// The calls from here on are shared by many rows. Most carry an empty request, because with a
// session user the mock picks its answer from that user and not from what was sent.
Call checkUsername = [](auto& m, auto s, auto e) { m.checkUsernameAvailability({}, s, e); };
Call checkEmail = [](auto& m, auto s, auto e) { m.checkEmailAvailabilty({}, s, e); };
Call signUp = [](auto& m, auto s, auto e) { m.signUp({}, s, e); };
Call enrollPhone = [](auto& m, auto s, auto e) { m.enrollPhone({}, s, e); };
Call verifyOtp = [](auto& m, auto s, auto e) { m.verifyOtp({}, s, e); };
// The name in the request, "ann", plays no part in the expected results; the login rows vary the
// session user instead.
Call login = [](auto& m, auto s, auto e) { m.login(LoginRequest("ann", "pw", LoginRequest::Scope::email), s, e); };
Call confirmOldPassword = [](auto& m, auto s, auto e) {
    m.confirmOldPassword(ConfirmOldPasswordRequest("a", "b"), s, e);
};
Call updatePassword = [](auto& m, auto s, auto e) { m.updatePassword({}, s, e); };
Call updateUserMetadata = [](auto& m, auto s, auto e) { m.updateUserMetadata({}, s, e); };
Call changePhoneNumber = [](auto& m, auto s, auto e) { m.changePhoneNumber({}, s, e); };
// Without a session user the request itself decides, so this call and the next three take the
// deciding value as a parameter. It is captured by copy because the returned Call outlives the
// parameter.
Call forgotUserName(std::string phoneNumber) {
    return [phoneNumber](auto& m, auto s, auto e) { m.forgotUserName(ForgotUsernameRequest{phoneNumber}, s, e); };
}
Call retrieveUserName(std::string code) {
    return [code](auto& m, auto s, auto e) { m.retrieveUserName(RetrieveUserNameRequest{"+15555550100", code}, s, e); };
}
Call forgotPassword(std::string userName) {
    return [userName](auto& m, auto s, auto e) { m.forgotPassword(ForgotPasswordRequest{userName}, s, e); };
}
Call resetPassword(std::string userName) {
    return [userName](auto& m, auto s, auto e) {
        m.resetPassword(ResetPasswordRequest{userName, "123456", "x"}, s, e);
    };
}

// For operations whose success carries nothing; a reply of any kind would fail the row.
auto noValue = [](const Outcome& outcome) { EXPECT_FALSE(outcome.reply.has_value()); };
// Wraps a check on a typed reply into one on an Outcome, so rows need not repeat the cast.
template <typename Record>
std::function<void(const Outcome&)> record(std::function<void(const Record&)> check) {
    return [check](const Outcome& outcome) {
        // When the reply has another type, ASSERT leaves this lambda and the check is never given
        // a null record.
        ASSERT_TRUE(outcome.as<Record>());
        check(*outcome.as<Record>());
    };
}
auto withToken = record<EnrollPhoneResponse>(
    [](const EnrollPhoneResponse& response) { EXPECT_EQ(response.transactionToken, MessagingMock::transactionToken); });
auto userNameReply = record<RetrieveUserNameResponse>([](const RetrieveUserNameResponse& response) {
    EXPECT_EQ(response.code, "AGU4001");
    // The order matters: first the message, then the user name as the second element.
    EXPECT_EQ(response.description, (std::vector<std::string>{"Code verified", MessagingMock::sampleUserName}));
});
// The answer for a wrong password is a success without a token, so the token is optional and the
// absent value is an expected result of its own.
auto confirmedWith(std::optional<std::string> token) {
    return record<ConfirmOldPasswordResponse>(
        [token](const ConfirmOldPasswordResponse& response) { EXPECT_EQ(response.accessToken, token); });
}

// The table runs operation by operation: first nobody signed in, then the user for each trigger,
// then an ordinary user. Missing users are not treated alike: login, confirming the old password
// and the deletion succeed, the name and password recovery calls go by the request, and the rest
// fail with 666.
std::vector<IdentityCase> identityCases() {
    using M = MessagingMock;
    // Changes the phone number alone, for the one row whose trigger is found there.
    auto phoneUser = [](std::string phone) {
        auto spec = plainUser();
        spec.phoneNumber = std::move(phone);
        return spec;
    };
    // Carries two triggers at once to fix their order. The address asks for 999999 and the user
    // name for -1009; the e-mail check must answer 999999, so the address is looked at first.
    auto alternateOffline = userWithEmail(M::alternateUserEmail);
    alternateOffline.username = M::noInternetFailUserName;
    // Several rows prove what must not trigger: an address in other case, a password trigger
    // placed in the e-mail field, and names spelled almost like a trigger. With a user signed in
    // the request is ignored: plainUser succeeds with the fail number in "forgot name: ok" and is
    // refused with the success code in "retrieve: other user".
    return {
        {"username: no user", noUser(), checkUsername, 666},
        {"username: fail", userWithEmail(M::checkUserNameFail), checkUsername, 666},
        {"username: taken", userWithEmail(M::checkUserWithError), checkUsername, 1000001},
        {"username: alternate", userWithEmail(M::alternateUserEmail), checkUsername, 999999},
        {"username: free", plainUser(), checkUsername, std::nullopt, noValue},
        {"email: no user", noUser(), checkEmail, 666},
        {"email: fail", userWithEmail(M::checkEmailFail), checkEmail, 666},
        {"email: taken", userWithEmail(M::checkEmailWithError), checkEmail, 1000001},
        {"email: alternate before offline", alternateOffline, checkEmail, 999999},
        {"email: offline", userWithName(M::noInternetFailUserName), checkEmail, -1009},
        {"email: trigger in other case", userWithEmail("MOCK.CHECKEMAILFAIL@gmail.com"), checkEmail, std::nullopt,
         noValue},
        {"signUp: no user", noUser(), signUp, 666},
        {"signUp: fail", userWithEmail(M::signUpFail), signUp, 666},
        {"signUp: password invalid", userWithEmail(M::signUpWithError), signUp, 1000007,
         [](const Outcome& outcome) { EXPECT_EQ(outcome.error->domain, "Password invalid"); }},
        {"signUp: ok", plainUser(), signUp, std::nullopt, noValue},
        {"enroll: no user", noUser(), enrollPhone, 666},
        {"enroll: fail", userWithEmail(M::enrollPhoneFail), enrollPhone, 666},
        {"enroll: error", userWithEmail(M::enrollPhoneWithError), enrollPhone, 999999},
        {"enroll: ok", plainUser(), enrollPhone, std::nullopt, withToken},
        {"otp: no user", noUser(), verifyOtp, 666},
        {"otp: fail", userWithEmail(M::verifyOtpFail), verifyOtp, 666},
        {"otp: invalid code", userWithEmail(M::verifyOtpWithError), verifyOtp, 1000008},
        {"otp: invalid token", userWithEmail(M::alternateUserEmail), verifyOtp, 1000004},
        {"otp: ok", plainUser(), verifyOtp, std::nullopt, noValue},
        {"login: no user", noUser(), login, std::nullopt, noValue},
        {"login: fail user", userWithName(M::loginFailUsername), login, 999999},
        {"login: locked", userWithName(M::lockedUser), login, 1000002,
         [](const Outcome& outcome) { EXPECT_EQ(*outcome.error, MessagingImplBase::createTooManyAttemptsError()); }},
        {"login: locked name as written", userWithName("testLockUser"), login, std::nullopt, noValue},
        {"confirm: no user", noUser(), confirmOldPassword, std::nullopt, confirmedWith(std::nullopt)},
        {"confirm: fail", userWithPassword(M::confirmOldPasswordFail), confirmOldPassword, std::nullopt,
         confirmedWith(std::nullopt)},
        {"confirm: error", userWithPassword(M::confirmOldPasswordFailWithError), confirmOldPassword, 1000009},
        {"confirm: trigger as e-mail", userWithEmail(M::confirmOldPasswordFail), confirmOldPassword, std::nullopt,
         confirmedWith(M::accessToken)},
        {"update password: no user", noUser(), updatePassword, 666},
        {"update password: policy", userWithPassword(M::updatePasswordFail), updatePassword, 1000010,
         [](const Outcome& outcome) {
             // The text is checked besides the code because the row stands for a specific reason,
             // not for a general failure.
             EXPECT_EQ(outcome.error->localizedDescription, "password does not match policy");
         }},
        {"update password: error", userWithPassword(M::updatePasswordFailWithError), updatePassword, 1000009},
        {"update password: trigger as e-mail", userWithEmail(M::updatePasswordFail), updatePassword, std::nullopt,
         record<UpdatePasswordResponse>([](const UpdatePasswordResponse& response) {
             EXPECT_EQ(response.code, "AGCP2001");
             EXPECT_FALSE(response.description);
         })},
        {"forgot name: no user, success number", noUser(), forgotUserName(M::forgotUserNameSuccessNumber), std::nullopt,
         noValue},
        {"forgot name: no user, fail number", noUser(), forgotUserName(M::forgotUserNameFailNumber), 666},
        {"forgot name: no user, number without prefix", noUser(), forgotUserName("9999999999"), 666},
        {"forgot name: fail", userWithEmail(M::forgotUserNameFail), forgotUserName(""), 666},
        {"forgot name: error", userWithEmail(M::forgotUserNameWithError), forgotUserName(""), 999999},
        {"forgot name: unused number", phoneUser(M::forgotUserNameErrorNumber),
         forgotUserName(M::forgotUserNameFailNumber), std::nullopt,
         record<ForgotUsernameResponse>([](const ForgotUsernameResponse& response) {
             // An unused number is reported as a success with its own code, so callers have to
             // read the code to notice that no account was found.
             EXPECT_EQ(response.code, "AGU4002");
             EXPECT_EQ(response.description, "no account associated with this phone number");
         })},
        {"forgot name: ok", plainUser(), forgotUserName(M::forgotUserNameFailNumber), std::nullopt, noValue},
        {"retrieve: no user, success code", noUser(), retrieveUserName(M::retrieveUserNameSuccessCode), std::nullopt,
         userNameReply},
        {"retrieve: no user, fail code", noUser(), retrieveUserName(M::retrieveUserNameFailCode), 666},
        {"retrieve: no user, other code", noUser(), retrieveUserName("555555"), 666},
        {"retrieve: fail", userWithEmail(M::retrieveUserNameFail), retrieveUserName(""), 666},
        {"retrieve: success", userWithEmail(M::retrieveUserNameSuccess), retrieveUserName(""), std::nullopt,
         userNameReply},
        {"retrieve: other user", plainUser(), retrieveUserName(M::retrieveUserNameSuccessCode), 666},
        {"forgot password: no user, success name", noUser(), forgotPassword(M::forgotPasswordSuccessUserName),
         std::nullopt,
         [](const Outcome& outcome) {
             // The inner braces with one text make a JSON array of one element, so the expected
             // reply is an object whose description is a list and whose code is a string.
             EXPECT_EQ(outcome.replyJson(),
                       (json{{"description", {"sms code sent to your mobile: XXXXXXXX5555"}}, {"code", "AGFP2001"}}))
                 << "the code page names the phone also for a user who is signed out";
         }},
        {"forgot password: no user, fail name", noUser(), forgotPassword(M::forgotPasswordFailUserName), 666},
        {"forgot password: no user, the fail name as written", noUser(), forgotPassword("forgotUserFail"),
         std::nullopt},
        {"forgot password: no user, a name of this run", noUser(), forgotPassword("janewalker7"), std::nullopt},
        {"forgot password: fail", userWithEmail(M::forgotPasswordFail), forgotPassword(""), 666},
        {"forgot password: ok", plainUser(), forgotPassword(""), std::nullopt,
         [](const Outcome& outcome) {
             // The masked number is fixed: plainUser's phone ends in 0100, yet the message still
             // shows 5555.
             EXPECT_EQ(outcome.replyJson(),
                       (json{{"description", {"sms code sent to your mobile: XXXXXXXX5555"}}, {"code", "AGFP2001"}}));
         }},
        {"reset: no user, success name", noUser(), resetPassword(M::forgotPasswordSuccessUserName), std::nullopt,
         noValue},
        {"reset: no user, a name of this run", noUser(), resetPassword("janewalker7"), std::nullopt, noValue},
        {"reset: no user, fail name", noUser(), resetPassword(M::forgotPasswordFailUserName), 666,
         [](const Outcome& outcome) {
             // Besides the code, this pins the domain and the empty user info of the 666 error.
             EXPECT_EQ(outcome.error->domain, "QK");
             EXPECT_TRUE(outcome.error->userInfo.empty());
         }},
        {"reset: fatal", userWithEmail(M::resetPasswordFailFatal), resetPassword(""), 666},
        {"reset: invalid code", userWithEmail(M::resetPasswordFailInvalidOTP), resetPassword(""), 1000008},
        {"reset: policy", userWithEmail(M::resetPasswordFailPolicyViolation), resetPassword(""), 1000010},
        {"reset: unknown", userWithEmail(M::resetPasswordFailUnknown), resetPassword(""), 500},
        {"reset: ok", plainUser(), resetPassword(""), std::nullopt, noValue},
        {"names: no user", noUser(), updateUserMetadata, 666},
        {"names: fail", userWithEmail(M::updateUserMetadataFail), updateUserMetadata, std::nullopt,
         record<UpdateUserMetadataResponse>([](const UpdateUserMetadataResponse& response) {
             // This refusal arrives as a success. The missing code is what separates it from the
             // accepted change, which carries "AGUN2003".
             EXPECT_FALSE(response.code);
             EXPECT_EQ(response.description,
                       (std::vector<std::string>{"at least one of the names should have a value"}));
         })},
        {"names: error", userWithEmail(M::updateUserMetadataFailWithError), updateUserMetadata, 1000009},
        {"names: ok", plainUser(), updateUserMetadata, std::nullopt,
         record<UpdateUserMetadataResponse>([](const UpdateUserMetadataResponse& response) {
             EXPECT_EQ(response.code, "AGUN2003");
             EXPECT_EQ(response.description, (std::vector<std::string>{"firstname and lastname changed successfully"}));
         })},
        {"phone: no user", noUser(), changePhoneNumber, 666},
        {"phone: fail", userWithEmail(M::changePhoneNumberFail), changePhoneNumber, 666},
        {"phone: error", userWithEmail(M::changePhoneNumberWithError), changePhoneNumber, 1000009},
        {"phone: ok", plainUser(), changePhoneNumber, std::nullopt,
         record<ChangePhoneNumberResponse>([](const ChangePhoneNumberResponse& response) {
             EXPECT_EQ(response.transactionToken, MessagingMock::transactionToken);
         })},
        {"delete: no user", noUser(), [](auto& m, auto s, auto e) { m.deleteUser({}, s, e); }, std::nullopt, noValue},
        {"delete: fail user", userWithEmail(M::failUserEmail), [](auto& m, auto s, auto e) { m.deleteUser({}, s, e); },
         std::nullopt, noValue},
        {"delete by phone", userWithEmail(M::failUserEmail),
         [](auto& m, auto s, auto e) { m.deleteUserByPhoneNumber({}, s, e); }, std::nullopt, noValue},
    };
}

// One mock serves the whole table, so the rows also show that no answer depends on the calls
// before it.
TEST_F(MessagingMockTest, IdentityOperationsAnswerEachTriggerOnTheMainQueue) {
    auto mock = MessagingMock::create();
    for (const auto& testCase : identityCases()) {
        SCOPED_TRACE(testCase.name);
        signIn(testCase.user);
        // Collects the answer by hand and not through run(), which moves the clock by a second and
        // would therefore hide an answer that waited for the delay.
        Outcome outcome;
        bool returned = false;
        testCase.call(*mock, testsupport::AnySuccess([&](std::any reply) {
            ++outcome.successes;
            outcome.answeredInsideTheCall = !returned;
            outcome.reply = std::move(reply);
        }),
                      [&](std::optional<platform::Error> error) {
                          ++outcome.failures;
                          outcome.answeredInsideTheCall = !returned;
                          outcome.error = std::move(error);
                      });
        returned = true;
        // Identity answers never wait for the delay, and never arrive inside the call.
        testsupport::runLoop().runUntilIdle();
        EXPECT_FALSE(outcome.answeredInsideTheCall);
        // Gives the line above its meaning, as the flag is false as well when no answer has come.
        ASSERT_EQ(outcome.successes + outcome.failures, 1);
        if (testCase.errorCode) {
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error->code, *testCase.errorCode);
        } else {
            EXPECT_EQ(outcome.successes, 1);
        }
        if (testCase.check) testCase.check(outcome);
    }
}

// With nobody signed in, login falls back to the user name in the sign-up record. Without such a
// record the same call succeeds, as the "login: no user" row shows.
TEST_F(MessagingMockTest, LoginFailsForTheSignUpRecordsUserNameWithoutASessionUser) {
    auto mock = MessagingMock::create();
    KestrovaManager::registrationWSModel() = RegistrationWSModel::create();
    KestrovaManager::registrationWSModel()->userName = MessagingMock::loginFailUsername;
    auto outcome = run(*mock, login);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, 999999);
}

// Feeds the mock's answers through the models the app uses, so that a fixture which no longer fits
// a model fails here, with the decoder's own description, before it confuses another test.
TEST_F(MessagingMockTest, FixturesDecodeThroughTheAppsRecords) {
    auto mock = MessagingMock::create();
    auto listAll = [&] {
        auto outcome = run(*mock, [](auto& m, auto s, auto e) { m.emailAccountsGet(s, e); });
        const auto* list = outcome.as<EmailAccountsListResponseModel>();
        // A failed call yields JSON null, whose size is 0, so the size assertion reports it.
        return list && list->emailAccounts ? *list->emailAccounts : json();
    };
    const auto fixtureList = listAll();
    ASSERT_EQ(fixtureList.size(), 2u);
    for (const auto& mailbox : fixtureList) {
        auto decoded = EmailAccountsResponseModel::decode(mailbox);
        ASSERT_TRUE(decoded) << decoded.error().description();
        // Decoding alone is not enough: a status or time the model could not read may be left
        // empty, so both are required.
        EXPECT_TRUE((*decoded)->status);
        EXPECT_TRUE((*decoded)->lastScanTimeEpoch);
    }
    signIn(userWithEmail(MessagingMock::alternateUserEmail));
    const auto alternateList = listAll();
    ASSERT_EQ(alternateList.size(), 2u);
    for (const auto& mailbox : alternateList) {
        auto decoded = EmailAccountsResponseModel::decode(mailbox);
        ASSERT_TRUE(decoded) << decoded.error().description();
        EXPECT_EQ((*decoded)->status, EmailAccountStatus::active);
    }
    // The alternate user would change later answers; from here on the fixtures are read without a
    // session user.
    signIn(noUser());

    std::optional<UserAccountsResponseModel> accounts;
    {
        platform::testing::ConsoleCapture console;  // an incomplete account would say so here
        auto outcome = run(*mock, [](auto& m, auto s, auto e) { m.userAccountsGet(s, e); });
        // Copies the model, because the outcome holding it ends with this block while the checks
        // go on.
        if (const auto* reply = outcome.as<UserAccountsResponseModel>()) accounts = *reply;
        EXPECT_EQ(linesBesideTheBanner(console), std::vector<std::string>{});
    }
    ASSERT_TRUE(accounts && accounts->accounts && accounts->brandDetails);
    const auto& decodedAccounts = *accounts->accounts;
    ASSERT_EQ(decodedAccounts.accountModelsArray->size(), 3u);
    EXPECT_TRUE(decodedAccounts.lastLoginTime);
    for (const auto& account : *decodedAccounts.accountModelsArray) {
        EXPECT_TRUE(account->classification());
        EXPECT_TRUE(account->accountCreatedTime);
    }
    int breaches = 0;
    for (const auto& brand : accounts->brandDetails->json()) {
        // brand is const, and the const operator[] of nlohmann::json requires the key to exist, so
        // a brand without breaches still needs an entry for them in the fixture.
        for (const auto& breach : brand["breaches"]) {
            auto decoded = BreachModel::decode(breach);
            ASSERT_TRUE(decoded) << decoded.error().description();
            ++breaches;
        }
    }
    EXPECT_EQ(breaches, 1);

    auto status =
        run(*mock, [](auto& m, auto s, auto e) { m.scanStatusScanidPost(AccountDiscoveryRequestModel{"222"}, s, e); });
    ASSERT_TRUE(status.as<AccountDiscoveryProgressResponseModel>());
    EXPECT_TRUE(status.as<AccountDiscoveryProgressResponseModel>()->status);
    auto ingest = run(*mock, [](auto& m, auto s, auto e) { m.ingestEmailScanPost({}, s, e); });
    ASSERT_TRUE(ingest.as<ScanIdRetrievalResponseModel>());
    EXPECT_TRUE(ingest.as<ScanIdRetrievalResponseModel>()->wsResponseModel);
    auto update = run(*mock, [](auto& m, auto s, auto e) { m.appVersionGet(s, e); });
    ASSERT_TRUE(update.as<CheckForUpdateResponseModel>());
    EXPECT_EQ(update.as<CheckForUpdateResponseModel>()->updateURL, "") << "no update required";
    auto saved = run(*mock, [](auto& m, auto s, auto e) { m.updateUserPost({}, s, e); });
    ASSERT_TRUE(saved.as<UpdateUserResponseModel>());
    EXPECT_FALSE(saved.as<UpdateUserResponseModel>()->error);
    // This reply comes as raw JSON, so the test decodes it itself. The temporary Outcome lives
    // until the end of the statement, long enough for the reference replyJson() returns.
    auto lastLogin =
        WSResponseModel::decode(run(*mock, [](auto& m, auto s, auto e) { m.lastLoginPost({}, s, e); }).replyJson());
    ASSERT_TRUE(lastLogin);
    EXPECT_EQ(lastLogin->isSuccess, true);
    // auto makes a copy, which is needed because the Outcome is a temporary. The copy is not const
    // either, so a missing "tracks" reads as null and fails the next check properly.
    auto tracks = run(*mock, [](auto& m, auto s, auto e) { m.tracksGet(s, e); }).replyJson();
    ASSERT_TRUE(tracks["tracks"].is_array());
    EXPECT_FALSE(tracks["tracks"].empty());
    EXPECT_TRUE(run(*mock, [](auto& m, auto s, auto e) { m.topicsAndBestPracticesGet(s, e); }).replyJson().is_object());

    // Falls back to a user with an empty name, which matches none of the expected names.
    auto profile = [&] {
        auto outcome = run(*mock, [](auto& m, auto s, auto e) { m.userInfoGet(s, e); });
        const auto* user = outcome.as<User>();
        return user ? *user : User("");
    };
    auto sample = profile();
    EXPECT_EQ(sample.username, MessagingMock::sampleUserName);
    EXPECT_EQ(sample.firstname, "Sample") << "the profile itself, as the real client reads it";
    EXPECT_EQ(sample.phoneNumber.rfind("+1555555", 0), 0u) << "a fictitious number";
    // The sample address must be no trigger itself; a user signed in with this profile would
    // otherwise meet failures or the alternate answers.
    for (const auto& trigger : {MessagingMock::failUserEmail, MessagingMock::alternateUserEmail}) {
        EXPECT_NE(sample.email(), trigger);
    }

    // The member who has just signed up gets the profile the sign-up gave; another user with a record left over
    // still gets the sample's.
    auto record = RegistrationWSModel::create();
    record->userName = "jane_roadway7";
    record->email = "jane.roadway@gmail.com";
    record->firstName = "Jane";
    record->lastName = "Roadway";
    // Written the way a person types it. The profile is expected to show "+15556664444": dashes
    // removed and +1 put in front.
    record->mobileNumber = "555-666-4444";
    KestrovaManager::registrationWSModel() = record;
    // Same user name and address as in the record, which is how the mock can tell that the record
    // belongs to this user.
    KestrovaManager::user() = User("", "", "", "Jane", "Roadway", "jane.roadway@gmail.com", "", "jane_roadway7");
    auto member = profile();
    EXPECT_EQ(member.username, "jane_roadway7");
    EXPECT_EQ(member.email(), "jane.roadway@gmail.com");
    EXPECT_EQ(member.firstname, "Jane");
    EXPECT_EQ(member.phoneNumber, "+15556664444");
    // The record is still set, but it names somebody else, so the sample profile has to come back.
    KestrovaManager::user() = User("", "", "", "Ann", "Road", "ann@gmail.com", "", "ann.road");
    EXPECT_EQ(profile().username, MessagingMock::sampleUserName);
}

// The footprint the app shows when it runs as a program: every account and breach reads as the app's records,
// every domain category is there in the numbers the roads count on, two dozen accounts are breached (two more
// alerts were dismissed), new and favourite accounts are among them, and every account belongs to one of the mock's
// mailboxes, both of which hold accounts. A fresh process still answers with the small sample.
TEST_F(MessagingMockTest, TheFullFootprintFillsEveryCategoryOfBothMailboxesWithBreachedNewAndFavouriteAccounts) {
    auto mock = MessagingMock::create();
    auto accountsReply = [&] {
        auto outcome = run(*mock, [](auto& m, auto s, auto e) { m.userAccountsGet(s, e); });
        const auto* reply = outcome.as<UserAccountsResponseModel>();
        return reply ? *reply : UserAccountsResponseModel{};
    };
    auto sample = accountsReply();
    ASSERT_TRUE(sample.accounts);
    EXPECT_EQ(sample.accounts->accountModelsArray->size(), 3u) << "the sample, until the app is started";
    // Switched while the mock exists: the fixture is looked up with each request, so no new mock
    // is needed. TearDown restores the sample.
    MessagingMock::userAccountsFixture = MessagingMock::fullFootprintFixture;

    std::optional<UserAccountsResponseModel> decoded;
    {
        platform::testing::ConsoleCapture console;  // an account that reads only in part would say so here
        // Keeps the model beyond this block; the capture covers the decoding, since that is when a
        // partly readable account would be logged.
        decoded = accountsReply();
        EXPECT_EQ(linesBesideTheBanner(console), std::vector<std::string>{});
    }
    ASSERT_TRUE(decoded->accounts && decoded->brandDetails);
    const auto& accounts = *decoded->accounts->accountModelsArray;
    // The totals further down have to agree with this number: the eight categories add up to 252,
    // and so do the two mailboxes with 164 and 88.
    ASSERT_EQ(accounts.size(), 252u);
    const auto& brandDetails = decoded->brandDetails->json();

    std::set<std::string> mailboxes;
    const auto list = run(*mock, [](auto& m, auto s, auto e) { m.emailAccountsGet(s, e); });
    ASSERT_TRUE(list.as<EmailAccountsListResponseModel>() && list.as<EmailAccountsListResponseModel>()->emailAccounts);
    for (const auto& mailbox : *list.as<EmailAccountsListResponseModel>()->emailAccounts)
        mailboxes.insert(mailbox["emailAddress"].get<std::string>());
    // Has to come before the loop, because updateAccountModel and hasBreach ask the manager about
    // each account.
    AccountManager::sharedInstance().setBreachedAccounts(brandDetails);
    std::map<CorvaneDomainCategory, int> perCategory;
    std::map<std::string, int> perMailbox;
    // Mailbox and brand together identify an account; the same brand may appear in both mailboxes,
    // but not twice in one.
    std::set<std::pair<std::string, std::int64_t>> identities;
    int breached = 0, fresh = 0, favourite = 0, withPersonalData = 0;
    // Starting values at the opposite ends, so the first account replaces both.
    std::int64_t earliest = std::numeric_limits<std::int64_t>::max(), latest = 0;
    for (const auto& account : accounts) {
        SCOPED_TRACE(account->friendlyName.value_or("?"));
        // Stops at the first incomplete account, as the lines below dereference the brand and the
        // creation time.
        ASSERT_TRUE(account->classification() && account->brandId && account->subscriberAccountId &&
                    account->accountCreatedTime && account->domains());
        // insert-style emplace reports false in second when the pair is already there, which
        // exposes a duplicate record.
        EXPECT_TRUE(identities.emplace(*account->emailAccount, *account->brandId).second) << "one record an account";
        EXPECT_TRUE(mailboxes.count(*account->emailAccount)) << "a mailbox the mock lists";
        ++perCategory[domainCategoryForClassification(account->classification())];
        ++perMailbox[*account->emailAccount];
        // Brings the account up to date with the manager before its breach, status and categories
        // are read in the next lines.
        account->updateAccountModel(AccountManager::sharedInstance());
        // A bool adds as 0 or 1, so this and the following lines count without branches.
        breached += account->hasBreach(AccountManager::sharedInstance());
        fresh += account->status() == StatusType::new_;
        favourite += account->isFavorite.value_or(false);
        withPersonalData += account->categories() && !account->categories()->empty();
        earliest = std::min(earliest, *account->accountCreatedTime);
        latest = std::max(latest, *account->accountCreatedTime);
    }
    const std::map<CorvaneDomainCategory, int> expected = {{CorvaneDomainCategory::finances, 36},
                                                           {CorvaneDomainCategory::shopping, 36},
                                                           {CorvaneDomainCategory::lifestyle, 71},
                                                           {CorvaneDomainCategory::health, 19},
                                                           {CorvaneDomainCategory::social, 22},
                                                           {CorvaneDomainCategory::readingNews, 18},
                                                           {CorvaneDomainCategory::professionalUtilities, 35},
                                                           {CorvaneDomainCategory::other, 15}};
    // Comparing whole maps also catches a category that is not in the expected list, which single
    // lookups would miss.
    EXPECT_EQ(perCategory, expected);
    EXPECT_EQ(perMailbox,
              (std::map<std::string, int>{{"mock.sampleuser@gmail.com", 164}, {"mock.secondmailbox@outlook.com", 88}}));
    EXPECT_EQ(breached, 24);
    EXPECT_EQ(fresh, 36);
    EXPECT_EQ(favourite, 24);
    // Equal to the number of accounts, so not one may lack personal data categories.
    EXPECT_EQ(withPersonalData, 252);
    // The times are in seconds: ten years of 365 days make 315,360,000.
    EXPECT_GT(latest - earliest, 10 * 365 * 86400LL) << "found over the years";

    // Every alert reads, with what was exposed and what to do about it.
    int alerts = 0;
    for (const auto& brand : brandDetails) {
        for (const auto& breach : brand["breaches"]) {
            auto alert = BreachModel::decode(breach);
            ASSERT_TRUE(alert) << alert.error().description();
            EXPECT_FALSE((*alert)->dataClasses->empty());
            ASSERT_TRUE((*alert)->actions);
            // An alert without advice, or with a single step, counts as an incomplete fixture.
            EXPECT_GE((*alert)->actions->size(), 2u);
            ++alerts;
        }
    }
    EXPECT_EQ(alerts, 26);
    // The manager's own count has to match the alerts counted from the JSON, so none was lost on
    // the way into it. This is two more than the 24 accounts that report a breach.
    EXPECT_EQ(AccountManager::sharedInstance().getAllBreachedAccounts()->size(), 26u);
}

// The legal list decodes as the app's own, and each document it lists downloads, as the document service would
// send it, while a mock lives; once the last mock is gone its addresses are no longer answered in the process.
TEST_F(MessagingMockTest, TheLegalListDecodesAndEachListedDocumentDownloadsWhileTheMockLives) {
    // Must be the single living mock in this test, because the last check depends on the addresses
    // going away with it.
    auto mock = MessagingMock::create();
    auto outcome = run(*mock, [](auto& m, auto s, auto e) { m.termsAndConditionsGet(s, e); });
    const auto* list = outcome.as<std::shared_ptr<LegalPolicesResponseModel>>();
    ASSERT_TRUE(list && *list);
    // Refers into the reply, so outcome has to stay alive for the whole loop.
    const auto& documents = **list;
    for (const auto& address :
         {documents.termsAndConditionsModel->urlValue(), documents.privacyPolicyModel->urlValue(),
          documents.openSourceModel->urlValue(), documents.premiumTermsAndConditionsModel->urlValue()}) {
        ASSERT_TRUE(address);
        SCOPED_TRACE(*address);
        // Doubles as the sign that the transfer is over: empty while waiting, the HTTP code
        // afterwards, or -1 when it ended without a response.
        std::optional<int> status;
        std::string body;
        platform::URLSession::shared()
            .dataTask(*platform::URL::fromString(*address),
                      [&](std::string text, std::optional<platform::HTTPURLResponse> response,
                          std::optional<platform::Error>) {
                          status = response ? response->statusCode() : -1;
                          body = std::move(text);
                      })
            ->resume();
        // The transfer is finished by the loop, not by resume(). The limit of 5 keeps a lost
        // answer from hanging the test; status then stays empty and the comparison with 200 fails.
        testsupport::runLoop().runUntil([&] { return status.has_value(); }, 5);
        EXPECT_EQ(status, 200);
        // Reading the text through the rich text reader shows that the body is a document the app
        // can display; its length is measured after the markup is gone.
        auto text = platform::RichTextReader::read(body);
        ASSERT_TRUE(text);
        EXPECT_GT(text->string().size(), 200u) << "a document, not a placeholder";
    }
    // An address next to a listed one must be answered with 404, so the mock takes the request but
    // serves its own documents only.
    auto unlisted = platform::URL::fromString(std::string(TERMS_CONDITIONS_DIRECT_URL) + "-draft");
    std::optional<int> status;
    platform::URLSession::shared()
        .dataTask(*unlisted, [&](std::string, std::optional<platform::HTTPURLResponse> response,
                                 std::optional<platform::Error>) { status = response ? response->statusCode() : -1; })
        ->resume();
    testsupport::runLoop().runUntil([&] { return status.has_value(); }, 5);
    EXPECT_EQ(status, 404);

    // Releases the last mock. From then on no responder may be found for the address, or a later
    // request in this process would still be answered locally.
    mock.reset();
    EXPECT_FALSE(platform::LocalOrigin::responderFor(*platform::URL::fromString(TERMS_CONDITIONS_DIRECT_URL)));
}

// The same set-up with the application in the background, where the mock hands over its delayed
// answers at once.
class MessagingMockInBackgroundTest : public MessagingMockTest {
protected:
    void SetUp() override {
        // Comes first because it activates the application; called afterwards it would undo the
        // two steps below.
        MessagingMockTest::SetUp();
        ui::Application::shared().resignActive();
        ui::Application::shared().enterBackground();
    }
};

// The reverse of the active case. A delayed operation must call back before it returns, so its
// callers have to be ready for that, while the four undelayed ones still go through the queue.
TEST_F(MessagingMockInBackgroundTest, DelayedAnswersArriveInsideTheCallAndOthersStayQueued) {
    auto mock = MessagingMock::create();
    for (const auto& operation : dataOperations()) {
        SCOPED_TRACE(operation.name);
        bool returned = false;
        // Has three states: empty for no answer yet, true for one inside the call, false for a
        // later one.
        std::optional<bool> inside;
        operation.call(*mock, testsupport::AnySuccess([&](std::any) { inside = !returned; }),
                       [&](std::optional<platform::Error>) { inside = !returned; });
        returned = true;
        if (operation.delayed) {
            // Compared with true, because here the value matters and not just that an answer
            // exists.
            EXPECT_EQ(inside, true);
        } else {
            // An optional tests as false when it is empty, so this says that nothing has arrived
            // so far.
            EXPECT_FALSE(inside);
        }
        testsupport::runLoop().runUntilIdle();
        // For the same reason this checks that an answer has come, whatever its value; for a
        // queued one the value inside is false.
        EXPECT_TRUE(inside);
    }
}

// Runs a real caller against that early delivery: the worker has to handle the tracks while its
// own request call is still on the stack.
TEST_F(MessagingMockInBackgroundTest, TheTracksWorkerCopesWithAnAnswerBeforeTheCallReturns) {
    auto store = platform::ObjectStore::create("DataModel", folder_.path());
    // The worker gets its store and its back end through globals, so both are put in place before
    // it is created.
    testing::setCoreDataContainer(store);
    testing::setMessagingInstance(MessagingMock::create());
    std::vector<std::optional<TracksWorker::TrackList>> answers;
    TracksWorker().getTracks([&](std::optional<TracksWorker::TrackList> tracks, std::optional<platform::Error> error) {
        EXPECT_FALSE(error);
        answers.push_back(std::move(tracks));
    });
    // No turn of the loop has happened yet, so the answer can only have come during getTracks. The
    // worker is a temporary and is already gone at this point.
    ASSERT_EQ(answers.size(), 1u) << "answered before getTracks returned";
    ASSERT_TRUE(answers[0]);
    EXPECT_EQ(answers[0]->size(), 3u);
    // Lets anything still queued run, which would uncover a second call of the completion.
    testsupport::runLoop().runUntilIdle();
    EXPECT_EQ(answers.size(), 1u);
    // The general tear-down does not mention the store, so the test takes both globals back
    // itself, before the temporary folder is removed.
    testing::setMessagingInstance(nullptr);
    testing::setCoreDataContainer(nullptr);
}

}  // namespace
