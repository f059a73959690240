/*
 * Drives the password and instruction screens through a navigation stack, with a test driver that
 * taps, types and reads views by identifier. Which mailbox a screen speaks of comes from global
 * state: a sign-up flag together with either KestrovaManager's user or its connected mailbox. A
 * test therefore sets that state first, then calls show(), and afterwards looks at the top of the
 * stack and at KestrovaManager to see where the user landed and what was kept.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Scenes/IMAPInstructionScene/IMAPInstructionViewController.h"
#include "Kestrova/Scenes/IMAPLoginScene/IMAPLoginViewController.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerAccessoryExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Platform/UI/Testing/WebViewRecorder.h"
#include "Platform/UI/Views/WebView.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"

using ui::testing::UITestDriver;

namespace {

// The password and access instruction screens of a Yahoo or AOL mailbox, for the user's own mailbox while
// signing up or for one being added.
class IMAPLoginScreenTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        testing::installAllAppearanceHooks();
    }
    void TearDown() override {
        // As a member the driver would live until the fixture is destroyed, after the base class
        // has torn down, so it is let go here first.
        driver_.reset();
        SceneTest::TearDown();
    }

    // Sets the flag as well as the mailbox, so an earlier ownMailbox() in the same test does not
    // leave the sign-up flow switched on. Call it before show().
    static void mailboxBeingAdded(const std::string& address) {
        GlobalVariables::isSignUpFlow() = false;
        KestrovaManager::connectedEmail() = ConnectedEmail(address);
    }
    // The provider is worked out from the address, and the user is handed to the manager only once
    // it is complete.
    static void ownMailbox(const std::string& address) {
        GlobalVariables::isSignUpFlow() = true;
        User user("ann");
        user.setEmail(address);
        user.emailProviderModel =
            EmailProviderModel(false, address, std::nullopt, getEmailProvider(address), std::nullopt);
        KestrovaManager::user() = user;
    }
    // The screen is pushed above a blank root, which gives Back something to return to. A new
    // driver is built before the assignment destroys the old one, so a test that shows a second
    // screen resets driver_ beforehand.
    void show(std::shared_ptr<ui::ViewController> screen) {
        stack_ = ui::NavigationController::create(ui::ViewController::create());
        driver_ = std::make_unique<UITestDriver>(UITestDriver::show(stack_));
        stack_->pushViewController(std::move(screen), false);
        driver_->settle();
    }
    // Looks at the top controller on each call, so after a push it answers for the new screen. The
    // result can be empty, which is why tests assert it before use.
    std::shared_ptr<CustomInputAccessoryView> bar() const {
        return customInputAccessoryView(*stack_->viewControllers().back());
    }
    std::string text(const std::string& identifier) const { return driver_->text(identifier); }
    // The driver finds only what is shown.
    bool shown(const std::string& identifier) const { return driver_->find(identifier) != nullptr; }

    std::shared_ptr<ui::NavigationController> stack_;
    std::unique_ptr<UITestDriver> driver_;
};

TEST_F(IMAPLoginScreenTest, TheProviderSectionNamesTheMailboxForEachFlow) {
    struct Case {
        const char* name;
        bool signUp;
        std::string address;
        std::string title;
        bool logo;
        std::string shownAddress;
    };
    // The same provider is titled "Aol" for the user's own mailbox and "AOL" for an added one.
    // Gmail, which is neither Yahoo nor AOL, gets no title, logo or address.
    const Case cases[] = {
        {"own yahoo", true, "ann@yahoo.com", "YAHOO", true, "ann@yahoo.com"},
        {"own aol", true, "ann@aol.com", "Aol", true, "ann@aol.com"},
        {"added aol", false, "bob@aol.com", "AOL", true, "bob@aol.com"},
        {"added gmail", false, "bob@gmail.com", "", false, ""},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        if (testCase.signUp) ownMailbox(testCase.address);
        else mailboxBeingAdded(testCase.address);
        show(IMAPLoginViewController::getInstance());
        EXPECT_EQ(text("IMAPLoginProviderName"), testCase.title);
        EXPECT_EQ(text("IMAPLoginEmailLabel"), testCase.shownAddress);
        auto logo = std::dynamic_pointer_cast<ui::ImageView>(driver_->find("IMAPLoginProviderLogo"));
        // A missing view, a view of another type and an image view without an image all count as
        // no logo.
        EXPECT_EQ(logo && logo->image() != nullptr, testCase.logo);
        if (std::string(testCase.name) == "added aol") {
            ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("IMAPLogin", "empty")));
        }
        driver_.reset();
    }
}

TEST_F(IMAPLoginScreenTest, NextKeepsThePasswordExactlyAsTypedAndOpensTheInstructions) {
    mailboxBeingAdded("bob@yahoo.com");
    show(IMAPLoginViewController::getInstance());
    ASSERT_TRUE(bar());
    EXPECT_FALSE(bar()->enableBottomButton());
    EXPECT_FALSE(shown("IMAPLoginPasswordHeader"));

    ASSERT_TRUE(driver_->tap("IMAPLoginPasswordField"));
    // The blanks at both ends and in the middle are part of the password. They make it 11
    // characters long, the number of backspaces that empties the field further down.
    driver_->type(" pass word ");
    driver_->advance(0.2);
    EXPECT_TRUE(bar()->enableBottomButton());
    EXPECT_TRUE(shown("IMAPLoginPasswordHeader"));
    EXPECT_TRUE(shown("IMAPLoginShowHidePasswordButton"));
    auto field = std::dynamic_pointer_cast<ui::TextField>(driver_->find("IMAPLoginPasswordField"));
    EXPECT_TRUE(field->isSecureTextEntry());
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("IMAPLogin", "typed")));

    // Holding the eye shows the password and changes nothing in it.
    auto eye = driver_->find("IMAPLoginShowHidePasswordButton");
    // Press and release are sent as separate events so that the state in between can be read; a
    // tap would do both at once.
    std::dynamic_pointer_cast<ui::Control>(eye)->sendActions(ui::ControlEvent::touchDown);
    driver_->settle();
    EXPECT_FALSE(field->isSecureTextEntry());
    EXPECT_EQ(field->text(), " pass word ");
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("IMAPLogin", "shown")));
    // Letting go with the finger moved off the eye must hide the password too, not only a release
    // on top of it.
    std::dynamic_pointer_cast<ui::Control>(eye)->sendActions(ui::ControlEvent::touchUpOutside);
    EXPECT_TRUE(field->isSecureTextEntry());

    // Deleting everything switches Next off again.
    driver_->pressBackspace(11);
    driver_->advance(0.2);
    EXPECT_FALSE(bar()->enableBottomButton());
    EXPECT_FALSE(shown("IMAPLoginPasswordHeader"));
    // The field was just emptied, so the password is typed again to enable Next before it is
    // tapped.
    driver_->type(" pass word ");
    driver_->advance(0.2);

    ASSERT_TRUE(driver_->tap(bar()->bottomButton()));
    driver_->settle();
    EXPECT_EQ(KestrovaManager::connectedEmail()->emailProviderModel.password, " pass word ");
    EXPECT_TRUE(std::dynamic_pointer_cast<IMAPInstructionViewController>(stack_->viewControllers().back()));
    // The search text leaves out the outer blanks, so it would find the password in the analytics
    // whether or not it had been trimmed.
    EXPECT_EQ(allAnalyticsText().find("pass word"), std::string::npos);
}

TEST_F(IMAPLoginScreenTest, BackLeavesNothingStoredAndIsNoted) {
    mailboxBeingAdded("bob@yahoo.com");
    show(IMAPLoginViewController::getInstance());
    ASSERT_TRUE(driver_->tap("IMAPLoginPasswordField"));
    // Typing alone stores nothing: the mailbox still has no password after Back, although the
    // field held one.
    driver_->type("secret");
    ASSERT_TRUE(driver_->tap("IMAPLoginBackButton"));
    driver_->settle();
    // Only the blank root from show() is left.
    EXPECT_EQ(stack_->viewControllers().size(), 1u);
    EXPECT_TRUE(GlobalVariables::imapLoginScreenBackButtonPressed());
    EXPECT_FALSE(KestrovaManager::connectedEmail()->emailProviderModel.password);
}

TEST_F(IMAPLoginScreenTest, TheInstructionsNameTheProviderAndLeadToItsSignInPage) {
    // Created before the button opens the web login, so that the page's first request is already
    // recorded, and kept until the test ends.
    ui::testing::WebViewRecorder engine;  // the provider's own page, without an engine process
    mailboxBeingAdded("bob@aol.com");
    show(IMAPInstructionViewController::getInstance());
    EXPECT_EQ(text("IMAPInstructionProviderName"), "Aol");
    auto instruction = text("IMAPInstructionText");
    // The text is checked both ways, since a wording that adds Aol but still mentions Yahoo would
    // mislead the user.
    EXPECT_EQ(instruction.find("Yahoo"), std::string::npos);
    EXPECT_NE(instruction.find("Aol"), std::string::npos);
    EXPECT_NE(text("IMAPInstructionStepOne").find("Aol"), std::string::npos);
    ASSERT_TRUE(bar());
    // There is nothing to fill in on this screen, so the button is enabled from the start.
    EXPECT_TRUE(bar()->enableBottomButton());
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("IMAPInstruction", "aol")));
    ASSERT_TRUE(driver_->tap(bar()->bottomButton()));
    driver_->settle();
    // The app's own web login, on AOL's sign-in page.
    ASSERT_EQ(stack_->viewControllers().back()->className(), "EmailLoginWebViewController");
    auto page = std::dynamic_pointer_cast<ui::WebView>(driver_->find("EmailLoginWebView"));
    ASSERT_TRUE(page);
    // The whole list is compared, so a second request would fail the test just as a wrong address
    // would.
    EXPECT_EQ(engine.requests(*page), std::vector<std::string>{AOL_EMAIL_LOGIN_URL});
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("IMAPInstruction", "aol-web-login")));
    driver_.reset();

    mailboxBeingAdded("bob@yahoo.com");
    show(IMAPInstructionViewController::getInstance());
    EXPECT_EQ(text("IMAPInstructionProviderName"), "YAHOO");
    // For Yahoo the localized text appears unchanged, whereas the AOL screen above must not
    // contain that provider's name.
    EXPECT_EQ(text("IMAPInstructionText"), localizedString("QK_IMAP_Instruction_Text"));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("IMAPInstruction", "yahoo")));
}

}  // namespace
