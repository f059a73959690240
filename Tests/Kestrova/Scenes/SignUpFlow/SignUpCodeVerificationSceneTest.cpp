/*
 * Plays the code screen through its flows: sign-up, forgotten user name, forgotten password and
 * the way in from login. Input tests type, paste and delete in the six boxes and compare their
 * texts, the focus and the Next button. Flow tests mostly put a recording service in place of the
 * messaging one, let the screen send a call, check the request, and then answer it by hand, so
 * that the state between call and answer can be seen as well. The flow's data lives in
 * process-wide session values, which the tests read to see what a step kept or let go.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Scenes/Login/LoginRouter.h"
#include "Kestrova/Scenes/Login/LoginViewController.h"
#include "Kestrova/UI/ActivityIndicatorView/LoadingIndicator.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/AppTimer.h"
#include "Kestrova/Core/LocalAuthManager.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/InAppNotification/InAppNotification.h"
#include "Kestrova/Core/Messaging/MessagingImplBase.h"
#include "Kestrova/Core/Messaging/MessagingMock.h"
#include "Kestrova/UI/RecoveryScreenInputs.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/App/Pasteboard.h"
#include "Tests/Kestrova/Scenes/SignUpFlow/SignUpVerificationTestSupport.h"
#include "Tests/Support/RecordingMessaging.h"

using signuptest::zeroWidthSpace;

namespace {

// Adds to the shared verification fixture what is particular to the code screen: its two buttons,
// its alert and a messaging service whose answers the test decides.
class CodeScreenTest : public signuptest::VerificationSceneTest {
protected:
    // Opens the code screen for a flow, with a phone number to name in its title. The number is
    // handed over in the callback that receives the screen, and a screen that cannot hold one is
    // left as it is. Without a number the field is set to empty, not skipped.
    std::shared_ptr<ui::ViewController> openCode(std::optional<ViewControllerType> flow,
                                                 std::optional<std::string> number = std::nullopt) {
        return open(SIGNUP_CODE_VERIFICATION_NAME, SIGNUP_CODE_VERIFICATION_ID, flow,
                    [number](ui::ViewController& screen) {
                        if (auto holder = dynamic_cast<MobileNumberHolder*>(&screen)) holder->userMobileNumber = number;
                    });
    }
    bool nextEnabled() const { return itemEnabled("SignUpCodeVerificationNextButton"); }
    // A button that is missing or is no control counts as disabled, so a check for false alone
    // does not prove that the button is there.
    bool resendEnabled() const {
        auto button = std::dynamic_pointer_cast<ui::Control>(driver_->find("SignUpCodeVerificationResendButton"));
        return button && button->isEnabled();
    }
    // Tells the two empty cases apart: an alert without a title gives an empty text, and no alert
    // at all gives "(no alert)", which shows up plainly in a failed comparison.
    std::string alertTitle() const {
        auto alert = driver_->alert();
        return alert ? alert->alertTitle().value_or("") : "(no alert)";
    }
    // Replaces the messaging service for the whole process with one that records calls and leaves
    // them unanswered until the test replies. It has to be installed before the step whose calls
    // the test wants to see.
    std::shared_ptr<RecordingMessaging> recordService() {
        auto service = std::make_shared<RecordingMessaging>();
        testing::setMessagingInstance(service);
        return service;
    }
    // A failed assertion in here leaves this helper and not the calling test, which goes on and
    // fails at its own next check.
    void tapNext() {
        ASSERT_TRUE(driver_->tap("SignUpCodeVerificationNextButton"));
        driver_->runUntilIdle();
    }
};

// One run through the boxes, where each step starts from the texts and the focus the step before
// it left, so steps cannot be moved or removed on their own.
TEST_F(CodeScreenTest, DigitsBackspaceAndPasteMoveThroughTheSixFieldsInOrder) {
    openCode(ViewControllerType::signUp);
    EXPECT_EQ(focusedCodeField(), 1) << "the keyboard is on the first field at once";
    EXPECT_EQ(codeTexts(), ".|.|.|.|.|.") << "the first field is emptied after it took the focus";
    EXPECT_FALSE(nextEnabled());
    EXPECT_EQ(driver_->text("SignUpCodeVerificationTitle"), "Enter the 6-digit code we sent to 999-999-9999");
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignUpCodeVerification", "empty")));

    driver_->pressBackspace();
    EXPECT_EQ(focusedCodeField(), 1) << "a backspace in the first field right after the screen shows does nothing";

    typeDigits("12345");
    // The texts of the six boxes are joined by bars. Both "." and "_" stand for a box without a
    // digit: after five digits the sixth box, which the typing has just moved into, reads "_".
    EXPECT_EQ(codeTexts(), "1|2|3|4|5|_");
    EXPECT_EQ(focusedCodeField(), 6);
    EXPECT_FALSE(nextEnabled()) << "five digits are not a code";
    // A space, a letter and a hyphen are each tried alone in the empty sixth box. None may fill it
    // or move the focus.
    for (const auto* refused : {" ", "a", "-"}) {
        driver_->type(refused);
        EXPECT_EQ(codeTexts(), "1|2|3|4|5|_") << refused;
    }
    typeDigits("6");
    EXPECT_EQ(codeTexts(), "1|2|3|4|5|6");
    EXPECT_EQ(focusedCodeField(), 6) << "the sixth field keeps the focus";
    EXPECT_TRUE(nextEnabled());
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignUpCodeVerification", "filled")));

    // The sixth box has no next box to move to, so it still has the focus with its 6 in it when
    // the 9 arrives.
    typeDigits("9");
    EXPECT_EQ(codeTexts(), "1|2|3|4|5|9") << "a digit replaces the field's digit, never joins it";

    // The sixth box holds a digit, so this backspace takes the 9 and moves to the fifth box, whose
    // 5 stays.
    driver_->pressBackspace();
    driver_->runUntilIdle();
    EXPECT_EQ(codeTexts(), "1|2|3|4|5|.") << "the digit goes and the focus moves back; the fifth digit stays";
    EXPECT_EQ(focusedCodeField(), 5);
    EXPECT_FALSE(nextEnabled()) << "the emptied field ended editing empty";

    // The same step once more from the fifth box: its 5 goes and the focus lands on the fourth,
    // which keeps its 4.
    driver_->pressBackspace();
    driver_->runUntilIdle();
    EXPECT_EQ(focusedCodeField(), 4);
    EXPECT_EQ(codeTexts(), "1|2|3|4|.|.");

    // A backspace in a box that looks empty takes the digit before it away with the focus, as the eye expects.
    typeDigits("4");
    // The 4 typed over the fourth box's own 4 leaves the text as it was but moves the focus on, so
    // the fifth box is now focused and empty.
    EXPECT_EQ(codeTexts(), "1|2|3|4|_|.");
    driver_->pressBackspace();
    driver_->runUntilIdle();
    EXPECT_EQ(focusedCodeField(), 4);
    EXPECT_EQ(codeTexts(), "1|2|3|_|.|.") << "the fourth digit is cleared, not left showing";
    // The fourth box is empty by now, so this backspace reaches back in the same way and clears
    // the 3.
    driver_->pressBackspace();
    driver_->runUntilIdle();
    EXPECT_EQ(codeTexts(), "1|2|_|.|.|.");
    EXPECT_FALSE(nextEnabled());
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignUpCodeVerification", "backspace-clears")));
}

// Three sources of digits are tried in turn: a whole code, a short text pasted into a middle box,
// and a text longer than the boxes left. Texts that are refused come last, so that a full row
// shows nothing changed.
TEST_F(CodeScreenTest, APastedCodeIsSpreadOverTheBoxesFromTheFocusedOne) {
    openCode(ViewControllerType::signUp);
    // Ctrl+V: the whole code from the first box fills all six and Next can be tapped at once.
    driver_->paste("480917");
    EXPECT_EQ(codeTexts(), "4|8|0|9|1|7");
    EXPECT_EQ(focusedCodeField(), 6);
    EXPECT_TRUE(nextEnabled());
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignUpCodeVerification", "pasted")));

    // The platform's paste from a later box: the digits go from there on, and what does not fit is dropped.
    ASSERT_TRUE(driver_->tap(codeField(3)));
    // Selecting the box's one digit makes the paste replace it. The two fives go into boxes 3 and
    // 4, so 4 8 0 9 1 7 becomes 4 8 5 5 1 7, and the focus moves on to box 5.
    codeField(3)->setSelectedRange({0, 1});
    ui::Pasteboard::setString("55");
    codeField(3)->paste();
    driver_->runUntilIdle();
    EXPECT_EQ(codeTexts(), "4|8|5|5|1|7");
    EXPECT_EQ(focusedCodeField(), 5);
    driver_->paste("2468");
    // The paste starts at the focused fifth box: 2 and 4 fill boxes 5 and 6, and 6 and 8 are
    // dropped.
    EXPECT_EQ(codeTexts(), "4|8|5|5|2|4") << "two boxes were left for four digits";
    EXPECT_EQ(focusedCodeField(), 6);

    // A space or a letter refuses the whole text, with no digits picked out of it. Seven digits
    // are refused as well, although four digits for two boxes were cut to fit just above.
    for (const auto* refused : {"48 09", "1234567", "12a"}) {
        driver_->paste(refused);
        EXPECT_EQ(codeTexts(), "4|8|5|5|2|4") << refused << " is no code and changes nothing";
    }
}

// Answers the calls one at a time to pin down their order: the code check, then the login, then
// the profile update and the user info side by side, and at last the next screen.
TEST_F(CodeScreenTest, TheAcceptedSignUpCodeLogsTheNewUserInAndOpensInboxSync) {
    // Turned on before the screen opens, as the scope of the login request depends on it:
    // "offline_access" here, "email" in the test where it is off.
    LocalAuthManager::shared().updateUserDefaults(true);
    auto service = recordService();
    openCode(ViewControllerType::signUp);
    typeDigits("123456");
    tapNext();
    EXPECT_TRUE(LoadingIndicator::containsInWindow());
    // While the check is unanswered no other code can be asked for, which would replace the one
    // being checked.
    EXPECT_FALSE(resendEnabled());
    auto check = service->callsOf("verifyOtp");
    ASSERT_EQ(check.size(), 1u);
    ASSERT_TRUE(check[0].requestOf<messaging::verifyOtp>());
    // The whole request is compared, so a field that is missing or swapped fails too. The number
    // shown as 999-999-9999 goes out as +19999999999.
    EXPECT_EQ(
        *check[0].requestOf<messaging::verifyOtp>(),
        (VerifyOtpRequest{"newuser21", "first-enrolment-token-0123456789", "123456", "+19999999999", "10001", "NY"}));

    // Accepting the code sends the login straight from the reply, without another tap.
    service->succeed("verifyOtp");
    auto login = service->callsOf("login");
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(login[0].body.value("scope", ""), "offline_access") << "biometric login is on";
    EXPECT_FALSE(KestrovaManager::registrationWSModel()->password.has_value())
        << "the sign-up record lets go of the password once the login is sent";
    driver_->settle();
    EXPECT_EQ(desktop_->authorizationRequests().size(), 1u) << "notification permission is asked once";

    service->succeed("login");
    EXPECT_TRUE(KestrovaManager::isLoggedIn());
    EXPECT_FALSE(AppTimer::isTimeoutEnabled);
    // The pending calls are compared as a list, so their order counts and a third call would fail
    // the test.
    EXPECT_EQ(service->pending(), (std::vector<std::string>{"updateUserPost", "userInfoGet"}))
        << "the profile update and the user info go out together";
    ASSERT_TRUE(service->callsOf("updateUserPost")[0].requestOf<messaging::updateUserPost>());
    // The update carries the three values from the sign-up and leaves its last three fields unset.
    EXPECT_EQ(*service->callsOf("updateUserPost")[0].requestOf<messaging::updateUserPost>(),
              (UpdateUserRequestModel{"10001", "NY", "+19999999999", std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_FALSE(AccountManager::sharedInstance().updateUserModel().zipCode.has_value())
        << "the account store's update stays as it was";
    // The user info is answered before the profile update, which shows that the user is stored
    // without waiting for the other reply.
    service->succeed("userInfoGet", nlohmann::json{{"username", "newuser21"}, {"email", "new@example.com"}});
    EXPECT_EQ(KestrovaManager::user()->username, "newuser21");

    service->succeed("updateUserPost", nlohmann::json::object());
    driver_->settle();
    EXPECT_EQ(driver_->topViewController()->className(), "SignupSyncInboxViewController");
    EXPECT_FALSE(LoadingIndicator::containsInWindow());
    // Checked again at the end, as neither the login nor the move to the next screen may ask for
    // the permission a second time.
    EXPECT_EQ(desktop_->authorizationRequests().size(), 1u);

    auto created = hitsNamed("action", "New User Account Created");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(tag(created[0], "eVar41"), "Kestrova|NewUser|SignUp");
    EXPECT_EQ(allAnalyticsText().find("0123456789"), std::string::npos) << "no part of the token reaches analytics";
}

// However the check is refused, the outcome has the same shape: an alert, no login, the digits
// kept and the controls usable again. The table varies just the error and the words shown.
TEST_F(CodeScreenTest, CodeRefusalsShowTheirAlertAndGiveTheControlsBack) {
    struct Case {
        std::string name;
        // Left empty for the case where the error callback runs without an error.
        std::optional<platform::Error> error;
        std::string title;
        std::string message;
    };
    // The wrong code and too many attempts share one title and message, while being offline shows
    // the error's own description as the title and no message.
    auto incorrectTitle = localizedString("QK_IncorrectVC_Title");
    auto offline = MessagingImplBase::createNoConnectivityError();
    std::vector<Case> cases = {
        {"wrong-code",
         MessagingImplBase::createNSError("QK_VerifyOtp_InvalidOtpCode", "Invalid OTP Code",
                                          MessagingError::invalidOtpCode, std::nullopt),
         incorrectTitle, localizedString("QK_IncorrectVC_Message")},
        {"too-many", MessagingImplBase::createTooManyAttemptsError(), incorrectTitle,
         localizedString("QK_IncorrectVC_Message")},
        {"offline", offline, offline.localizedDescription, ""},
        // An error callback that brings no error never counts as an accepted code.
        {"no-error-object", std::nullopt, localizedString("QK_SystemErrorMessage"), ""},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        // A new service for each case, so that no call from an earlier case is counted.
        auto service = recordService();
        openCode(ViewControllerType::signUp);
        typeDigits("654321");
        tapNext();
        // Takes the pending check and runs its error callback by hand, which makes it possible to
        // pass no error at all.
        service->take("verifyOtp").error(item.error);
        driver_->settle();
        EXPECT_EQ(alertTitle(), item.title);
        EXPECT_EQ(driver_->alert() ? driver_->alert()->message().value_or("") : "", item.message);
        EXPECT_TRUE(service->callsOf("login").empty());
        EXPECT_FALSE(LoadingIndicator::containsInWindow());
        EXPECT_TRUE(resendEnabled());
        EXPECT_EQ(codeTexts(), "6|5|4|3|2|1") << "the digits stay";
        if (item.name == "wrong-code") {
            ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignUpCodeVerification", "wrong-code")));
        }
        // One hit is expected for each refusal, including the one without a connection and the one
        // without an error.
        EXPECT_EQ(hitsNamed("action", "VerificationCodeInvalid").size(), 1u);
        driver_->tapAlertAction("Ok");
        // The driver and the analytics records outlive one turn of the loop. Without clearing
        // both, the next case would find the old screen and count two hits.
        driver_.reset();
        sink_->clear();
    }
}

// Follows the token through a resend: the reply to the new enrolment brings one, and the next
// check has to send that one and not the token the sign-up began with.
TEST_F(CodeScreenTest, ANewSignUpCodeCarriesItsOwnTokenIntoTheNextCheck) {
    auto service = recordService();
    openCode(ViewControllerType::signUp);
    // Two digits are typed so that there is something for the new code to empty.
    typeDigits("11");
    ASSERT_TRUE(driver_->tap("SignUpCodeVerificationResendButton"));
    // Resend stays off until the enrolment is answered, so a second tap cannot start another one
    // meanwhile.
    EXPECT_FALSE(resendEnabled());
    auto enrol = service->callsOf("enrollPhone");
    ASSERT_EQ(enrol.size(), 1u);
    ASSERT_TRUE(enrol[0].requestOf<messaging::enrollPhone>());
    EXPECT_EQ(*enrol[0].requestOf<messaging::enrollPhone>(), (EnrollPhoneRequest{"newuser21", "+19999999999"}));
    service->take("enrollPhone").reply(EnrollPhoneResponse{"second-token"});
    driver_->runUntilIdle();
    // The first three characters cover boxes 1 and 2 with the bar between them, the two that held
    // digits.
    EXPECT_EQ(codeTexts().substr(0, 3), ".|.") << "a new code empties the fields";
    EXPECT_TRUE(resendEnabled());
    EXPECT_EQ(hitsNamed("action", "Send new Code").size(), 1u);
    driver_->advance(0.6);  // the banner has slid in
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignUpCodeVerification", "new-code-sent")));
    driver_->settle();

    // Typing six digits fills all the boxes only from the first one, so the focus is put there.
    ASSERT_TRUE(driver_->tap(codeField(1)));
    typeDigits("222222");
    tapNext();
    ASSERT_EQ(service->callsOf("verifyOtp").size(), 1u);
    ASSERT_TRUE(service->callsOf("verifyOtp")[0].requestOf<messaging::verifyOtp>());
    EXPECT_EQ(service->callsOf("verifyOtp")[0].requestOf<messaging::verifyOtp>()->transactionToken, "second-token");

    // A refused new code is an alert, also while the "new code sent" banner is still up: the banner gives way.
    service->fail("verifyOtp", MessagingImplBase::createTooManyAttemptsError());
    driver_->settle();
    EXPECT_EQ(alertTitle(), localizedString("QK_IncorrectVC_Title"));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignUpCodeVerification", "wrong-new-code")));
    ASSERT_TRUE(driver_->tapAlertAction("Ok"));
    driver_->advance(InAppNotification::displayDuration);  // the banner's own timer finds nothing left to close
    driver_->settle();
    EXPECT_FALSE(driver_->alert());
    // The second resend is refused, which shows that the button still works after a rejected code
    // and that this failure has an alert too.
    ASSERT_TRUE(driver_->tap("SignUpCodeVerificationResendButton"));
    service->fail("enrollPhone", MessagingImplBase::createUnknownError());
    driver_->settle();
    EXPECT_EQ(alertTitle(), MessagingImplBase::createUnknownError().localizedDescription);
}

// A new code empties the six boxes, so Next must wait for the new code: with a complete old code typed, a new code
// takes Next away again, and six empty boxes lead nowhere, in the sign-up flow and in the forgot-password flow.
TEST_F(CodeScreenTest, ANewCodeEmptiesTheBoxesAndNextWaitsForTheNewCode) {
    // Describes one flow: the call its resend makes and the name of its screenshot, which also
    // labels the case in a failure.
    struct Case {
        ViewControllerType flow;
        const char* resendOperation;
        const char* screenshot;
    };
    const std::vector<Case> cases = {
        {ViewControllerType::signUp, "enrollPhone", "new-code-next-disabled"},
        {ViewControllerType::forgotPassword, "forgotPassword", "forgot-password-new-code-next-disabled"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.screenshot);
        auto service = recordService();
        KestrovaManager::userNameInForgotPasswordFlow() = "forgetful1";
        openCode(each.flow);
        typeDigits("123456");
        ASSERT_TRUE(nextEnabled()) << "the old code is complete";
        ASSERT_TRUE(driver_->tap("SignUpCodeVerificationResendButton"));
        // The sign-up enrolment has to be answered with a token, which the next check needs. The
        // forgot-password call carries nothing back that this test uses, so a plain success will
        // do.
        if (each.flow == ViewControllerType::signUp)
            service->take(each.resendOperation).reply(EnrollPhoneResponse{"second-token"});
        else service->succeed(each.resendOperation);
        driver_->runUntilIdle();
        EXPECT_EQ(codeTexts(), ".|.|.|.|.|.");
        EXPECT_FALSE(nextEnabled()) << "the emptied boxes hold no code to send";
        EXPECT_EQ(focusedCodeField(), 1) << "the new code is typed from the first box";
        // Gives the banner time to slide in, as the screenshot is meant to show it together with
        // the disabled button.
        driver_->advance(0.6);
        ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignUpCodeVerification", each.screenshot)));

        // Next with six empty boxes goes nowhere and sends nothing.
        driver_->tap("SignUpCodeVerificationNextButton");
        driver_->settle();
        EXPECT_TRUE(service->callsOf("verifyOtp").empty());
        EXPECT_EQ(stack_->topViewController()->className(), "SignUpCodeVerificationViewController");
        // The forgot-password flow keeps its code in this session value and not in a call, so an
        // empty value is what shows that Next did nothing there.
        EXPECT_FALSE(KestrovaManager::otpCode());

        typeDigits("654321");
        EXPECT_TRUE(nextEnabled()) << "the new code, typed whole, enables Next";
        driver_->settle();
        driver_.reset();
        // The value is process-wide and the next case expects it to be empty.
        KestrovaManager::otpCode().reset();
    }
}

// The login fails after the code was accepted, so a retry must start at the login and not at the
// code. The profile update then fails in turn and is retried in the same way.
TEST_F(CodeScreenTest, AFailedAutomaticLoginOffersTryAgainThatCanStillLogIn) {
    auto service = recordService();
    openCode(ViewControllerType::signUp);
    typeDigits("123456");
    tapNext();
    service->succeed("verifyOtp");
    service->fail("login", MessagingImplBase::createUnknownError());
    driver_->settle();
    EXPECT_EQ(alertTitle(), MessagingImplBase::createUnknownError().localizedDescription);
    EXPECT_FALSE(LoadingIndicator::containsInWindow());
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignUpCodeVerification", "login-failed")));
    // The sign-up record is already without its password, so the retry below cannot get it from
    // there.
    EXPECT_FALSE(KestrovaManager::registrationWSModel()->password.has_value());

    ASSERT_TRUE(driver_->tapAlertAction("Try Again"));
    driver_->runUntilIdle();
    auto retry = service->callsOf("login");
    // An answered call no longer counts among the calls, so the one login found here is the retry
    // and not the failed attempt.
    ASSERT_EQ(retry.size(), 1u) << "Try Again logs in again with the password the first attempt took";
    EXPECT_EQ(retry[0].body.value("password", ""), "Harbor#2718");
    EXPECT_EQ(retry[0].body.value("scope", ""), "email") << "biometric login is off";
    service->succeed("login");
    EXPECT_TRUE(KestrovaManager::isLoggedIn());

    // A failed profile update: the system-error alert, and Try Again sends the same update.
    service->fail("updateUserPost", MessagingImplBase::createUnknownError());
    driver_->settle();
    EXPECT_EQ(alertTitle(), localizedString("QK_SystemErrorMessage"));
    // Other page views may come before it, so the last one is read: the view reported with the
    // alert just shown.
    auto wentWrong = hits("state");
    ASSERT_FALSE(wentWrong.empty());
    EXPECT_EQ(tag(wentWrong.back(), "prop29"), "KESTROVA:T:SomethingWentWrongWithOurSystem");
    ASSERT_TRUE(driver_->tapAlertAction("Try Again"));
    driver_->runUntilIdle();
    // The failed update has been answered and is no longer counted, so this one was sent by Try
    // Again.
    ASSERT_EQ(service->callsOf("updateUserPost").size(), 1u);
    ASSERT_TRUE(service->callsOf("updateUserPost")[0].requestOf<messaging::updateUserPost>());
    EXPECT_EQ(service->callsOf("updateUserPost")[0].requestOf<messaging::updateUserPost>()->phoneNumber,
              "+19999999999");
}

// Installs no recording service: the two codes named by MessagingMock decide the outcome, first a
// refusal and then the user name. Here the code is checked and the name is fetched in one step.
TEST_F(CodeScreenTest, ForgotUserNameFetchesTheNameWithTheCodeAndShowsIt) {
    KestrovaManager::user().reset();  // nobody is signed in while a user name is recovered
    openCode(ViewControllerType::forgotUsername, "999-999-9999");
    EXPECT_FALSE(shown("SignUpCodeVerificationPageCount"));
    EXPECT_EQ(driver_->text("SignUpCodeVerificationTitle"), "Enter the 6-digit code we sent to 999-999-9999");
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignUpCodeVerification", "forgot-user-name")));

    typeDigits(MessagingMock::retrieveUserNameFailCode);
    tapNext();
    driver_->settle();
    EXPECT_NE(driver_->alert(), nullptr);
    EXPECT_FALSE(LoadingIndicator::containsInWindow());
    // Names are compared exactly, so the two spaces are part of what is looked up.
    EXPECT_EQ(hitsNamed("action", "Incorrect Verification  Code").size(), 1u);
    driver_->tapAlertAction("Ok");
    driver_->settle();

    // Puts the focus back on the first box, so that the second code is entered over all six.
    ASSERT_TRUE(driver_->tap(codeField(1)));
    typeDigits(MessagingMock::retrieveUserNameSuccessCode);
    tapNext();
    driver_->settle();
    // The recovery flow's own found-user-name screen, showing the name the service sent.
    ASSERT_EQ(stack_->topViewController()->className(), "ForgotUserNameViewController");
    EXPECT_EQ(driver_->text("ForgotUserNameLabel"), "Your username is " + MessagingMock::sampleUserName);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignUpCodeVerification", "forgot-user-name-found")));
    EXPECT_FALSE(LoadingIndicator::containsInWindow());
    EXPECT_TRUE(hitsNamed("state", "/Kestrova/App/SignUp/VerifyIdentity").empty()) << "no page view in this flow";
}

// In this flow the screen does not check the code itself. It keeps it in the session for the step
// that sets the new password.
TEST_F(CodeScreenTest, ForgotPasswordKeepsTheCodeForTheNewPasswordStep) {
    auto service = recordService();
    KestrovaManager::userNameInForgotPasswordFlow() = "forgetful1";
    openCode(ViewControllerType::forgotPassword);
    EXPECT_EQ(driver_->text("SignUpCodeVerificationTitle"), "Enter the 6-digit code we sent to xxx-xxx-xxxx");
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Login/NeedHelp/ForgotPassword/VerifyIdentity").size(), 1u);

    ASSERT_TRUE(driver_->tap("SignUpCodeVerificationResendButton"));
    ASSERT_EQ(service->callsOf("forgotPassword").size(), 1u);
    // Differs from the sign-up flow's "Send new Code" in one capital letter, and the lookup tells
    // the two apart.
    EXPECT_EQ(hitsNamed("action", "Send New Code").size(), 1u);
    // Answered before the digits are typed, because a new code empties the boxes and would take
    // them away.
    service->succeed("forgotPassword");

    typeDigits("908172");
    tapNext();
    driver_->settle();
    EXPECT_EQ(KestrovaManager::otpCode(), "908172");
    // The recovery flow's own new-password screen, in its reset mode: a heading and no current-password field.
    ASSERT_EQ(stack_->topViewController()->className(), "NewPasswordViewController");
    EXPECT_NE(driver_->find("NewPasswordHeading"), nullptr);
    EXPECT_EQ(driver_->find("NewPasswordCurrentInput"), nullptr);
    // No check was sent although Next moved on, so a wrong code cannot be noticed on this screen.
    EXPECT_TRUE(service->callsOf("verifyOtp").empty());
    EXPECT_FALSE(LoadingIndicator::containsInWindow());
}

// After a sign-out the recovery values are present but empty: the forgot-password title still names a phone.
TEST_F(CodeScreenTest, TheForgotPasswordTitleNeverEndsInNothing) {
    struct Case {
        std::optional<std::string> number;
        std::string title;
    };
    // An empty number and no number both give the placeholder, while a masked number is shown as
    // it is: "xxx-xxx-5555" ends the title unchanged.
    const std::vector<Case> cases = {{std::string(), "Enter the 6-digit code we sent to xxx-xxx-xxxx"},
                                     {std::nullopt, "Enter the 6-digit code we sent to xxx-xxx-xxxx"},
                                     {std::string("xxx-xxx-5555"), "Enter the 6-digit code we sent to xxx-xxx-5555"}};
    for (const auto& each : cases) {
        openCode(ViewControllerType::forgotPassword, each.number);
        EXPECT_EQ(driver_->text("SignUpCodeVerificationTitle"), each.title) << each.number.value_or("(none)");
        // The number is tested for presence before it is read, so the case without one takes no
        // screenshot.
        if (each.number && each.number->empty()) {
            ASSERT_TRUE(
                driver_->grab(testsupport::screenshotPath("SignUpCodeVerification", "forgot-password-no-number")));
        }
        driver_.reset();
    }
}

// Comes to the code screen through the login router and not through openCode, so the screen has
// just what that router gives it. Next must then end in a usable screen, even with nothing to
// send.
TEST_F(CodeScreenTest, TheLoginScreenOpensTheRealCodeScreenWhereNextLeavesNothingStuck) {
    auto login = LoginViewController::getInstance();
    // The shared members are filled by hand, because the fixture's helpers look up views through
    // them.
    stack_ = ui::NavigationController::create(login);
    driver_ = std::make_unique<ui::testing::UITestDriver>(ui::testing::UITestDriver::show(stack_));
    driver_->settle();
    login->router->navigateToVerificationCodeScreen();
    driver_->settle();
    auto code = stack_->topViewController();
    ASSERT_EQ(code->className(), "SignUpCodeVerificationViewController");
    EXPECT_TRUE(shown("SignUpCodeVerificationPageCount"));
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/SignUp/VerifyIdentity").size(), 1u);

    // Installed after the move to the code screen and before Next, so that the list holds what
    // Next itself would send.
    auto service = recordService();
    typeDigits("123456");
    tapNext();
    driver_->settle();
    EXPECT_TRUE(service->calls.empty()) << "the login path checks no code here";
    EXPECT_FALSE(LoadingIndicator::containsInWindow());
    EXPECT_TRUE(resendEnabled());
}

// The same arrow has two meanings, depending on where the screen stands: a step back on a stack,
// and the end of the whole flow at the root of a presented one.
TEST_F(CodeScreenTest, ItsBackArrowGoesBackAStepOnTheFlowsStackAndClosesAPresentedFlow) {
    openCode(ViewControllerType::signUp, "999-999-9999");
    auto back = stack_->topViewController()->navigationItem().leftBarButtonItem();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->image()) << "the back arrow of the steps around it";
    // A missing title and an empty one are both accepted, as either way the button shows its image
    // alone.
    EXPECT_FALSE(back->title().has_value() && !back->title()->empty());
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignUpCodeVerification", "back-arrow")));
    ASSERT_TRUE(driver_->tap("SignUpCodeVerificationBackButton"));
    driver_->settle();
    EXPECT_EQ(stack_->viewControllers().size(), 1u) << "on a stack nothing presented, a step back";

    // The same screen at the root of a presented stack: the arrow closes the whole flow, and Escape does too.
    for (const char* how : {"tap", "Esc"}) {
        SCOPED_TRACE(how);
        auto code = ui::Storyboard::named(SIGNUP_CODE_VERIFICATION_NAME)
                        ->instantiateViewController(SIGNUP_CODE_VERIFICATION_ID);
        // The flow it came from is set before the screen is shown, and just on a screen that can
        // hold it.
        if (auto holder = std::dynamic_pointer_cast<PreviousVCHolder>(code))
            holder->previousVC = ViewControllerType::login;
        auto presented = ui::NavigationController::create(code);
        stack_->present(presented, false);
        driver_->settle();
        // Makes sure the flow is really up. Otherwise finding nothing presented at the end would
        // also pass for a flow that never opened.
        ASSERT_EQ(stack_->presentedViewController(), presented);
        if (std::string(how) == "tap") ASSERT_TRUE(driver_->tap("SignUpCodeVerificationBackButton"));
        else driver_->nativeKeys("Esc");
        driver_->settle();
        EXPECT_EQ(stack_->presentedViewController(), nullptr);
    }
}

}  // namespace
