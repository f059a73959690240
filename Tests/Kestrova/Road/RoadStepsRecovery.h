#pragma once
// The steps of the roads of a person who cannot log in: the code screen, a forgotten password reset through it and
// used to log in, a forgotten user name found through it. Like the other steps, each is one thing a person does,
// walked only through the UI test driver, keeping a picture of every screen it comes to.

#include <string>

#include <gtest/gtest.h>

#include "Platform/UI/App/Pasteboard.h"
#include "Tests/Kestrova/Road/Road.h"
#include "Tests/Kestrova/Road/RoadSteps.h"

namespace road {

// The steps of the recovery roads, each starting and ending where its comment says.
class RecoverySteps {
public:
    RecoverySteps(Road& road, Steps& steps) : road_(road), steps_(steps), driver_(road.driver()) {}

    // On the code screen: the six digits typed, one a field, and Next.
    void enterCode(const std::string& code, const std::string& screen) {
        ASSERT_TRUE(road_.waitForView("SignUpCodeVerificationField1")) << "the code screen shows";
        driver_.settle();
        ASSERT_TRUE(road_.shot(screen));
        ASSERT_TRUE(road_.typeInto("SignUpCodeVerificationField1", code));
        driver_.settle();
        for (int field = 1; field <= 6; ++field) {
            EXPECT_EQ(driver_.text("SignUpCodeVerificationField" + std::to_string(field)),
                      code.substr(static_cast<std::size_t>(field - 1), 1))
                << "each digit lands in its own field";
        }
        ASSERT_TRUE(road_.shot(screen + "-typed"));
        ASSERT_TRUE(road_.tap("SignUpCodeVerificationNextButton"));
    }

    // On the login screen: the help menu, the forgotten password's user name, the code and a new password; the
    // reset logs in with it and comes to the sphere.
    void resetPassword(const std::string& userName, const std::string& code, const std::string& newPassword) {
        ASSERT_NO_FATAL_FAILURE(steps_.openNeedHelp());
        ASSERT_TRUE(road_.tap("NeedHelpLoginForgotPasswordButton"));
        ASSERT_TRUE(road_.waitForView("ForgotPasswordUserNameField"));
        driver_.settle();
        ASSERT_TRUE(road_.typeInto("ForgotPasswordUserNameField", userName));
        driver_.settle();
        ASSERT_TRUE(road_.shot("forgot-password"));
        ASSERT_TRUE(road_.tap("ForgotPasswordNextItem"));
        ASSERT_NO_FATAL_FAILURE(enterCode(code, "forgot-password-code"));
        ASSERT_TRUE(road_.waitForView("NewPasswordNewField")) << "the code leads to the new password";
        driver_.settle();
        EXPECT_FALSE(driver_.find("NewPasswordCurrentField")) << "a reset asks for no current password";
        ASSERT_TRUE(road_.shot("reset-password"));
        ASSERT_TRUE(road_.typeInto("NewPasswordNewField", newPassword));
        ASSERT_TRUE(road_.typeInto("NewPasswordConfirmField", newPassword));
        driver_.settle();
        ASSERT_TRUE(road_.shot("reset-password-typed"));
        ASSERT_TRUE(road_.tap("NewPasswordSaveItem"));
        ASSERT_TRUE(road_.waitForView("Tab0")) << "the reset logs in";
        // The banner that tells of the change goes by itself, while the home screen loads.
        driver_.advance(5);
        ASSERT_NO_FATAL_FAILURE(steps_.comeToSphere());
    }

    // On the login screen: the help menu, the phone number, the code, and the found user name copied; Done comes
    // to a login screen. Returns the user name shown.
    void findUserName(const std::string& phoneDigits, const std::string& code, std::string& shown) {
        ASSERT_NO_FATAL_FAILURE(steps_.openNeedHelp());
        ASSERT_TRUE(road_.tap("NeedHelpLoginForgotUserNameButton"));
        ASSERT_TRUE(road_.waitForView("SignUpPhoneNumberField")) << "the phone number step shows";
        driver_.settle();
        ASSERT_TRUE(road_.shot("forgot-user-name-phone"));
        ASSERT_TRUE(road_.typeInto("SignUpPhoneNumberField", phoneDigits));
        driver_.settle();
        ASSERT_TRUE(road_.shot("forgot-user-name-phone-typed"));
        ASSERT_TRUE(road_.tap("SignUpPhoneNumberNextButton"));
        ASSERT_NO_FATAL_FAILURE(enterCode(code, "forgot-user-name-code"));
        ASSERT_TRUE(road_.waitForView("ForgotUserNameCopyButton")) << "the found user name shows";
        driver_.settle();
        ASSERT_TRUE(road_.shot("found-user-name"));
        shown = driver_.text("ForgotUserNameLabel");
        ui::Pasteboard::setString("something copied earlier");
        ASSERT_TRUE(road_.tap("ForgotUserNameCopyButton"));
        driver_.settle();
        ASSERT_TRUE(road_.tap("ForgotUserNameDoneItem"));
        ASSERT_TRUE(road_.waitForView("LoginItem")) << "Done opens the login screen";
        driver_.settle();
        ASSERT_TRUE(road_.shot("login-after-found-user-name"));
    }

private:
    Road& road_;
    Steps& steps_;
    ui::testing::UITestDriver& driver_;
};

}  // namespace road
