/*
 * Runs the whole application in process, from kestrovaMain to termination, against storage in a
 * temporary folder and doubles for the other services. The fixture installs these in the
 * process-wide singletons before a launch, and the tests then act as the user or system would:
 * tapping alerts, sending touches, posting notifications, changing the application state or
 * answering a captured request. Results are read back from the same singletons and doubles.
 * Timers, presentations and replies advance only as a test drives the shared run loop, so an
 * action is usually followed by advance() before its effect is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/App/AppDelegate.h"
#include "Kestrova/UI/AppHelper.h"
#include "Kestrova/Core/AppTimer.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/CoreData/CoreDataHelper.h"
#include "Kestrova/Core/CoreData/Tracks.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/App/KestrovaMain.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/LaunchUrl.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Models/CheckForUpdateModel.h"
#include "Kestrova/Core/NotificationManager.h"
#include "Kestrova/UI/ProcessState.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Platform/Analytics/AnalyticsTracker.h"
#include "Platform/Analytics/CrashReporter.h"
#include "Platform/Analytics/RecordSink.h"
#include "Platform/Analytics/Testing/MemoryRecordSink.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Notifications/Testing/NotificationRecorder.h"
#include "Platform/Notifications/UserNotificationCenter.h"
#include "Platform/Persistence/ObjectStore.h"
#include "Platform/Runtime/BackgroundTasks.h"
#include "Platform/Security/Keychain.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Navigation/TabBarController.h"
#include "Platform/UI/App/Window.h"
#include "Tests/Support/RecordingMessaging.h"
#include "Tests/Support/TestSupport.h"

using nlohmann::json;
using testsupport::runLoop;

namespace {

// An empty screen for the storyboard factories to hand out. Tests recognise it by a dynamic cast,
// or by pointer when the factory returns one fixed instance.
class TestScreen final : public ui::ViewController {
public:
    std::string className() const override { return "TestScreen"; }
};

// Holds a shared pointer to each double it installs, so a test can inspect afterwards what the app
// did with it. GoogleTest builds a new fixture for each test, but the singletons it fills outlive
// it, which is why both SetUp and TearDown reset them.
class AppDelegateTest : public ::testing::Test {
protected:
    // Must finish before launch(), since the app picks up its services from the shared instances
    // set here. The reset comes first: whatever it clears belongs to an earlier test, not to the
    // doubles installed below it.
    void SetUp() override {
        testing::resetProcessState();
        defaults_ = platform::UserDefaults::create(folder_.path() / "UserDefaults.json");
        platform::testing::setStandardUserDefaults(defaults_);
        platform::testing::setStandardKeychain(keychain_);
        testing::setMessagingInstance(messaging_);
        platform::testing::setSharedAnalyticsTracker(tracker_);
        platform::testing::setSharedCrashReporter(crashReporter_);
        platform::testing::setCurrentUserNotificationCenter(notificationCenter_);
        store_ = platform::ObjectStore::create("DataModel", folder_.path());
        testing::setCoreDataContainer(store_);
        // Login is registered for the whole fixture because the launch URLs name it. Tests that
        // look at the first screen register Welcome themselves, and do so before launching.
        ui::Storyboard::registerViewController("Login", "LoginViewController",
                                               [] { return std::make_shared<TestScreen>(); });
        // Records links instead of opening them; returning true tells the application that the
        // link was handled. The lambda holds a bare `this`, so it must not outlive the fixture.
        ui::Application::shared().setURLOpener([this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
    }
    // The opener goes first because it points into this fixture, which is destroyed right after.
    void TearDown() override {
        ui::Application::shared().setURLOpener(nullptr);
        testing::resetProcessState();
    }

    // Launches the app; a normal launch's Wi-Fi notice is accepted unless the test wants to look at it. A normal
    // launch reports the visitor identifier from another thread: it is awaited, so it lands in this test.
    std::shared_ptr<ui::ViewController> launch(std::vector<std::string> arguments, bool keepNotice = false) {
        // Counted before the launch because several tests launch more than once on one tracker. On
        // a second launch one action record is already there, so the wait below has to see a
        // second one, not just any.
        auto reported = trackerRecords("action").size();
        EXPECT_EQ(kestrovaMain(arguments, runLoop()), 0);
        runLoop().runUntilIdle();
        // A launch from a URL is not awaited, as this wait would run to its limit if no visitor
        // record came. For a normal launch the wait ends as soon as the record arrives, and fails
        // after 5 seconds.
        if (!AppDelegate::shared()->launchUrl) {
            EXPECT_TRUE(runLoop().runUntil([&] { return trackerRecords("action").size() > reported; }, 5));
        }
        auto window = ui::Application::shared().keyWindow();
        // EXPECT rather than ASSERT, because the fatal macros need a function that returns void.
        // Execution therefore goes on without a window, and the return below has to allow for
        // null.
        EXPECT_TRUE(window);
        EXPECT_EQ(AppDelegate::shared()->window, window);
        // Tapping the first action closes the notice, and the advance lets the dismissal finish,
        // so callers start with no alert on top. After a URL launch there is no notice and this
        // does nothing.
        if (!keepNotice) {
            if (auto notice = presentedAlert()) {
                notice->tapAction(0);
                runLoop().advance(1);
            }
        }
        return window ? window->rootViewController() : nullptr;
    }

    // The alert on top of the window's presentation chain, or null.
    static std::shared_ptr<ui::AlertController> presentedAlert() {
        // The cast yields null for a top screen of another type, so a null result means "no alert
        // on top", not "no screen".
        return std::dynamic_pointer_cast<ui::AlertController>(AppHelper::topViewController());
    }

    // Filters the sink by record kind and keeps its order; a record without a kind counts as
    // having an empty one. The records are copied, so a caller may index the result while the app
    // goes on reporting.
    std::vector<json> trackerRecords(const std::string& kind) const {
        std::vector<json> found;
        for (const auto& record : trackerSink_->records())
            if (record.value("kind", "") == kind) found.push_back(record);
        return found;
    }

    // Declared first, hence destroyed last: the defaults file and object store created inside the
    // folder are released by the fixture before the folder goes.
    testsupport::TemporaryFolder folder_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::shared_ptr<platform::Keychain> keychain_ = platform::Keychain::createInMemory();
    // Keeps each request with its callbacks. No reply arrives until a test calls `success` itself,
    // so an update check stays pending by default.
    std::shared_ptr<RecordingMessaging> messaging_ = std::make_shared<RecordingMessaging>();
    // Must stay above tracker_, whose initializer uses it; members are built in declaration order.
    // The same holds for desktop_ and notificationCenter_.
    std::shared_ptr<platform::testing::MemoryRecordSink> trackerSink_ =
        std::make_shared<platform::testing::MemoryRecordSink>();
    std::shared_ptr<platform::AnalyticsTracker> tracker_ = platform::AnalyticsTracker::create(trackerSink_);
    std::shared_ptr<platform::CrashReporter> crashReporter_ =
        platform::CrashReporter::create(std::make_shared<platform::testing::MemoryRecordSink>());
    std::shared_ptr<platform::testing::NotificationRecorder> desktop_ =
        std::make_shared<platform::testing::NotificationRecorder>();
    std::shared_ptr<platform::UserNotificationCenter> notificationCenter_ =
        platform::UserNotificationCenter::create(desktop_);
    std::shared_ptr<platform::ObjectStore> store_;
    // Links the app asked to open, oldest first.
    std::vector<std::string> opened_;
    platform::testing::ConsoleCapture console_;
};

TEST_F(AppDelegateTest, PlainLaunchShowsTheFirstScreenOnARealBackEnd) {
    // The cast doubles as a check: any other kind of root gives null and stops the test at the
    // assertion.
    auto root = std::dynamic_pointer_cast<ui::NavigationController>(launch({"Kestrova"}));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->viewControllers().size(), 1u);
    EXPECT_FALSE(AppDelegate::shared()->launchUrl);
    // Messaging is the recording double here, so this tells only that the launch did not switch to
    // mock mode.
    EXPECT_FALSE(Messaging::isMockMode());
    EXPECT_EQ(ui::Application::shared().applicationState(), ui::Application::State::active);
}

TEST_F(AppDelegateTest, TheFirstScreenIsTheWelcomeScreenOnceItIsRegistered) {
    auto welcome = std::make_shared<TestScreen>();
    // The factory returns one fixed instance, so the comparison below is by identity: the stack
    // holds exactly this object and nothing else.
    ui::Storyboard::registerViewController("Welcome", "WelcomeViewControllerID", [welcome] { return welcome; });
    auto root = std::dynamic_pointer_cast<ui::NavigationController>(launch({"Kestrova"}));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->viewControllers(), (std::vector<std::shared_ptr<ui::ViewController>>{welcome}));
}

TEST_F(AppDelegateTest, ALaunchUrlOpensTheNamedScreenInMockMode) {
    // Without needsNavigationController the screen itself is the window's root. The second launch
    // adds the switch and finds the same kind of screen inside a navigation controller.
    auto bare = launch({"Kestrova", "kestrova://start?storyboardName=Login&viewControllerId=LoginViewController"});
    EXPECT_TRUE(std::dynamic_pointer_cast<TestScreen>(bare));
    EXPECT_TRUE(Messaging::isMockMode());

    auto wrapped = std::dynamic_pointer_cast<ui::NavigationController>(
        launch({"Kestrova",
                "kestrova://start?storyboardName=Login&viewControllerId=LoginViewController"
                "&needsNavigationController=true&isPremiumUser=true"}));
    ASSERT_TRUE(wrapped);
    EXPECT_TRUE(std::dynamic_pointer_cast<TestScreen>(wrapped->topViewController()));
    EXPECT_TRUE(AppDelegate::shared()->launchUrl->isPremiumUser);
}

// The first screen warms the marker images as it loads: a launch URL's screen is the first root, so no screen is
// made and loaded only to be replaced at once.
TEST_F(AppDelegateTest, ALaunchUrlsScreenIsTheOnlyFirstScreenMade) {
    int welcomesMade = 0;
    // Counts across all three launches, so the expected values are running totals: 0, 1, then 2.
    ui::Storyboard::registerViewController("Welcome", "WelcomeViewControllerID", [&welcomesMade] {
        ++welcomesMade;
        return std::make_shared<TestScreen>();
    });
    launch({"Kestrova", "kestrova://start?storyboardName=Login&viewControllerId=LoginViewController"});
    EXPECT_EQ(welcomesMade, 0);
    launch({"Kestrova",
            "kestrova://start?storyboardName=Welcome&viewControllerId=WelcomeViewControllerID"
            "&needsNavigationController=true"});
    // One, not two: had the default first screen been made before the URL's screen replaced it,
    // this launch alone would have added two.
    EXPECT_EQ(welcomesMade, 1);
    launch({"Kestrova", "kestrova://start?storyboardName=Nowhere&viewControllerId=X"});
    EXPECT_EQ(welcomesMade, 2) << "a URL naming no screen falls back to the first screen";
}

// Mock mode depends on the URL having been read, not on its screen being found.
TEST_F(AppDelegateTest, AnUnknownScreenKeepsTheFirstScreenButStillSwitchesToTheMock) {
    auto root = launch({"Kestrova", "kestrova://start?storyboardName=Nowhere&viewControllerId=X"});
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::NavigationController>(root));
    EXPECT_TRUE(Messaging::isMockMode());
}

TEST_F(AppDelegateTest, ArgumentsThatAreNoLaunchUrlChangeNothing) {
    // An empty argument, an option, a URL with no query, one with an empty query, and text that
    // has a query but is no URL. Each must behave as a normal launch, so launch() also waits for a
    // visitor record every time round.
    for (const std::string argument : {"", "--verbose", "kestrova://start", "kestrova://start?", "not a url?a=b"}) {
        launch({"Kestrova", argument});
        EXPECT_FALSE(AppDelegate::shared()->launchUrl) << argument;
        EXPECT_FALSE(Messaging::isMockMode()) << argument;
    }
}

TEST_F(AppDelegateTest, ANormalLaunchStartsTheTrackerReporterNoticeUpdateCheckAndNotificationHandling) {
    // The notice is kept because it is itself one of the things checked.
    launch({"Kestrova"}, true);
    auto notice = presentedAlert();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->alertTitle(), "Use Wi-Fi");
    EXPECT_EQ(messaging_->callsOf("appVersionGet").size(), 1u);

    ASSERT_EQ(trackerRecords("lifecycle").size(), 1u);
    EXPECT_EQ(trackerRecords("lifecycle")[0]["data"]["prop70"], "app:corvanekestrova");
    EXPECT_TRUE(tracker_->debugLogging());
    EXPECT_EQ(tracker_->reportSuite(), "corvanekestrova-dev");
    // The visitor identifier is read on a background queue and reported from the main queue.
    ASSERT_EQ(trackerRecords("action").size(), 1u);
    auto visitor = trackerRecords("action")[0];
    EXPECT_EQ(visitor["name"], AppDelegate::visitorIdentifierAction);
    EXPECT_EQ(visitor["data"]["eVar223"], tracker_->visitorIdentifier());

    EXPECT_TRUE(crashReporter_->isStarted());
    EXPECT_TRUE(crashReporter_->options().uploadOnlyOverWiFi);
    EXPECT_EQ(notificationCenter_->delegate(), NotificationManager::shared());
    // A count of one also shows that the launch did not register the observer twice, which would
    // answer each error with two alerts.
    EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(CONNECTION_ERROR_ADDING_EMAIL), 1u);
}

// The counterpart of the normal launch test: the tracker and crash reporter start, while the
// notice, server requests, notification delegate and debug logging stay off.
TEST_F(AppDelegateTest, ALaunchUrlStartsOnlyTheTrackerAndReporterAndSetsThePremiumFlag) {
    launch({"Kestrova",
            "kestrova://start?storyboardName=Login&viewControllerId=LoginViewController"
            "&isPremiumUser=true"});
    EXPECT_TRUE(AccountManager::sharedInstance().isPremiumUser());
    EXPECT_EQ(trackerRecords("lifecycle").size(), 1u);
    EXPECT_TRUE(crashReporter_->isStarted());
    EXPECT_FALSE(presentedAlert());
    EXPECT_TRUE(messaging_->calls.empty());
    EXPECT_FALSE(notificationCenter_->delegate());
    EXPECT_FALSE(tracker_->debugLogging());

    // Without the timeout observer the idle timeout signs nobody out.
    KestrovaManager::isLoggedIn() = true;
    // Posted by hand, so the result does not depend on whether an idle timer was ever armed.
    platform::NotificationCenter::defaultCenter().post(AppTimer::timeoutNotification);
    EXPECT_TRUE(KestrovaManager::isLoggedIn());
}

TEST_F(AppDelegateTest, ARequiredUpdateShowsTheForcedUpgradeWhoseButtonOpensOnlySecureLinks) {
    // One server reply, whether it must force an upgrade, and the links the upgrade button should
    // then open.
    struct Case {
        json reply;
        bool required;
        std::vector<std::string> opened;
    };
    // Two separate decisions are covered. A reply with a version and a non-empty url requires the
    // update, whatever the link looks like; the scheme is judged at the tap. So the "http:" link
    // still shows the alert but leaves opened_ empty, while "HTTPS:" opens, as the scheme's case
    // does not matter.
    const Case cases[] = {
        {{{"url", "https://apps.example.com/kestrova"}, {"version", "2.0"}},
         true,
         {"https://apps.example.com/kestrova"}},
        {{{"url", "HTTPS://apps.example.com/k"}, {"version", "2.0"}}, true, {"HTTPS://apps.example.com/k"}},
        {{{"url", "http://apps.example.com/kestrova"}, {"version", "2.0"}}, true, {}},
        {{{"url", "javascript:alert(1)"}, {"version", "2.0"}}, true, {}},
        {{{"url", "not a link"}, {"version", "2.0"}}, true, {}},
        {{{"url", ""}, {"version", "2.0"}}, false, {}},
        {{{"url", "https://apps.example.com/kestrova"}}, false, {}},  // no version: the reply does not read
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.reply.dump());
        // The cases share one fixture, so each starts by clearing what the last one left. The
        // empty-url case expects no update right after five that required one, and would fail
        // without resetAppUpdate(). Clearing the calls makes index 0 below this launch's request.
        messaging_->calls.clear();
        opened_.clear();
        testing::resetAppUpdate();
        launch({"Kestrova"});
        ASSERT_EQ(messaging_->callsOf("appVersionGet").size(), 1u);
        // Plays the server's answer; the advance then lets the alert come up.
        messaging_->callsOf("appVersionGet")[0].success(each.reply);
        runLoop().advance(1);
        EXPECT_EQ(QKAppUpdate::sharedInstance().updateRequired, each.required);
        auto alert = presentedAlert();
        EXPECT_EQ(alert != nullptr, each.required);
        // Without a required update there is no button to tap.
        if (!alert) continue;
        EXPECT_EQ(alert->alertTitle(), "Update Required");
        ASSERT_EQ(alert->actions().size(), 1u);
        alert->tapAction(0);
        runLoop().advance(1);
        EXPECT_EQ(opened_, each.opened);
    }
}

TEST_F(AppDelegateTest, TheNoticeOffersTheForcedUpgradeWhenAnUpdateIsRequiredByThen) {
    launch({"Kestrova"}, true);
    auto notice = presentedAlert();
    ASSERT_TRUE(notice);
    notice->tapAction(0);
    runLoop().advance(1);
    EXPECT_FALSE(presentedAlert()) << "no update required: the notice only closes";

    // The first notice has been closed, so a new launch is needed to get another.
    launch({"Kestrova"}, true);
    notice = presentedAlert();
    ASSERT_TRUE(notice);
    // Set while the notice is already showing: the choice between closing and offering the upgrade
    // must be made at the tap, not when the notice was built.
    QKAppUpdate::sharedInstance().setUpdateUrl("https://apps.example.com/kestrova");
    notice->tapAction(0);
    runLoop().advance(1);
    auto upgrade = presentedAlert();
    ASSERT_TRUE(upgrade);
    // Guards against mistaking a notice that failed to close for the upgrade alert.
    EXPECT_NE(upgrade, notice);
    upgrade->tapAction(0);
    runLoop().advance(1);
    EXPECT_EQ(opened_, std::vector<std::string>{"https://apps.example.com/kestrova"});
    EXPECT_TRUE(std::find(console_.lines().begin(), console_.lines().end(), "upgrade now pressed") !=
                console_.lines().end());
}

TEST_F(AppDelegateTest, TheIdleTimeoutSignsOutAndShowsWelcomeAndLoginWithTheExpiredSessionAlert) {
    auto welcome = std::make_shared<TestScreen>();
    ui::Storyboard::registerViewController("Welcome", "WelcomeViewControllerID", [welcome] { return welcome; });
    auto root = std::dynamic_pointer_cast<ui::NavigationController>(launch({"Kestrova"}));
    ASSERT_TRUE(root);
    // Makes the stack two deep before the timeout, as if the user had moved on from the first
    // screen.
    root->pushViewController(std::make_shared<TestScreen>(), false);

    keychain_->set("token-1", ACCESS_TOKEN);
    keychain_->set("refresh-1", REFRESH_TOKEN);
    keychain_->set("ann", LOGGED_IN_USERNAME);
    KestrovaManager::isLoggedIn() = true;
    KestrovaManager::otpCode() = "123456";
    // The idle timer asks this function, not KestrovaManager, so it has to be set before the touch
    // below; a touch while it reports nobody logged in arms nothing.
    AppTimer::isLoggedIn = [] { return KestrovaManager::isLoggedIn(); };
    AccountManager::sharedInstance().setScannedAccountsDict({AccountModel::create()});
    AccountManager::sharedInstance().setIsPremiumUser(true);
    UserDefaultsHelper::saveBreachDictionary({{"b", 1}});

    // One tap arms the timer, and the timeout is counted from here.
    AppDelegate::shared()->window->sendTouch(ui::Touch::Phase::began, {10, 300});
    AppDelegate::shared()->window->sendTouch(ui::Touch::Phase::ended, {10, 300});
    // Checks both sides of the limit: one second short of it the session is still on, and two
    // seconds later it is one second past. The last advance gives the new screens and the alert
    // time to settle.
    runLoop().advance(AppTimer::timeoutInSeconds - 1);
    EXPECT_TRUE(KestrovaManager::isLoggedIn());
    runLoop().advance(2);
    runLoop().advance(1);

    EXPECT_FALSE(KestrovaManager::isLoggedIn());
    // No code and an empty code both count as cleared.
    EXPECT_EQ(KestrovaManager::otpCode().value_or(""), "");
    EXPECT_FALSE(keychain_->stringForKey(ACCESS_TOKEN));
    // A timeout removes the access token but keeps the refresh token, so sign-out here is not a
    // wipe of the keychain.
    EXPECT_EQ(keychain_->stringForKey(REFRESH_TOKEN), "refresh-1");
    EXPECT_TRUE(AccountManager::sharedInstance().scannedAccounts().empty());
    EXPECT_FALSE(UserDefaultsHelper::retrieveSavedBreaches());
    ASSERT_EQ(root->viewControllers().size(), 2u);
    EXPECT_EQ(root->viewControllers()[0], welcome);
    EXPECT_TRUE(std::dynamic_pointer_cast<TestScreen>(root->viewControllers()[1]));
    auto alert = presentedAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), "Session Expired");
    EXPECT_EQ(alert->actions().size(), 1u);
}

TEST_F(AppDelegateTest, EveryMailboxConnectionErrorShowsAnAlertOverTheTopScreen) {
    auto root = launch({"Kestrova"});
    platform::NotificationCenter::defaultCenter().post(CONNECTION_ERROR_ADDING_EMAIL);
    runLoop().advance(1);
    auto first = presentedAlert();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->alertTitle(), "Connection problem");
    ASSERT_EQ(first->actions().size(), 1u);
    first->tapAction(0);
    runLoop().advance(1);
    // The first alert must be gone before the second post, or the last check could be met by the
    // old one. The second post shows that the observer keeps listening after it has fired.
    EXPECT_FALSE(presentedAlert());
    platform::NotificationCenter::defaultCenter().post(CONNECTION_ERROR_ADDING_EMAIL);
    runLoop().advance(1);
    EXPECT_TRUE(presentedAlert());
}

TEST_F(AppDelegateTest, InTheBackgroundTheAppFetchesHourlyAndOnReturnLooksAtDeliveredNotifications) {
    launch({"Kestrova"});
    auto& application = ui::Application::shared();
    EXPECT_EQ(platform::BackgroundTasks::shared().minimumBackgroundFetchInterval(), 3600);
    // Emptied so that its return marks the moment the background fetch runs: still empty after
    // 3599 seconds, set again one second later at 3600.
    notificationCenter_->setDelegate({});
    application.enterBackground();
    runLoop().advance(3599);
    EXPECT_FALSE(notificationCenter_->delegate());
    EXPECT_TRUE(messaging_->callsOf("userAccountsGet").empty());
    runLoop().advance(1);
    EXPECT_EQ(notificationCenter_->delegate(), NotificationManager::shared());

    // A scan notice delivered while away is routed on return; with nobody logged in its link is held.
    keychain_->set("ann", LOGGED_IN_USERNAME);
    NotificationManager::generateLocalNotification("Body", "", 0, platform::NotificationSound::defaultSound,
                                                   std::nullopt, std::nullopt, DeeplinkUrl::login);
    runLoop().advance(2);
    // Delivery alone routes nothing while the app is in the background; the link is picked up only
    // by enterForeground() below.
    EXPECT_FALSE(NotificationManager::shared()->lastPageInvoker);
    application.enterForeground();
    runLoop().runUntilIdle();
    ASSERT_TRUE(NotificationManager::shared()->lastPageInvoker);
    EXPECT_EQ(NotificationManager::shared()->lastPageInvoker->url, "qk://login");
}

TEST_F(AppDelegateTest, TerminationEndsTheSessionAndSavesTheObjectStore) {
    launch({"Kestrova"});
    keychain_->set("token-1", ACCESS_TOKEN);
    KestrovaManager::isLoggedIn() = true;
    CoreDataHelper::sharedInstance().insert(Tracks{json::object()});
    // Proves there is something unsaved, otherwise the check after termination would pass without
    // any save.
    ASSERT_TRUE(store_->hasChanges());
    ui::Application::shared().terminate();
    EXPECT_FALSE(KestrovaManager::isLoggedIn());
    EXPECT_FALSE(keychain_->stringForKey(ACCESS_TOKEN));
    EXPECT_FALSE(store_->hasChanges());
    // Tells a save from a discard: dropping the new object would also leave the store without
    // changes.
    EXPECT_EQ(store_->fetchAll("Tracks").objects.size(), 1u);
}

// Parsing needs no app, so this runs without the fixture. "%20" is decoded to a space, "YES" and
// "1" read as true, "false" and "maybe" as false, and the unknown `other` is ignored.
TEST(LaunchUrl, ReadsTheScreenAndTheSwitches) {
    auto parsed = LaunchUrl::parse(
        "app://x?storyboardName=Sign%20Up&viewControllerId=SignUpEmailVCID&needsNavigationController=YES"
        "&isUITest=1&isFirstLaunch=false&isPremiumUser=maybe&other=1");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, (LaunchUrl{"Sign Up", "SignUpEmailVCID", true, false, true, false}));
    // A switch without a value stays off, yet the query alone makes it a launch URL, equal to a
    // default one. With no query, or no URL before it, parse() returns nothing.
    EXPECT_EQ(LaunchUrl::parse("app://x?isUITest"), (LaunchUrl{}));
    EXPECT_FALSE(LaunchUrl::parse("app://x"));
    EXPECT_FALSE(LaunchUrl::parse("storyboardName=Login"));
}

TEST_F(AppDelegateTest, ThePrivacyCoverHidesTheWindowWhileInactive) {
    launch({"Kestrova"});
    auto delegate = AppDelegate::shared();
    auto& application = ui::Application::shared();
    application.resignActive();
    ASSERT_TRUE(delegate->privacyCover());
    // The cover spans the whole window, so no strip of the content shows beside it.
    EXPECT_EQ(delegate->privacyCover()->frame(), delegate->window->bounds());
    EXPECT_FALSE(GlobalVariables::isAlertViewPresent());
    application.becomeActive();
    EXPECT_FALSE(delegate->privacyCover());

    // A system prompt is passed over once.
    GlobalVariables::isUserPromptPresent() = true;
    application.resignActive();
    EXPECT_FALSE(delegate->privacyCover());
    EXPECT_TRUE(GlobalVariables::isAlertViewPresent());
    EXPECT_FALSE(GlobalVariables::isUserPromptPresent());
    application.becomeActive();
    application.resignActive();
    EXPECT_TRUE(delegate->privacyCover());
    application.becomeActive();

    // So is a showing alert.
    auto alert = ui::AlertController::create("Title", "Message", ui::AlertController::Style::alert);
    // Presented without animation from the root; the advance lets it settle before the app goes
    // inactive.
    delegate->window->rootViewController()->present(alert, false);
    runLoop().advance(1);
    application.resignActive();
    EXPECT_FALSE(delegate->privacyCover());
    EXPECT_TRUE(GlobalVariables::isAlertViewPresent());
}

TEST_F(AppDelegateTest, TouchesReArmTheIdleTimerWhileLoggedIn) {
    launch({"Kestrova"});
    auto window = AppDelegate::shared()->window;
    // The point lies inside the 375 by 667 window. Nobody is logged in for this first tap, so it
    // must leave no timer behind; the same tap is repeated once the predicate says yes.
    window->sendTouch(ui::Touch::Phase::began, {10, 300});
    window->sendTouch(ui::Touch::Phase::ended, {10, 300});
    EXPECT_FALSE(AppTimer::idleTimer);
    AppTimer::isLoggedIn = [] { return true; };
    window->sendTouch(ui::Touch::Phase::began, {10, 300});
    window->sendTouch(ui::Touch::Phase::ended, {10, 300});
    ASSERT_TRUE(AppTimer::idleTimer);
    EXPECT_TRUE(AppTimer::idleTimer->isValid());
}

TEST_F(AppDelegateTest, TopViewControllerFollowsPresentationsTabsAndStacks) {
    launch({"Kestrova"});
    auto window = AppDelegate::shared()->window;
    auto second = std::make_shared<TestScreen>();
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController());
    navigation->pushViewController(second, false);
    runLoop().advance(1);
    EXPECT_EQ(AppHelper::topViewController(), second);

    auto tabs = ui::TabBarController::create();
    auto tabTop = std::make_shared<TestScreen>();
    auto plainTab = std::make_shared<TestScreen>();
    // One tab wraps its screen in a navigation controller and the other does not, to show the two
    // ways the search ends.
    tabs->setViewControllers({ui::NavigationController::create(tabTop), plainTab});
    window->setRootViewController(tabs);
    runLoop().advance(1);
    EXPECT_EQ(AppHelper::topViewController(), tabTop);
    tabs->setSelectedIndex(1);
    // A plain screen in a tab is not entered: the search follows a selected navigation controller
    // to its top, but otherwise stops at the tab bar controller itself.
    EXPECT_EQ(AppHelper::topViewController(), tabs);

    auto presented = std::make_shared<TestScreen>();
    tabs->present(presented, false);
    runLoop().advance(1);
    // A presented screen wins over the tabs beneath it, although the plain tab is still selected.
    EXPECT_EQ(AppHelper::topViewController(), presented);
}

}  // namespace
