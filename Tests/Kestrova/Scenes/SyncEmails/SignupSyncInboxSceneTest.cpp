/*
 * Drives the screen that asks a user to connect a mailbox and checks where its main button leads,
 * what is stored and what is reported to analytics. The address comes from global state:
 * KestrovaManager::user() during sign-up, connectedEmail() when a mailbox is added later, with
 * GlobalVariables::isSignUpFlow() choosing between the two. The tests fill that state first, then
 * show the screen, script the provider's answer and tap. Sign-in answers arrive from other
 * threads, so a result is awaited with waitFor before it is checked. The last fixture follows one
 * sign-up through the real scan to the main tab screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Kestrova/Scenes/ScanningScene/ScanningSceneViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncInboxDetailScene/SignupSyncInboxDetailViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncInboxScene/SignupSyncInboxViewController.h"
#include "Kestrova/Core/AccountsInScanning.h"
#include "Kestrova/Core/AppTimer.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/DeeplinkUrl.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/PageInvoker.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Testing/WebViewRecorder.h"
#include "Platform/UI/Views/WebView.h"
#include "Tests/Kestrova/Scenes/SyncEmails/SyncEmailsTestSupport.h"

namespace {

User syncSignedUpUser(const std::string& email) {
    return User("sub", "true", "+15551234567", "Ann", "Lee", email, "", "ann");
}

class SignupSyncInboxTest : public syncemailstest::SyncEmailsTest {
protected:
    void SetUp() override {
        SyncEmailsTest::SetUp();
        // The routes open the app's own scan, web login and mailbox screens, which talk to the mock back-end.
        Messaging::setMockMode(true);
    }
    void showInboxSync() { show(SignupSyncInboxViewController::getInstance()); }
    // Looks at the latest tap on the main button, so a test that taps twice reads the second one.
    // With no such hit it returns a text that matches no expected tag, so the comparison fails
    // readably instead of calling back() on an empty vector.
    std::string actionTag(const std::string& key) {
        auto taps = hitsNamed("action", localizedString("QK_Allow_Sync"));
        return taps.empty() ? std::string("<no action>") : tag(taps.back(), key);
    }

    ui::testing::WebViewRecorder engine_;  // the provider's own page, without an engine process
};

TEST_F(SignupSyncInboxTest, TheFirstMailboxSignsInWithGoogleAndGoesOnToTheScan) {
    // The screen is expected to show this address as soon as it appears, so the record is filled
    // before showInboxSync().
    KestrovaManager::user() = syncSignedUpUser("ann@gmail.com");
    showInboxSync();
    EXPECT_EQ(driver_->text("SignupSyncInboxEmailAddress"), "ann@gmail.com");
    EXPECT_TRUE(driver_->find("SignupSyncInboxScreenNumber"));
    EXPECT_FALSE(driver_->find("SignupSyncInboxLoginView"));
    EXPECT_FALSE(stack_->isNavigationBarHidden());
    EXPECT_FALSE(AppTimer::isTimeoutEnabled) << "waiting for a sign-in must not end the session";
    EXPECT_TRUE(GlobalVariables::isUserPromptPresent());
    EXPECT_EQ(ui::Application::shared().statusBarStyle, ui::StatusBarStyle::lightContent);
    // Exactly one page view: a second one here would mean that a single appearance is counted
    // twice.
    ASSERT_EQ(hitsNamed("state", "/Kestrova/App/SignUp/AllowSync").size(), 1u);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignupSyncInbox", "first-mailbox")));

    scriptGoogle("Ann@Gmail.com", "4/first-code");
    ASSERT_TRUE(tapMainButton());
    // Read before the sign-in is awaited: the hit has to be there once the tap has settled, not
    // only after the provider has answered.
    EXPECT_EQ(actionTag("eVar41"), "Kestrova|ScanEmail|Gmail");
    EXPECT_EQ(actionTag("prop12"), "/Kestrova/App/SignUp/AllowSync");
    EXPECT_EQ(actionTag("event61"), "event61");
    // The scan screen can only follow the provider's answer, so the run loop has to turn until it
    // is on top. The record is read after this, when the sign-in is known to be complete.
    ASSERT_TRUE(waitFor([&] { return top()->className() == "ScanningSceneViewController"; }));
    const auto& signedIn = KestrovaManager::user()->emailProviderModel;
    EXPECT_TRUE(signedIn.isSuccess);
    EXPECT_EQ(signedIn.emailId, "Ann@Gmail.com") << "the same mailbox in other letter case is accepted";
    EXPECT_EQ(signedIn.serverAuthCode, "4/first-code");
    EXPECT_EQ(signedIn.emailProvider, EmailProvider::gmail);
}

TEST_F(SignupSyncInboxTest, AnotherSignedInMailboxIsRefusedAndItsCredentialDropped) {
    KestrovaManager::user() = syncSignedUpUser("ann@gmail.com");
    showInboxSync();
    scriptGoogle("someone.else@gmail.com", "4/foreign-code");
    ASSERT_TRUE(tapMainButton());
    // The alert marks the end of the refused sign-in. Checking the record any earlier could pass
    // simply because no answer had arrived yet.
    ASSERT_TRUE(waitFor([&] { return driver_->alert() != nullptr; }));
    auto alert = driver_->alert();
    EXPECT_EQ(alert->alertTitle(), localizedString("QK_Signup_Sync_Wrong_Mailbox_Title"));
    // The message can be absent, so it is checked before the two searches below dereference it.
    ASSERT_TRUE(alert->message());
    // Both addresses must be named, so that the user can see which mailbox was expected and which
    // one signed in.
    EXPECT_NE(alert->message()->find("ann@gmail.com"), std::string::npos);
    EXPECT_NE(alert->message()->find("someone.else@gmail.com"), std::string::npos);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignupSyncInbox", "wrong-mailbox")));
    const auto& record = KestrovaManager::user()->emailProviderModel;
    EXPECT_FALSE(record.isSuccess);
    // The provider did hand out "4/foreign-code", so an empty field shows that the credential was
    // discarded and not merely left beside a false isSuccess.
    EXPECT_FALSE(record.serverAuthCode);
    EXPECT_FALSE(record.refreshToken);
    ASSERT_TRUE(driver_->tapAlertAction(localizedString("QK_Ok")));
    EXPECT_EQ(stack_->viewControllers().size(), 1u) << "the user stays to sign in with the right mailbox";

    // The right mailbox then goes through.
    scriptGoogle("ann@gmail.com", "4/right-code");
    ASSERT_TRUE(tapMainButton());
    ASSERT_TRUE(waitFor([&] { return top()->className() == "ScanningSceneViewController"; }));
    // The second attempt must store its own code, which also shows that the refusal left nothing
    // behind that blocks a retry.
    EXPECT_EQ(KestrovaManager::user()->emailProviderModel.serverAuthCode, "4/right-code");
}

TEST_F(SignupSyncInboxTest, AFailedSignInOpensTheExplanationWithoutAMessage) {
    KestrovaManager::user() = syncSignedUpUser("ann@gmail.com");
    showInboxSync();
    // The token request is answered with OAuth's invalid_grant, so the sign-in fails when the code
    // is exchanged. No account is scripted, since none is ever accepted.
    mail_->server().script("/token", 400, nlohmann::json{{"error", "invalid_grant"}});
    ASSERT_TRUE(tapMainButton());
    ASSERT_TRUE(
        waitFor([&] { return std::dynamic_pointer_cast<SignupSyncInboxDetailViewController>(top()) != nullptr; }));
    // The explanation screen takes the place of an alert. The error text is still kept in the
    // record, as the check on errorMessage shows.
    EXPECT_FALSE(driver_->alert());
    EXPECT_FALSE(KestrovaManager::user()->emailProviderModel.isSuccess);
    EXPECT_TRUE(KestrovaManager::user()->emailProviderModel.errorMessage);
    EXPECT_EQ(actionTag("eVar41"), "Kestrova|ScanEmail|Gmail") << "the tap is reported whatever the outcome";
}

TEST_F(SignupSyncInboxTest, MicrosoftAddressesOfAnyKindSignInWithMicrosoft) {
    KestrovaManager::user() = syncSignedUpUser("ann@hotmail.com");
    showInboxSync();
    scriptMicrosoft("ann@hotmail.com");
    ASSERT_TRUE(tapMainButton());
    EXPECT_EQ(actionTag("eVar41"), "Kestrova|ScanEmail|Outlook");
    ASSERT_TRUE(waitFor([&] { return top()->className() == "ScanningSceneViewController"; }));
    EXPECT_EQ(KestrovaManager::user()->emailProviderModel.refreshToken, "ms-refresh");
    EXPECT_EQ(KestrovaManager::user()->emailProviderModel.emailProvider, EmailProvider::outlook);
    // Ends the first scan before the second half replaces the navigation stack and the driver, so
    // that it does not run on into the next sign-in. TearDown does the same for the last scan of a
    // test.
    letRunningScanEnd(*driver_);

    // An address no provider signs in for is also offered the Microsoft sign-in, on a new sign-up.
    GlobalVariables::isSignUpFlow() = true;
    KestrovaManager::user() = syncSignedUpUser("ann@example.org");
    showInboxSync();
    scriptMicrosoft("ann@example.org");
    ASSERT_TRUE(tapMainButton());
    // Checked ahead of the wait: the chosen provider is expected in the record once the tap has
    // settled, while the credential may still be on its way.
    EXPECT_EQ(KestrovaManager::user()->emailProviderModel.emailProvider, EmailProvider::outlook);
    ASSERT_TRUE(waitFor([&] { return top()->className() == "ScanningSceneViewController"; }));
}

TEST_F(SignupSyncInboxTest, AYahooMailboxShowsItsPanelAndOpensTheProvidersOwnPage) {
    KestrovaManager::user() = syncSignedUpUser("ann@yahoo.com");
    showInboxSync();
    EXPECT_TRUE(driver_->find("SignupSyncInboxLoginView"));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignupSyncInbox", "yahoo")));
    ASSERT_TRUE(tapMainButton());
    // No wait is needed, because the web page opens directly from the tap and no provider has to
    // answer first.
    ASSERT_EQ(top()->className(), "EmailLoginWebViewController");
    auto page = std::dynamic_pointer_cast<ui::WebView>(driver_->find("EmailLoginWebView"));
    ASSERT_TRUE(page);
    // Comparing the whole list also rules out a second load or a detour through another address.
    EXPECT_EQ(engine_.requests(*page), std::vector<std::string>{YAHOO_EMAIL_LOGIN_URL});
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignupSyncInbox", "yahoo-web-login")));
    EXPECT_EQ(actionTag("eVar41"), "Kestrova|ScanEmail|Yahoo");
    EXPECT_TRUE(mail_->browser().opened().empty()) << "no app sign-in starts for Yahoo";
}

TEST_F(SignupSyncInboxTest, TheAddingFlowMarksTheSignedInAddressAndReturnsToTheMailboxList) {
    GlobalVariables::isSignUpFlow() = false;
    KestrovaManager::user() = syncSignedUpUser("ann@gmail.com");
    KestrovaManager::connectedEmail() = ConnectedEmail("bob@outlook.com");
    // The mailbox list as settings opens it, under the blue bar this screen only hides.
    show(instantiateRegisteredScreen(SETTINGS_STORYBOARD_NAME, SETTING_VC_ID));
    stack_->pushViewController(instantiateRegisteredScreen(CONNECTED_EMAIL_STORYBOARD_ID, CONNECTED_EMAIL_VC_ID),
                               false);
    // The stack is now settings, mailbox list and this screen, three in all. A successful sign-in
    // has to remove only the top one.
    stack_->pushViewController(SignupSyncInboxViewController::getInstance(), false);
    driver_->settle();
    EXPECT_TRUE(stack_->isNavigationBarHidden());
    EXPECT_FALSE(driver_->find("SignupSyncInboxScreenNumber"));
    EXPECT_EQ(driver_->text("SignupSyncInboxEmailAddress"), "bob@outlook.com");
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignupSyncInbox", "adding-flow")));

    scriptMicrosoft("Bob@Outlook.com");
    ASSERT_TRUE(tapMainButton());
    // Two controllers left means that this screen was popped and the mailbox list is on top again.
    ASSERT_TRUE(waitFor([&] { return stack_->viewControllers().size() == 2; }));
    EXPECT_EQ(top()->className(), "ConnectedEmailViewController");
    EXPECT_EQ(AccountsInScanning::sharedInstance().emailsInScanning(), std::vector<std::string>{"Bob@Outlook.com"});
    // The app's own mailbox list shows the new mailbox syncing.
    EXPECT_TRUE(waitFor([&] { return driver_->find("ConnectedEmailSyncingRow-Bob@Outlook.com") != nullptr; }));
    EXPECT_FALSE(stack_->isNavigationBarHidden());
    EXPECT_LT(testsupport::barLightness(*driver_, *stack_), 1.2) << "the white title stays on the dark bar";
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignupSyncInbox", "adding-flow-back-to-mailboxes")));
    // The credential belongs to the mailbox being added, so it goes into connectedEmail(). Only
    // the provider is also expected in the user's record.
    EXPECT_EQ(KestrovaManager::connectedEmail()->emailProviderModel.refreshToken, "ms-refresh");
    EXPECT_EQ(KestrovaManager::user()->emailProviderModel.emailProvider, EmailProvider::outlook)
        << "the tag's provider is written into the user's record in both flows";
}

TEST_F(SignupSyncInboxTest, TheAddingFlowWithoutTheMailboxListStaysAndAProviderWithoutSignInStartsNothing) {
    GlobalVariables::isSignUpFlow() = false;
    KestrovaManager::connectedEmail() = ConnectedEmail("bob@gmail.com");
    showInboxSync();
    scriptGoogle("bob@gmail.com");
    ASSERT_TRUE(tapMainButton());
    // No change of screen follows here, so the success flag itself is what is waited for.
    ASSERT_TRUE(waitFor([&] { return KestrovaManager::connectedEmail()->emailProviderModel.isSuccess; }));
    EXPECT_EQ(stack_->viewControllers().size(), 1u) << "no mailbox list below: the user stays here";
    EXPECT_EQ(AccountsInScanning::sharedInstance().emailsInScanning(), std::vector<std::string>{"bob@gmail.com"});

    // A live.com address gets no sign-in in this flow, unlike a new sign-up, where even
    // example.org is offered Microsoft. Assigning a new ConnectedEmail also removes the success
    // left by the first half, which would otherwise spoil the last check.
    KestrovaManager::connectedEmail() = ConnectedEmail("bob@live.com");
    showInboxSync();
    ASSERT_TRUE(tapMainButton());
    // The condition never holds, so the loop runs for the full 0.2 seconds. That gives a sign-in
    // started by mistake some time to show itself before the checks for nothing.
    testsupport::runLoop().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(stack_->viewControllers().size(), 1u);
    EXPECT_FALSE(KestrovaManager::connectedEmail()->emailProviderModel.isSuccess);
}

TEST_F(SignupSyncInboxTest, TheFailedScanLinkOpensAFreshScreenWithTheRetryAlertOnce) {
    KestrovaManager::user() = syncSignedUpUser("ann@gmail.com");
    showInboxSync();
    // Goes through the general link dispatcher and not a direct call, so the matching of the link
    // to this screen is tested as well.
    PageInvoker::invoke(toString(DeeplinkUrl::gmailOrOutlookEmail));
    driver_->settle();
    // The link pushes a second instance and leaves the first below it. Only the pushed one carries
    // the alert, which the end of this test checks by popping it.
    ASSERT_EQ(stack_->viewControllers().size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<SignupSyncInboxViewController>(top()));
    auto alert = driver_->alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), localizedString("QK_Sync_Failed_Title"));
    EXPECT_EQ(alert->message(), localizedString("QK_Sync_Failed_Message"));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignupSyncInbox", "sync-failed-alert")));
    ASSERT_TRUE(driver_->tapAlertAction(localizedString("QK_Retry")));
    EXPECT_FALSE(driver_->alert());
    EXPECT_EQ(stack_->viewControllers().size(), 2u) << "Try Again leaves the user here to retry";

    stack_->popViewController(false);
    driver_->settle();
    EXPECT_FALSE(driver_->alert()) << "the screen below shows no alert";
    // A link meant for another screen must not match, or this screen would answer for it.
    EXPECT_FALSE(SignupSyncInboxViewController::isMatchingUrl(toString(DeeplinkUrl::login)));
}

// The whole road on the mock back-end, with the real scan-progress screen.
class FirstMailboxRoadTest : public syncemailstest::SyncEmailsTest {
protected:
    void SetUp() override {
        SyncEmailsTest::SetUp();
        Messaging::setMockMode(true);
        ui::Application::shared().becomeActive();
    }
    void TearDown() override {
        // The application object is shared by the tests of this process, so a value left behind by
        // the scan would carry over into the next test.
        ui::Application::shared().isIdleTimerDisabled = false;
        SyncEmailsTest::TearDown();
    }
};

TEST_F(FirstMailboxRoadTest, TheSignedInMailboxIsScannedBehindAFreshInboxSyncScreen) {
    KestrovaManager::user() = syncSignedUpUser("ann@gmail.com");
    // Kept for the comparison further down. Holding the pointer also keeps the object alive, so a
    // new screen cannot happen to be given the same address.
    auto inboxSync = SignupSyncInboxViewController::getInstance();
    show(inboxSync);
    scriptGoogle("ann@gmail.com", "4/road-code");
    ASSERT_TRUE(tapMainButton());
    ASSERT_TRUE(waitFor([&] { return std::dynamic_pointer_cast<ScanningSceneViewController>(top()) != nullptr; }));
    // The scan screen can be on top before the scan has an id, so the start of the scan is awaited
    // separately.
    ASSERT_TRUE(waitFor([&] { return KestrovaManager::scanId().has_value(); }));
    // Two controllers: a new inbox screen at the root and the scan on top of it. The screen that
    // was tapped is no longer part of the stack.
    ASSERT_EQ(stack_->viewControllers().size(), 2u);
    auto below = std::dynamic_pointer_cast<SignupSyncInboxViewController>(stack_->viewControllers().front());
    ASSERT_TRUE(below);
    EXPECT_NE(below, inboxSync) << "going back leads to a fresh allow-inbox-sync screen";
    EXPECT_FALSE(AppTimer::isTimeoutEnabled);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("SignupSyncInbox", "first-mailbox-scanning")));

    // The mock's scan ends; the main tab screen follows and the first-mailbox flow is over.
    for (int step = 0; step < 600 && top()->className() != "MainTabBarViewController"; ++step) driver_->advance(0.5);
    EXPECT_EQ(top()->className(), "MainTabBarViewController");
    EXPECT_FALSE(GlobalVariables::isSignUpFlow());
}

}  // namespace
