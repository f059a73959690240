/*
 * Tests the queue of account updates that the shared AccountModelUpdateWorker collects and posts
 * as one batch. Updates are added, postAccountModelUpdate hands them to a recording messaging
 * double, and the test then plays the server by calling the recorded success or error callback.
 * Until one of those is called the request counts as still out. Worker, messaging and keychain are
 * process-wide, so the fixture replaces them around each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Workers/AccountModelUpdateWorker.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Security/Keychain.h"
#include "Tests/Support/RecordingMessaging.h"

using nlohmann::json;

namespace {

// An empty optional leaves that field unset in the model, which is how the tests below describe an
// update without an account or without the new flag.
AccountModelUpdateRequestModel update(std::optional<std::int64_t> id, std::optional<bool> newAccount,
                                      std::optional<bool> favorite = std::nullopt) {
    AccountModelUpdateRequestModel model;
    model.subscriberAccountId = id;
    model.newAccount = newAccount;
    model.favorite = favorite;
    return model;
}

class AccountModelUpdateWorkerTest : public ::testing::Test {
protected:
    // The in-memory keychain and the recorder are installed before the worker is reset, and
    // TearDown resets the worker before it removes them. No queued update or callback is carried
    // into the next test.
    void SetUp() override {
        platform::testing::setStandardKeychain(platform::Keychain::createInMemory());
        testing::setMessagingInstance(messaging_);
        testing::resetAccountModelUpdateWorker();
    }
    void TearDown() override {
        testing::resetAccountModelUpdateWorker();
        testing::setMessagingInstance(nullptr);
        platform::testing::setStandardKeychain(nullptr);
    }

    AccountModelUpdateWorker& worker() { return AccountModelUpdateWorker::sharedInstance(); }
    // The calls come in the order they were posted, so posts()[0] stays the first request even
    // after later ones.
    std::vector<RecordingMessaging::Call> posts() const { return messaging_->callsOf("updateAccountsStatusPost"); }

    std::shared_ptr<RecordingMessaging> messaging_ = std::make_shared<RecordingMessaging>();
};

TEST_F(AccountModelUpdateWorkerTest, UpdatesAreKeptOncePerAccountAndNewFlag) {
    worker().addToAccountsToUpdate(update(7, false));
    worker().addToAccountsToUpdate(update(7, false, true));  // differs only in the favourite flag
    worker().addToAccountsToUpdate(update(7, std::nullopt));
    worker().addToAccountsToUpdate(update(8, false));
    worker().addToAccountsToUpdate(update(std::nullopt, std::nullopt));
    worker().addToAccountsToUpdate(update(std::nullopt, std::nullopt));
    // Six additions leave four entries: (7, false), (7, none), (8, false) and (none, none). Two
    // missing values compare as equal, so the last addition is a duplicate as well.
    ASSERT_EQ(worker().accountsToUpdate().size(), 4u);
    // The first of two duplicates is kept; the later one with the favourite flag did not overwrite
    // it.
    EXPECT_EQ(worker().accountsToUpdate()[0].favorite, std::nullopt);

    // Removal goes by account alone: no entry has (7, true), yet both entries of account 7
    // disappear.
    worker().removeFromAccountsToUpdate(update(7, true));
    ASSERT_EQ(worker().accountsToUpdate().size(), 2u);
    EXPECT_EQ(worker().accountsToUpdate()[0].subscriberAccountId, 8);
}

TEST_F(AccountModelUpdateWorkerTest, APostSendsAllAndOnlySuccessRemovesWhatWasSent) {
    // An empty queue makes no request at all.
    worker().postAccountModelUpdate();
    EXPECT_TRUE(posts().empty());

    worker().addToAccountsToUpdate(update(7, false));
    worker().addToAccountsToUpdate(update(8, false));
    worker().postAccountModelUpdate();
    ASSERT_EQ(posts().size(), 1u);
    EXPECT_EQ(posts()[0].body, (json::array({{{"newAccount", false}, {"subscriberAccountId", 7}},
                                             {{"newAccount", false}, {"subscriberAccountId", 8}}})));

    // A failed post keeps its updates queued, so the next post sends 7 and 8 again.
    posts()[0].error(platform::Error{"QK", 666, "Fatal"});
    EXPECT_EQ(worker().accountsToUpdate().size(), 2u);

    worker().postAccountModelUpdate();
    // Success must remove just 7 and 8, which were in the request. Emptying the whole queue would
    // lose account 9, which was never sent.
    worker().addToAccountsToUpdate(update(9, false));  // added while the call is out
    posts()[1].success(json::object());
    ASSERT_EQ(worker().accountsToUpdate().size(), 1u);
    EXPECT_EQ(worker().accountsToUpdate()[0].subscriberAccountId, 9);
}

TEST_F(AccountModelUpdateWorkerTest, UpdatesLeftFromAnEndedSessionAreDropped) {
    worker().addToAccountsToUpdate(update(7, false));
    worker().postAccountModelUpdate();  // sign-out posts first, then the session ends
    // Clearing the access token is what ends the session here. The failure that follows would
    // normally leave update 7 queued, and the next post would then send it for another user.
    UserKeychainStorageWorker::clearAccessToken();
    posts()[0].error(std::nullopt);

    worker().addToAccountsToUpdate(update(8, false));
    worker().postAccountModelUpdate();
    ASSERT_EQ(posts().size(), 2u);
    EXPECT_EQ(posts()[1].body, (json::array({{{"newAccount", false}, {"subscriberAccountId", 8}}})));
}

}  // namespace
