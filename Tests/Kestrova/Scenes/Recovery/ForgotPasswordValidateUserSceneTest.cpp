/*
 * Runs the forgot-password step that asks for a user name, from typing to the screen or alert that
 * follows. Sending leaves the "forgotPassword" request waiting until the test answers it through
 * messaging_, which makes the state in between visible. The tests then compare the Next button,
 * the top screen, the values kept in KestrovaManager and the recorded analytics hits. A separate
 * test checks the phone number masking on its own, without a screen.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Scenes/ForgotPasswordFlow/ForgotPasswordValidateUserScene/ForgotPasswordValidateUserInteractor.h"
#include "Kestrova/Scenes/ForgotPasswordFlow/ForgotPasswordValidateUserScene/ForgotPasswordValidateUserViewController.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Tests/Kestrova/Scenes/Recovery/RecoveryTestSupport.h"

using nlohmann::json;

namespace {

class ForgotPasswordValidateUserScreenTest : public recoverytest::RecoveryTest {
public:
    void showStep() { show(ForgotPasswordValidateUserViewController::getInstance()); }
    // Reads the bar item of whichever screen is on top, so the answer concerns this step only
    // while nothing has been pushed over it.
    bool nextEnabled() const { return top()->navigationItem().rightBarButtonItem()->isEnabled(); }
    // Returns with the request still unanswered; the caller must follow with succeed() or fail()
    // on messaging_ before checking an outcome.
    void sendUserName(const std::string& userName) {
        typeInto("ForgotPasswordUserNameField", userName);
        ASSERT_TRUE(driver_->tap("ForgotPasswordNextItem"));
        driver_->settle();
    }
};

TEST_F(ForgotPasswordValidateUserScreenTest, ASentUserNameOpensTheCodeScreenWithTheMaskedNumber) {
    showStep();
    EXPECT_FALSE(nextEnabled()) << "nothing to send yet";
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Login/NeedHelp/ForgotPassword").size(), 1u);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ForgotPasswordValidateUser", "empty")));
    typeInto("ForgotPasswordUserNameField", "TestUser");
    EXPECT_TRUE(nextEnabled());
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ForgotPasswordValidateUser", "typed")));

    ASSERT_TRUE(driver_->tap("ForgotPasswordNextItem"));
    driver_->settle();
    EXPECT_FALSE(nextEnabled()) << "no second request while one runs";
    EXPECT_EQ(KestrovaManager::forgotPasswordUserName(), "testuser") << "kept, in lower case, before the request";
    EXPECT_EQ(hitsNamed("action", "Next").size(), 1u);
    // The number reaches the app only inside this sentence. Its last four digits, 5555, are kept
    // and the rest is replaced, which gives the xxx-xxx-5555 expected in the title below.
    messaging_->succeed("forgotPassword", json{{"description", {"sms code sent to your mobile: XXXXXXXX5555"}}});
    driver_->settle();

    // The real code screen, opened for this flow with the masked number.
    ASSERT_EQ(top()->className(), "SignUpCodeVerificationViewController") << topName();
    EXPECT_EQ(driver_->text("SignUpCodeVerificationTitle"), "Enter the 6-digit code we sent to xxx-xxx-5555");
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Login/NeedHelp/ForgotPassword/VerifyIdentity").size(), 1u);
    // This is a different value from the name checked before the reply: that one is kept on
    // sending, while this one stays unset after a refusal, as the refusal test checks.
    EXPECT_EQ(KestrovaManager::userNameInForgotPasswordFlow(), "testuser");
    EXPECT_EQ(KestrovaManager::maskedUserPhoneNumberInForgotPasswordFlow(), "xxx-xxx-5555");

    // Sending had switched Next off, so coming back must switch it on again without any new
    // typing.
    stack_->popViewController(false);
    driver_->settle();
    EXPECT_TRUE(nextEnabled()) << "back on the step, the kept user name can be sent again";
}

TEST_F(ForgotPasswordValidateUserScreenTest, EachRefusalShowsItsOwnOutcome) {
    struct Case {
        const char* name;
        int code;
        // Takes the fixture as an argument, so the checks in the table need no capture.
        std::function<void(ForgotPasswordValidateUserScreenTest&)> check;
    };
    // Every case sends the same message, "refused", so the alert shows whether it was used. Code
    // -1009 passes it on, 666 and 999999 replace it with the general text, and 1000002 opens the
    // lock screen instead of an alert.
    const std::vector<Case> cases = {
        {"no-connection", -1009,
         [](ForgotPasswordValidateUserScreenTest& t) {
             EXPECT_EQ(t.alertTitle(), "Request Unsuccessful");
             EXPECT_EQ(*t.driver_->alert()->message(), "refused");
         }},
        {"locked", 1000002,
         [](ForgotPasswordValidateUserScreenTest& t) {
             EXPECT_EQ(t.topName(), "UserLockViewController");
             EXPECT_TRUE(t.driver_->find("UserLockImageView")) << "the login variant";
         }},
        {"failure", 666,
         [](ForgotPasswordValidateUserScreenTest& t) {
             EXPECT_EQ(*t.driver_->alert()->message(), "Something went wrong. Please try again later.");
         }},
        {"unknown-code", 999999,
         [](ForgotPasswordValidateUserScreenTest& t) {
             EXPECT_EQ(*t.driver_->alert()->message(), "Something went wrong. Please try again later.");
         }},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        showStep();
        sendUserName("ann");
        // The reply has to come after sendUserName(), since that call makes the request it
        // answers.
        messaging_->fail("forgotPassword", {"QK", testCase.code, "refused"});
        driver_->settle();
        testCase.check(*this);
        ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ForgotPasswordValidateUser", testCase.name)));
        EXPECT_FALSE(KestrovaManager::userNameInForgotPasswordFlow()) << "only a success starts the road";
        // Drops the driver so that the next case starts from a newly shown step, without this
        // one's alert or lock screen.
        driver_.reset();
    }
}

TEST_F(ForgotPasswordValidateUserScreenTest, AnUnknownUserNameOffersTheForgotUserNameRoad) {
    showStep();
    sendUserName("nobody");
    // Code 1000000 leads to a question with two answers. The test goes through it twice, first
    // with No and then with Yes.
    messaging_->fail("forgotPassword", {"QK", 1000000, "Invalid user name"});
    driver_->settle();
    ASSERT_EQ(alertTitle(), "Login failed");
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Login/NeedHelp/ForgotPassword/Overlay/AccountNotFound").size(), 1u);
    auto notFound = hitsNamed("action", "Login failed");
    // An assertion rather than an expectation, because the next line indexes the first hit.
    ASSERT_EQ(notFound.size(), 1u);
    EXPECT_EQ(tag(notFound[0], "prop29"), "KESTROVA:U:ForgotPassword-AccountNotFound");
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ForgotPasswordValidateUser", "account-not-found")));

    ASSERT_TRUE(tapAlert("No"));
    EXPECT_EQ(topName(), "ForgotPasswordValidateUserViewController");
    EXPECT_TRUE(hitsNamed("action", "Yes").empty());
    EXPECT_FALSE(nextEnabled()) << "Next waits for a change of the field";

    // A refused name leaves Next off, so the field has to change before a second request can be
    // sent.
    typeInto("ForgotPasswordUserNameField", "x");
    ASSERT_TRUE(driver_->tap("ForgotPasswordNextItem"));
    driver_->settle();
    messaging_->fail("forgotPassword", {"QK", 1000000, "Invalid user name"});
    driver_->settle();
    ASSERT_TRUE(tapAlert("Yes"));
    // The cast is to the type that carries previousVC rather than to a screen class, because the
    // point is which flow the screen was opened for.
    auto phone = std::dynamic_pointer_cast<PreviousVCHolder>(top());
    ASSERT_TRUE(phone) << topName();
    EXPECT_EQ(phone->previousVC, ViewControllerType::forgotUsername);
    auto yes = hitsNamed("action", "Yes");
    // No hit was recorded for the No answer, so exactly one proves that it came from the second
    // round.
    ASSERT_EQ(yes.size(), 1u);
    EXPECT_EQ(tag(yes[0], "prop13"), "Yes");
}

// Reaches the same forgotUsername flow as the Yes answer, but with nothing typed and no request
// sent. It is told apart in analytics by its own action name.
TEST_F(ForgotPasswordValidateUserScreenTest, TheKeyboardBarLinkOpensTheForgotUserNameRoad) {
    showStep();
    ASSERT_TRUE(driver_->tap("ForgotPasswordForgotUserNameButton"));
    driver_->settle();
    auto phone = std::dynamic_pointer_cast<PreviousVCHolder>(top());
    ASSERT_TRUE(phone) << topName();
    EXPECT_EQ(phone->previousVC, ViewControllerType::forgotUsername);
    auto link = hitsNamed("action", "Forgot Username");
    ASSERT_EQ(link.size(), 1u);
    EXPECT_EQ(tag(link[0], "prop12"), "/Kestrova/App/Login/NeedHelp/ForgotPassword/ForgotUsername");
}

TEST_F(ForgotPasswordValidateUserScreenTest, NextFollowsTheFieldKeystrokeByKeystroke) {
    showStep();
    // The field stays empty although a key was pressed. Next therefore follows the keystroke here
    // and not the resulting text, unlike after a deletion.
    typeInto("ForgotPasswordUserNameField", " ");
    EXPECT_EQ(std::dynamic_pointer_cast<ui::TextField>(driver_->find("ForgotPasswordUserNameField"))->text(), "")
        << "no leading space";
    EXPECT_TRUE(nextEnabled()) << "a refused keystroke still wakes Next";
    typeInto("ForgotPasswordUserNameField", "ab");
    // From "ab", the first backspace leaves "a" and Next stays on; the second empties the field
    // and turns it off.
    driver_->pressBackspace();
    driver_->settle();
    EXPECT_TRUE(nextEnabled());
    driver_->pressBackspace();
    driver_->settle();
    EXPECT_FALSE(nextEnabled()) << "the last character is gone";
}

// Needs no fixture, since the masking is a static function of its input.
TEST(ForgotPasswordMasking, KeepsOnlyTheLastFourDigits) {
    // "12345" shows its last four digits, but "1234" is hidden entirely, so four digits alone are
    // not enough. In "ends in 234." the last four characters include the full stop, and nothing is
    // revealed. Empty text gives the same full mask.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"12345", "xxx-xxx-2345"},
        {"555-123-2345", "xxx-xxx-2345"},
        {"ends in 234.", "xxx-xxx-xxxx"},
        {"xxxxx", "xxx-xxx-xxxx"},
        {"1234", "xxx-xxx-xxxx"},
        {"", "xxx-xxx-xxxx"},
        {"code sent to XXXXXXXX5555", "xxx-xxx-5555"},
    };
    // A mismatch doesn't stop the loop, and the input is printed with it, so one run names each
    // failing row.
    for (const auto& [number, masked] : cases)
        EXPECT_EQ(ForgotPasswordValidateUserInteractor::getMaskedMobile(number), masked) << number;
}

}  // namespace
