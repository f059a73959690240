/*
 * Drives the new-password form down its two roads: a signed-in user changing a password, and a
 * forgotten password being reset. A test opens a road with showChange or showReset, types, saves,
 * and then answers the recorded requests by hand, so it can look at the screen and the stored
 * values between two replies. A change sends confirmOldPassword, updatePassword and login in that
 * order; a reset sends resetPassword, then login and the account requests. The roads share the
 * session values in KestrovaManager, which must be in place before the form is saved.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Scenes/NewPasswordScene/NewPasswordViewController.h"
#include "Kestrova/UI/ActivityIndicatorView/LoadingIndicator.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/UI/InAppNotification/InAppNotification.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/PasswordRecoveryValues.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Tests/Kestrova/Scenes/Recovery/RecoveryTestSupport.h"

using nlohmann::json;

namespace {

const std::string newPassword = "Blue#River7Sky";

class NewPasswordScreenTest : public recoverytest::RecoveryTest {
public:
    // The change road, opened from the profile screen by a signed-in user.
    void showChange() {
        // Differs from the "fresh-token" that confirmOld hands out, so a test can tell whether the
        // stored token was replaced.
        UserKeychainStorageWorker::storeLoggedInUsername("ann");
        UserKeychainStorageWorker::storeAccessToken("old-token");
        KestrovaManager::user() = User("ann");
        // The same text that fillChange types as the current password; a completed change must
        // replace it here.
        KestrovaManager::user()->password = "Old#Pass4";
        show(NewPasswordViewController::getInstance(), std::make_shared<recoverytest::StandIn>("profile"));
    }
    // The reset road, opened by the code screen of a forgot-password road.
    void showReset() {
        KestrovaManager::forgotPasswordUserName() = "ann";
        KestrovaManager::userNameInForgotPasswordFlow() = "ann";
        KestrovaManager::otpCode() = "123456";
        // Built through the registry instead of by show, because the mode has to be set on the
        // screen before it is pushed.
        auto screen = instantiateRegisteredScreen(NEW_PASSWORD_STORYBOARD_NAME, NEW_PASSWORD_STORYBOARD_ID);
        auto holder = std::dynamic_pointer_cast<PasswordScreenModeHolder>(screen);
        // A fatal assertion leaves just this helper, not the calling test, which would go on
        // without the form.
        ASSERT_TRUE(holder);
        holder->screenMode = PasswordScreenMode::forgotPassword;
        // show takes the upper screen first and the base second. With the push below, the stack is
        // "login road", "code", form, so leaving the form uncovers "code".
        show(std::make_shared<recoverytest::StandIn>("code"), std::make_shared<recoverytest::StandIn>("login road"));
        stack_->pushViewController(screen, false);
        // show settled before the form was pushed, so the form needs a settle of its own.
        driver_->settle();
    }
    // Read from the top screen on each call, so it means the form's button only while the form is
    // on top.
    std::shared_ptr<ui::BarButtonItem> saveItem() const { return top()->navigationItem().rightBarButtonItem(); }
    void fillChange() {
        typeInto("NewPasswordCurrentField", "Old#Pass4");
        typeInto("NewPasswordNewField", newPassword);
        typeInto("NewPasswordConfirmField", newPassword);
    }
    void save() {
        ASSERT_TRUE(driver_->tap("NewPasswordSaveItem"));
        // Lets the screen react to the tap, so that its first request is recorded before the test
        // tries to answer it.
        driver_->settle();
    }
    template <typename Record>
    void succeedWith(const std::string& operation, Record record) {
        messaging_->take(operation).reply(std::move(record));
        driver_->settle();
    }
    // The wrong current password is not a failed request here: it is a successful reply without a
    // token, which callers get by passing std::nullopt.
    void confirmOld(std::optional<std::string> token = "fresh-token") {
        ConfirmOldPasswordResponse response;
        response.accessToken = std::move(token);
        succeedWith("confirmOldPassword", response);
    }
    void changed() {
        UpdatePasswordResponse response;
        // With this code in the reply the form goes on to the silent login.
        response.code = "AGCP2001";
        succeedWith("updatePassword", response);
    }
    bool spinnerUp() const { return LoadingIndicator::containsInWindow(); }
};

TEST_F(NewPasswordScreenTest, AChangeConfirmsChangesAndLogsInAgainThenReturnsToTheProfile) {
    showChange();
    EXPECT_EQ(saveItem()->title(), "Save");
    EXPECT_FALSE(saveItem()->isEnabled());
    EXPECT_EQ(driver_->find("NewPasswordHeading"), nullptr) << "the heading belongs to the reset road";
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Settings/ChangePassword").size(), 1u);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("NewPassword", "change-empty")));

    // The current password is left for last, to show that two matching new passwords do not enable
    // the button by themselves.
    typeInto("NewPasswordNewField", newPassword);
    typeInto("NewPasswordConfirmField", newPassword);
    EXPECT_FALSE(saveItem()->isEnabled()) << "the current password is still missing";
    typeInto("NewPasswordCurrentField", "Old#Pass4");
    EXPECT_TRUE(saveItem()->isEnabled());
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("NewPassword", "change-filled")));

    save();
    EXPECT_TRUE(spinnerUp());
    auto saveAction = hitsNamed("action", "save password");
    ASSERT_EQ(saveAction.size(), 1u);
    EXPECT_EQ(tag(saveAction[0], "prop12"), "/Kestrova/App/Settings/ChangePassword");
    confirmOld();
    EXPECT_EQ(UserKeychainStorageWorker::getAccessToken(), "fresh-token")
        << "the confirmation's token authorizes the change";
    changed();
    // Checked while the login is still unanswered: the session takes the new password as soon as
    // updatePassword succeeds, not after the login.
    EXPECT_EQ(KestrovaManager::user()->password, newPassword);
    EXPECT_EQ(KestrovaManager::currentPassword(), newPassword);
    // Compares the whole list, so a second request waiting beside the login would fail the test
    // too.
    EXPECT_EQ(messaging_->pending(), std::vector<std::string>{"login"}) << "a silent login with the new password";
    messaging_->succeed("login");
    driver_->settle();

    EXPECT_EQ(topName(), "profile");
    EXPECT_FALSE(spinnerUp());
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Settings/Profile&Login/PasswordChanged").size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<InAppNotification>(driver_->presentedViewController()))
        << "the password-changed notice";
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("NewPassword", "changed-notice")));
}

TEST_F(NewPasswordScreenTest, EveryChangeOutcomeTakesTheSpinnerDownWithItsOwnMessage) {
    // The name serves as trace text and screenshot name, outcome plays the replies that follow a
    // save, and title is the alert title expected at the end.
    struct Case {
        const char* name;
        std::function<void(NewPasswordScreenTest&)> outcome;
        std::string title;
    };
    const std::vector<Case> cases = {
        {"change-offline",
         [](NewPasswordScreenTest& t) {
             // The first request fails, so no password change is ever asked for in this case.
             t.messaging_->fail("confirmOldPassword", {"QK", -1009, "The Internet connection appears to be offline."});
         },
         "Request Unsuccessful"},
        {"change-incorrect-password", [](NewPasswordScreenTest& t) { t.confirmOld(std::nullopt); },
         "Incorrect Password"},
        {"change-reused-password",
         [](NewPasswordScreenTest& t) {
             t.confirmOld();
             t.messaging_->fail("updatePassword", {"QK", 1000010, "policy"});
         },
         "Choose a New Password"},
        {"change-failed",
         [](NewPasswordScreenTest& t) {
             // This alert carries no title of its own, hence the empty text expected below.
             t.confirmOld();
             t.messaging_->fail("updatePassword", {"QK", 666, "fatal"});
         },
         ""},
        {"change-silent-login-failed",
         [](NewPasswordScreenTest& t) {
             // The password has already changed when the login fails, and the title is the
             // service's own message.
             t.confirmOld();
             t.changed();
             t.messaging_->fail("login", {"QK", 999999, "Login service unavailable"});
         },
         "Login service unavailable"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The recorder lives for the whole test while the stack and driver are rebuilt, so calls
        // of the previous case would otherwise remain.
        messaging_->calls.clear();
        showChange();
        fillChange();
        save();
        testCase.outcome(*this);
        driver_->settle();
        EXPECT_FALSE(spinnerUp());
        // Needed before the title check, because alertTitle() gives an empty text both for a
        // missing alert and for one without a title.
        ASSERT_TRUE(driver_->alert());
        EXPECT_EQ(alertTitle(), testCase.title);
        ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("NewPassword", testCase.name)));
        EXPECT_EQ(topName(), "NewPasswordViewController") << "the form stays for another try";
        // show creates the next driver before it assigns it, so without this two drivers would
        // exist for a moment.
        driver_.reset();
    }
}

TEST_F(NewPasswordScreenTest, AChangeNeverAsksForACodeForTheAccountOfAnEarlierReset) {
    showChange();
    // Stands for a value left behind by an abandoned reset. On the reset road the same error and
    // the same button do request a code.
    KestrovaManager::forgotPasswordUserName() = "someone-else";
    fillChange();
    save();
    confirmOld();
    messaging_->fail("updatePassword", {"QK", 1000010, "policy"});
    ASSERT_TRUE(tapAlert("Ok"));
    EXPECT_TRUE(messaging_->callsOf("forgotPassword").empty());
    EXPECT_EQ(topName(), "NewPasswordViewController");
}

TEST_F(NewPasswordScreenTest, TryAgainAfterAFailedSilentLoginOnlyLogsInAgain) {
    showChange();
    fillChange();
    save();
    confirmOld();
    changed();
    messaging_->fail("login", {"QK", 999999, "Login service unavailable"});
    // The change went through before the login failed, so the retry has to resume at the login.
    ASSERT_TRUE(tapAlert("Try Again"));
    EXPECT_EQ(messaging_->pending(), std::vector<std::string>{"login"}) << "no second password change";
    messaging_->succeed("login");
    driver_->settle();
    EXPECT_EQ(topName(), "profile");
}

TEST_F(NewPasswordScreenTest, AResetLogsInWithTheNewPasswordAndOpensTheHomeScreen) {
    showReset();
    EXPECT_EQ(saveItem()->title(), "Done");
    EXPECT_EQ(driver_->find("NewPasswordCurrentInput"), nullptr);
    EXPECT_TRUE(driver_->findText("Create a new password"));
    auto heading = driver_->find("NewPasswordHeading");
    auto input = driver_->find("NewPasswordNewInput");
    ASSERT_TRUE(heading && input);
    // Each view's bounds are in its own coordinates, so both are converted to one target before
    // their left edges are compared.
    EXPECT_EQ(heading->convertRectTo(heading->bounds(), nullptr).minX(),
              input->convertRectTo(input->bounds(), nullptr).minX())
        << "the heading lines up with the inputs' headers";
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Login/NeedHelp/ForgotPassword/VerifyIdentity/CreateNewPassword").size(),
              1u);
    typeInto("NewPasswordNewField", newPassword);
    EXPECT_FALSE(saveItem()->isEnabled()) << "the confirmation is still empty";
    typeInto("NewPasswordConfirmField", newPassword);
    EXPECT_TRUE(saveItem()->isEnabled());
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("NewPassword", "reset-filled")));

    save();
    // This action belongs to the change road, where the first test expects it exactly once.
    EXPECT_TRUE(hitsNamed("action", "save password").empty());
    messaging_->succeed("resetPassword");
    // The password is kept for the login that follows and has to be read now, since the end of the
    // road empties it.
    EXPECT_EQ(KestrovaManager::newPasswordInForgotPasswordFlow(), newPassword);
    EXPECT_TRUE(spinnerUp()) << "the login runs";
    messaging_->succeed("login");
    // The login is followed by three account requests, and the home screen is expected once all of
    // them are answered. One active mailbox and an empty brand list are enough.
    messaging_->succeed("userInfoGet", json{{"username", "ann"}, {"email", "ann@gmail.com"}, {"user_id", "auth0|42"}});
    messaging_->succeed(
        "emailAccountsGet",
        json{{"emailAccounts",
              json::array({{{"emailAccountId", 1}, {"emailAddress", "ann@gmail.com"}, {"status", "Active"}}})},
             {"maxAccountsAllowed", 3}});
    messaging_->succeed("userAccountsGet", json{{"brandDetails", json::array()}});
    driver_->settle();

    EXPECT_EQ(topName(), "MainTabBarViewController");
    EXPECT_FALSE(spinnerUp());
    EXPECT_TRUE(GlobalVariables::isScanFailedAlertShown());
    EXPECT_FALSE(GlobalVariables::isFirstTimeUser());
    // showReset filled three of these and the save filled the fourth, so empty values prove a
    // clean-up and not a value that was never set.
    for (const auto* value :
         {&KestrovaManager::userNameInForgotPasswordFlow(), &KestrovaManager::otpCode(),
          &KestrovaManager::newPasswordInForgotPasswordFlow(), &KestrovaManager::forgotPasswordUserName()})
        EXPECT_EQ(*value, "") << "the road's values end with it";
}

TEST_F(NewPasswordScreenTest, ARefusedResetShowsWhyAndLeadsBackToTheCode) {
    showReset();
    typeInto("NewPasswordNewField", newPassword);
    typeInto("NewPasswordConfirmField", newPassword);
    save();
    messaging_->fail("resetPassword", {"QK", 1000008, "Invalid OTP"});
    EXPECT_EQ(alertTitle(), "Incorrect Verification Code");
    auto invalid = hitsNamed("action", "Forgot password: incorrect verification code");
    ASSERT_EQ(invalid.size(), 1u);
    EXPECT_EQ(tag(invalid[0], "prop29"), "KESTROVA:U:ForgotPassword-IncorrectVerificationCode");
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("NewPassword", "reset-invalid-code")));
    // The form gives way to the screen below it, where another code can be typed.
    ASSERT_TRUE(tapAlert("Try Again"));
    EXPECT_EQ(topName(), "code");
}

TEST_F(NewPasswordScreenTest, AReusedPasswordOnAResetAsksForANewCode) {
    showReset();
    typeInto("NewPasswordNewField", newPassword);
    typeInto("NewPasswordConfirmField", newPassword);
    save();
    // The error of the change road's reused password, but here Ok has to request a new code before
    // the form leaves.
    messaging_->fail("resetPassword", {"QK", 1000010, "policy"});
    EXPECT_EQ(alertTitle(), "Choose a New Password");
    EXPECT_EQ(hitsNamed("action", "Forgot password: old password reused").size(), 1u);
    ASSERT_TRUE(tapAlert("Ok"));
    // Fatal, because the next line answers this very request.
    ASSERT_EQ(messaging_->pending(), std::vector<std::string>{"forgotPassword"});
    messaging_->succeed("forgotPassword", json{{"description", {"code sent to 5555"}}});
    driver_->settle();
    EXPECT_EQ(topName(), "code") << "back to type the new code";
}

TEST_F(NewPasswordScreenTest, AFailedLoginAfterAResetLeadsToTheLoginScreen) {
    showReset();
    typeInto("NewPasswordNewField", newPassword);
    typeInto("NewPasswordConfirmField", newPassword);
    save();
    messaging_->succeed("resetPassword");
    // The reset itself succeeded, so the road ends at the login screen and does not return to the
    // form.
    messaging_->fail("login", {"QK", 1000014, "Wrong user name or password"});
    driver_->settle();
    EXPECT_FALSE(spinnerUp());
    EXPECT_EQ(alertTitle(), "Login Failed");
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("NewPassword", "reset-login-failed")));
    ASSERT_TRUE(tapAlert("Ok"));
    EXPECT_EQ(topName(), "LoginViewController");
    // The stack held three screens: "login road", "code" and the form. The upper two are replaced
    // by one login screen, which makes two.
    EXPECT_EQ(stack_->viewControllers().size(), 2u) << "the road gives way to the login screen over the stack's root";
    EXPECT_EQ(KestrovaManager::otpCode(), "") << "the road's values end with it on this way out too";
    EXPECT_EQ(KestrovaManager::newPasswordInForgotPasswordFlow(), "");
}

TEST_F(NewPasswordScreenTest, AResetWithoutItsRecoveryValuesSaysSoAndSendsNothing) {
    showReset();
    // Cleared after the form is open and before the save, so the test shows that the values are
    // needed at the moment of saving.
    clearPasswordRecoveryValues();
    typeInto("NewPasswordNewField", newPassword);
    typeInto("NewPasswordConfirmField", newPassword);
    save();
    // Looks at all recorded calls, not just resetPassword, so no other request may slip out
    // either.
    EXPECT_TRUE(messaging_->calls.empty());
    EXPECT_FALSE(spinnerUp());
    ASSERT_TRUE(driver_->alert());
    EXPECT_EQ(*driver_->alert()->message(), "Something went wrong. Please try again later.");
}

}  // namespace
