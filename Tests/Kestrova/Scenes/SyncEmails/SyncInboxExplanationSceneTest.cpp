/*
 * Tests the explanation screen behind the learn-more link and the come-back-later screen that
 * sign-up offers from it. GlobalVariables::isSignUpFlow() decides which ways out exist: sign-up
 * adds a top link in the keyboard bar, while adding a mailbox leaves only the way back. Both tests
 * open the explanation through the allow-inbox-sync screen, note the number of analytics records
 * and later compare against it to see which screens report.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncEmailCaptureScene/SignupSyncEmailCaptureViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncInboxDetailScene/SignupSyncInboxDetailViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncInboxScene/SignupSyncInboxViewController.h"
#include "Kestrova/Scenes/Welcome/WelcomeViewController.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Views/Label.h"
#include "Tests/Kestrova/Scenes/SyncEmails/SyncEmailsTestSupport.h"

namespace {

class SyncInboxExplanationTest : public syncemailstest::SyncEmailsTest {
protected:
    // The allow-inbox-sync screen, then its learn-more link.
    void openExplanation() {
        // A failed ASSERT leaves only this helper, which has to return void for it, and the
        // calling test carries on. The screen must be shown first, since show() creates the stack
        // and the driver used below.
        show(SignupSyncInboxViewController::getInstance());
        ASSERT_TRUE(driver_->tap("SignupSyncInboxLearnMore"));
        driver_->settle();
        ASSERT_TRUE(std::dynamic_pointer_cast<SignupSyncInboxDetailViewController>(top()));
    }
    // The records only serve as a running count: a test takes it at one point and compares or
    // reads on from there later.
    std::size_t analyticsCount() const { return sink_->records().size(); }
};

TEST_F(SyncInboxExplanationTest, DuringSignUpTheBarOffersToComeBackLater) {
    KestrovaManager::user() = User("sub", "true", "+15551234567", "Ann", "Lee", "ann@gmail.com", "", "ann");
    // Stored so that the end of the test can tell leaving sign-up from signing out: the same token
    // has to be there still.
    UserKeychainStorageWorker::storeAccessToken("access-1");
    openExplanation();
    // Taken after the explanation has opened, so the page view and the learn-more tap of the
    // screen before it are already counted.
    auto reports = analyticsCount();
    EXPECT_TRUE(stack_->isNavigationBarHidden());
    EXPECT_EQ(ui::Application::shared().statusBarStyle, ui::StatusBarStyle::defaultStyle);
    EXPECT_EQ(driver_->text("SignupSyncInboxDetailHeader"), localizedString("QK_SyncInboxDetails_Header"));
    auto shownBar = bar();
    ASSERT_TRUE(shownBar);
    EXPECT_EQ(ui::testing::UITestDriver::textOf(*shownBar->bottomButton()), localizedString("QK_LetsDoIt"));
    ASSERT_TRUE(shownBar->showTopButton());
    auto link = shownBar->topButton();
    EXPECT_EQ(link->text(), localizedString("QK_Signup_Sync_Inbox_Top_Button_Title"));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignupSyncInboxDetail", "sign-up")));

    ASSERT_TRUE(driver_->tap(link));
    driver_->settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<SignupSyncEmailCaptureViewController>(top()));
    // The two screens differ in their navigation bar: hidden on the explanation, visible here.
    // Going back therefore has to hide it again, which is checked after the back tap.
    EXPECT_FALSE(stack_->isNavigationBarHidden());
    EXPECT_EQ(driver_->text("SignupSyncEmailCaptureField"), "ann@gmail.com");
    EXPECT_EQ(driver_->text("SignupSyncEmailCaptureHeader"),
              localizedString("QK_Come_Back_Whenever_You\u2019re_Ready."));
    ASSERT_TRUE(bar());
    EXPECT_FALSE(bar()->showTopButton());
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignupSyncEmailCapture", "come-back-later")));

    // Back to the explanation, whose bar is hidden again.
    ASSERT_TRUE(driver_->tap("SignupSyncEmailCaptureBackItem"));
    driver_->settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<SignupSyncInboxDetailViewController>(top()));
    EXPECT_TRUE(stack_->isNavigationBarHidden());
    ASSERT_TRUE(driver_->tap(bar()->topButton()));
    driver_->settle();

    // Compared before sign-up is left, because the welcome screen reports a page view of its own.
    // By now each of the two screens has been shown twice.
    EXPECT_EQ(analyticsCount(), reports) << "the explanation and come-back-later screens report nothing";

    // Leaving sign-up: the welcome screen alone, still signed in.
    ASSERT_TRUE(tapMainButton());
    // A single controller means that the sign-up screens were removed and not just covered, so
    // there is no way back into them.
    ASSERT_EQ(stack_->viewControllers().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<WelcomeViewController>(top()));
    EXPECT_EQ(UserKeychainStorageWorker::getAccessToken(), "access-1");
    EXPECT_TRUE(KestrovaManager::user());
}

TEST_F(SyncInboxExplanationTest, WhenAddingAMailboxOnlyTheWayBackIsOffered) {
    // Selects the adding flow, for which the mailbox comes from connectedEmail(). It has to be set
    // before the screens open.
    GlobalVariables::isSignUpFlow() = false;
    KestrovaManager::connectedEmail() = ConnectedEmail("bob@gmail.com");
    openExplanation();
    auto reports = analyticsCount();
    ASSERT_TRUE(bar());
    EXPECT_FALSE(bar()->showTopButton());
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignupSyncInboxDetail", "adding")));

    // Here the main button simply returns to the inbox screen. The close button is tried
    // afterwards and must lead to the same place with the same status bar style.
    ASSERT_TRUE(tapMainButton());
    EXPECT_TRUE(std::dynamic_pointer_cast<SignupSyncInboxViewController>(top()));
    EXPECT_EQ(ui::Application::shared().statusBarStyle, ui::StatusBarStyle::lightContent);

    ASSERT_TRUE(driver_->tap("SignupSyncInboxLearnMore"));
    driver_->settle();
    ASSERT_TRUE(driver_->tap("SignupSyncInboxDetailCloseButton"));
    driver_->settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<SignupSyncInboxViewController>(top()));
    EXPECT_EQ(ui::Application::shared().statusBarStyle, ui::StatusBarStyle::lightContent);
    // Only the allow-inbox-sync screen reports: its page views and the learn-more tap.
    for (std::size_t index = reports; index < sink_->records().size(); ++index) {
        // Starts at the noted count, so only records made since the explanation first opened are
        // examined.
        auto record = sink_->records()[index];
        // A record without a name yields the empty string, which matches neither side, so it fails
        // the check instead of throwing.
        EXPECT_TRUE(record.value("name", "") == "/Kestrova/App/SignUp/AllowSync" ||
                    record.value("name", "") == localizedString("QK_Signup_Sync_Learn_More"))
            << record.dump();
    }
}

}  // namespace
