/*
 * Runs the account scan of the sign-up on virtual time and checks its texts, its polling, its ways
 * of ending and the clean-up afterwards. The fixture opens the scan screen over a plain one with
 * the service in mock mode, where the mailbox address and the scan id select the outcome. Tests
 * then move time in half seconds and compare the screen just before and just after a deadline. The
 * last tests leave out the screens and call the driver and the presenter directly, with spies in
 * place of their neighbours.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Scenes/MainTabBar/MainTabBarViewController.h"
#include "Kestrova/Scenes/ScanningScene/ScanningSceneInteractor.h"
#include "Kestrova/Scenes/ScanningScene/ScanningScenePresenter.h"
#include "Kestrova/Scenes/ScanningScene/ScanningSceneViewController.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/AppTimer.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingMock.h"
#include "Kestrova/UI/ScanFailedStateReceiver.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"
#include "Tests/Support/RecordingMessaging.h"
#include "Tests/Support/ScreenTestSupport.h"

using ui::testing::UITestDriver;

namespace {

std::filesystem::path screenshot(const std::string& name) { return testsupport::screenshotPath("ScanningScene", name); }

// Expected texts are looked up by key, so the tests follow the string table instead of repeating
// its wording.
std::string text(const std::string& key) { return localizedString(key); }

class ScanningSceneTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Messaging::setMockMode(true);
        // The mock answers half a second later while the app is active, as a user sees it.
        ui::Application::shared().becomeActive();
        // A scan that completes turns this off when the main tab opens, so it must start as true
        // for that change to be visible.
        GlobalVariables::isSignUpFlow() = true;
        useMailbox("ann@gmail.com");
    }
    void TearDown() override {
        // The screen goes first; the global flags it may have changed are put back after that, so
        // the next test starts from the same values.
        driver_.reset();
        GlobalVariables::isSignUpFlow() = true;
        ui::Application::shared().isIdleTimerDisabled = false;
        SceneTest::TearDown();
    }

    // Replaces the whole session user. The address matters: it can make the mock refuse the scan
    // or select the text for long-running mailboxes.
    static void useMailbox(const std::string& email) {
        User user("ann");
        user.setEmail(email);
        user.firstname = "Ann";
        KestrovaManager::user() = user;
    }

    // The screen the inbox-sync screen pushes, over whatever was below.
    std::shared_ptr<ScanningSceneViewController> open() {
        // Deliberately a plain controller: the scan screen is expected to put the app's own
        // inbox-sync screen in its place.
        auto below = ui::ViewController::create();
        stack_ = ui::NavigationController::create(below);
        driver_ = std::make_unique<UITestDriver>(UITestDriver::show(stack_));
        auto screen = ScanningSceneViewController::getInstance();
        stack_->pushViewController(screen, false);
        driver_->runUntilIdle();
        return screen;
    }
    // The app's own allow-inbox-sync screen the scan put below itself, by the part a failed scan reaches.
    std::shared_ptr<ScanFailedStateReceiver> inboxSync() const {
        // Looks at the root of the stack, not the top, so it works both during a scan and after a
        // failure has uncovered that screen.
        auto below = stack_->viewControllers().front();
        // The plain controller from open() gives null here, so a non-null result also proves that
        // it was replaced.
        if (below->className() != "SignupSyncInboxViewController") return nullptr;
        return std::dynamic_pointer_cast<ScanFailedStateReceiver>(below);
    }
    std::string header() const { return driver_->text("ScanningHeaderLabel"); }
    // Asks whether the label exists without reading it, since a completed scan removes it.
    bool headerShown() const { return driver_->find("ScanningHeaderLabel") != nullptr; }
    // Seconds of virtual time, in steps short enough for the mock's half-second replies.
    void wait(double seconds) {
        // Rounds up to the next half second: wait(14.5) takes 29 steps, while wait(0.7) would take
        // two and pass a full second. Halves are exact in binary, so long waits do not drift.
        for (double passed = 0; passed < seconds; passed += 0.5) driver_->advance(0.5);
    }

    std::shared_ptr<ui::NavigationController> stack_;
    std::unique_ptr<UITestDriver> driver_;
};

TEST_F(ScanningSceneTest, AScanStepsItsTextsThenStoresTheAccountsAndOpensTheMainTabThreeSecondsLater) {
    auto screen = open();
    ASSERT_EQ(stack_->viewControllers().size(), 2u);
    EXPECT_NE(inboxSync(), nullptr);
    EXPECT_EQ(stack_->topViewController(), screen);
    EXPECT_TRUE(stack_->isNavigationBarHidden());
    // The device is kept awake while the scan runs, and the end of the scan must undo this.
    EXPECT_TRUE(ui::Application::shared().isIdleTimerDisabled);
    EXPECT_FALSE(AppTimer::isTimeoutEnabled);
    EXPECT_EQ(header(), "Let’s see what we can find");
    EXPECT_EQ(hitsNamed("state", std::string(APP_HEADER) + "/SignUp/AccountDiscovery").size(), 1u);
    ASSERT_TRUE(driver_->grab(screenshot("Step0")));

    const std::vector<std::string> steps = {"QK_ScanningScene_HeaderLabel_Display2",
                                            "QK_ScanningScene_HeaderLabel_Display3",
                                            "QK_ScanningScene_HeaderLabel_Display4"};
    for (std::size_t step = 0; step < steps.size(); ++step) {
        // Brackets each change. For the first step the text is checked at 14.5 s, when it must not
        // have changed, and at 15 s, when it must; the others follow at 30 and 45 s.
        wait(14.5);
        EXPECT_NE(header(), text(steps[step])) << "before " << (step + 1) * 15 << " s";
        wait(0.5);
        EXPECT_EQ(header(), text(steps[step])) << "at " << (step + 1) * 15 << " s";
        ASSERT_TRUE(driver_->grab(screenshot("Step" + std::to_string(step + 1))));
    }
    // At 45 s nothing has been polled yet, so there is no id to keep for later.
    EXPECT_FALSE(UserKeychainStorageWorker::getAccountDiscoveryScanID());
    wait(15);
    // The fourth step starts polling: the id is kept while the scan runs, the text stays.
    EXPECT_TRUE(UserKeychainStorageWorker::getAccountDiscoveryScanID());
    EXPECT_EQ(header(), text("QK_ScanningScene_HeaderLabel_Display4"));

    // The mock's scan completes at its second status request, 10 seconds after the first.
    for (int step = 0; step < 60 && headerShown(); ++step) driver_->advance(0.5);
    // The loop gives up after 60 half steps, or 30 s, so this check tells a finished scan from one
    // that ran out of time.
    EXPECT_FALSE(headerShown());
    EXPECT_EQ(stack_->topViewController(), screen);
    EXPECT_FALSE(AccountManager::sharedInstance().scannedAccounts().empty());
    // A completed scan drops its stored id, unlike a scan that fails after polling began.
    EXPECT_FALSE(UserKeychainStorageWorker::getAccountDiscoveryScanID());
    EXPECT_TRUE(UserKeychainStorageWorker().isFirstScanCompleted("ann"));
    ASSERT_TRUE(driver_->grab(screenshot("Completed")));
    // Two seconds into the three-second pause the scan screen must still be there. The further 1.5
    // s bring the total to 3.5 s, past the switch to the main tab.
    wait(2);
    EXPECT_EQ(stack_->topViewController(), screen);
    EXPECT_TRUE(GlobalVariables::isSignUpFlow());
    wait(1.5);
    EXPECT_NE(std::dynamic_pointer_cast<MainTabBarViewController>(stack_->topViewController()), nullptr);
    EXPECT_FALSE(GlobalVariables::isSignUpFlow());
    EXPECT_FALSE(ui::Application::shared().isIdleTimerDisabled);
    wait(1);
    EXPECT_TRUE(UserDefaultsHelper::getLastScanTime());
}

TEST_F(ScanningSceneTest, AMailboxWhoseScansRunLongGetsItsOwnThirdText) {
    // Built from the configured domain, so the test keeps matching if that setting changes.
    useMailbox("ann@" + KestrovaManager::longRunningScanMailDomain());
    open();
    wait(30);
    EXPECT_EQ(header(), text("QK_ScanningScene_HeaderLabel_Display3"));
    // At 45 s an ordinary mailbox would show Display4; this one gets Display5, while the text at
    // 30 s is the same for both.
    wait(15);
    EXPECT_EQ(header(), text("QK_ScanningScene_HeaderLabel_Display5"));
    ASSERT_TRUE(driver_->grab(screenshot("Step3LongRunning")));
    // The scan then ends (here, reported failed by the service), which releases its driver.
    wait(15);
    // By now 60 s have passed and polling has begun. Swapping the id makes the next status
    // request, due about ten seconds later, report an error, and the 12 s wait covers it.
    KestrovaManager::scanId() = std::to_string(MessagingMock::errorScanId);
    wait(12);
    EXPECT_EQ(std::dynamic_pointer_cast<ScanFailedStateReceiver>(stack_->topViewController()), inboxSync());
}

// Every failure returns to the inbox-sync screen, marked so it offers to sync again, and ends the scan: nothing
// fires afterwards, and the id of a scan that was polled stays for the background check.
TEST_F(ScanningSceneTest, EachFailureReturnsToTheInboxSyncScreenAndEndsTheScan) {
    struct Case {
        const char* name;
        std::string mailbox;
        // Replaces the id the ingest returned, because the mock chooses its status replies by id.
        // Without a value the id stays untouched.
        std::optional<std::string> scanIdAfterIngest;
        // Seconds after opening by which the failure must show. The endless scan takes 60 s to its
        // first status request, then 89 rounds of 10.5 s (a ten-second wait and a half-second
        // reply), plus 2 s of slack: 996.5 s.
        double failsBy;
        // Whether the keychain still holds the id afterwards, which is false just for the refused
        // ingest, as that scan was never polled.
        bool scanIdKept;
    };
    const std::vector<Case> cases = {
        {"ingest refused", "ingestfail@gmail.com", std::nullopt, 0, false},
        {"scan reports an error", "ann@gmail.com", std::to_string(MessagingMock::errorScanId), 61, true},
        {"status request fails", "ann@gmail.com", "31337", 61, true},
        {"scan never ends", "ann@gmail.com", std::to_string(MessagingMock::runningScanID), 60 + 89 * 10.5 + 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An id left by the previous case would falsify the check of scanIdKept.
        UserKeychainStorageWorker::clearAccountDiscoveryScanID();
        useMailbox(c.mailbox);
        auto screen = open();
        auto below = inboxSync();
        ASSERT_NE(below, nullptr);
        wait(1);
        // One second is enough for the ingest reply to have set its own id, and polling is still
        // far off, so the replacement is neither overwritten nor late.
        if (c.scanIdAfterIngest) KestrovaManager::scanId() = c.scanIdAfterIngest;
        if (c.failsBy > 2) {
            // Together with the second before it this stops 2 s short of the deadline. For 61 that
            // is 59 s, when the scan must still be on screen; the wait(2) below then reaches 61 s.
            wait(c.failsBy - 3);
            EXPECT_EQ(stack_->topViewController(), screen);
        }
        wait(2);
        EXPECT_EQ(std::dynamic_pointer_cast<ScanFailedStateReceiver>(stack_->topViewController()), below);
        // The inbox-sync screen, told the scan failed, offers to sync again.
        auto alert = driver_->alert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->alertTitle(), text("QK_Sync_Failed_Title"));
        // Compares addresses, which works because c refers to the element inside the vector; one
        // picture is enough for all cases.
        if (&c == &cases.front()) {
            ASSERT_TRUE(driver_->grab(screenshot("FailedBackToInboxSync")));
        }
        ASSERT_TRUE(driver_->tapAlertAction(text("QK_Retry")));
        EXPECT_FALSE(below->isScanInFailedState()) << "the offer is made once";
        EXPECT_FALSE(ui::Application::shared().isIdleTimerDisabled);
        EXPECT_EQ(UserKeychainStorageWorker::getAccountDiscoveryScanID().has_value(), c.scanIdKept);
        // Nothing of the ended scan runs on: no further text, request, route or offer.
        const auto analytics = sink_->records().size();
        wait(200);
        EXPECT_EQ(std::dynamic_pointer_cast<ScanFailedStateReceiver>(stack_->topViewController()), below);
        EXPECT_FALSE(driver_->alert());
        EXPECT_EQ(sink_->records().size(), analytics);
        driver_.reset();
        stack_.reset();
    }
}

// When the session has forgotten the scan by the time the next status request is due (a sign-out resets it),
// polling ends there: nothing is asked and nothing is shown, not even a failure.
TEST_F(ScanningSceneTest, PollingEndsSilentlyWhenTheScanIdIsGoneAtTheNextRequest) {
    const std::vector<std::pair<const char*, std::optional<std::string>>> cases = {
        {"scan id cleared", std::nullopt},
        {"scan id emptied", std::string()},
    };
    for (const auto& [name, scanIdThen] : cases) {
        SCOPED_TRACE(name);
        // Takes the place of the mock, so that requests can be counted and the reply can be timed
        // by the test. It has to be installed before open(), which sends the ingest request.
        auto recording = std::make_shared<RecordingMessaging>();
        testing::setMessagingInstance(recording);
        auto screen = open();
        recording->succeed("ingestEmailScanPost", nlohmann::json{{"scanId", "111"}});
        ASSERT_EQ(KestrovaManager::scanId(), std::optional<std::string>("111"));
        // Four steps of 15 s lead to the first status request.
        wait(60);
        ASSERT_EQ(recording->callsOf("scanStatusScanidPost").size(), 1u);
        // The order matters: the running state starts the wait for the next request, and the id
        // disappears during that wait. The check is therefore made when the wait ends, not when
        // the reply arrives.
        recording->succeed("scanStatusScanidPost", nlohmann::json{{"Status", "Running"}});
        KestrovaManager::scanId() = scanIdThen;
        wait(200);
        // The answered request has left the list, so an empty list means that no second one was
        // sent.
        EXPECT_TRUE(recording->callsOf("scanStatusScanidPost").empty()) << "no request without a scan id";
        EXPECT_EQ(stack_->topViewController(), screen);
        EXPECT_FALSE(driver_->alert());
        EXPECT_EQ(header(), text("QK_ScanningScene_HeaderLabel_Display4"));
        if (name == cases.front().first) {
            ASSERT_TRUE(driver_->grab(screenshot("PollingEndedWithoutScanId")));
        }
        driver_.reset();
        stack_.reset();
    }
}

// A presenter turns steps into texts, and reaches a screen only while one is attached.
class DisplaySpy final : public ScanningSceneDisplayLogic {
public:
    // Calls are noted as text with their kind or step in front, so one vector comparison covers
    // their order, number and content.
    void displayLastLoaderAndGoHome() override { calls.push_back("home"); }
    void displayResponseError(const std::string& message) override { calls.push_back("error:" + message); }
    void displayNextScanningText(const std::string& text, int step) override {
        calls.push_back(std::to_string(step) + ":" + text);
    }
    void displayScanFailedErrorAlert() override { calls.push_back("alert"); }
    std::vector<std::string> calls;
};

// A presenter that records the driver's failures.
class FailureSpy final : public ScanningScenePresentationLogic {
public:
    void presentLastLoaderAndGoHome() override {}
    // Failures are counted and the other calls ignored, so a test can tell one report from two.
    void presentError(const std::optional<std::string>&) override { ++errors; }
    void presentNextScanningText(int) override {}
    void presentNextScanningTextLongRunning(int) override {}
    void presentScanFailedErrorAlert() override {}
    int errors = 0;
};

TEST(ScanningSceneDriver, AStatusReplyNamingNoStateCountsAgainstTheRequestLimit) {
    // These tests run without the scene fixture, so the shared run loop is emptied here, and again
    // at the end, to keep timers from crossing between tests.
    testsupport::runLoop().reset();
    auto spy = std::make_shared<FailureSpy>();
    auto driver = platform::Factory::make<ScanningSceneInteractor>();
    driver->presenter = spy;
    // Value-initialised, so the reply arrives successfully but names no state.
    const AccountDiscoveryProgressResponseModel statusless{};
    // Called directly, as if a status request had just been answered; no service is involved.
    driver->accountDiscoveryInProgressSuccess(statusless);
    EXPECT_EQ(driver->retryCount, 2) << "the reply is one of the limited requests";
    EXPECT_EQ(spy->errors, 0);
    // Jumps to the limit instead of sending all the replies, so the next one has to end the scan
    // rather than start another wait.
    driver->retryCount = driver->maxRetryLimit;
    driver->accountDiscoveryInProgressSuccess(statusless);
    EXPECT_EQ(spy->errors, 1) << "the last allowed reply without a state ends the scan";
    EXPECT_TRUE(driver->hasEnded());
    // The first reply started a wait of one interval. Advancing by two lets it run out, and the
    // unchanged count shows that it has no effect after the end.
    testsupport::runLoop().advance(STATUS_TIME_INTERVAL * 2);
    EXPECT_EQ(spy->errors, 1) << "the wait the first reply started asks nothing once the scan has ended";
    testsupport::runLoop().reset();
}

TEST(ScanningScenePresenter, StepsOneToThreeBecomeTextsAndAFailureWithoutTextGetsTheGenericOne) {
    auto spy = std::make_shared<DisplaySpy>();
    auto presenter = platform::Factory::make<ScanningScenePresenter>();
    presenter->viewController = spy;
    // Five steps go in but three texts come out: 0 and 4 lie outside the range and must not reach
    // the screen.
    for (int step : {0, 1, 2, 3, 4}) presenter->presentNextScanningText(step);
    // Step 3 again, now with Display5 in place of Display4; the step number passed on stays the
    // same.
    presenter->presentNextScanningTextLongRunning(3);
    // Without a message the presenter fills in the generic one, while "Scan failed" below passes
    // through unchanged.
    presenter->presentError(std::nullopt);
    presenter->presentError(std::string("Scan failed"));
    const std::vector<std::string> expected = {"1:" + text("QK_ScanningScene_HeaderLabel_Display2"),
                                               "2:" + text("QK_ScanningScene_HeaderLabel_Display3"),
                                               "3:" + text("QK_ScanningScene_HeaderLabel_Display4"),
                                               "3:" + text("QK_ScanningScene_HeaderLabel_Display5"),
                                               "error:" + text("QK_SystemErrorMessage"),
                                               "error:Scan failed"};
    EXPECT_EQ(spy->calls, expected);
    spy.reset();
    // No expectation follows: the check is that the call returns after the test has let go of its
    // spy.
    presenter->presentLastLoaderAndGoHome();
}

}  // namespace
