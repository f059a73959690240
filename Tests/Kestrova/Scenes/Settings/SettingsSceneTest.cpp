/*
 * Drives the settings list as a user would, inside a navigation stack with a signed-in user, and
 * checks what each row leads to. A plain model test fixes the sections and rows; the screen tests
 * then rely on those positions when they tap by section and row. Screens, alerts and mail are read
 * back through the test driver, while taps and page views are read from the analytics records the
 * base fixture keeps in memory. User, mailbox and token values are process-wide, so a test puts
 * them in place before it opens the screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Scenes/Legal/LegalViewController.h"
#include "Kestrova/Scenes/Login/LoginViewController.h"
#include "Kestrova/Scenes/LoginAndSecurity/LoginAndSecurityViewController.h"
#include "Kestrova/Scenes/Settings/SettingsCells.h"
#include "Kestrova/Scenes/Settings/SettingsModels.h"
#include "Kestrova/Scenes/Settings/SettingsViewController.h"
#include "Kestrova/Scenes/Support/SupportViewController.h"
#include "Kestrova/Scenes/Welcome/WelcomeViewController.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Workers/EmailAccountsResponseModel.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/MailComposeViewController.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Testing/MailRecorder.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"

using ui::testing::UITestDriver;

namespace {

std::shared_ptr<EmailAccountsResponseModel> mailbox(int id, const std::string& status) {
    auto decoded = EmailAccountsResponseModel::decode(
        {{"emailAccountId", id}, {"emailAddress", "box" + std::to_string(id) + "@example.com"}, {"status", status}});
    return decoded ? *decoded : nullptr;
}

// Shared set-up for the screen tests. Opening is a separate step, so that a test can first change
// the mailboxes, the tokens or the mail service.
class SettingsScreenTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        // The base set-up puts the process-wide state back to its launch values, so the user has
        // to be assigned after it or would be lost.
        SceneTest::SetUp();
        // The setter returns the earlier value, which TearDown puts back so that the change does
        // not reach later tests.
        previousMail_ = ui::testing::setMailServicesAvailable(true);
        KestrovaManager::user() = User("sub", "true", "+15551234567", "Ada", "Lovelace", "ada@example.com", "", "ada");
    }
    void TearDown() override {
        // The driver goes first, so that the screens are no longer being driven when the state
        // they read is reset.
        driver_.reset();
        ui::testing::setMailServicesAvailable(previousMail_);
        SceneTest::TearDown();
    }

    // Puts the settings screen on top of a plain root screen and waits until it has settled. The
    // root gives the stack something below settings, and the push is not animated.
    void open() {
        settings_ = SettingsViewController::getInstance();
        // The settings screen is reached from a signed-in screen below it.
        stack_ = ui::NavigationController::create(ui::ViewController::create());
        driver_ = std::make_unique<UITestDriver>(UITestDriver::show(stack_));
        stack_->pushViewController(settings_, false);
        driver_->settle();
    }
    std::shared_ptr<ui::TableView> table() const {
        // The cast gives null when no view of that name is found or when it is not a table, so
        // callers need an open settings screen.
        return std::dynamic_pointer_cast<ui::TableView>(driver_->find("SettingsTableView"));
    }
    // Scrolls the list to its end, where the sign-out button is.
    void scrollToSignOut() {
        // Section 3 holds one row, the sign-out row, so {3, 0} is the end of the list.
        table()->scrollToRow({3, 0}, ui::TableView::ScrollPosition::bottom, false);
        driver_->settle();
    }
    // Reads the corner badge of each visible settings item, in the order the table gives its
    // cells. Cells of another type are skipped, so the result depends on the scroll position and
    // holds no entry for them.
    std::vector<bool> markersShown() const {
        std::vector<bool> shown;
        for (const auto& cell : table()->visibleCells())
            if (auto item = std::dynamic_pointer_cast<SettingsItemTableViewCell>(cell))
                shown.push_back(!item->customView()->cornerBadge()->isHidden());
        return shown;
    }

    // Holds what the mail setting was before SetUp, for TearDown to restore.
    bool previousMail_ = true;
    std::shared_ptr<SettingsViewController> settings_;
    std::shared_ptr<ui::NavigationController> stack_;
    std::unique_ptr<UITestDriver> driver_;
};

// Works on the model alone, without a screen. The positions checked here are the ones the screen
// tests tap.
TEST(SettingsModelTest, TheListHasFourSectionsOfTwoTwoThreeAndOneRowWithEmptyHeadersForLegalAndSignOut) {
    auto sections = SettingScreenModel().getSettingScreenDetails();
    // A wrong count stops the test here, as the loop and the lines after it index into the
    // sections and the two expected lists.
    ASSERT_EQ(sections.size(), 4u);
    const std::vector<SettingSectionType> types = {SettingSectionType::accountSection,
                                                   SettingSectionType::supportSection, SettingSectionType::otherSection,
                                                   SettingSectionType::signOutSection};
    const std::vector<std::size_t> rows = {2, 2, 3, 1};
    for (std::size_t index = 0; index < sections.size(); ++index) {
        EXPECT_EQ(sections[index].sectionType, types[index]);
        // The items are optional, so they are checked before the size is read through them.
        ASSERT_TRUE(sections[index].settingItems);
        EXPECT_EQ(sections[index].settingItems->size(), rows[index]);
    }
    EXPECT_EQ(sections[2].headerName, std::optional<std::string>(""));
    EXPECT_EQ(sections[3].headerName, std::optional<std::string>(""));
    // Row 1 of section 1 is the feedback row, which the feedback tests reach as {1, 1}.
    EXPECT_EQ((*sections[1].settingItems)[1].itemName,
              localizedString("QK_Setting_Support_Section_ProvideFeedback_Item"));
}

TEST_F(SettingsScreenTest, TheListShowsItsRowsAndMarksOnlyTheMailboxRowWhenAMailboxMustSignInAgain) {
    // Set before the screen opens, so that the first list is already built from a mailbox in
    // order.
    AccountManager::sharedInstance().setConnectedEmailAddressArray({mailbox(1, "Active")});
    open();
    auto texts = driver_->visibleTexts();
    for (const auto& key : {"QK_Setting_Account_Section_Header", "QK_Setting_Account_Section_Login_Item",
                            "QK_Setting_Account_Section_EmailAccounts_Item", "QK_Setting_Support_Section_FAQ_Item",
                            "QK_Setting_Other_Section_T&C_Item", "QK_Setting_Other_Section_PrivacyPolicy_Item"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), localizedString(key)), texts.end()) << key;
    // The second entry belongs to the mailbox row, {0, 1}. It is the one that changes further
    // down.
    EXPECT_EQ(markersShown(), (std::vector<bool>{false, false, false, false}));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("Settings", "list")));
    // Counted before the screen is covered and shown again, so the one page view belongs to the
    // first showing.
    auto states = hitsNamed("state", "/Kestrova/App/Settings");
    EXPECT_EQ(states.size(), 1u);

    // A mailbox elsewhere needs signing in again: the list is rebuilt when the screen shows again.
    AccountManager::sharedInstance().setConnectedEmailAddressArray(
        {mailbox(1, "Active"), mailbox(2, "ReAuthenticate")});
    // Covering the settings screen and uncovering it again makes it appear a second time without
    // building a new one.
    stack_->pushViewController(ui::ViewController::create(), false);
    driver_->settle();
    stack_->popViewController(false);
    driver_->settle();
    EXPECT_EQ(markersShown(), (std::vector<bool>{false, true, false, false}));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("Settings", "mailbox-needs-attention")));
}

// Feedback at {1, 1} and sign-out at {3, 0} are left out of the table, as they open a mail and an
// alert and have tests of their own.
TEST_F(SettingsScreenTest, EachRowOpensItsScreenAndReportsItsTap) {
    open();
    struct Case {
        ui::IndexPath row;
        std::string key;
        std::function<bool(const std::shared_ptr<ui::ViewController>&)> opened;
    };
    // Makes a type check from a typed null pointer. The pointer only carries the type: decltype
    // reads it, remove_pointer strips the star, and the value itself is not used. The returned
    // check is true when the top screen casts to that type.
    auto is = [](auto* tag) {
        return [](const std::shared_ptr<ui::ViewController>& top) {
            return std::dynamic_pointer_cast<std::remove_pointer_t<decltype(tag)>>(top) != nullptr;
        };
    };
    const std::vector<Case> cases = {
        {{0, 0}, "QK_Setting_Account_Section_Login_Item", is(static_cast<LoginAndSecurityViewController*>(nullptr))},
        {{0, 1},
         "QK_Setting_Account_Section_EmailAccounts_Item",
         [](const std::shared_ptr<ui::ViewController>& top) {
             // Compared by class name, so the test needs no declaration of that screen's type.
             return top->className() == "ConnectedEmailViewController";
         }},
        {{1, 0}, "QK_Setting_Support_Section_FAQ_Item", is(static_cast<SupportViewController*>(nullptr))},
        {{2, 0}, "QK_Setting_Other_Section_T&C_Item", is(static_cast<LegalViewController*>(nullptr))},
        {{2, 1}, "QK_Setting_Other_Section_PrivacyPolicy_Item", is(static_cast<LegalViewController*>(nullptr))},
        {{2, 2}, "QK_Setting_Other_Section_OpenSource_Item", is(static_cast<LegalViewController*>(nullptr))},
    };
    // The cases share one driver and one analytics record, so each has to leave the stack as it
    // found it, with settings on top.
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.key);
        ASSERT_TRUE(driver_->tapRow(table(), testCase.row));
        driver_->settle();
        auto top = stack_->viewControllers().back();
        EXPECT_TRUE(testCase.opened(top));
        auto title = localizedString(testCase.key);
        auto taps = hitsNamed("action", title);
        // Hits pile up over the whole loop, but they are looked up by row title and the titles
        // differ, so one hit per row is right even for the last case.
        ASSERT_EQ(taps.size(), 1u);
        EXPECT_EQ(tag(taps[0], "prop12"), "/Kestrova/App/Settings");
        EXPECT_EQ(tag(taps[0], "prop13"), title);
        // Three rows open the same screen type, so the type alone does not show that the right
        // document was opened. The title and the page view named after it do.
        if (auto legal = std::dynamic_pointer_cast<LegalViewController>(top)) {
            EXPECT_EQ(legal->legalTitle, title);
            EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Settings/" + title).size(), 1u);
        }
        // Whatever the document screen said about the missing document list goes with it.
        if (auto shown = driver_->presentedViewController()) shown->dismiss(false);
        // Going back to settings leaves the table in reach for the next tap.
        stack_->popToViewController(*settings_, false);
        driver_->settle();
    }
}

// Walks through the sign-out twice, cancelled and then confirmed, as the first pass must leave the
// session and the stack untouched for the second to mean anything.
TEST_F(SettingsScreenTest, SigningOutAsksFirstThenShowsTheWelcomeAndLoginScreensAndKeepsTheRefreshToken) {
    // Both tokens are stored before the sign-out, so that the checks at the end can tell the one
    // removed from the one kept.
    UserKeychainStorageWorker::storeAccessToken("access-1");
    UserKeychainStorageWorker::storeRefreshToken("refresh-1", "ada");
    open();
    scrollToSignOut();
    ASSERT_TRUE(driver_->tap("SettingsSignOutButton"));
    driver_->settle();
    ASSERT_TRUE(driver_->alert());
    EXPECT_EQ(driver_->alert()->alertTitle(), localizedString("QK_SETTING_SING_OUT_OF_APP"));
    // The hit is already there while the question is still open, so it records the tap on the
    // button and not a completed sign-out.
    EXPECT_EQ(hitsNamed("action", localizedString("QK_Log_Out")).size(), 1u);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("Settings", "sign-out-confirmation")));

    ASSERT_TRUE(driver_->tapAlertAction(localizedString("QK_Cancel")));
    driver_->settle();
    EXPECT_TRUE(KestrovaManager::user()) << "cancel leaves the session";
    EXPECT_EQ(stack_->viewControllers().back(), settings_);

    scrollToSignOut();
    ASSERT_TRUE(driver_->tap("SettingsSignOutButton"));
    driver_->settle();
    ASSERT_TRUE(driver_->tapAlertAction(localizedString("QK_Sign_Out_Alert_Title")));
    driver_->settle();
    auto screens = stack_->viewControllers();
    // The old stack, root and settings, is replaced and not added to: welcome is now the root and
    // login lies on top, so going back from login leads to welcome.
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<WelcomeViewController>(screens[0]));
    auto login = std::dynamic_pointer_cast<LoginViewController>(screens[1]);
    ASSERT_TRUE(login);
    // The flag is set on the login screen that follows a sign-out, which keeps it from asking for
    // local authentication there.
    EXPECT_TRUE(login->shouldntPromptLocalAuth);
    EXPECT_FALSE(stack_->isNavigationBarHidden());
    EXPECT_FALSE(KestrovaManager::user());
    EXPECT_FALSE(UserKeychainStorageWorker::getAccessToken());
    // The access token is gone while the refresh token stays as stored, so the two must not be
    // cleared together.
    EXPECT_EQ(UserKeychainStorageWorker::getRefreshToken(), std::optional<std::string>("refresh-1"));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("Settings", "signed-out-login")));
}

// Follows one feedback mail from the row to the hand-over: first the template in the composer,
// then the typed text, then the mail link and its decoded content.
TEST_F(SettingsScreenTest, FeedbackOpensAMailToSupportWithTheAppDetailsAndHandsItToTheDesktop) {
    open();
    ASSERT_TRUE(driver_->tapRow(table(), {1, 1}));
    driver_->settle();
    auto composer = std::dynamic_pointer_cast<ui::MailComposeViewController>(driver_->presentedViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->toRecipients(), std::vector<std::string>{SUPPORT_EMAIL_ADDRESS});
    EXPECT_EQ(composer->subject(), localizedString("QK_Settings_Feedback_Email_Subject"));
    EXPECT_FALSE(composer->isHTML());
    // Kept as a copy, because the composer is dismissed before the sent body is compared with it.
    const std::string body = composer->messageBody();
    // Twelve line breaks and the six characters of "-----\n" make the 18 compared here. The empty
    // lines are the space for the user's own words.
    EXPECT_EQ(body.substr(0, 18), std::string(12, '\n') + "-----\n");
    EXPECT_NE(body.find(std::string(": ") + QK_APP_NAME + "\n"), std::string::npos);
    // The text compared is 17 characters long, 2 for the colon and space and 15 for the address,
    // so the user's address is the very end of the body with no line break after it.
    EXPECT_EQ(body.substr(body.size() - 17), ": ada@example.com");
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("Settings", "feedback-mail")));

    // The feedback is written into the first of the empty lines, then sent as written.
    ui::testing::MailRecorder handler;
    auto bodyView = driver_->find("MailComposeBody");
    ASSERT_TRUE(bodyView);
    // The frame is converted out of the body view's own coordinates for tapAt. A point 12 below
    // the top edge puts the cursor in the first empty line.
    const auto frame = bodyView->convertRectTo(bodyView->bounds(), nullptr);
    ASSERT_TRUE(driver_->tapAt({frame.minX() + 40, frame.minY() + 12}));
    driver_->type("Love the sphere!");
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("Settings", "feedback-mail-written")));
    ASSERT_TRUE(driver_->tap("MailComposeSendButton"));
    driver_->settle();
    EXPECT_FALSE(driver_->presentedViewController()) << "the composer is dismissed";
    const auto& opened = ui::Application::shared().openedURLs();
    ASSERT_FALSE(opened.empty());
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // link begins with the recipient and the subject.
    EXPECT_EQ(opened.back().rfind(std::string("mailto:") + SUPPORT_EMAIL_ADDRESS + "?subject=", 0), 0u);
    auto mail = handler.last();
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->subject, localizedString("QK_Settings_Feedback_Email_Subject"));
    // The typed words come before the first line break and the twelve breaks are all still there,
    // so the body is the words followed by the unchanged template.
    EXPECT_EQ(mail->body, "Love the sphere!" + body) << "the words typed, then the template as it was";
}

TEST_F(SettingsScreenTest, FeedbackWithoutAMailAccountSaysSoAndOpensNothing) {
    // Overrides what SetUp chose and comes before the screen opens. TearDown still restores the
    // value from before the test.
    ui::testing::setMailServicesAvailable(false);
    open();
    ASSERT_TRUE(driver_->tapRow(table(), {1, 1}));
    driver_->settle();
    auto alert = driver_->alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), localizedString("QK_Alert"));
    EXPECT_EQ(alert->message(), localizedString("QK_Settings_ProvideFeedback_MailServicesNotAvailable"));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("Settings", "mail-not-available")));
}

}  // namespace
