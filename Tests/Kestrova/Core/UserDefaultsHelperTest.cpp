/*
 * Checks the keys under which settings are stored and what is read back when a user, an entry or
 * the right kind of value is absent. Per-user entries are stored under the user name, a hyphen and
 * the entry's name, while device-wide ones use a fixed key. The user name comes from the keychain,
 * or is the mock user in mock mode, so the tests change users by writing to the keychain. Some
 * checks go straight to the underlying store to pin the exact key.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Security/Keychain.h"
#include "Tests/Support/TestSupport.h"

using nlohmann::json;

namespace {

class UserDefaultsHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaults_ = platform::UserDefaults::create(folder_.path() / "UserDefaults.json");
        platform::testing::setStandardUserDefaults(defaults_);
        keychain_ = platform::Keychain::createInMemory();
        platform::testing::setStandardKeychain(keychain_);
        // Mock mode changes the key prefix, so it is reset before and after each test to keep one
        // test's setting out of the next.
        testing::resetMessaging();
    }
    void TearDown() override {
        testing::resetMessaging();
        platform::testing::setStandardKeychain(nullptr);
        platform::testing::setStandardUserDefaults(nullptr);
    }

    // Declared first and so destroyed last: the folder outlives the defaults object whose file
    // lies in it.
    testsupport::TemporaryFolder folder_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::shared_ptr<platform::Keychain> keychain_;
};

TEST_F(UserDefaultsHelperTest, PerUserEntriesNeedAUserOrTheMockUser) {
    // With no user the save is dropped. The check on "-breaches" below makes sure that it was not
    // written under an empty prefix, where users would share it.
    UserDefaultsHelper::saveBreachDictionary(json{{"a", 1}});
    EXPECT_EQ(UserDefaultsHelper::retrieveSavedBreaches(), std::nullopt);
    // No value means that there is no user to ask about; once ann is stored, the same question
    // answers false, meaning not visited yet.
    EXPECT_EQ(UserDefaultsHelper::didNavigateToActivityTab(), std::nullopt);
    EXPECT_FALSE(UserDefaultsHelper::hasNavigatedTo(UserDefaultsHelper::UserDefaultsKeys::didNavigateToEmailAccounts));
    EXPECT_EQ(defaults_->objectForKey("-breaches"), std::nullopt);

    keychain_->set("ann", LOGGED_IN_USERNAME);
    UserDefaultsHelper::saveBreachDictionary(json{{"a", 1}});
    UserDefaultsHelper::saveActivityBreachDictionary(json{{"b", 2}});
    UserDefaultsHelper::saveUserAccountsHash("h1");
    EXPECT_EQ(defaults_->objectForKey("ann-breaches"), (json{{"a", 1}}));
    EXPECT_EQ(UserDefaultsHelper::retrieveSavedBreaches(), (json{{"a", 1}}));
    EXPECT_EQ(UserDefaultsHelper::getUserAccountHash(), "h1");
    EXPECT_EQ(UserDefaultsHelper::didNavigateToActivityTab(), false);
    // Removes one entry and leaves the activity breaches, which have their own key.
    UserDefaultsHelper::removeSavedBreaches();
    EXPECT_EQ(UserDefaultsHelper::retrieveSavedBreaches(), std::nullopt);
    EXPECT_EQ(UserDefaultsHelper::retrieveSavedActivityBreaches(), (json{{"b", 2}}));

    // Another user sees none of it; the mock user stands in for any user in mock mode.
    keychain_->set("bob", LOGGED_IN_USERNAME);
    EXPECT_EQ(UserDefaultsHelper::retrieveSavedActivityBreaches(), std::nullopt);
    // Bob is still in the keychain, yet the entry goes under "mockUser-": mock mode takes
    // precedence over the stored user.
    Messaging::setMockMode(true);
    UserDefaultsHelper::setDidNavigateToLearnTab(true);
    EXPECT_TRUE(defaults_->boolForKey("mockUser-didNavigateToLearnTab"));
    EXPECT_TRUE(UserDefaultsHelper::didNavigateToLearnTab());
}

TEST_F(UserDefaultsHelperTest, SavedDictionariesOfAnotherKindReadAsNothing) {
    keychain_->set("ann", LOGGED_IN_USERNAME);
    // An array is valid JSON but not a dictionary, so the reader treats it as absent and does not
    // hand it on.
    defaults_->set(json::array({1}), "ann-breaches");
    EXPECT_EQ(UserDefaultsHelper::retrieveSavedBreaches(), std::nullopt);
}

TEST_F(UserDefaultsHelperTest, HasNavigatedToAnswersOnceFalseThenTrue) {
    keychain_->set("ann", LOGGED_IN_USERNAME);
    using Keys = UserDefaultsHelper::UserDefaultsKeys;
    // Asking also records the visit: the first call answers false and sets the flag, the second
    // finds it. A caller must therefore ask once per visit and keep the answer.
    EXPECT_FALSE(UserDefaultsHelper::hasNavigatedTo(Keys::didNavigateToEmailAccounts));
    EXPECT_TRUE(UserDefaultsHelper::hasNavigatedTo(Keys::didNavigateToEmailAccounts));
    EXPECT_TRUE(defaults_->boolForKey("ann-didNavigateToEmailAccounts"));
}

TEST_F(UserDefaultsHelperTest, DeviceWideEntries) {
    // The keychain is empty throughout this test, so these entries work without a user.
    EXPECT_TRUE(UserDefaultsHelper::isFirstTimeLaunch());
    defaults_->set(1, "HasLaunchedOnce");
    EXPECT_TRUE(UserDefaultsHelper::isFirstTimeLaunch()) << "only the flag true counts";
    UserDefaultsHelper::hasLaunchOnce(true);
    EXPECT_FALSE(UserDefaultsHelper::isFirstTimeLaunch());

    // A missing timestamp reads as 0, and so does a text stored under the same key further down;
    // callers cannot tell the two apart.
    EXPECT_EQ(UserDefaultsHelper::getAccountLockedTimestamp(), 0.0);
    UserDefaultsHelper::setAccountLockedTimestamp(1700000000.5);
    EXPECT_EQ(UserDefaultsHelper::getAccountLockedTimestamp(), 1700000000.5);
    defaults_->set("soon", "accountLockedTimestamp");
    EXPECT_EQ(UserDefaultsHelper::getAccountLockedTimestamp(), 0.0);

    UserDefaultsHelper::saveLastScanTime("2024-01-02");
    UserDefaultsHelper::saveEmailUserAccountHash("e1");
    EXPECT_EQ(defaults_->stringForKey("lastscantime"), "2024-01-02");
    EXPECT_EQ(UserDefaultsHelper::getLastScanTime(), "2024-01-02");
    EXPECT_EQ(UserDefaultsHelper::getEmailUserAccountHash(), "e1");
}

}  // namespace
