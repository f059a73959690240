/*
 * Drives the form for adding a further email address through the UI and checks where each typed
 * address leads. The fixture seeds a user and one connected mailbox before each test; openForm
 * then has to run before anything is typed or tapped. Results are read from the views found by
 * name, from the top or presented controller, and from shared state such as
 * KestrovaManager::connectedEmail() and GlobalVariables::isSignUpFlow(). That state outlives a
 * single form, so the tests that check it set it to a known value first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Scenes/AdditionalEmailScene/AdditionalEmailSceneViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncInboxScene/SignupSyncInboxViewController.h"
#include "Kestrova/Scenes/UnsupportedEmailScene/UnsupportedEmailViewController.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Utils.h"
#include "Kestrova/Core/Workers/EmailAccountsResponseModel.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Tests/Kestrova/Scenes/SyncEmails/SyncEmailsTestSupport.h"

namespace {

// The header colour expected while the field is being edited. Channels run from 0 to 1, so this is
// 7, 184 and 255 out of 255; the .0 matters, because 7 / 255 in integers would be 0.
ui::Color additionalActiveBlue() { return ui::Color::rgba(7 / 255.0, 184 / 255.0, 1, 1); }
// The header colour expected after a rejected address: 255, 105 and 105 out of 255.
ui::Color errorRed() { return ui::Color::rgba(1, 105 / 255.0, 105 / 255.0, 1); }

class AdditionalEmailTest : public syncemailstest::SyncEmailsTest {
protected:
    void SetUp() override {
        // The base fixture goes first, so the user and the mailbox list written below are not
        // replaced by its own set-up.
        SyncEmailsTest::SetUp();
        KestrovaManager::user() = User("sub", "true", "+15551234567", "Ann", "Lee", "ann@gmail.com", "", "ann");
        auto connected = EmailAccountsResponseModel::create();
        connected->emailAccountId = 7;
        // The capitals are deliberate test data: the duplicate test types the same address with
        // different capitals, which proves that the comparison ignores case.
        connected->emailAddress = "Bob@Outlook.com";
        AccountManager::sharedInstance().setConnectedEmailAddressArray({connected});
    }
    // The form pushed over the screen that offers it, as the user reaches it.
    void openForm() {
        // A plain root controller lies under the form, so the stack holds two controllers and
        // closing the form has somewhere to return to.
        show(ui::ViewController::create());
        stack_->pushViewController(AdditionalEmailSceneViewController::getInstance(), false);
        // The push has to finish before top() is read on the next line.
        driver_->settle();
        ASSERT_TRUE(std::dynamic_pointer_cast<AdditionalEmailSceneViewController>(top()));
    }
    // Taps the field for focus and then types, without clearing what is there. The short advance
    // gives the form time to react before the caller looks at the header, the error or the button.
    void typeIntoField(const std::string& text) {
        ASSERT_TRUE(driver_->tap("AdditionalEmailField"));
        driver_->type(text);
        driver_->advance(0.1);
    }
    // A missing bar also counts as a disabled button, which is why the first test asserts bar()
    // before relying on a false result.
    bool mainButtonEnabled() const { return bar() && bar()->enableBottomButton(); }
    // Gives null when no such view is on screen; the tests use that null to recognise the empty
    // state.
    std::shared_ptr<ui::Label> header() const {
        return std::dynamic_pointer_cast<ui::Label>(driver_->find("AdditionalEmailHeader"));
    }
    std::string fieldText() const { return driver_->text("AdditionalEmailField"); }
};

// Walks one form through empty, active, completed and error, then back to empty. Each step starts
// from the text and focus the previous one left, so the order cannot be changed freely.
TEST_F(AdditionalEmailTest, TheFieldGoesThroughItsFourStates) {
    openForm();
    EXPECT_TRUE(stack_->isNavigationBarHidden());
    EXPECT_EQ(driver_->text("AdditionalEmailTitle"), localizedString("QK_Additional_Email_ScreenTitle"));
    EXPECT_FALSE(header()) << "empty: no header";
    ASSERT_TRUE(bar());
    EXPECT_EQ(ui::testing::UITestDriver::textOf(*bar()->bottomButton()), localizedString("QK_Next"));
    EXPECT_FALSE(mainButtonEnabled());
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("AdditionalEmail", "empty")));

    typeIntoField("ann.lee@gmail.com");
    ASSERT_TRUE(header());
    EXPECT_EQ(header()->textColor(), additionalActiveBlue());
    EXPECT_TRUE(mainButtonEnabled());
    EXPECT_FALSE(driver_->find("AdditionalEmailErrorMessage"));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("AdditionalEmail", "active")));

    // A tap outside the field ends editing: header and line turn white.
    ASSERT_TRUE(driver_->tapAt({200, 450}));
    driver_->settle();
    ASSERT_TRUE(header());
    EXPECT_EQ(header()->textColor(), ui::Color::whiteColor());
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("AdditionalEmail", "completed")));

    // One character before "@" is a format error once the main button is tapped.
    ASSERT_TRUE(driver_->tap("AdditionalEmailField"));
    driver_->selectAll();
    driver_->type("a@gmail.com");
    ASSERT_TRUE(tapMainButton());
    ASSERT_TRUE(driver_->find("AdditionalEmailErrorMessage"));
    EXPECT_EQ(driver_->text("AdditionalEmailErrorMessage"), localizedString("QK_EmailField_ErrorMessage"));
    EXPECT_EQ(header()->textColor(), errorRed());
    EXPECT_FALSE(mainButtonEnabled());
    EXPECT_EQ(fieldText(), "a@gmail.com") << "the text stays for the user to correct";
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("AdditionalEmail", "error")));

    // The next keystroke clears the error; deleting everything empties the field's state again.
    driver_->type("x");
    // The error goes away on the keystroke itself, before the address is checked again, and the
    // button can be tapped once more.
    EXPECT_FALSE(driver_->find("AdditionalEmailErrorMessage"));
    EXPECT_TRUE(mainButtonEnabled());
    driver_->pressBackspace(12);
    driver_->advance(0.1);
    EXPECT_EQ(fieldText(), "");
    EXPECT_FALSE(header());
    EXPECT_FALSE(mainButtonEnabled());
}

// Unlike a format error, a duplicate is reported without tapping the main button, as soon as the
// typed text equals a connected address.
TEST_F(AdditionalEmailTest, AnAlreadyConnectedAddressIsCaughtWhileTyping) {
    openForm();
    typeIntoField("BOB@outlook.co");
    EXPECT_FALSE(driver_->find("AdditionalEmailErrorMessage"));
    driver_->type("m");
    driver_->advance(0.1);
    ASSERT_TRUE(driver_->find("AdditionalEmailErrorMessage"));
    EXPECT_EQ(driver_->text("AdditionalEmailErrorMessage"), localizedString("QK_Email_Already_Exists_ErrorMessage"));
    EXPECT_FALSE(mainButtonEnabled());
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("AdditionalEmail", "duplicate")));
    // A trailing space still matches once trimmed.
    driver_->type(" ");
    driver_->advance(0.1);
    EXPECT_TRUE(driver_->find("AdditionalEmailErrorMessage"));
    EXPECT_FALSE(mainButtonEnabled());
}

TEST_F(AdditionalEmailTest, EachKindOfAddressTakesItsRoad) {
    // The roads differ in how they show: inboxSync puts a new controller on top, unsupported
    // presents one over the form, and formatError stays on the form with a message.
    enum class Road { inboxSync, unsupported, formatError };
    struct Case {
        std::string typed;
        Road road;
    };
    const Case cases[] = {
        {"Ann.Lee@Gmail.com", Road::inboxSync},
        {"carl@hotmail.com", Road::inboxSync},
        {"ann@yahoo.com", Road::unsupported},
        {"ann@aol.com", Road::unsupported},
        {"ann@live.com", Road::unsupported},
        {"ann@gmail.com ", Road::unsupported},
        {"ann@gmail.co", Road::formatError},
        {"a@gmail.com", Road::formatError},
        {"ann..lee@gmail.com", Road::formatError},
        {"ann", Road::formatError},
        {" ", Road::formatError},
    };
    for (const auto& each : cases) {
        // The quotes keep the trailing space and the lone space visible in a failure message.
        SCOPED_TRACE("'" + each.typed + "'");
        // Both values are set again for every case, because the inboxSync road changes them. The
        // earlier address serves as a marker: if it is still there afterwards, the road left the
        // connected mailbox alone.
        GlobalVariables::isSignUpFlow() = true;
        KestrovaManager::connectedEmail() = ConnectedEmail("earlier@gmail.com");
        openForm();
        typeIntoField(each.typed);
        ASSERT_TRUE(mainButtonEnabled());
        ASSERT_TRUE(tapMainButton());
        switch (each.road) {
        case Road::inboxSync: {
            auto lowered = platform::text::lowercased(each.typed);
            ASSERT_TRUE(std::dynamic_pointer_cast<SignupSyncInboxViewController>(top()));
            EXPECT_FALSE(GlobalVariables::isSignUpFlow());
            ASSERT_TRUE(KestrovaManager::connectedEmail());
            EXPECT_EQ(KestrovaManager::connectedEmail()->email, lowered);
            EXPECT_EQ(KestrovaManager::connectedEmail()->emailProviderModel.emailId, lowered);
            EXPECT_EQ(KestrovaManager::connectedEmail()->emailProviderModel.emailProvider,
                      Utils::getEmailProvider(lowered));
            // Only the address and its provider are recorded at this point; success stays false
            // since no sign-in has taken place.
            EXPECT_FALSE(KestrovaManager::connectedEmail()->emailProviderModel.isSuccess);
            EXPECT_EQ(driver_->text("SignupSyncInboxEmailAddress"), lowered);
            break;
        }
        case Road::unsupported:
            EXPECT_TRUE(std::dynamic_pointer_cast<UnsupportedEmailViewController>(driver_->presentedViewController()));
            EXPECT_EQ(KestrovaManager::connectedEmail()->email, "earlier@gmail.com");
            EXPECT_TRUE(GlobalVariables::isSignUpFlow());
            break;
        case Road::formatError:
            EXPECT_TRUE(std::dynamic_pointer_cast<AdditionalEmailSceneViewController>(top()));
            EXPECT_FALSE(driver_->presentedViewController());
            EXPECT_EQ(driver_->text("AdditionalEmailErrorMessage"), localizedString("QK_EmailField_ErrorMessage"));
            EXPECT_EQ(KestrovaManager::connectedEmail()->email, "earlier@gmail.com");
            break;
        }
    }
}

TEST_F(AdditionalEmailTest, TheUnsupportedScreenClosesAtOnceAndLeavesTheFormAsItWas) {
    openForm();
    typeIntoField("ann@aol.com");
    // Counted after typing, so the comparison at the end covers just the visits to the unsupported
    // screen and the way back.
    auto reports = sink_->records().size();
    ASSERT_TRUE(tapMainButton());
    auto unsupported = std::dynamic_pointer_cast<UnsupportedEmailViewController>(driver_->presentedViewController());
    ASSERT_TRUE(unsupported);
    EXPECT_EQ(driver_->text("UnsupportedEmailTitle"), localizedString("QK_Unsupported_Screen_Title_Label"));
    EXPECT_EQ(driver_->text("UnsupportedEmailStayTuned"), localizedString("QK_Unsupported_StayTune_Detail_Label"));
    EXPECT_EQ(driver_->text("UnsupportedEmailInformationTitle"),
              localizedString("QK_Unsupported_Screen_Information_Title_Label"));
    EXPECT_EQ(driver_->text("UnsupportedEmailUpdates"), localizedString("QK_Unsupported_UpdatedEmail_Label_Text"));
    // While the unsupported screen is presented, bar() returns that screen's bar, as its different
    // button text shows.
    ASSERT_TRUE(bar());
    EXPECT_EQ(ui::testing::UITestDriver::textOf(*bar()->bottomButton()), localizedString("QK_Signup_For_Updates"));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("UnsupportedEmail", "unsupported")));

    ASSERT_TRUE(driver_->tap("UnsupportedEmailCancelButton"));
    driver_->runUntilIdle();
    // This is checked before settle(), which would give a closing animation time to finish and
    // hide the difference.
    EXPECT_FALSE(driver_->presentedViewController()) << "closed without animation";
    driver_->settle();
    EXPECT_EQ(fieldText(), "ann@aol.com");
    // The text is kept but the button stays disabled until the next edit.
    EXPECT_FALSE(mainButtonEnabled());

    // The bar's main button closes it the same way.
    typeIntoField(" ");
    driver_->pressBackspace();
    ASSERT_TRUE(tapMainButton());
    ASSERT_TRUE(driver_->presentedViewController());
    // The same helper now taps the presented screen's button, not the form's, and so closes the
    // screen.
    ASSERT_TRUE(tapMainButton());
    EXPECT_FALSE(driver_->presentedViewController());
    EXPECT_EQ(sink_->records().size(), reports) << "neither screen reports anything";
}

TEST_F(AdditionalEmailTest, ClosingTheFormReturnsToTheFirstMailboxFlow) {
    // Starts from false so that the true expected below can only come from closing the form.
    GlobalVariables::isSignUpFlow() = false;
    openForm();
    ASSERT_TRUE(driver_->tap("AdditionalEmailCloseButton"));
    driver_->settle();
    EXPECT_EQ(stack_->viewControllers().size(), 1u);
    EXPECT_TRUE(GlobalVariables::isSignUpFlow());
}

}  // namespace
