/*
 * Drives the phone number screen through a UI test driver, in the sign-up flow and in the
 * user-name recovery flow, and checks what is shown, sent and stored. A test prepares the shared
 * KestrovaManager record, installs a recording messaging service if it needs one, and then opens
 * the scene. A tap on Next leaves a pending call in the recorder. The test answers or fails that
 * call by hand and settles the driver before it looks at the alert or the screen that follows. The
 * order matters because a stored number is put into the field when the scene opens.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Kestrova/UI/ActivityIndicatorView/LoadingIndicator.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/Messaging/MessagingImplBase.h"
#include "Kestrova/UI/RecoveryScreenInputs.h"
#include "Platform/UI/Navigation/BackIndicator.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/App/Pasteboard.h"
#include "Tests/Kestrova/Scenes/SignUpFlow/SignUpVerificationTestSupport.h"
#include "Tests/Support/RecordingMessaging.h"

namespace {

// The driver, the navigation stack and the analytics sink come from the base fixture. The helpers
// here reach the screen by view identifier, so renaming an identifier in the storyboard breaks
// them at run time and not at compile time.
class PhoneScreenTest : public signuptest::VerificationSceneTest {
protected:
    void openPhone(std::optional<ViewControllerType> flow) {
        open(SIGNUP_PHONENUMBER_STORYBOARD_ID, SIGNUP_PHONENUMBER_VC_ID, flow);
    }
    std::string fieldText() const { return field("SignUpPhoneNumberField")->text(); }
    bool nextEnabled() const { return itemEnabled("SignUpPhoneNumberNextButton"); }
    // Replaces the messaging instance with a new recorder and hands it back, so that the test can
    // read the calls and answer them. A request stays pending until the test replies to it or
    // fails it, which makes the state between tap and answer observable.
    std::shared_ptr<RecordingMessaging> recordService() {
        auto service = std::make_shared<RecordingMessaging>();
        testing::setMessagingInstance(service);
        return service;
    }
    void clearField() {
        field("SignUpPhoneNumberField")->setText("");
        KestrovaManager::registrationWSModel()->mobileNumber.reset();
    }
    std::shared_ptr<ui::ViewController> top() const { return stack_->topViewController(); }
};

TEST_F(PhoneScreenTest, TheNumberIsLaidOutAsItIsTypedAndOnlyACompleteNumberEnablesNext) {
    // Without this reset the scene would open with the stored number already in the field, as the
    // enrolment test below expects, and Next would not start disabled.
    KestrovaManager::registrationWSModel()->mobileNumber.reset();
    openPhone(ViewControllerType::signUp);
    EXPECT_EQ(driver_->firstResponder(), field("SignUpPhoneNumberField"));
    EXPECT_FALSE(nextEnabled());
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignUpPhoneNumber", "empty")));

    struct Case {
        std::string typed;
        std::string shown;
        bool next;
    };
    // Digits are grouped 3-3-4 while typing. "5556" becomes 555-6, and "55a5 +-" keeps its three
    // digits. Nine digits give 312-567-989 but leave Next off, the tenth turns it on, and an
    // eleventh is dropped, so "55566644449" still reads 555-666-4444.
    for (const auto& item : std::vector<Case>{{"5556", "555-6", false},
                                              {"0", "", false},
                                              {"1", "", false},
                                              {"55a5 +-", "555", false},
                                              {"312567989", "312-567-989", false},
                                              {"5556664444", "555-666-4444", true},
                                              {"55566644449", "555-666-4444", true}}) {
        SCOPED_TRACE(item.typed);
        field("SignUpPhoneNumberField")->setText("");
        // The keys go in one at a time, so the field's filter sees the same series of small edits
        // as it does from a keyboard. A whole string arriving at once is covered by the paste
        // checks further down.
        for (char key : item.typed) driver_->type(std::string(1, key));
        driver_->runUntilIdle();
        EXPECT_EQ(fieldText(), item.shown);
        EXPECT_EQ(nextEnabled(), item.next);
    }
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignUpPhoneNumber", "complete")));

    field("SignUpPhoneNumberField")->setText("");
    ui::Pasteboard::setString("555-666-4444");
    EXPECT_FALSE(field("SignUpPhoneNumberField")->paste()) << "a paste with dashes is refused whole";
    ui::Pasteboard::setString("0125550123");
    // The ten digits arrive as one change. The refusal of 0 and 1 applies to a single leading
    // digit, so 0125550123 gets through and is laid out as 012-555-0123.
    field("SignUpPhoneNumberField")->paste();
    driver_->runUntilIdle();
    EXPECT_EQ(fieldText(), "012-555-0123") << "only a single 0 or 1 is refused at the start";

    // Twelve presses match the twelve characters of 012-555-0123, that is ten digits and two
    // dashes.
    driver_->pressBackspace(12);
    driver_->tapAt({5, 600});
    driver_->runUntilIdle();
    EXPECT_FALSE(shown("SignUpPhoneNumberCaption")) << "an empty field shows its placeholder";
}

TEST_F(PhoneScreenTest, BackLooksLikeTheEarlierStepsBackButtonAndGoesBack) {
    openPhone(ViewControllerType::signUp);
    auto back = std::dynamic_pointer_cast<ui::Button>(driver_->find("SignUpPhoneNumberBackButton"));
    ASSERT_TRUE(back);
    // The button the bar itself would show for the step below: the same chevron, title, font and size.
    auto barBack = ui::makeBackButton("");
    EXPECT_EQ(back->currentImage(), ui::backIndicatorImage());
    EXPECT_EQ(back->currentTitle(), "") << "the chevron alone, as on every step";
    EXPECT_EQ(back->titleLabel()->font(), barBack->titleLabel()->font());
    EXPECT_EQ(back->bounds().size, barBack->bounds().size);
    EXPECT_EQ(stack_->navigationBar()->backButton(), nullptr) << "one back control, not two";

    ASSERT_TRUE(driver_->tap("SignUpPhoneNumberBackButton"));
    driver_->settle();
    // One controller left means that the phone step was popped and the screen below it is on top
    // again.
    EXPECT_EQ(stack_->viewControllers().size(), 1u);
}

TEST_F(PhoneScreenTest, SignUpEnrolsTheNumberAndOpensTheCodeScreen) {
    // The recorder has to be in place before Next is tapped, because the request goes to whatever
    // messaging instance is installed at that moment.
    auto service = recordService();
    openPhone(ViewControllerType::signUp);
    EXPECT_EQ(fieldText(), "999-999-9999") << "the stored number comes back";
    EXPECT_TRUE(nextEnabled());
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/SignUp/PhoneNumber").size(), 1u);
    ASSERT_TRUE(driver_->tap("SignUpPhoneNumberNextButton"));
    // No reply has been given yet, so this looks at the in-flight state: the tap itself turns Next
    // off.
    EXPECT_FALSE(nextEnabled());
    auto enrol = service->callsOf("enrollPhone");
    ASSERT_EQ(enrol.size(), 1u);
    ASSERT_TRUE(enrol[0].requestOf<messaging::enrollPhone>());
    // The service gets the number without dashes and with +1 in front, so 999-999-9999 goes out as
    // +19999999999. The session user checked below keeps the dashed form.
    EXPECT_EQ(*enrol[0].requestOf<messaging::enrollPhone>(), (EnrollPhoneRequest{"newuser21", "+19999999999"}));
    EXPECT_EQ(KestrovaManager::user()->phoneNumber, "999-999-9999");

    service->take("enrollPhone").reply(EnrollPhoneResponse{"enrolment-2"});
    driver_->settle();
    EXPECT_EQ(KestrovaManager::registrationWSModel()->transactionToken, "enrolment-2");
    ASSERT_EQ(top()->className(), "SignUpCodeVerificationViewController");
    EXPECT_TRUE(shown("SignUpCodeVerificationPageCount")) << "opened as the sign-up step, with its step counter";
    EXPECT_EQ(driver_->text("SignUpCodeVerificationTitle"), "Enter the 6-digit code we sent to 999-999-9999");
}

TEST_F(PhoneScreenTest, EnrolmentFailuresShowTheirAlertAndGiveNextBack) {
    // Each row holds the error, the alert's expected message and whether an analytics action is
    // expected. An empty message also matches an alert with no message at all, because the
    // comparison uses value_or.
    for (const auto& [error, message, tagged] : std::vector<std::tuple<platform::Error, std::string, bool>>{
             {MessagingImplBase::createNoConnectivityError(), "", false},
             {MessagingImplBase::createNSError("QK_Test_PhoneTaken", "Phone number already used",
                                               MessagingError::phoneNumberAlreadyUsed, std::nullopt),
              "Please enter another number.", true}}) {
        SCOPED_TRACE(error.localizedDescription);
        auto service = recordService();
        openPhone(ViewControllerType::signUp);
        ASSERT_TRUE(driver_->tap("SignUpPhoneNumberNextButton"));
        service->fail("enrollPhone", error);
        driver_->settle();
        ASSERT_NE(driver_->alert(), nullptr);
        EXPECT_EQ(driver_->alert()->alertTitle().value_or(""), error.localizedDescription);
        EXPECT_EQ(driver_->alert()->message().value_or(""), message);
        EXPECT_EQ(hitsNamed("action", localizedString("QK_Messaging_AGEP4092")).size(), tagged ? 1u : 0u);
        EXPECT_TRUE(nextEnabled());
        EXPECT_EQ(fieldText(), "999-999-9999");
        if (tagged) {
            ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignUpPhoneNumber", "number-taken")));
        }
        driver_->tapAlertAction("Ok");
        // The next pass opens a new screen with its own recorder. Dropping the driver and emptying
        // the sink keeps the first pass's alert and hits out of the second pass's counts.
        driver_.reset();
        sink_->clear();
    }

    // Without a user name in the sign-up record nothing is sent.
    auto service = recordService();
    KestrovaManager::registrationWSModel()->userName.reset();
    openPhone(ViewControllerType::signUp);
    ASSERT_TRUE(driver_->tap("SignUpPhoneNumberNextButton"));
    EXPECT_TRUE(service->calls.empty());
}

TEST_F(PhoneScreenTest, ForgotUserNameSendsTheNumberAndLeadsToTheCodeOrTheLock) {
    // With neither a record nor a session user there is no stored number to fall back on, so the
    // request and the later title can take the number only from what is typed here.
    KestrovaManager::registrationWSModel().reset();
    KestrovaManager::user().reset();
    auto service = recordService();
    openPhone(ViewControllerType::forgotUsername);
    EXPECT_FALSE(shown("SignUpPhoneNumberPageCount"));
    EXPECT_TRUE(hits("state").empty()) << "no page view in this flow";
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignUpPhoneNumber", "forgot-user-name")));
    for (char key : std::string("8475551234")) driver_->type(std::string(1, key));
    driver_->runUntilIdle();

    ASSERT_TRUE(driver_->tap("SignUpPhoneNumberNextButton"));
    ASSERT_TRUE(service->callsOf("forgotUserName")[0].requestOf<messaging::forgotUserName>());
    EXPECT_EQ(service->callsOf("forgotUserName")[0].requestOf<messaging::forgotUserName>()->phoneNumber,
              "+18475551234");
    // The call itself succeeds, but its response carries an error code and text. The screen has to
    // treat that as a failure, showing the alert and staying where it is.
    service->take("forgotUserName").reply(ForgotUsernameResponse{"AGU4002", localizedString("QK_No_Account_Error")});
    driver_->settle();
    ASSERT_NE(driver_->alert(), nullptr);
    EXPECT_EQ(driver_->alert()->alertTitle().value_or(""), "Account Not Found");
    EXPECT_EQ(hitsNamed("action", "Account Not Found").size(), 1u);
    driver_->tapAlertAction("Ok");
    driver_->settle();

    // The number is still in the field after the alert, so the same request can be sent again
    // without typing.
    ASSERT_TRUE(driver_->tap("SignUpPhoneNumberNextButton"));
    service->fail("forgotUserName", MessagingImplBase::createNSError("QK_Messaging_AGFUN4291", "Too many attempts",
                                                                     MessagingError::tooManyAttempts, std::nullopt));
    driver_->settle();
    // The recovery flow's own lock screen, in its user-name lookup variant.
    ASSERT_EQ(top()->className(), "UserLockViewController");
    EXPECT_EQ(driver_->text("UserLockContentLabel"),
              "For your security, we locked username lookup after too many attempts. Please try again in 30 minutes.");
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignUpPhoneNumber", "forgot-user-name-locked")));
    stack_->popViewController(false);
    driver_->settle();
    EXPECT_FALSE(nextEnabled()) << "coming back without a stored number starts with Next disabled";
    // The field keeps its text across the return, but Next is off until an edit. Removing the last
    // digit and typing it again restores 847-555-1234 and makes the screen judge the number anew.
    driver_->pressBackspace();
    driver_->type("4");
    driver_->runUntilIdle();

    ASSERT_TRUE(driver_->tap("SignUpPhoneNumberNextButton"));
    service->succeed("forgotUserName");
    driver_->settle();
    ASSERT_EQ(top()->className(), "SignUpCodeVerificationViewController");
    EXPECT_FALSE(shown("SignUpCodeVerificationPageCount")) << "opened as a recovery step, without a step counter";
    EXPECT_EQ(driver_->text("SignUpCodeVerificationTitle"), "Enter the 6-digit code we sent to 847-555-1234")
        << "the number typed here is handed on";
}

}  // namespace
