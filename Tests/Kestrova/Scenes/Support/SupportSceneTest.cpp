/*
 * Drives the help screens as a user would and checks the screens, the recorded hits, the
 * handed-over mail and the stored account state. The fixture stacks the help list over settings,
 * and its helpers read the top of that stack, so they follow whichever screen the last tap opened.
 * Most tests open the list, pick an answer by row and press the bar button, settling the driver
 * after each step. Row numbers depend on the premium flag, so it is set before the list opens. Two
 * tests skip the list: one calls the text rebuilding directly, the other shows a hand-made
 * destructive answer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Scenes/Login/LoginViewController.h"
#include "Kestrova/Scenes/Settings/SettingsViewController.h"
#include "Kestrova/Scenes/Support/SupportCell.h"
#include "Kestrova/Scenes/Support/SupportModels.h"
#include "Kestrova/Scenes/Support/SupportViewController.h"
#include "Kestrova/Scenes/SupportDetails/SupportDetailDestructiveViewController.h"
#include "Kestrova/Scenes/SupportDetails/SupportDetailsViewController.h"
#include "Kestrova/Scenes/Welcome/WelcomeViewController.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerAccessoryExtensions.h"
#include "Kestrova/UI/GlobalViews/CustomInputAccessoryView.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/UI/Text/Font.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/MailComposeViewController.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Testing/MailRecorder.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"

using ui::testing::UITestDriver;

namespace {

class SupportScreenTest : public scenetest::SceneTest {
protected:
    // The setter returns the earlier availability, which is kept for TearDown because the setting
    // outlives a single test. The user's email turns up again in the mail body check, and the last
    // argument, "ada", is also the name the refresh token is stored under.
    void SetUp() override {
        SceneTest::SetUp();
        testing::installAllAppearanceHooks();
        previousMail_ = ui::testing::setMailServicesAvailable(true);
        KestrovaManager::user() = User("sub", "true", "+15551234567", "Ada", "Lovelace", "ada@example.com", "", "ada");
    }
    // The driver goes first, while the mail setting and the base fixture's state that its screens
    // were built on are still in place.
    void TearDown() override {
        driver_.reset();
        ui::testing::setMailServicesAvailable(previousMail_);
        SceneTest::TearDown();
    }

    // The settings screen, then the help list over it, as the user reaches them.
    void openHelpList() {
        // The settings screen is kept in a field so that a test can later prove, by comparing
        // pointers, that the stack returned to this very object and not to a new one.
        settings_ = SettingsViewController::getInstance();
        stack_ = ui::NavigationController::create(settings_);
        // The stack is on display before the help list is pushed, so the list appears over a
        // screen that is already showing. The push is not animated, and settle lets the remaining
        // work finish before a test reads rows.
        driver_ = std::make_unique<UITestDriver>(UITestDriver::show(stack_));
        help_ = SupportViewController::getInstance();
        stack_->pushViewController(help_, false);
        driver_->settle();
    }
    // Gives null when no view has this identifier or when the view found is not a table.
    std::shared_ptr<ui::TableView> table() const {
        return std::dynamic_pointer_cast<ui::TableView>(driver_->find("SupportTableView"));
    }
    // Reads titles from the cells in view, top to bottom. A row that is scrolled out, or whose
    // cell is not a SupportCell, adds nothing, so the result can be shorter than the table.
    std::vector<std::string> rowTitles() const {
        std::vector<std::string> titles;
        for (const auto& path : driver_->visibleRows(table()))
            if (auto cell = std::dynamic_pointer_cast<SupportCell>(table()->cellForRowAt(path)))
                titles.push_back(cell->supportCellView()->titleLabel()->text());
        return titles;
    }
    // Looked up afresh on each call, because the bar belongs to the top screen and that changes
    // with every push or pop. The stack must not be empty.
    std::shared_ptr<CustomInputAccessoryView> bar() const {
        auto top = stack_->viewControllers().back();
        return customInputAccessoryView(*top);
    }
    // A failed ASSERT ends this helper but not the test that called it, so callers go on to assert
    // the composer or alert they expect.
    void tapBarButton() {
        auto shown = bar();
        ASSERT_TRUE(shown);
        ASSERT_TRUE(driver_->tap(shown->bottomButton()));
        driver_->settle();
    }
    // Opens the answer at `row` of the help list.
    template <typename Screen>
    std::shared_ptr<Screen> openAnswer(int row) {
        // EXPECT is used because ASSERT cannot be used in a function that returns a value. If the
        // tap fails or opens another kind of screen, the cast below gives null, which callers test
        // before using the answer.
        EXPECT_TRUE(driver_->tapRow(table(), {0, row}));
        driver_->settle();
        return std::dynamic_pointer_cast<Screen>(stack_->viewControllers().back());
    }

    // What TearDown puts back; SetUp overwrites this initial value.
    bool previousMail_ = true;
    std::shared_ptr<SettingsViewController> settings_;
    std::shared_ptr<SupportViewController> help_;
    std::shared_ptr<ui::NavigationController> stack_;
    std::unique_ptr<UITestDriver> driver_;
};

// Question n sits at all[n - 1], so the list without premium, which skips all[3], lacks question
// 4. Question 5 then moves up to row 3, the row question 4 takes for premium users.
TEST_F(SupportScreenTest, ThePremiumQuestionIsListedOnlyForPremiumUsers) {
    std::vector<std::string> all;
    for (int n = 1; n <= 5; ++n) all.push_back(localizedString("QK_Support_FAQ_" + std::to_string(n)));
    openHelpList();
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{all[0], all[1], all[2], all[4]}));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("Support", "help-list")));
    // Releases the first display before openHelpList builds a second stack and driver.
    driver_.reset();

    AccountManager::sharedInstance().setIsPremiumUser(true);
    openHelpList();
    EXPECT_EQ(rowTitles(), all);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("Support", "help-list-premium")));
}

TEST_F(SupportScreenTest, PlainQuestionsOpenTheirAnswerAndReportTheTap) {
    openHelpList();
    // Rows count from 0, so row 1 is question 2.
    auto answer = openAnswer<SupportDetailsViewController>(1);
    ASSERT_TRUE(answer);
    // A destructive screen derived from the plain one would pass the cast in openAnswer too, so
    // this second cast rules it out.
    EXPECT_FALSE(std::dynamic_pointer_cast<SupportDetailDestructiveViewController>(answer));
    ASSERT_TRUE(answer->supportItem);
    EXPECT_EQ(answer->supportItem->itemName, localizedString("QK_Support_FAQ_2"));
    EXPECT_EQ(answer->supportItem->itemDescription, localizedString("QK_Support_FAQ_Description_2"));
    EXPECT_FALSE(answer->supportItem->isDestructive);
    auto taps = hitsNamed("action", localizedString("QK_Support_FAQ_2"));
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(tag(taps[0], "prop12"), "/Kestrova/App/Settings/FAQs");
    EXPECT_EQ(driver_->text("SupportDetailsTitleLabel"), localizedString("QK_Support_FAQ_2"));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("Support", "answer-with-bold-settings")));
}

// Needs no fixture, since the text is built by a static function from the answer and a font alone.
TEST(SupportAnswerTest, AnswersNamingSettingsAreRebuiltSentenceBySentenceWithTheItemsInBold) {
    auto font = ui::Font::systemFont(15);
    // One input with the full text expected back and the bold pieces expected in reading order.
    struct Case {
        std::string answer;
        std::string shown;
        std::vector<std::string> bold;
    };
    // The cases pin the edges. A closing full stop is added where it is missing, and not doubled
    // where it is present. "First...Then" loses its empty sentences and becomes "First.Then", with
    // no space put in. An answer that is just "Settings" gets no bold, while the same word inside
    // a longer sentence does.
    const std::vector<Case> cases = {
        {"Settings", "Settings.", {}},
        {"Open it. Go to Settings and tap Email Accounts, then Add another email",
         "Open it. Go to Settings and tap Email Accounts, then Add another email.",
         {"Settings", "Email Accounts", "Add another email"}},
        {"First...Then Email Accounts.", "First.Then Email Accounts.", {"Email Accounts"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.answer);
        auto text = SupportDetailsViewController::boldSettingsAnswer(testCase.answer, font);
        EXPECT_EQ(text.string(), testCase.shown);
        std::vector<std::string> bold;
        // A run counts as bold when its font equals the bold system font at 15, the size of the
        // font passed in; runs without a font are passed over.
        for (const auto& run : text.runs())
            if (run.attributes().font && *run.attributes().font == ui::Font::boldSystemFont(15))
                bold.push_back(text.substring(run.range).string());
        EXPECT_EQ(bold, testCase.bold);
    }
}

TEST_F(SupportScreenTest, TheMailButtonsWriteToSupportWithTheAppDetails) {
    openHelpList();
    tapBarButton();
    auto composer = std::dynamic_pointer_cast<ui::MailComposeViewController>(driver_->presentedViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->subject(), SUPPORT_EMAIL_SUBJECT);
    auto head = localizedString("QK_Support_FAQ_Mail_Body_HeadLine");
    // rfind with position 0 looks only at the start, so a result of 0 means the body begins with
    // this text: the headline, eight line breaks that leave room to write, then the dashed line.
    EXPECT_EQ(composer->messageBody().rfind(head + std::string(8, '\n') + "-----\n", 0), 0u);
    EXPECT_EQ(hitsNamed("action", localizedString("QK_Support_ButtonCell_Button_Title")).size(), 1u);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("Support", "support-mail")));
    ASSERT_TRUE(driver_->tap("MailComposeCancelButton"));
    driver_->settle();
    EXPECT_FALSE(driver_->presentedViewController()) << "cancelling dismisses the mail and shows nothing";

    // Cancelling left the help list on top, so row 0 can be tapped straight away.
    openAnswer<SupportDetailsViewController>(0);
    tapBarButton();
    composer = std::dynamic_pointer_cast<ui::MailComposeViewController>(driver_->presentedViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->subject(), SUPPORT_EMAIL_SUBJECT);
    // Hits add up over the test: the first came from the list's button and the second, taps[1],
    // from the answer's, whose path ends with the question's title.
    auto taps = hitsNamed("action", localizedString("QK_Support_ButtonCell_Button_Title"));
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(tag(taps[1], "prop12"), "/Kestrova/App/Settings/FAQs/" + localizedString("QK_Support_FAQ_1"));
}

// The person writes into the mail's body and sends it: the desktop's mail handler gets the whole mail as typed
// (recipient, subject, the written words between the headline and the app lines), from the help list and from
// an answer; a handler that refuses the mail is told in an alert and the screen stays.
TEST_F(SupportScreenTest, AWrittenHelpMailIsHandedOnWholeAndARefusalIsShown) {
    // Stands in for the desktop's mail program and keeps the last mail handed to it, so it has to
    // exist before Send is tapped.
    ui::testing::MailRecorder handler;
    openHelpList();
    tapBarButton();
    ASSERT_TRUE(std::dynamic_pointer_cast<ui::MailComposeViewController>(driver_->presentedViewController()));
    // Into the room left under the headline, as a person clicks there to write.
    auto body = driver_->find("MailComposeBody");
    ASSERT_TRUE(body);
    // Converts the body's bounds out of its own coordinates for tapAt. The offset of 40 and 44
    // from the top left corner lands below the headline, in the blank lines.
    const auto frame = body->convertRectTo(body->bounds(), nullptr);
    ASSERT_TRUE(driver_->tapAt({frame.minX() + 40, frame.minY() + 44}));
    driver_->type("The sphere shows an account I never had & I'd like it gone: 100% sure.");
    driver_->pressReturn();
    driver_->type("Thanks, Ada");
    driver_->runUntilIdle();
    // The return key must have become a single line break between the two typed pieces.
    EXPECT_NE(driver_->text("MailComposeBody").find("never had & I'd like it gone: 100% sure.\nThanks, Ada"),
              std::string::npos);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("Support", "support-mail-written")));
    ASSERT_TRUE(driver_->tap("MailComposeSendButton"));
    driver_->settle();
    EXPECT_FALSE(driver_->presentedViewController()) << "a mail handed on closes the sheet with no alert";
    EXPECT_EQ(driver_->text("HandOffNoticeText"),
              std::string("Your mail app has your message to ") + SUPPORT_EMAIL_ADDRESS)
        << "the person sees where the mail went";
    auto mail = handler.last();
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->recipients, std::vector<std::string>{SUPPORT_EMAIL_ADDRESS});
    EXPECT_EQ(mail->subject, SUPPORT_EMAIL_SUBJECT);
    const auto head = localizedString("QK_Support_FAQ_Mail_Body_HeadLine");
    EXPECT_EQ(mail->body.rfind(head, 0), 0u);
    EXPECT_NE(mail->body.find("I never had & I'd like it gone: 100% sure.\nThanks, Ada"), std::string::npos);
    EXPECT_NE(mail->body.find(": ada@example.com"), std::string::npos) << "the app lines stay under the words";
    EXPECT_NE(mail->url.find("%26%20I%27d"), std::string::npos) << "the link's text is percent-encoded";
    // The body checked above holds a plain "\n"; the conversion to CR LF applies to the link.
    EXPECT_NE(mail->url.find("%0D%0A"), std::string::npos) << "line breaks travel as CR LF";
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("Support", "support-mail-sent")));

    // From an answer, to a desktop that refuses the mail.
    ui::Application::shared().setURLOpener([](const std::string&) { return false; });
    openAnswer<SupportDetailsViewController>(0);
    tapBarButton();
    ASSERT_TRUE(driver_->tap("MailComposeBody"));
    driver_->type("Second try");
    ASSERT_TRUE(driver_->tap("MailComposeSendButton"));
    driver_->settle();
    // The opener belongs to the shared application, so it is cleared before the checks below,
    // where a failed ASSERT would end the test.
    ui::Application::shared().setURLOpener(nullptr);
    ASSERT_TRUE(driver_->alert()) << "the person learns that the mail did not go";
    EXPECT_EQ(driver_->alert()->message(),
              std::optional<std::string>(std::string("The message could not be handed to your mail app. Write to ") +
                                         SUPPORT_EMAIL_ADDRESS + " from your own mail."))
        << "the alert names the address to write to instead";
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("Support", "support-mail-refused")));
    ASSERT_TRUE(driver_->tapAlertAction("Ok"));
    // Closing the alert leaves the answer open, so the person can try again.
    EXPECT_EQ(stack_->viewControllers().back()->className(), "SupportDetailsViewController");
}

TEST_F(SupportScreenTest, CancellingPremiumAsksFirstThenSwitchesItOffOnTheDeviceAndReturnsToSettings) {
    AccountManager::sharedInstance().setIsPremiumUser(true);
    openHelpList();
    // With premium on, row 3 is question 4.
    auto answer = openAnswer<SupportDetailDestructiveViewController>(3);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->isCancelPremiumScreen());
    EXPECT_EQ(UITestDriver::textOf(*bar()->bottomButton()),
              localizedString("QK_Support_Yes_Cancel_Premium_Button_Title"));
    // Colour parts run from 0 to 1, so 218, 38 and 81 out of 255 give about 0.85, 0.15 and 0.32, a
    // strong red.
    EXPECT_EQ(bar()->bottomButton()->backgroundColor(), ui::Color::rgba(218 / 255.0, 38 / 255.0, 81 / 255.0, 1));
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Settings/FAQs/HowDoICancelPremium").size(), 1u);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("Support", "cancel-premium-answer")));

    tapBarButton();
    ASSERT_TRUE(driver_->alert());
    EXPECT_EQ(driver_->alert()->alertTitle(), localizedString("QK_Cancel_Premium"));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("Support", "cancel-premium-confirmation")));
    ASSERT_TRUE(driver_->tapAlertAction(localizedString("QK_No_Thanks")));
    driver_->settle();
    // Refusing must change nothing: the flag stays on and the same answer object is still on top.
    EXPECT_TRUE(AccountManager::sharedInstance().isPremiumUser());
    EXPECT_EQ(stack_->viewControllers().back(), answer);

    // The first alert is gone, so the button has to be pressed again to raise a new one.
    tapBarButton();
    ASSERT_TRUE(driver_->tapAlertAction(localizedString("QK_Yes_Cancel")));
    driver_->settle();
    EXPECT_FALSE(AccountManager::sharedInstance().isPremiumUser());
    // Both the answer and the help list are popped, back to the settings object the stack began
    // with.
    EXPECT_EQ(stack_->viewControllers().back(), settings_);
    auto confirmed = hitsNamed("action", "Yes Cancel Premium");
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ(tag(confirmed[0], "eVar233"), "Free");
}

TEST_F(SupportScreenTest, DeletingTheAccountAsksFirstThenSignsOutOnTheDeviceOnly) {
    UserKeychainStorageWorker::storeAccessToken("access-1");
    UserKeychainStorageWorker::storeRefreshToken("refresh-1", "ada");
    openHelpList();
    // The same row as in the premium test, but without premium question 4 is missing, so row 3 is
    // question 5.
    auto answer = openAnswer<SupportDetailDestructiveViewController>(3);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->isCancelPremiumScreen());
    EXPECT_EQ(UITestDriver::textOf(*bar()->bottomButton()),
              localizedString("QK_Support_Yes_Delete_My_Account_Button_Title"));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("Support", "delete-account-answer")));

    tapBarButton();
    ASSERT_TRUE(driver_->alert());
    EXPECT_EQ(driver_->alert()->alertTitle(), localizedString("QK_Delete_Account"));
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Settings/FAQs/DeleteMyAccount/Overlay/Confirmation").size(), 1u);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("Support", "delete-account-confirmation")));
    ASSERT_TRUE(driver_->tapAlertAction(localizedString("QK_Cancel")));
    driver_->settle();
    // Cancelling keeps the user signed in.
    EXPECT_TRUE(KestrovaManager::user());

    tapBarButton();
    ASSERT_TRUE(driver_->tapAlertAction(localizedString("QK_Delete")));
    driver_->settle();
    // The old screens are replaced within the same navigation stack: welcome at the bottom and
    // login over it, which leaves the person a way back to welcome.
    auto screens = stack_->viewControllers();
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<WelcomeViewController>(screens[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(screens[1]));
    EXPECT_FALSE(KestrovaManager::user());
    EXPECT_FALSE(UserKeychainStorageWorker::getAccessToken());
    // Signing out clears the user and the access token but leaves the refresh token stored, and
    // this check holds that difference in place.
    EXPECT_EQ(UserKeychainStorageWorker::getRefreshToken(), std::optional<std::string>("refresh-1"));
}

TEST_F(SupportScreenTest, TheDestructiveAnswerListsItsOptionsInOrder) {
    auto answer = SupportDetailDestructiveViewController::getInstance();
    SupportItem item(localizedString("QK_Support_FAQ_5"), localizedString("QK_Support_FAQ_Description_5"));
    item.isDestructive = true;
    item.options = {{nullptr, "First"}, {nullptr, "Second"}};
    // The item is handed over before the screen is shown, so its options are there when the rows
    // are built.
    answer->supportItem = item;
    stack_ = ui::NavigationController::create(answer);
    driver_ = std::make_unique<UITestDriver>(UITestDriver::show(stack_));
    auto rows = answer->optionsStackView->arrangedSubviews();
    // Guards the two index reads below; the rows must follow the order of item.options.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(UITestDriver::textOf(*rows[0]).find("First") != std::string::npos, true);
    EXPECT_EQ(UITestDriver::textOf(*rows[1]).find("Second") != std::string::npos, true);
}

}  // namespace
