/*
 * Checks the shared list of addresses being scanned: entries keep the order in which they were
 * added, repeats are ignored, and signing out empties it. Since one instance serves the whole
 * process, its state is reset before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kestrova/Core/AccountsInScanning.h"
#include "Kestrova/UI/ProcessState.h"
#include "Kestrova/UI/SignOutHelper.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Security/Keychain.h"
#include "Tests/Support/TestSupport.h"

namespace {

using List = std::vector<std::string>;

class AccountsInScanningTest : public ::testing::Test {
protected:
    void SetUp() override { testing::resetProcessState(); }
    void TearDown() override { testing::resetProcessState(); }
    AccountsInScanning& list() { return AccountsInScanning::sharedInstance(); }
};

TEST_F(AccountsInScanningTest, KeepsOrderAndOneEntryPerAddress) {
    // Removing from an empty list does nothing, and so does removing the same address twice
    // further down.
    list().removeFromInScanning("ann@gmail.com");
    EXPECT_EQ(list().emailsInScanning(), List{});

    list().addToInScanning("ann@gmail.com");
    list().addToInScanning("bob@outlook.com");
    list().addToInScanning("ann@gmail.com");
    EXPECT_EQ(list().emailsInScanning(), (List{"ann@gmail.com", "bob@outlook.com"}));

    list().removeFromInScanning("ann@gmail.com");
    EXPECT_EQ(list().emailsInScanning(), List{"bob@outlook.com"});
    list().removeFromInScanning("ann@gmail.com");
    EXPECT_EQ(list().emailsInScanning(), List{"bob@outlook.com"});
}

TEST_F(AccountsInScanningTest, LetterCaseMakesTwoEntriesWhileCanonicalFormsAreOne) {
    list().addToInScanning("ann@gmail.com");
    list().addToInScanning("Ann@gmail.com");
    EXPECT_EQ(list().emailsInScanning(), (List{"ann@gmail.com", "Ann@gmail.com"}));
    // Removal is as strict about letter case as adding, so only the capitalised entry goes.
    list().removeFromInScanning("Ann@gmail.com");
    EXPECT_EQ(list().emailsInScanning(), List{"ann@gmail.com"});

    // "é" written as one code point and as "e" with a combining accent is one address.
    list().addToInScanning("ren\xC3\xA9@gmail.com");
    list().addToInScanning("rene\xCC\x81@gmail.com");
    // The spelling added first is the one kept; either spelling removes it.
    EXPECT_EQ(list().emailsInScanning(), (List{"ann@gmail.com", "ren\xC3\xA9@gmail.com"}));
    list().removeFromInScanning("rene\xCC\x81@gmail.com");
    EXPECT_EQ(list().emailsInScanning(), List{"ann@gmail.com"});
}

TEST_F(AccountsInScanningTest, SignOutEmptiesTheListSoTheNextUserSeesNone) {
    testsupport::TemporaryFolder folder;
    // Sign-out runs against a temporary defaults file and an in-memory keychain, which are
    // installed first so that it does not reach the real ones.
    platform::testing::setStandardUserDefaults(platform::UserDefaults::create(folder.path() / "UserDefaults.json"));
    platform::testing::setStandardKeychain(platform::Keychain::createInMemory());
    list().addToInScanning("ann@gmail.com");
    SignOutHelper::signOut();
    EXPECT_EQ(list().emailsInScanning(), List{});
}

}  // namespace
