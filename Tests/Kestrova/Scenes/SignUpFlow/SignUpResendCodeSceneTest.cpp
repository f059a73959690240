/*
 * Exercises the scene that sends a new code to a changed phone number, with the sign-up code
 * screen lying beneath it. The fixture opens the code screen, remembers it, and pushes the resend
 * scene on top, so the test can tell whether a reply leads back to that same controller. Messaging
 * goes to a recorder, which has to be installed first and which holds each request until the test
 * fails it or replies.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Kestrova/Core/Messaging/MessagingImplBase.h"
#include "Platform/UI/Views/Button.h"
#include "Tests/Kestrova/Scenes/SignUpFlow/SignUpVerificationTestSupport.h"
#include "Tests/Support/RecordingMessaging.h"

namespace {

class ResendSceneTest : public signuptest::VerificationSceneTest {
protected:
    // The resend scene over the sign-up code screen.
    void openResend() {
        open(SIGNUP_CODE_VERIFICATION_NAME, SIGNUP_CODE_VERIFICATION_ID, ViewControllerType::signUp);
        // Kept before the push, while the code screen is still on top. The test later compares
        // controllers by identity, so a newly made code screen would not pass for a return.
        code_ = stack_->topViewController();
        stack_->pushViewController(ui::Storyboard::named(SIGNUP_RESEND_CODE_STORYBOARD_ID)
                                       ->instantiateViewController(SIGNUP_RESEND_CODE_VC_ID),
                                   false);
        driver_->settle();
        // The tap gives the field the focus that the following key presses need. A failed ASSERT
        // here leaves only this helper, and the test body would carry on.
        ASSERT_TRUE(driver_->tap("ResendCodePhoneField"));
        driver_->runUntilIdle();
    }
    std::string phone() const { return field("ResendCodePhoneField")->text(); }
    bool barNextEnabled() const {
        auto button = std::dynamic_pointer_cast<ui::Control>(driver_->find("bottomButton"));
        return button && button->isEnabled();
    }
    // Types key by key and then moves the clock on by 0.2, so that callers read the field and the
    // error after the input has been handled.
    void typeKeys(const std::string& keys) {
        for (char key : keys) driver_->type(std::string(1, key));
        driver_->advance(0.2);
    }
    std::shared_ptr<ui::ViewController> code_;
};

TEST_F(ResendSceneTest, ANewNumberGetsANewCodeAndReturnsToTheCodeScreen) {
    auto service = std::make_shared<RecordingMessaging>();
    testing::setMessagingInstance(service);
    openResend();
    EXPECT_EQ(phone(), "999-999-9999");
    EXPECT_FALSE(barNextEnabled()) << "disabled on appearance even for a complete number";
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignUpResendCode", "stored-number")));

    driver_->pressBackspace(12);
    // A lone 1 is refused. The error appears and the field returns to the stored number, which is
    // why twelve more backspaces are needed before the new number can be typed.
    typeKeys("1");
    EXPECT_EQ(driver_->text("ResendCodeError"), "Phone numbers can't start with 0 or 1");
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignUpResendCode", "rejected")));

    EXPECT_EQ(driver_->firstResponder(), field("ResendCodePhoneField")) << "the keyboard stays on the field";
    EXPECT_EQ(phone(), "999-999-9999") << "the row shows the stored number again";
    driver_->pressBackspace(12);
    typeKeys("8475551234");
    EXPECT_FALSE(shown("ResendCodeError")) << "a passing check takes the error away";
    EXPECT_EQ(phone(), "847-555-1234");
    EXPECT_TRUE(barNextEnabled());
    typeKeys("5");
    EXPECT_EQ(phone(), "847-555-1234") << "a twelve-character number takes no more digits";

    ASSERT_TRUE(driver_->tap("bottomButton"));
    // The new number is already in the record while the request is still unanswered, so storing it
    // does not depend on the service accepting it.
    EXPECT_EQ(KestrovaManager::registrationWSModel()->mobileNumber, "847-555-1234");
    auto enrol = service->callsOf("enrollPhone");
    ASSERT_EQ(enrol.size(), 1u);
    ASSERT_TRUE(enrol[0].requestOf<messaging::enrollPhone>());
    EXPECT_EQ(enrol[0].requestOf<messaging::enrollPhone>()->phoneNumber, "+18475551234");

    // A refusal shows inline and the scene stays; a success returns to the code screen with the new token.
    service->fail("enrollPhone",
                  MessagingImplBase::createNSError("QK_Test_PhoneTaken", "Phone number already used",
                                                   MessagingError::phoneNumberAlreadyUsed, std::nullopt));
    driver_->settle();
    // The trailing line break is part of the inline error's text, and the comparison is exact.
    EXPECT_EQ(driver_->text("ResendCodeError"), "Phone number already used\n");
    EXPECT_NE(stack_->topViewController(), code_);
    // The button works again after a refusal, and the unchanged number goes out a second time.
    ASSERT_TRUE(driver_->tap("bottomButton"));
    service->take("enrollPhone").reply(EnrollPhoneResponse{"resent-token"});
    driver_->settle();
    EXPECT_EQ(stack_->topViewController(), code_);
    EXPECT_EQ(KestrovaManager::registrationWSModel()->transactionToken, "resent-token");
}

}  // namespace
