/*
 * Checks what the end of a session clears, what it leaves alone and what the test reset restores.
 * One helper moves the state away from its launch values; each test then ends or resets the
 * session and looks at both the session's own values and the stores beside it. The sign-up record
 * is shared with its holders, so its secrets must be wiped inside the object and not just let go.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/AccountsInScanning.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Session.h"
#include "Kestrova/UI/InAppNotification/InAppNotification.h"
#include "Kestrova/UI/ProcessState.h"
#include "Platform/Security/Keychain.h"

namespace {

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::resetProcessState();
        platform::testing::setStandardKeychain(platform::Keychain::createInMemory());
    }
    void TearDown() override { testing::resetProcessState(); }

    // Leaves every part of the session away from its launch value.
    static void fillSession() {
        // The values differ from those at launch, such as 31 against 50 for the toast position and
        // 3 against 0 for the account limit, so a part that was not reset shows up.
        KestrovaManager::isLoggedIn() = true;
        KestrovaManager::user() = User("ann");
        KestrovaManager::scanId() = "scan-1";
        KestrovaManager::longRunningScanMailDomain() = "slow.test";
        GlobalVariables::isSignUpFlow() = false;
        GlobalVariables::rememberMe() = false;
        GlobalVariables::userOptedNotNow() = true;
        GlobalVariables::maxAccountsAllowed() = 3;
        InAppNotification::notificationYPosition() = 31;
        AccountManager::sharedInstance().setIsPremiumUser(true);
        AccountsInScanning::sharedInstance().addToInScanning("ann@gmail.test");
    }
};

TEST_F(SessionTest, SignOutStartsTheSessionValuesAfreshAndHandsOnTheFlagsAndStores) {
    fillSession();
    KestrovaManager::cleanAllValues();

    EXPECT_FALSE(KestrovaManager::isLoggedIn());
    EXPECT_FALSE(KestrovaManager::user());
    EXPECT_FALSE(KestrovaManager::scanId());
    // From here on the expected values are those that fillSession set: signing out clears the
    // login, the user and the scan id but not these.
    EXPECT_EQ(KestrovaManager::longRunningScanMailDomain(), "slow.test");
    // False is the filled value and true the launch value, so this means kept, not cleared.
    EXPECT_FALSE(GlobalVariables::isSignUpFlow());
    EXPECT_FALSE(GlobalVariables::rememberMe());
    EXPECT_TRUE(GlobalVariables::userOptedNotNow());
    EXPECT_EQ(GlobalVariables::maxAccountsAllowed(), 3);
    EXPECT_EQ(InAppNotification::notificationYPosition(), 31);
    // The store's own sign-out reset decides what of it goes; the session's end takes nothing from it.
    EXPECT_TRUE(AccountManager::sharedInstance().isPremiumUser());
    EXPECT_EQ(AccountsInScanning::sharedInstance().emailsInScanning(), std::vector<std::string>{"ann@gmail.test"});
}

TEST_F(SessionTest, TheTestResetPutsEveryPartBackAsAtLaunch) {
    fillSession();
    testing::resetProcessState();

    EXPECT_FALSE(KestrovaManager::isLoggedIn());
    EXPECT_FALSE(KestrovaManager::user());
    // The launch value is a real domain, not an empty one.
    EXPECT_EQ(KestrovaManager::longRunningScanMailDomain(), "yahoo.com");
    EXPECT_TRUE(GlobalVariables::isSignUpFlow());
    EXPECT_TRUE(GlobalVariables::rememberMe());
    EXPECT_FALSE(GlobalVariables::userOptedNotNow());
    EXPECT_EQ(GlobalVariables::maxAccountsAllowed(), 0);
    // The code screen's toast position used to outlive the reset and move the next test's toasts.
    EXPECT_EQ(InAppNotification::notificationYPosition(), 50);
    EXPECT_FALSE(AccountManager::sharedInstance().isPremiumUser());
    EXPECT_TRUE(AccountsInScanning::sharedInstance().emailsInScanning().empty());
}

TEST_F(SessionTest, TheSignUpRecordAScreenStillHoldsLosesItsSecretsWithTheSession) {
    // The test keeps its own reference, as an open screen would, and can therefore look inside the
    // record after the session has dropped it.
    auto record = RegistrationWSModel::create();
    record->userName = "ann";
    record->password = "signup-secret";
    record->transactionToken = "enrolment-token";
    KestrovaManager::registrationWSModel() = record;

    KestrovaManager::cleanAllValues();
    EXPECT_FALSE(KestrovaManager::registrationWSModel());
    EXPECT_FALSE(record->password);
    EXPECT_FALSE(record->transactionToken);
    // Just the secrets go; the user name stays readable for whoever still holds the record.
    EXPECT_EQ(record->userName, "ann");

    // The same record is put back with a new token to show that replacing the session wipes it as
    // signing out does.
    KestrovaManager::registrationWSModel() = record;
    record->transactionToken = "second-token";
    testing::replaceSession();
    EXPECT_FALSE(record->transactionToken);
}

}  // namespace
