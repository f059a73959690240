/*
 * Runs a login interactor against a recording messaging back-end and a presenter spy, so each test
 * decides when and how a service request is answered and then reads what the presenter was told.
 * The password login is a chain: login, userInfoGet, emailAccountsGet, then termsAndConditionsGet
 * and userAccountsGet together, and each answer sets off the next request. A test therefore has to
 * answer by operation name in that order. Global state such as the logged-in user, the idle timer,
 * the keychain and the lock-out stamp is checked along the way, and the run loop supplies a clock
 * that the tests can move.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Scenes/Login/LoginInteractor.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/AppTimer.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/LocalAuthManager.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Time/Date.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"
#include "Tests/Support/RecordingMessaging.h"

using nlohmann::json;
using testsupport::runLoop;

namespace {

// Flattens each call into one string, so order, number and arguments are compared by a single
// vector equality. An error keeps just its code: 1000014 is recorded as "error 1000014".
class PresenterSpy final : public LoginPresentationLogic {
public:
    void presentHomeScreen() override { calls.push_back("home"); }
    void presentError(const platform::Error& error) override { calls.push_back("error " + std::to_string(error.code)); }
    void presentSystemError(const std::string& message) override { calls.push_back("system " + message); }
    void presentLockedOutScreen() override { calls.push_back("locked out"); }
    void presentEmailScanScene() override { calls.push_back("email scan"); }
    std::vector<std::string> calls;
};

// The service's spelling "Ann" differs from the typed "ann" on purpose for the checks below: the
// user record carries "Ann", while the first-scan marker is looked up under "ann".
const json userInfo = {{"username", "Ann"}, {"email", "ann@gmail.com"}, {"user_id", "auth0|42"}, {"firstname", "Ann"}};

// One active mailbox is enough to send the chain on to the accounts; an empty emailAccounts list
// ends it at the email scan instead. The isPremium flag is what turns the user premium once this
// reply is in.
json mailboxes() {
    return {{"emailAccounts", json::array({{{"emailAccountId", 1},
                                            {"emailAddress", "ann@gmail.com"},
                                            {"status", "Active"},
                                            {"lastScanTime", "2019-01-02T03:04:05.000Z"}}})},
            {"maxAccountsAllowed", 3},
            {"isPremium", true},
            {"hashCode", "h"}};
}

// One brand makes this a reply with an account. With an empty brandDetails the home screen still
// follows, but no first scan is marked as completed.
json accounts() {
    return {{"lastLoginTime", "2018-02-14T07:02:51.000+0000"},
            {"brandDetails", json::array({{{"brandName", "Northwind"},
                                           {"brandCreatedTime", "2017-06-01T10:15:00.000+0000"},
                                           {"emailAccount", "ann@gmail.com"},
                                           {"brandId", 5001},
                                           {"subscriberAccountId", 7001},
                                           {"classification", 3},
                                           {"domains", json::array()}}})}};
}

class LoginInteractorTest : public scenetest::SceneTest {
public:
    void SetUp() override {
        SceneTest::SetUp();
        // The messaging instance is global, so it is set for each test. The interactor and the spy
        // already exist here, because GoogleTest constructs the fixture's members before it calls
        // SetUp.
        testing::setMessagingInstance(messaging_);
        interactor_->presenter = presenter_;
    }
    void TearDown() override {
        // Taken back before the base teardown, so the global does not carry this fixture's
        // recorder into the next test.
        testing::setMessagingInstance(nullptr);
        SceneTest::TearDown();
    }

    // Without a reply the operation succeeds with no body, which is how the tests answer "login".
    void succeed(const std::string& operation, std::optional<json> reply = std::nullopt) {
        messaging_->succeed(operation, std::move(reply));
    }
    void fail(const std::string& operation, const platform::Error& error) { messaging_->fail(operation, error); }
    std::vector<std::string> pending() const { return messaging_->pending(); }

    std::shared_ptr<RecordingMessaging> messaging_ = std::make_shared<RecordingMessaging>();
    std::shared_ptr<LoginInteractor> interactor_ = LoginInteractor::create();
    std::shared_ptr<PresenterSpy> presenter_ = std::make_shared<PresenterSpy>();
};

TEST_F(LoginInteractorTest, APasswordLoginRunsTheWholeChainToTheHomeScreen) {
    // Gives the search through the analytics text at the end a known token to look for.
    UserKeychainStorageWorker::storeAccessToken("secret-access-token");
    interactor_->validateAuth0Login("ann", "pw");
    succeed("login");
    EXPECT_EQ(pending(), std::vector<std::string>{"userInfoGet"});
    succeed("userInfoGet", userInfo);

    ASSERT_TRUE(KestrovaManager::user());
    EXPECT_EQ(KestrovaManager::user()->username, "Ann");
    EXPECT_TRUE(KestrovaManager::isLoggedIn());
    // The hook is checked for being set before the next line calls it.
    ASSERT_TRUE(AppTimer::isLoggedIn);
    EXPECT_TRUE(AppTimer::isLoggedIn()) << "touches re-arm the idle timer from now on";
    EXPECT_TRUE(AppTimer::idleTimer);
    auto registered = hitsNamed("action", "User registered");
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(tag(registered[0], "eVar82"), "auth0|42");
    // The registration is reported before the mailbox list has been answered, so it says "Free"
    // although the same user turns premium a few lines further down.
    EXPECT_EQ(tag(registered[0], "evar233"), "Free");
    EXPECT_EQ(tag(registered[0], "eVar40"), "Kestrova|" + tracker_->targetSessionIdentifier());

    succeed("emailAccountsGet", mailboxes());
    EXPECT_TRUE(AccountManager::sharedInstance().isPremiumUser());
    // These two requests are out at the same time, and the presenter hears nothing until the
    // accounts arrive. The terms request is never answered in this test, so the home screen does
    // not wait for it.
    EXPECT_EQ(pending(), (std::vector<std::string>{"termsAndConditionsGet", "userAccountsGet"}));
    EXPECT_TRUE(presenter_->calls.empty());
    succeed("userAccountsGet", accounts());

    EXPECT_EQ(presenter_->calls, std::vector<std::string>{"home"});
    ASSERT_TRUE(AccountManager::sharedInstance().getScannedAccountsArray());
    EXPECT_TRUE(UserKeychainStorageWorker().isFirstScanCompleted("ann"));
    EXPECT_EQ(allAnalyticsText().find("secret-access-token"), std::string::npos);
    // The closing quote limits the search to a quoted value that ends in pw, so a longer word that
    // merely contains those letters does not fail the test.
    EXPECT_EQ(allAnalyticsText().find("pw\""), std::string::npos);
}

// Each case drives the chain to one point, lets it fail or run dry there, and names the single
// presenter call that must result. A new way for the chain to end belongs in this table.
TEST_F(LoginInteractorTest, EveryFailureOfTheChainEndsInOnePresenterCall) {
    using Step = std::function<void(LoginInteractorTest&)>;
    // The code passes through unchanged as "error 999999" when the user information or the mailbox
    // list fails. When the accounts fail, a general system message takes its place.
    platform::Error down{"QK", 999999, "Service down"};
    struct Case {
        const char* name;
        Step run;
        std::string call;
    };
    auto loggedIn = [](LoginInteractorTest& t) {
        t.interactor_->validateAuth0Login("ann", "pw");
        t.succeed("login");
    };
    // Stops with the mailbox request still pending, so each case gives that answer itself.
    auto withMailboxes = [loggedIn](LoginInteractorTest& t) {
        loggedIn(t);
        t.succeed("userInfoGet", userInfo);
    };
    const std::vector<Case> cases = {
        {"password login refused",
         [&](LoginInteractorTest& t) {
             t.interactor_->validateAuth0Login("ann", "pw");
             t.fail("login", {"QK", 1000014, "Wrong"});
         },
         "error 1000014"},
        {"renewal refused",
         [&](LoginInteractorTest& t) {
             t.interactor_->renewRefreshToken();
             t.fail("renewAccessToken", {"QK", 1000002, "Too many"});
         },
         "error 1000002"},
        {"user information failed",
         [&](LoginInteractorTest& t) {
             loggedIn(t);
             t.fail("userInfoGet", down);
         },
         "error 999999"},
        {"user information of another kind",
         [&](LoginInteractorTest& t) {
             loggedIn(t);
             // A successful reply of the wrong JSON kind, an array in place of an object, counts
             // as a failure and surfaces as code 666.
             t.succeed("userInfoGet", json::array());
         },
         "error 666"},
        {"mailbox list failed",
         [&](LoginInteractorTest& t) {
             withMailboxes(t);
             t.fail("emailAccountsGet", down);
         },
         "error 999999"},
        {"no mailbox",
         [&](LoginInteractorTest& t) {
             withMailboxes(t);
             t.succeed("emailAccountsGet", json{{"emailAccounts", json::array()}, {"maxAccountsAllowed", 3}});
         },
         "email scan"},
        {"accounts failed",
         [&](LoginInteractorTest& t) {
             withMailboxes(t);
             t.succeed("emailAccountsGet", mailboxes());
             // Both parallel requests fail here, yet just one presenter call is allowed; two
             // failures must not show two errors.
             t.fail("termsAndConditionsGet", down);
             t.fail("userAccountsGet", down);
         },
         "system Something went wrong. Please try again later."},
        {"accounts without any account",
         [&](LoginInteractorTest& t) {
             withMailboxes(t);
             t.succeed("emailAccountsGet", mailboxes());
             t.succeed("userAccountsGet", json{{"brandDetails", json::array()}});
         },
         "home"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        restartProcess();
        // The recorder is installed again after each simulated restart, and both logs are emptied,
        // so nothing left over from an earlier case can be answered or counted in this one.
        testing::setMessagingInstance(messaging_);
        messaging_->calls.clear();
        presenter_->calls.clear();
        testCase.run(*this);
        // Comparing the whole list catches a second call as well as an absent one.
        EXPECT_EQ(presenter_->calls, std::vector<std::string>{testCase.call});
    }
    EXPECT_FALSE(UserKeychainStorageWorker().isFirstScanCompleted("ann")) << "no account, no first-scan marker";
}

// The password login and the refresh-token login both send the operation "login" and get the same
// error, so the difference in the tag depends on which method started the call. The renewal is a
// separate operation and adds no action, which leaves two hits for three failures.
TEST_F(LoginInteractorTest, LoginFailuresAreTaggedWithTheDescriptionOnlyForThePasswordLogin) {
    interactor_->validateAuth0Login("ann", "pw");
    fail("login", {"QK", 1000014, "Wrong user name or password"});
    interactor_->validateAuth0LoginWithRefreshToken("refresh");
    fail("login", {"QK", 1000014, "Wrong user name or password"});
    interactor_->renewRefreshToken();
    fail("renewAccessToken", {"QK", 1000014, "Wrong user name or password"});
    auto actions = hits("action");
    ASSERT_EQ(actions.size(), 2u) << "the renewal reports no action";
    EXPECT_EQ(tag(actions[0], "prop29"), "KESTROVA:T:Login-LoginAuthenticationCallFailed-Wrong user name or password");
    EXPECT_EQ(tag(actions[1], "prop29"), "KESTROVA:T:Login-LoginAuthenticationCallFailed");
}

// The window is 1800 s with its end excluded. From a stamp at 1,000,000, a refusal at 1,001,799
// leaves the stamp alone, and one at 1,001,800 replaces it.
TEST_F(LoginInteractorTest, TooManyAttemptsStampTheLockOutOnlyOutsideItsWindow) {
    runLoop().setNow(platform::Date::fromTimeIntervalSince1970(1'000'000));
    auto refuse = [this] {
        interactor_->validateAuth0Login("ann", "pw");
        fail("login", {"QK", 1000002, "Too many attempts"});
    };
    refuse();
    EXPECT_EQ(UserDefaultsHelper::getAccountLockedTimestamp(), 1'000'000);
    runLoop().advance(1799);
    refuse();
    EXPECT_EQ(UserDefaultsHelper::getAccountLockedTimestamp(), 1'000'000) << "inside the window the stamp stays";
    runLoop().advance(1);
    refuse();
    EXPECT_EQ(UserDefaultsHelper::getAccountLockedTimestamp(), 1'001'800) << "a refusal 1800 s on stamps again";
    // Each refusal leads to the lock-out screen, whether or not it stamped, and none of them is
    // reported as a failed login action.
    EXPECT_EQ(presenter_->calls, (std::vector<std::string>(3, "locked out")));
    EXPECT_TRUE(hits("action").empty());
}

// The returned name tells three states apart: an empty string when the flag is off, nullopt when
// it is on with no name saved yet, and the saved name otherwise.
TEST_F(LoginInteractorTest, RememberMeKeepsTheFlagAndTheNameUntilItIsCleared) {
    EXPECT_EQ(interactor_->updateRememberMeButtonStatus(), (RememberMeStatus{std::string(), false}));
    interactor_->updateRememberMe(true);
    EXPECT_EQ(interactor_->updateRememberMeButtonStatus(), (RememberMeStatus{std::nullopt, true}));
    interactor_->saveUserName("ann");
    EXPECT_EQ(interactor_->updateRememberMeButtonStatus(), (RememberMeStatus{"ann", true}));
    interactor_->signOut();
    EXPECT_EQ(interactor_->updateRememberMeButtonStatus(), (RememberMeStatus{"ann", true})) << "sign-out keeps it";
    interactor_->updateRememberMe(false);
    EXPECT_EQ(interactor_->updateRememberMeButtonStatus(), (RememberMeStatus{std::string(), false}));
    // Clearing the flag also removes the stored name; it is not just hidden behind the flag.
    EXPECT_FALSE(keychain_->objectForKey("emailid"));
}

TEST_F(LoginInteractorTest, AnInteractorReleasedWhileItsLoginIsPendingIgnoresTheAnswer) {
    interactor_->validateAuth0Login("ann", "pw");
    // Takes the call out of the recorder so that its callback can be run after the interactor has
    // been released.
    auto call = messaging_->take("login");
    interactor_.reset();
    call.success(std::nullopt);
    // Drains the run loop first, so a follow-up that was merely postponed would show in the checks
    // below.
    runLoop().runUntilIdle();
    EXPECT_TRUE(messaging_->calls.empty());
    EXPECT_TRUE(presenter_->calls.empty());
}

}  // namespace
