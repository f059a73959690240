/*
 * Checks the web sign-in screen of a mailbox: which page it requests, and where Done and Back
 * lead. A test puts a mailbox or a user into the shared session, shows the screen on a navigation
 * stack, fires a bar button and then looks at the stack, the list of mailboxes being scanned and
 * the recorded calls. The session must be filled before the screen is shown, because the requested
 * page is chosen from it. At the end a running scan is finished first, then the driver goes, then
 * the base fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Kestrova/Scenes/ConnectedEmailScene/ConnectedEmailViewController.h"
#include "Kestrova/Scenes/EmailLoginIMAPWebScene/EmailLoginWebViewController.h"
#include "Kestrova/Core/AccountsInScanning.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Platform/Security/Keychain.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Platform/UI/Testing/WebViewRecorder.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"
#include "Tests/Support/RecordingMessaging.h"

using ui::testing::UITestDriver;

namespace {

// The provider's own sign-in page for a Yahoo or AOL mailbox, with the web engine's part played by the
// recorder.
class EmailLoginWebScreenTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Installed after the base set-up, so that nothing set up there can replace the recorder
        // the tests read their calls from.
        testing::setMessagingInstance(recording_);
    }
    void TearDown() override {
        // Ending a scan takes the driver, so it happens while the driver still exists; without a
        // driver no screen was shown and there is nothing to wait for.
        if (driver_) letRunningScanEnd(*driver_);
        driver_.reset();
        SceneTest::TearDown();
    }

    // Clears the sign-up flag as well, so a test of the sign-up path has to set that flag after
    // this call.
    static void mailboxBeingAdded(const std::string& address) {
        GlobalVariables::isSignUpFlow() = false;
        KestrovaManager::connectedEmail() = ConnectedEmail(address);
    }
    // The web login over the given screens.
    void show(std::vector<std::shared_ptr<ui::ViewController>> below) {
        // The plain root gives Back a screen to return to: with no screens below, the stack is two
        // deep while the web login shows.
        stack_ = ui::NavigationController::create(ui::ViewController::create());
        driver_ = std::make_unique<UITestDriver>(UITestDriver::show(stack_));
        for (auto& screen : below) stack_->pushViewController(screen, false);
        web_ = EmailLoginWebViewController::getInstance();
        stack_->pushViewController(web_, false);
        driver_->settle();
    }
    std::shared_ptr<ui::WebView> webView() const {
        return std::dynamic_pointer_cast<ui::WebView>(driver_->find("EmailLoginWebView"));
    }
    void tapDone() {
        web_->navigationItem().rightBarButtonItem()->perform();
        driver_->settle();
    }

    ui::testing::WebViewRecorder engine_;
    std::shared_ptr<RecordingMessaging> recording_ = std::make_shared<RecordingMessaging>();
    std::shared_ptr<EmailLoginWebViewController> web_;
    std::shared_ptr<ui::NavigationController> stack_;
    std::unique_ptr<UITestDriver> driver_;
};

TEST_F(EmailLoginWebScreenTest, EachProviderGetsItsOwnPageAndTitle) {
    struct Case {
        std::string address;
        std::string page;
        std::string title;
    };
    // An address of neither provider still gets the Yahoo page, but its title is Invalidemail.
    const Case cases[] = {
        {"bob@aol.com", AOL_EMAIL_LOGIN_URL, "Aol"},
        {"bob@yahoo.com", YAHOO_EMAIL_LOGIN_URL, "Yahoo"},
        {"bob@example.org", YAHOO_EMAIL_LOGIN_URL, "Invalidemail"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.address);
        mailboxBeingAdded(testCase.address);
        show({});
        ASSERT_TRUE(webView());
        // Comparing the whole list also proves that the page was requested once and nothing else
        // was.
        EXPECT_EQ(engine_.requests(*webView()), std::vector<std::string>{testCase.page});
        EXPECT_EQ(web_->navigationItem().title(), testCase.title);
        driver_.reset();
    }
    // Without a mailbox in the session no page loads and the screen still offers its buttons.
    KestrovaManager::connectedEmail().reset();
    show({});
    EXPECT_TRUE(engine_.requests(*webView()).empty());
    EXPECT_TRUE(web_->navigationItem().rightBarButtonItem());
}

TEST_F(EmailLoginWebScreenTest, DoneWhileAddingAMailboxReturnsToTheListWithTheMailboxSyncing) {
    // The list's first-visit overlay is kept per signed-in user: this user has seen it.
    platform::Keychain::standard().set("ann", LOGGED_IN_USERNAME);
    UserDefaultsHelper::hasNavigatedTo(UserDefaultsHelper::UserDefaultsKeys::didNavigateToEmailAccounts);
    mailboxBeingAdded("bob@yahoo.com");
    auto list = ConnectedEmailViewController::getInstance();
    // The stack becomes root, list, plain screen, web login, so Done has to go back past the plain
    // screen as well to land on the same list object.
    show({list, ui::ViewController::create()});
    engine_.finishLoad(*webView());
    driver_->settle();
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("EmailLoginWeb", "yahoo")));

    tapDone();
    EXPECT_EQ(stack_->viewControllers().back(), list);
    EXPECT_EQ(AccountsInScanning::sharedInstance().emailsInScanning(), std::vector<std::string>{"bob@yahoo.com"});
    // The list starts the scan of the mailbox that came back.
    EXPECT_EQ(recording_->callsOf("ingestEmailScanPost").size(), 1u);
    EXPECT_TRUE(driver_->find("ConnectedEmailSyncingRow-bob@yahoo.com"));
}

TEST_F(EmailLoginWebScreenTest, DoneDuringSignUpStartsTheScanOfTheUsersOwnMailbox) {
    GlobalVariables::isSignUpFlow() = true;
    User user("ann");
    user.setEmail("ann@aol.com");
    user.emailProviderModel = EmailProviderModel(false, "ann@aol.com", std::nullopt, EmailProvider::aol, std::nullopt);
    KestrovaManager::user() = user;
    mailboxBeingAdded("other@yahoo.com");
    GlobalVariables::isSignUpFlow() = true;
    show({});
    EXPECT_EQ(engine_.requests(*webView()), std::vector<std::string>{AOL_EMAIL_LOGIN_URL});
    tapDone();
    EXPECT_EQ(stack_->viewControllers().back()->className(), "ScanningSceneViewController");
    EXPECT_TRUE(AccountsInScanning::sharedInstance().emailsInScanning().empty());
}

TEST_F(EmailLoginWebScreenTest, BackLeavesTheSessionAndTheScanningListAlone) {
    mailboxBeingAdded("bob@yahoo.com");
    show({});
    ASSERT_TRUE(web_->navigationItem().leftBarButtonItem());
    web_->navigationItem().leftBarButtonItem()->perform();
    driver_->settle();
    // Root and web login made two screens; one is left after Back.
    EXPECT_EQ(stack_->viewControllers().size(), 1u);
    EXPECT_TRUE(AccountsInScanning::sharedInstance().emailsInScanning().empty());
    ASSERT_TRUE(KestrovaManager::connectedEmail());
}

}  // namespace
