/*
 * Runs UserKeychainStorageWorker against an in-memory keychain and checks it from two sides: what
 * its getters return, and what lies in the keychain under the literal key names. The fixture
 * installs that keychain as the standard one before each test, so the worker's static token calls
 * and its per-user instance calls reach the same store the tests hold in keychain_. Values planted
 * directly through keychain_ show how the worker treats entries it did not write.
 */
#include <gtest/gtest.h>

#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Security/Keychain.h"

namespace {

class UserKeychainStorageWorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // googletest builds a new fixture object for each test, so no entry written by one test is
        // seen by the next.
        keychain_ = platform::Keychain::createInMemory();
        platform::testing::setStandardKeychain(keychain_);
    }
    // The standard keychain outlives the fixture, so it is reset here; googletest calls this even
    // when a failed ASSERT has ended the test body early.
    void TearDown() override { platform::testing::setStandardKeychain(nullptr); }

    // Builds a successful sign-in with no refresh token or password set by name; a test that needs
    // those assigns them on the returned model.
    static EmailProviderModel signIn(std::optional<std::string> address, EmailProvider provider,
                                     std::optional<std::string> serverAuthCode) {
        return EmailProviderModel(true, std::move(address), std::nullopt, provider, std::move(serverAuthCode));
    }

    std::shared_ptr<platform::Keychain> keychain_;
    UserKeychainStorageWorker worker_;
};

TEST_F(UserKeychainStorageWorkerTest, TokensAndSingleEntriesRoundTripAndOnlyTheAccessTokenIsCleared) {
    UserKeychainStorageWorker::storeAccessToken("access-1");
    UserKeychainStorageWorker::storeRefreshToken("refresh-1", "jane");
    UserKeychainStorageWorker::storeLoggedInUsername("jane");
    UserKeychainStorageWorker::storeAccountDiscoveryScanID("scan-9");
    UserKeychainStorageWorker::storeNumberOfAccounts(12);
    UserKeychainStorageWorker::storeNumberOfAccountsSavedDate(1.5e9);

    EXPECT_EQ(UserKeychainStorageWorker::getAccessToken(), "access-1");
    EXPECT_EQ(UserKeychainStorageWorker::getRefreshToken(), "refresh-1");
    EXPECT_EQ(keychain_->stringForKey("biometricUserName"), "jane");
    EXPECT_EQ(UserKeychainStorageWorker::getLoggedInUsername(), "jane");
    EXPECT_EQ(UserKeychainStorageWorker::getAccountDiscoveryScanID(), "scan-9");
    EXPECT_EQ(UserKeychainStorageWorker::getNumberOfAccounts(), 12);
    // 1.5e9 is a whole number that a double holds exactly, so plain equality is enough.
    EXPECT_EQ(UserKeychainStorageWorker::getNumberOfAccountsSavedDate(), 1.5e9);
    EXPECT_EQ(keychain_->integerForKey("numberOfAccouns"), 12);

    UserKeychainStorageWorker::storeAccessToken("access-2");
    EXPECT_EQ(UserKeychainStorageWorker::getAccessToken(), "access-2");
    UserKeychainStorageWorker::clearAccessToken();
    UserKeychainStorageWorker::clearAccountDiscoveryScanID();
    EXPECT_FALSE(UserKeychainStorageWorker::getAccessToken());
    EXPECT_FALSE(UserKeychainStorageWorker::getAccountDiscoveryScanID());
    // Clearing works entry by entry: the refresh token and user name must outlive the access
    // token.
    EXPECT_EQ(UserKeychainStorageWorker::getRefreshToken(), "refresh-1");
    EXPECT_EQ(UserKeychainStorageWorker::getLoggedInUsername(), "jane");
}

TEST_F(UserKeychainStorageWorkerTest, AnEntryOfAnotherKindReadsAsAbsent) {
    keychain_->set(42, "accessToken");
    // An array is valid JSON but not the key-to-value object that the tokens are read as, so it
    // must count as absent too.
    keychain_->set(nlohmann::json::array({"a"}), "tokens");
    EXPECT_FALSE(UserKeychainStorageWorker::getAccessToken());
    EXPECT_FALSE(UserKeychainStorageWorker::loadUserTokens());
    UserKeychainStorageWorker::saveUserTokens({{"a", "b"}});
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(UserKeychainStorageWorker::loadUserTokens(), (nlohmann::json{{"a", "b"}}));
}

TEST_F(UserKeychainStorageWorkerTest, UserListsHoldEachExactKeyOnce) {
    worker_.storeUserOnFirstScanComplete("jane");
    worker_.storeUserOnFirstScanComplete("jane");
    worker_.storeUserOnFirstScanComplete("Jane");
    worker_.storeUserOnFirstScanComplete("");
    // Four stores leave two names in the order they came: the repeated "jane" is dropped, "Jane"
    // differs by case and stays, and the empty name is not kept.
    EXPECT_EQ(keychain_->objectForKey("QKUsersWithFirstScanCompleted"), (nlohmann::json{"jane", "Jane"}));
    EXPECT_TRUE(worker_.isFirstScanCompleted("Jane"));
    EXPECT_FALSE(worker_.isFirstScanCompleted("JANE"));
    EXPECT_FALSE(worker_.isFirstScanCompleted(""));

    worker_.storeUserOnResetPassword("jane");
    worker_.removeUserOnIngestEmailResetPassword("jane");
    // Removing the last user leaves an empty list in place, whereas removeFirstScanCompletedUsers
    // below deletes its whole entry.
    EXPECT_EQ(keychain_->objectForKey("QKUserIngestEmailPassword"), nlohmann::json::array());
    EXPECT_FALSE(worker_.isEmailIngestRequried("jane"));

    worker_.removeFirstScanCompletedUsers();
    EXPECT_FALSE(keychain_->objectForKey("QKUsersWithFirstScanCompleted"));
    // An entry of another kind is replaced by a fresh list.
    keychain_->set(std::string("garbage"), "QKUserIngestEmailPassword");
    worker_.storeUserOnResetPassword("sam");
    EXPECT_TRUE(worker_.isEmailIngestRequried("sam"));
}

TEST_F(UserKeychainStorageWorkerTest, ProviderRecordsAreKeptPerLowerCasedUserAndReplacedPerMailbox) {
    // Saving an empty list for a user must not create the entry.
    worker_.saveEmailProviderDetails("jane", nlohmann::json::array());
    EXPECT_FALSE(keychain_->objectForKey("QKUserEmailProviderDetails"));

    worker_.storeEmailProvider("Jane", signIn("jane@gmail.com", EmailProvider::gmail, "code-1"));
    worker_.storeEmailProvider("jane", signIn("jane@outlook.com", EmailProvider::outlook, std::nullopt));
    worker_.storeEmailProvider("jane", signIn("jane@gmail.com", EmailProvider::gmail, "code-2"));
    worker_.storeEmailProvider("sam", signIn("sam@gmail.com", EmailProvider::gmail, "code-3"));

    auto details = *keychain_->objectForKey("QKUserEmailProviderDetails");
    ASSERT_EQ(details["jane"].size(), 2u);
    // The second gmail sign-in drops the "code-1" record and is appended with "code-2", so the
    // outlook record moves from index 1 to index 0.
    EXPECT_EQ(details["jane"][0]["QKEmailProviderId"], "jane@outlook.com");
    // On a non-const json object, operator[] gives null for a missing key too, so this passes for
    // a null field or an absent one.
    EXPECT_TRUE(details["jane"][0]["QKUserEmailServerAuth"].is_null());
    EXPECT_EQ(details["jane"][1]["QKUserEmailServerAuth"], "code-2");
    EXPECT_EQ(details["sam"].size(), 1u);

    // The first record has no server auth code, so it is not a usable sign-in; the list still shows it.
    EXPECT_FALSE(worker_.getEmailProviderModel("jane"));
    // Lookup lower-cases the name as storing does, so "JANE" finds the records stored under "Jane"
    // and "jane".
    auto list = worker_.getEmailProviderModelList("JANE");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].emailProvider, EmailProvider::outlook);
    EXPECT_FALSE((*list)[0].serverAuthCode);
    EXPECT_EQ((*list)[1].serverAuthCode, "code-2");
    EXPECT_FALSE((*list)[1].refreshToken);

    auto sam = worker_.getEmailProviderModel("sam");
    ASSERT_TRUE(sam);
    EXPECT_TRUE(sam->isSuccess);
    EXPECT_EQ(sam->emailId, "sam@gmail.com");
    EXPECT_EQ(sam->emailProvider, EmailProvider::gmail);

    worker_.removeEmailProviderDetails();
    EXPECT_FALSE(worker_.getEmailProviderModelList("jane"));
}

TEST_F(UserKeychainStorageWorkerTest, ARecordNeverHoldsTheSignInsSecrets) {
    auto model = signIn("jane@outlook.com", EmailProvider::outlook, std::nullopt);
    model.refreshToken = "ms-refresh";
    model.password = "mailbox-password";
    worker_.storeEmailProvider("jane", model);
    // The whole entry is searched as text, so a secret is caught under whichever field name it was
    // written.
    auto stored = keychain_->objectForKey("QKUserEmailProviderDetails")->dump();
    EXPECT_EQ(stored.find("ms-refresh"), std::string::npos);
    EXPECT_EQ(stored.find("mailbox-password"), std::string::npos);
}

}  // namespace
