/*
 * Tests how the shared FavoriteAccountWorker spaces out favourite changes. A change first waits
 * for the debounce time, in which a newer change of the same account replaces it; once sent,
 * further changes of that account are held until the outcome arrives or a bounded wait ends. The
 * tests move the loop's time by hand with advance, read the requests from a recording messaging
 * double and answer them through the recorded callbacks. Completions are collected with a label,
 * which shows whose change was answered and whose was dropped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Workers/FavoriteAccountWorker.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Security/Keychain.h"
#include "Tests/Support/RecordingMessaging.h"
#include "Tests/Support/TestSupport.h"

using nlohmann::json;

namespace {

class FavoriteAccountWorkerTest : public ::testing::Test {
protected:
    // Messaging, keychain and worker are process-wide. TearDown resets the worker first, because
    // completions it still holds capture this fixture and its outcomes.
    void SetUp() override {
        platform::testing::setStandardKeychain(platform::Keychain::createInMemory());
        testing::setMessagingInstance(messaging_);
        testing::resetFavoriteAccountWorker();
    }
    void TearDown() override {
        testing::resetFavoriteAccountWorker();
        testing::setMessagingInstance(nullptr);
        platform::testing::setStandardKeychain(nullptr);
    }

    // Submits a change and records its outcome under `label`.
    void toggle(std::optional<std::int64_t> id, bool favorite, const std::string& label) {
        // The account id may be left empty; the worker then has no account to match the change
        // with.
        FavoriteAccountChangeRequestModel request;
        request.subscriberAccountId = id;
        request.setIsFavorite(favorite);
        FavoriteAccountWorker::sharedInstance()->postFavoriteAccount(
            request, [this, label](const FavoriteAccountChangeResponseModel& outcome) {
                outcomes_.push_back({label, outcome});
            });
    }

    std::vector<RecordingMessaging::Call> sent() const { return messaging_->callsOf("favoriteAccountsPost"); }

    // Moves the loop's own time, so a test covers a minute of timers without waiting for it.
    void advance(double seconds) { testsupport::runLoop().advance(seconds); }

    struct Outcome {
        std::string label;
        FavoriteAccountChangeResponseModel response;
    };
    std::shared_ptr<RecordingMessaging> messaging_ = std::make_shared<RecordingMessaging>();
    std::vector<Outcome> outcomes_;
};

TEST_F(FavoriteAccountWorkerTest, ABurstOfTogglesSendsOneRequestTenSecondsAfterTheLastWithItsFlag) {
    toggle(7, true, "first");
    advance(4);
    toggle(7, false, "second");
    // That is 13.9 seconds after the first toggle but only 9.9 after the second: the second
    // restarted the wait. Another 0.2 takes it past ten.
    advance(9.9);
    EXPECT_TRUE(sent().empty());
    advance(0.2);
    ASSERT_EQ(sent().size(), 1u);
    // The flag travels as the text "false", not as a JSON boolean, while the account id stays a
    // number.
    EXPECT_EQ(sent()[0].body, (json{{"isFavorite", "false"}, {"subscriberAccountId", 7}}));

    sent()[0].success(json{{"ok", true}});
    // A single outcome, labelled "second": the completion of the replaced toggle is not called.
    ASSERT_EQ(outcomes_.size(), 1u);
    EXPECT_EQ(outcomes_[0].label, "second");
    EXPECT_EQ(outcomes_[0].response.isSuccess, true);
    EXPECT_EQ(outcomes_[0].response.jsonResponse, (json{{"ok", true}}));
    EXPECT_FALSE(outcomes_[0].response.error);
}

TEST_F(FavoriteAccountWorkerTest, TwoAccountsWaitIndependently) {
    toggle(1, true, "a");
    advance(1);
    toggle(2, true, "b");
    // Now at 10.5 seconds: account 1 was due at 10, account 2 is due at 11. A timer shared by both
    // would have been restarted by the second toggle and sent nothing yet.
    advance(9.5);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].body["subscriberAccountId"], 1);
    advance(1);
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[1].body["subscriberAccountId"], 2);
}

TEST_F(FavoriteAccountWorkerTest, ChangesDuringAFlightAreHeldAndOnlyTheLastGoesOutAfterTheOutcome) {
    toggle(7, true, "sent");
    advance(10);
    ASSERT_EQ(sent().size(), 1u);
    // Account 7 has a request out, so these three are held and each replaces the one before; only
    // "held3" survives.
    toggle(7, false, "held1");
    toggle(7, true, "held2");
    toggle(7, false, "held3");
    toggle(8, true, "other");  // another account's change keeps its own timer
    advance(30);
    EXPECT_EQ(sent().size(), 2u);  // account 8 only; account 7 is still in flight

    // A failure still releases the held change, which waits its own ten seconds; the completions of
    // replaced changes never run.
    platform::Error failure{"QK", 999999, "Unknown"};
    sent()[0].error(failure);
    ASSERT_EQ(outcomes_.size(), 1u);
    EXPECT_EQ(outcomes_[0].label, "sent");
    EXPECT_EQ(outcomes_[0].response.isSuccess, false);
    EXPECT_EQ(outcomes_[0].response.error, failure);
    EXPECT_FALSE(outcomes_[0].response.jsonResponse);
    advance(9.9);
    EXPECT_EQ(sent().size(), 2u);
    advance(0.2);
    ASSERT_EQ(sent().size(), 3u);
    EXPECT_EQ(sent()[2].body, (json{{"isFavorite", "false"}, {"subscriberAccountId", 7}}));
    // A success without a body still counts as success.
    sent()[2].success(std::nullopt);
    ASSERT_EQ(outcomes_.size(), 2u);
    EXPECT_EQ(outcomes_[1].label, "held3");
    EXPECT_EQ(outcomes_[1].response.isSuccess, true);
}

TEST_F(FavoriteAccountWorkerTest, ARequestThatNeverAnswersHoldsItsAccountOnlyForABoundedWait) {
    toggle(7, true, "unanswered");  // an expired token answers neither callback
    advance(10);
    ASSERT_EQ(sent().size(), 1u);
    toggle(7, false, "held");
    // The bounded wait runs from the moment the request was sent, so half a second before its end
    // the held change has not moved.
    advance(FavoriteAccountWorker::outcomeWaitSeconds - 0.5);
    EXPECT_EQ(sent().size(), 1u) << "still waiting for the outcome";
    advance(1);
    // The end of the wait does not send the held change at once; it first waits the usual debounce
    // time.
    advance(FavoriteAccountWorker::debounceSeconds);
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[1].body, (json{{"isFavorite", "false"}, {"subscriberAccountId", 7}}));

    // A late outcome still reaches its own completion but takes nothing from the account's next request.
    toggle(7, true, "next");
    sent()[0].success(std::nullopt);
    EXPECT_EQ(outcomes_.back().label, "unanswered");
    sent()[1].success(std::nullopt);
    EXPECT_EQ(outcomes_.back().label, "held");
    // The change labelled "next" was held behind the second request and starts its own wait only
    // after that request's outcome.
    advance(FavoriteAccountWorker::debounceSeconds);
    ASSERT_EQ(sent().size(), 3u);
    EXPECT_EQ(sent()[2].body["isFavorite"], "true");
}

TEST_F(FavoriteAccountWorkerTest, ChangesWithoutAnAccountIdNeverReplaceEachOther) {
    toggle(std::nullopt, true, "one");
    advance(5);
    toggle(std::nullopt, false, "two");
    advance(5);
    // At ten seconds only the first is due; the second, made at five, follows at fifteen. Had the
    // missing ids been treated as one account, the second would have replaced the first.
    EXPECT_EQ(sent().size(), 1u);
    advance(5);
    ASSERT_EQ(sent().size(), 2u);
    // Without an id the member is left out of the body rather than sent as null.
    EXPECT_EQ(sent()[1].body, (json{{"isFavorite", "false"}}));
    // While one of them is in flight, a third is held like a change of the same account.
    toggle(std::nullopt, true, "three");
    advance(30);
    EXPECT_EQ(sent().size(), 2u);
}

TEST_F(FavoriteAccountWorkerTest, ChangesOfAnEndedSessionAreNeverSentWithTheNextUsersToken) {
    toggle(7, true, "waiting");
    toggle(8, true, "inFlight");
    advance(10);
    ASSERT_EQ(sent().size(), 2u);
    // Account 9 now waits on its timer and account 8 has a change held behind its request, so the
    // session ends with both kinds of unsent change pending.
    toggle(9, true, "waiting");
    toggle(8, false, "held");
    UserKeychainStorageWorker::clearAccessToken();  // the session ends
    advance(60);
    EXPECT_EQ(sent().size(), 2u);

    // The ended session's outcome still reaches its own completion but releases nothing, and an account whose
    // request never answered is free again in the new session.
    sent()[1].success(std::nullopt);
    EXPECT_EQ(outcomes_.back().label, "inFlight");
    advance(60);
    EXPECT_EQ(sent().size(), 2u);
    // Account 7's first request was never answered, yet this change goes out after the plain ten
    // seconds.
    toggle(7, false, "newSession");
    advance(10);
    ASSERT_EQ(sent().size(), 3u);
    EXPECT_EQ(sent()[2].body["subscriberAccountId"], 7);
}

}  // namespace
