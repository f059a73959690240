// The roads of a person who cannot log in, walked on the built-in mock back-end from the app's own entry point
// through the UI test driver: a forgotten password reset through the code screen and used to log in, a forgotten
// user name found through the code screen and copied, and a locked account. What the roads typed (codes and
// passwords) must be gone when they end: from the screens a person opens again, and from everything the run
// left behind.

#include <gtest/gtest.h>

#include <string>

#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingMock.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/UI/App/Pasteboard.h"
#include "Tests/Kestrova/Road/Road.h"
#include "Tests/Kestrova/Road/RoadFixture.h"
#include "Tests/Kestrova/Road/RoadSteps.h"
#include "Tests/Kestrova/Road/RoadStepsRecovery.h"

namespace {

using road::RecoverySteps;

using RecoveryRoadTest = road::RoadTestBase;

TEST_F(RecoveryRoadTest, APersonResetsAForgottenPasswordThroughTheCodeAndLogsInWithTheNewOne) {
    const std::string userName = MessagingMock::forgotPasswordSuccessUserName, code = "572913",
                      newPassword = "Road#Reset3";
    road::PrivateHome home(folder_.path() / "home");
    platform::testing::ConsoleCapture console;
    captureStandardError();
    ASSERT_TRUE(road::launch({"Kestrova", road::mockLaunchUrl}));
    road::Road road(screens("RecoveryRoadForgotPassword"));
    road::Steps steps(road);
    RecoverySteps recovery(road, steps);
    ASSERT_TRUE(Messaging::isMockMode());

    ASSERT_NO_FATAL_FAILURE(steps.openLogin());
    ASSERT_NO_FATAL_FAILURE(recovery.resetPassword(userName, code, newPassword));
    ASSERT_NO_FATAL_FAILURE(steps.openSettings());
    ASSERT_NO_FATAL_FAILURE(steps.signOut());
    ASSERT_NO_FATAL_FAILURE(steps.logIn(userName, newPassword));
    ASSERT_NO_FATAL_FAILURE(steps.openSettings());
    ASSERT_NO_FATAL_FAILURE(steps.signOut());

    // The ended road kept nothing a person could find again: the forgotten user name's field starts empty.
    ASSERT_NO_FATAL_FAILURE(steps.openNeedHelp());
    ASSERT_TRUE(road.tap("NeedHelpLoginForgotPasswordButton"));
    ASSERT_TRUE(road.waitForView("ForgotPasswordUserNameField"));
    road.driver().settle();
    EXPECT_EQ(road.driver().text("ForgotPasswordUserNameField"), "");
    ASSERT_TRUE(road.shot("forgot-password-again"));
    ASSERT_NO_FATAL_FAILURE(steps.back());
    ASSERT_NO_FATAL_FAILURE(steps.leaveNeedHelp());

    writeContactSheet(road, "RecoveryRoadForgotPassword");
    const auto standardError = capturedStandardError();
    expectNoSecretLeft({code, newPassword}, console, standardError);
}

// The reset's "Password Changed" banner is still up when the home tab asks whether to reconnect a mailbox: the
// question must show over the banner (not be refused behind it), and once answered the sphere takes taps again,
// also after a trip to another tab and back.
TEST_F(RecoveryRoadTest, AfterAResetTheMailboxQuestionShowsOverTheBannerAndTheSphereTakesTaps) {
    const std::string userName = MessagingMock::forgotPasswordSuccessUserName, code = "572913",
                      newPassword = "Road#Reset3";
    road::PrivateHome home(folder_.path() / "home");
    platform::testing::ConsoleCapture console;
    ASSERT_TRUE(road::launch({"Kestrova", road::mockLaunchUrl}));
    road::Road road(screens("RecoveryRoadResetBanner"));
    road::Steps steps(road);
    RecoverySteps recovery(road, steps);
    auto& driver = road.driver();

    ASSERT_NO_FATAL_FAILURE(steps.openLogin());
    ASSERT_NO_FATAL_FAILURE(steps.openNeedHelp());
    ASSERT_TRUE(road.tap("NeedHelpLoginForgotPasswordButton"));
    ASSERT_TRUE(road.waitForView("ForgotPasswordUserNameField"));
    driver.settle();
    ASSERT_TRUE(road.typeInto("ForgotPasswordUserNameField", userName));
    ASSERT_TRUE(road.tap("ForgotPasswordNextItem"));
    ASSERT_NO_FATAL_FAILURE(recovery.enterCode(code, "forgot-password-code"));
    ASSERT_TRUE(road.waitForView("NewPasswordNewField"));
    driver.settle();
    ASSERT_TRUE(road.typeInto("NewPasswordNewField", newPassword));
    ASSERT_TRUE(road.typeInto("NewPasswordConfirmField", newPassword));
    ASSERT_TRUE(road.tap("NewPasswordSaveItem"));
    ASSERT_TRUE(road.waitForView("Tab0")) << "the reset logs in";
    driver.settle();

    // The banner still shows, and the question came with it.
    EXPECT_NE(driver.findText(localizedString("QK_Password_Changed", "Password Changed")), nullptr);
    ASSERT_TRUE(driver.alert()) << "the mailbox question is not refused behind the banner";
    ASSERT_TRUE(road.shot("mailbox-question-over-banner"));
    for (const auto& line : console.lines()) EXPECT_EQ(line.find("Attempt to present"), std::string::npos) << line;
    ASSERT_TRUE(road.tapAlertAction("Not Now"));
    driver.advance(8);  // the banner goes by itself

    ASSERT_TRUE(road.waitForView("FootprintSphereContainer"));
    driver.advance(1.5);
    ASSERT_TRUE(road.shot("sphere-after-reset"));
    // The first account is picked when the sphere first shows; a tap on it opens it, so the tap reached the sphere.
    auto openPickedAccount = [&](const std::string& shot) {
        EXPECT_TRUE(driver.tap("FootprintSphereContainer")) << "nothing lies over the sphere";
        ASSERT_TRUE(road.waitForView("AccountDetailsHeaderName", 3)) << "the tap reached the sphere";
        driver.settle();
        ASSERT_TRUE(road.shot(shot));
        ASSERT_NO_FATAL_FAILURE(steps.back());
        ASSERT_TRUE(road.waitForView("FootprintSphereContainer"));
        driver.settle();
    };
    ASSERT_NO_FATAL_FAILURE(openPickedAccount("account-from-sphere"));
    ASSERT_TRUE(road.tap("Tab1"));
    driver.settle();
    ASSERT_TRUE(road.shot("activity-tab"));
    if (driver.findText("Got it")) {  // the activity tab's first-visit notice
        ASSERT_TRUE(road.tapText("Got it"));
        driver.settle();
    }
    ASSERT_TRUE(road.tap("Tab0"));
    driver.settle();
    ASSERT_TRUE(road.shot("sphere-after-tabs"));
    ASSERT_NO_FATAL_FAILURE(openPickedAccount("account-from-sphere-after-tabs"));
    ASSERT_NO_FATAL_FAILURE(steps.openSettings());
    ASSERT_NO_FATAL_FAILURE(steps.signOut());

    // A second reset after the sign-out: the code page names the phone the code went to.
    ASSERT_NO_FATAL_FAILURE(steps.openNeedHelp());
    ASSERT_TRUE(road.tap("NeedHelpLoginForgotPasswordButton"));
    ASSERT_TRUE(road.waitForView("ForgotPasswordUserNameField"));
    driver.settle();
    ASSERT_TRUE(road.typeInto("ForgotPasswordUserNameField", userName));
    ASSERT_TRUE(road.tap("ForgotPasswordNextItem"));
    ASSERT_TRUE(road.waitForView("SignUpCodeVerificationField1"));
    driver.settle();
    EXPECT_EQ(driver.text("SignUpCodeVerificationTitle"), "Enter the 6-digit code we sent to xxx-xxx-5555");
    ASSERT_TRUE(road.shot("forgot-password-code-after-sign-out"));
    writeContactSheet(road, "RecoveryRoadResetBanner");
}

TEST_F(RecoveryRoadTest, APersonFindsAForgottenUserNameThroughTheCodeCopiesItAndLogsIn) {
    const std::string code = MessagingMock::retrieveUserNameSuccessCode, password = "Road#Pass1";
    road::PrivateHome home(folder_.path() / "home");
    platform::testing::ConsoleCapture console;
    captureStandardError();
    ASSERT_TRUE(road::launch({"Kestrova", road::mockLaunchUrl}));
    road::Road road(screens("RecoveryRoadForgotUserName"));
    road::Steps steps(road);
    RecoverySteps recovery(road, steps);

    ASSERT_NO_FATAL_FAILURE(steps.openLogin());
    std::string shown;
    // The number as a person types it: ten digits, the country code added by the app.
    ASSERT_NO_FATAL_FAILURE(recovery.findUserName(MessagingMock::forgotUserNameSuccessNumber.substr(2), code, shown));
    EXPECT_EQ(shown, localizedString("QK_UserName_Text", "", MessagingMock::sampleUserName));
    EXPECT_EQ(ui::Pasteboard::string(), MessagingMock::sampleUserName) << "Copy put the user name on the pasteboard";
    EXPECT_FALSE(road.driver().find("LoginBackButton")) << "the login screen after the road has no way back into it";

    // Done filled in the found name; the password logs in.
    EXPECT_EQ(road.driver().text("LoginUsernameField"), MessagingMock::sampleUserName);
    ASSERT_TRUE(road.typeInto("LoginPasswordField", password));
    road.driver().settle();
    ASSERT_TRUE(road.shot("login-with-found-user-name"));
    ASSERT_TRUE(road.tap("LoginItem"));
    ASSERT_NO_FATAL_FAILURE(steps.comeToSphere());
    ASSERT_NO_FATAL_FAILURE(steps.openSettings());
    ASSERT_NO_FATAL_FAILURE(steps.signOut());

    writeContactSheet(road, "RecoveryRoadForgotUserName");
    const auto standardError = capturedStandardError();
    expectNoSecretLeft({code, password}, console, standardError);
}

TEST_F(RecoveryRoadTest, ALockedAccountShowsTheLockScreenAndTheLoginScreenStaysUsable) {
    const std::string password = "Road#Pass1";
    road::PrivateHome home(folder_.path() / "home");
    platform::testing::ConsoleCapture console;
    captureStandardError();
    ASSERT_TRUE(road::launch({"Kestrova", road::mockLaunchUrl}));
    road::Road road(screens("RecoveryRoadLockedOut"));
    road::Steps steps(road);

    ASSERT_NO_FATAL_FAILURE(steps.openLogin());
    ASSERT_NO_FATAL_FAILURE(steps.lockedOut(MessagingMock::lockedUser, password));
    EXPECT_EQ(road.driver().text("LoginPasswordField"), "") << "the refused password is not kept on the screen";
    ASSERT_TRUE(road.shot("login-after-lock"));
    ASSERT_NO_FATAL_FAILURE(steps.logIn("ann.road", password));
    ASSERT_NO_FATAL_FAILURE(steps.openSettings());
    ASSERT_NO_FATAL_FAILURE(steps.signOut());

    writeContactSheet(road, "RecoveryRoadLockedOut");
    const auto standardError = capturedStandardError();
    expectNoSecretLeft({password}, console, standardError);
}

}  // namespace
