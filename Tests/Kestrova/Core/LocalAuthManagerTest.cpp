/*
 * Checks the local authentication prompt and the temporary account lock against a scripted device,
 * a defaults file in a temporary folder and a clock the tests move by hand. When biometrics are
 * usable, a prompt reports their kind at once and the outcome later through the main queue, so
 * tests let the run loop work before they look for the outcome. The lock rests on a timestamp in
 * the user defaults that is compared with the current time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/Core/LocalAuthManager.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Security/LocalAuthContext.h"
#include "Platform/Security/Testing/ScriptedLocalAuth.h"
#include "Tests/Support/TestSupport.h"

using Response = LocalAuthManager::LocalAuthResponse;

namespace {

class LocalAuthManagerTest : public ::testing::Test {
protected:
    // The scripted device is installed first, so that the context created next belongs to it.
    void SetUp() override {
        platform::testing::setLocalAuthBackend(device_);
        // The shared manager keeps the context it was made with; this test's device needs a context of its own.
        LocalAuthManager::shared().context = platform::LocalAuthContext::create();
        defaults_ = platform::UserDefaults::create(folder_.path() / "UserDefaults.json");
        platform::testing::setStandardUserDefaults(defaults_);
        GlobalVariables::isUserPromptPresent() = false;
    }
    void TearDown() override {
        GlobalVariables::isUserPromptPresent() = false;
        platform::testing::setStandardUserDefaults(nullptr);
        platform::testing::setLocalAuthBackend(nullptr);
    }

    // Members are destroyed in reverse order, so the fixture lets go of the defaults before the
    // folder that holds their file.
    testsupport::TemporaryFolder folder_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::shared_ptr<platform::testing::ScriptedLocalAuth> device_ =
        std::make_shared<platform::testing::ScriptedLocalAuth>();
};

TEST_F(LocalAuthManagerTest, TheOptInIsOneFlagForTheApp) {
    EXPECT_FALSE(LocalAuthManager::shared().isEnabledInUserDefaults());
    LocalAuthManager::shared().updateUserDefaults(true);
    EXPECT_TRUE(LocalAuthManager::shared().isEnabledInUserDefaults());
    EXPECT_EQ(defaults_->objectForKey("localAuthEnabled"), true);
}

// A refusal without an error gives authFailure, and one with an error such as userCancel gives
// authError. With no biometry the first report is unsupported, yet the prompt still appears, with
// the reason Unlock device, and can succeed.
TEST_F(LocalAuthManagerTest, AnEvaluationReportsTheBiometryAtOnceAndOneOutcomeOnTheMainQueue) {
    struct Case {
        platform::LABiometryType biometry;
        platform::testing::ScriptedLocalAuth::Answer answer;
        Response capability;
        std::string reason;
        Response outcome;
    };
    const std::vector<Case> cases{
        {platform::LABiometryType::touchID,
         {true, std::nullopt, 0},
         Response::touchIDSupport,
         "Unlock using Touch ID",
         Response::authSuccess},
        {platform::LABiometryType::faceID,
         {false, std::nullopt, 0},
         Response::faceIDSupport,
         "Unlock using Face ID",
         Response::authFailure},
        {platform::LABiometryType::touchID,
         {false, platform::localAuthError(platform::LAErrorCode::userCancel), 0},
         Response::touchIDSupport,
         "Unlock using Touch ID",
         Response::authError},
        {platform::LABiometryType::none,
         {true, std::nullopt, 0},
         Response::unsupported,
         "Unlock device",
         Response::authSuccess},
    };
    for (const auto& each : cases) {
        device_->setBiometry(each.biometry);
        device_->answerNext(each.answer);
        // Cleared for each case, so that the check after the call shows that this prompt set it.
        GlobalVariables::isUserPromptPresent() = false;
        std::vector<Response> responses;
        LocalAuthManager::shared().promptLocalAuth([&responses](Response response) { responses.push_back(response); });
        EXPECT_EQ(responses, std::vector<Response>{each.capability});  // before the prompt, on this thread
        EXPECT_TRUE(GlobalVariables::isUserPromptPresent());
        EXPECT_EQ(device_->reasons().back(), each.reason);
        testsupport::runLoop().runUntil([&] { return responses.size() == 2; }, 5);
        // The wait above ends at two responses; draining the queue gives a third one the chance to
        // arrive and be noticed. It also lets pending work finish before responses, which the
        // callback captures by reference, goes out of scope.
        testsupport::runLoop().runUntilIdle();
        EXPECT_EQ(responses, (std::vector<Response>{each.capability, each.outcome}));
    }
    EXPECT_EQ(message(Response::authError), localizedString("QK_Local_Auth_Error"));
    EXPECT_EQ(message(Response::unsupported), localizedString("QK_Local_Auth_Device_Unsupported"));
    for (auto silent :
         {Response::touchIDSupport, Response::faceIDSupport, Response::authSuccess, Response::authFailure})
        EXPECT_EQ(message(silent), std::nullopt);
}

TEST_F(LocalAuthManagerTest, WithoutUsableBiometricsNoPromptIsShownAndTheOutcomeIsAnError) {
    // The device has the sensor but nothing enrolled, so the type still reads touch while
    // authentication is unavailable.
    device_->setBiometry(platform::LABiometryType::touchID, platform::LAErrorCode::biometryNotEnrolled);
    EXPECT_FALSE(LocalAuthManager::shared().localAuthAvailable());
    EXPECT_EQ(LocalAuthManager::shared().biometricType(), LocalAuthManager::BiometricType::touch);
    std::vector<Response> later;
    LocalAuthManager::shared().promptLocalAuth([&later](Response response) { later.push_back(response); });
    EXPECT_TRUE(later.empty());  // the outcome comes later, on the main queue
    testsupport::runLoop().runUntilIdle();
    EXPECT_EQ(later, std::vector<Response>{Response::authError});
    EXPECT_TRUE(device_->reasons().empty());
    EXPECT_FALSE(GlobalVariables::isUserPromptPresent());

    // The same manager must see the change, so availability and type cannot be remembered from the
    // first query.
    device_->setBiometry(platform::LABiometryType::faceID);
    EXPECT_TRUE(LocalAuthManager::shared().localAuthAvailable());
    EXPECT_EQ(LocalAuthManager::shared().biometricType(), LocalAuthManager::BiometricType::face);
}

TEST_F(LocalAuthManagerTest, TheLockOutLastsHalfAnHourFromItsStamp) {
    const double now = 1'700'000'000;
    testsupport::runLoop().setNow(platform::Date::fromTimeIntervalSince1970(now));
    struct Case {
        double stamp;
        bool locked;
    };
    // A stamp locks for less than 1800 seconds: at exactly 1800 the account is open, at 1799.9 it
    // is still locked. A stamp in the future locks as well, while 0 means no lock.
    for (const auto& each :
         std::vector<Case>{{0, false}, {now - 1800, false}, {now - 1799.9, true}, {now + 600, true}, {-5, false}}) {
        UserDefaultsHelper::setAccountLockedTimestamp(each.stamp);
        EXPECT_EQ(LoginManager::isAccountLocked(), each.locked) << each.stamp - now;
    }
    // Text in place of a number counts as no lock, which also leaves the account open for the
    // first refusal below.
    defaults_->set(std::string("soon"), "accountLockedTimestamp");
    EXPECT_FALSE(LoginManager::isAccountLocked());

    // The login scene stamps only the first refusal of a window.
    auto refused = [] {
        // Stamping while locked would push the end of the lock further away with each attempt.
        if (!LoginManager::isAccountLocked()) LoginManager::lockAccount();
    };
    refused();
    testsupport::runLoop().advance(600);
    refused();
    EXPECT_EQ(UserDefaultsHelper::getAccountLockedTimestamp(), now);
    // With the 600 seconds from before this makes 1860, past the limit of 1800, so the next
    // refusal starts a new window at now + 1860.
    testsupport::runLoop().advance(1260);
    refused();
    EXPECT_EQ(UserDefaultsHelper::getAccountLockedTimestamp(), now + 1860);

    LoginManager::unlockAccount();
    // Unlocking writes 0 under the key and does not remove it.
    EXPECT_EQ(defaults_->objectForKey("accountLockedTimestamp"), 0.0);
    EXPECT_FALSE(LoginManager::isAccountLocked());
}

}  // namespace
