/*
 * Checks how the session held by KestrovaManager is reset, queried and copied into scan requests.
 * The fixture gives each test a fresh session and an in-memory keychain, because both are reached
 * through static calls and would otherwise carry over. The tests fill session values or keychain
 * entries, call an operation and look at what is left, since a reset must clear some values and
 * keep others.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Kestrova/Core/Models/ScanIdRetrievalModels.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Security/Keychain.h"

namespace {

class KestrovaManagerTest : public ::testing::Test {
protected:
    // The session is replaced here against leftovers, and again in TearDown so that later tests
    // get nothing from this one. The fixture keeps its own pointer to the keychain so that tests
    // can read raw keys.
    void SetUp() override {
        testing::replaceSession();
        keychain_ = platform::Keychain::createInMemory();
        platform::testing::setStandardKeychain(keychain_);
    }
    void TearDown() override {
        testing::replaceSession();
        platform::testing::setStandardKeychain(nullptr);
    }

    std::shared_ptr<platform::Keychain> keychain_;
};

TEST_F(KestrovaManagerTest, TheResetEndsTheSessionAndKeepsWhatOutlivesIt) {
    UserKeychainStorageWorker::storeAccessToken("access");
    UserKeychainStorageWorker::storeRefreshToken("refresh", "ann");
    UserKeychainStorageWorker::storeLoggedInUsername("ann");
    KestrovaManager::isLoggedIn() = true;
    KestrovaManager::lastLoginDate() = 5;
    KestrovaManager::scanId() = "scan";
    KestrovaManager::user() = User("ann");
    KestrovaManager::user()->password = "secret";
    KestrovaManager::connectedEmail() = ConnectedEmail("Box@Mail.test");
    KestrovaManager::connectedEmail()->emailProviderModel.password = "box-secret";
    KestrovaManager::registrationWSModel() = RegistrationWSModel::create();
    KestrovaManager::registrationWSModel()->password = "signup-secret";
    // This second owner keeps the record alive after the session drops it, so the test can still
    // look at its password.
    auto signUp = KestrovaManager::registrationWSModel();
    KestrovaManager::accountScanTimesDict() = std::map<std::string, std::int64_t>{{"a", 1}};
    KestrovaManager::forgotPasswordUserName() = "kept";
    KestrovaManager::currentPassword() = "typed";
    KestrovaManager::otpCode() = "123456";
    const auto sessionBefore = UserKeychainStorageWorker::sessionGeneration();

    KestrovaManager::cleanAllValues();
    EXPECT_FALSE(KestrovaManager::isLoggedIn());
    EXPECT_FALSE(KestrovaManager::lastLoginDate());
    EXPECT_FALSE(KestrovaManager::scanId());
    EXPECT_FALSE(KestrovaManager::user());
    EXPECT_FALSE(KestrovaManager::connectedEmail());
    EXPECT_FALSE(KestrovaManager::registrationWSModel());
    EXPECT_FALSE(signUp->password);  // wiped through the record before it was let go
    // A map that was present is emptied, not removed.
    EXPECT_EQ(KestrovaManager::accountScanTimesDict(), (std::map<std::string, std::int64_t>{}));
    // These are plain strings, so cleared means empty. forgotPasswordUserName is cleared too,
    // although its test value is the word kept.
    for (const auto* value :
         {&KestrovaManager::userNameInForgotPasswordFlow(), &KestrovaManager::newPasswordInForgotPasswordFlow(),
          &KestrovaManager::otpCode(), &KestrovaManager::maskedUserPhoneNumberInForgotPasswordFlow(),
          &KestrovaManager::forgotPasswordUserName()})
        EXPECT_EQ(*value, "");
    EXPECT_FALSE(KestrovaManager::currentPassword());
    EXPECT_FALSE(UserKeychainStorageWorker::getAccessToken());
    // The refresh token and both stored user names survive the reset, while the access token does
    // not.
    EXPECT_EQ(UserKeychainStorageWorker::getRefreshToken(), "refresh");
    EXPECT_EQ(keychain_->stringForKey("biometricUserName"), "ann");
    EXPECT_EQ(UserKeychainStorageWorker::getLoggedInUsername(), "ann");
    // The number only has to grow, so the reset may advance it by more than one.
    EXPECT_GT(UserKeychainStorageWorker::sessionGeneration(), sessionBefore);

    // A reset with nothing to reset does everything else and leaves an absent scan-time map absent.
    testing::replaceSession();
    KestrovaManager::cleanAllValues();
    EXPECT_FALSE(KestrovaManager::accountScanTimesDict());
    EXPECT_EQ(KestrovaManager::otpCode(), "");
    EXPECT_EQ(KestrovaManager::appTimeout * 60, 180);
}

// A missing user and a user without an address both give false, so the question may be asked
// before anyone has signed in.
TEST_F(KestrovaManagerTest, LongRunningScansAreThoseOfTheUsersOwnMailboxAtTheLongRunningDomain) {
    EXPECT_FALSE(KestrovaManager::isLongRunningScanEmailProvider());
    KestrovaManager::user() = User("ann");
    KestrovaManager::user()->emailProviderModel.emailId.reset();
    EXPECT_FALSE(KestrovaManager::isLongRunningScanEmailProvider());
    KestrovaManager::user()->emailProviderModel.emailId = "Ann@YAHOO.COM";
    EXPECT_TRUE(KestrovaManager::isLongRunningScanEmailProvider());
    // The domain is compared whole and without regard to case: YAHOO.COM counts, a longer domain
    // that starts with yahoo.com does not.
    KestrovaManager::user()->emailProviderModel.emailId = "ann@yahoo.com.example";
    EXPECT_FALSE(KestrovaManager::isLongRunningScanEmailProvider());
}

TEST_F(KestrovaManagerTest, RemovingAMailboxsSignInRecordsUsesTheSessionUsersAddress) {
    UserKeychainStorageWorker worker;
    worker.removeEmailProviderModelFromList("a@gmail.test");  // no session user: nothing happens
    EXPECT_FALSE(keychain_->objectForKey("QKUserEmailProviderDetails"));

    KestrovaManager::user() = User("ann");
    KestrovaManager::user()->setEmail("Ann@Mail.test");
    auto signIn = [](const char* address, std::optional<std::string> code) {
        return EmailProviderModel(true, std::string(address), std::nullopt, EmailProvider::gmail, std::move(code));
    };
    worker.storeEmailProvider("Ann@Mail.test", signIn("a@gmail.test", "code-a"));
    worker.storeEmailProvider("Ann@Mail.test", signIn("b@gmail.test", std::nullopt));
    // The same mailbox under another owner, which the removals below must leave alone.
    worker.storeEmailProvider("other", signIn("a@gmail.test", "code-o"));

    worker.removeEmailProviderModelFromList("a@gmail.test");
    auto left = worker.getEmailProviderModelList("ann@mail.test");
    ASSERT_TRUE(left);
    ASSERT_EQ(left->size(), 1u);
    EXPECT_EQ((*left)[0].emailId, "b@gmail.test");
    EXPECT_EQ(worker.getEmailProviderModelList("other")->size(), 1u);

    worker.removeEmailProviderModelFromList("b@gmail.test");
    // Removing the last entry leaves an empty list, not a missing one.
    EXPECT_EQ(worker.getEmailProviderModelList("ann@mail.test")->size(), 0u);
}

TEST_F(KestrovaManagerTest, ScanRequestsAreFilledFromTheSession) {
    AccountDiscoveryRequestModel status;
    status.scanId = "stale";
    // With no scan id in the session the stale one is cleared, so a request does not keep the id
    // of an earlier scan.
    status.setupScanId();
    EXPECT_FALSE(status.scanId);
    KestrovaManager::scanId() = "scan-1";
    status.setupScanId();
    EXPECT_EQ(status.scanId, "scan-1");

    KestrovaManager::user() = User("ann");
    KestrovaManager::user()->emailProviderModel = EmailProviderModel(true, std::string("ann@gmail.test"), std::nullopt,
                                                                     EmailProvider::gmail, std::string("code"));
    KestrovaManager::connectedEmail() = ConnectedEmail("Box@Outlook.test");
    ScanIdRetrievalRequestAWSModel ingest;
    // The flag picks the source: the session user's own mailbox during sign-up, the connected
    // mailbox otherwise.
    GlobalVariables::isSignUpFlow() = true;
    ingest.setAllValues();
    EXPECT_EQ(ingest.emailAddress, "ann@gmail.test");
    EXPECT_EQ(ingest.authorizationCode, "code");
    GlobalVariables::isSignUpFlow() = false;
    // The same request object is filled again, so the code from the first fill must be cleared, as
    // the connected mailbox was made without one.
    ingest.setAllValues();
    EXPECT_EQ(ingest.emailAddress, "Box@Outlook.test");
    EXPECT_FALSE(ingest.authorizationCode);
    // The fixture does not set this flag itself, so the test leaves it at true and its false does
    // not reach later tests.
    GlobalVariables::isSignUpFlow() = true;
}

}  // namespace
