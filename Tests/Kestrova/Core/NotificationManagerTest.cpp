/*
 * Drives local notifications from scheduling to delivery, opening and link routing, and checks the
 * badge and the analytics record that go with them. The fixture installs an in-memory keychain, a
 * notification center over a recorder and a tracker over a memory sink as the process-wide
 * instances, so the static manager calls reach them. Time moves when a test advances the run loop;
 * running it until idle lets queued callbacks finish. Two separate states matter: the user name in
 * the keychain, which decides whether a notification is raised, and the logged-in flag, which
 * decides whether an opened link is routed or held.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/NotificationManager.h"
#include "Platform/Analytics/AnalyticsTracker.h"
#include "Platform/Analytics/RecordSink.h"
#include "Platform/Analytics/Testing/MemoryRecordSink.h"
#include "Platform/Notifications/Testing/NotificationRecorder.h"
#include "Platform/Notifications/UserNotificationCenter.h"
#include "Platform/Security/Keychain.h"
#include "Platform/Core/ClassRegistry.h"
#include "Tests/Support/TestSupport.h"

using nlohmann::json;

namespace {

struct LinkRecorder {
    std::vector<std::string> links;
};

class NotificationManagerTest : public ::testing::Test {
protected:
    // The manager and the session are reset before the new keychain, center and tracker go in, so
    // each test starts with a badge count of 0 and nobody logged in. The keychain starts empty, so
    // a test that wants notifications must store a user name first.
    void SetUp() override {
        testing::resetNotificationManager();
        testing::replaceSession();
        keychain_ = platform::Keychain::createInMemory();
        platform::testing::setStandardKeychain(keychain_);
        // The center is built over desktop_, which lets a test play the person at the machine:
        // open a delivered notification or answer the permission question.
        center_ = platform::UserNotificationCenter::create(desktop_);
        platform::testing::setCurrentUserNotificationCenter(center_);
        tracker_ = platform::AnalyticsTracker::create(sink_);
        platform::testing::setSharedAnalyticsTracker(tracker_);
        // Only this test's receiver takes links: the app's screens, which earlier tests of this process may have
        // registered, would open screens whose storyboards may since have been reset.
        savedClasses_ = ui::ClassRegistry::shared();
        ui::ClassRegistry::shared().reset();
        // The receiver's function captures this, so the registration must not outlive the fixture;
        // TearDown drops it by assigning the saved registry back.
        ui::ClassRegistry::shared().registerClass("NotificationManagerTestReceiver", {PageInvokerProtocol},
                                                  {{"isMatchingUrl", [this](const json& url) -> json {
                                                        // Being asked is enough to record a link. The answer
                                                        // false then declines it, so no further method is
                                                        // needed on this receiver.
                                                        dispatcher_->links.push_back(url.get<std::string>());
                                                        return false;
                                                    }}});
    }
    void TearDown() override {
        testing::resetNotificationManager();
        testing::replaceSession();
        ui::ClassRegistry::shared() = savedClasses_;
        platform::testing::setSharedAnalyticsTracker(nullptr);
        platform::testing::setCurrentUserNotificationCenter(nullptr);
        platform::testing::setStandardKeychain(nullptr);
    }

    // The center answers through a callback that writes to a local variable by reference, so the
    // run loop must drain before this returns. Draining does not move time forward: a notification
    // that is not yet due stays out of the list.
    std::vector<platform::UserNotification> delivered() {
        std::vector<platform::UserNotification> result;
        center_->getDeliveredNotifications([&](std::vector<platform::UserNotification> list) { result = list; });
        testsupport::runLoop().runUntilIdle();
        return result;
    }

    // A copy of the whole registry by value, so resetting the shared one leaves it untouched.
    ui::ClassRegistry savedClasses_;
    std::shared_ptr<platform::Keychain> keychain_;
    // Created with the fixture object, because SetUp already needs it to build the center.
    std::shared_ptr<platform::testing::NotificationRecorder> desktop_ =
        std::make_shared<platform::testing::NotificationRecorder>();
    std::shared_ptr<platform::UserNotificationCenter> center_;
    std::shared_ptr<platform::testing::MemoryRecordSink> sink_ =
        std::make_shared<platform::testing::MemoryRecordSink>();
    std::shared_ptr<platform::AnalyticsTracker> tracker_;
    // The links offered to the registered receiver.
    std::shared_ptr<LinkRecorder> dispatcher_ = std::make_shared<LinkRecorder>();
};

TEST_F(NotificationManagerTest, NotificationsCarryTheLinkAndTheStoredUserAndCountTheBadge) {
    // With no user name in the keychain the request is dropped entirely: nothing arrives after its
    // one second delay, and the badge is not counted up.
    NotificationManager::generateLocalNotification("Nobody is logged in", "", 1);
    testsupport::runLoop().advance(2);
    EXPECT_TRUE(delivered().empty());
    EXPECT_EQ(NotificationManager::badgeCount(), 0);

    keychain_->set("ann", LOGGED_IN_USERNAME);
    // The payload brings its own username to show that the stored one wins: "mallory" becomes
    // "ann", "extra" is kept and the link is added under deeplinkUrl.
    NotificationManager::generateLocalNotification("Scan done", "", 1, platform::NotificationSound::defaultSound, "n1",
                                                   json{{"username", "mallory"}, {"extra", 1}}, DeeplinkUrl::login);
    NotificationManager::generateLocalNotification("Plain", "", 1, platform::NotificationSound::defaultSound, "n2");
    // The badge count rises when a notification is generated, not when it is delivered, so it is
    // already 2 while the delivered list is still empty.
    EXPECT_EQ(NotificationManager::badgeCount(), 2);
    // The delay is one second: 0.9 is just short of it, and the further 0.2 brings the total to
    // 1.1, just past it.
    testsupport::runLoop().advance(0.9);
    EXPECT_TRUE(delivered().empty());
    testsupport::runLoop().advance(0.2);
    auto shown = delivered();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].request.content.userInfo,
              (json{{"username", "ann"}, {"extra", 1}, {"deeplinkUrl", "qk://login"}}));
    // Each request keeps the count as it stood when it was generated, so the first shows 1 and the
    // second 2 although both arrive together.
    EXPECT_EQ(shown[0].request.content.badge, 1);
    // Without a payload or a link the user name is still added, and no deeplinkUrl key appears.
    EXPECT_EQ(shown[1].request.content.userInfo, (json{{"username", "ann"}}));
    EXPECT_EQ(shown[1].request.content.badge, 2);
}

TEST_F(NotificationManagerTest, AnOpenedLinkGoesToItsScreenAtOnceWhileLoggedInAndIsHeldOtherwise) {
    keychain_->set("ann", LOGGED_IN_USERNAME);
    NotificationManager::registerToHandlePushNotification();
    NotificationManager::generateLocalNotification("a", "", 1, platform::NotificationSound::defaultSound, "login",
                                                   std::nullopt, DeeplinkUrl::login);
    NotificationManager::generateLocalNotification("b", "", 1, platform::NotificationSound::defaultSound, "plain");
    NotificationManager::generateLocalNotification("c", "", 1, platform::NotificationSound::defaultSound, "pending",
                                                   std::nullopt, DeeplinkUrl::login);
    // Half a second passes before "later" is added, so it falls due at 30.5. The next 0.6 brings
    // the clock to 1.1, which delivers the first three and leaves "later" pending.
    testsupport::runLoop().advance(0.5);
    platform::NotificationRequest later;
    later.identifier = "later";
    later.content.body = "later";
    later.trigger.timeInterval = 30;
    center_->add(later);
    testsupport::runLoop().advance(0.6);

    // Logged out: the link is held for the user it was raised for; the badge and pending requests go.
    desktop_->open("login");
    testsupport::runLoop().runUntilIdle();
    // The keychain still names ann here, so it is the logged-in flag and not the stored name that
    // keeps the link from being routed.
    EXPECT_TRUE(dispatcher_->links.empty());
    auto held = NotificationManager::shared()->lastPageInvoker;
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->url, "qk://login");
    // The link is held without data; the user's name travels in its own field instead.
    EXPECT_EQ(held->data, std::nullopt);
    EXPECT_EQ(held->prtcl, PageInvokerProtocol);
    EXPECT_EQ(held->userName, "ann");
    EXPECT_EQ(center_->applicationIconBadgeNumber(), 0);
    EXPECT_EQ(NotificationManager::badgeCount(), 0);
    // Sixty seconds go well past the 30.5 at which "later" was due, so its absence below shows
    // that it was removed and not merely waiting. Three were delivered and one was opened, which
    // leaves two.
    testsupport::runLoop().advance(60);
    EXPECT_EQ(delivered().size(), 2u);  // "later" was removed while pending; the opened one left the list

    KestrovaManager::isLoggedIn() = true;
    desktop_->open("pending");
    testsupport::runLoop().runUntilIdle();
    // Exactly one link arrives although two were opened: the one held while logged out is not sent
    // along when the next is routed.
    EXPECT_EQ(dispatcher_->links, std::vector<std::string>{"qk://login"});

    desktop_->open("plain");  // no link: the badge is cleared and nothing is routed
    testsupport::runLoop().runUntilIdle();
    EXPECT_EQ(dispatcher_->links.size(), 1u);
}

TEST_F(NotificationManagerTest, ReturningToTheForegroundRoutesTheFirstDeliveredScanLink) {
    keychain_->set("ann", LOGGED_IN_USERNAME);
    KestrovaManager::isLoggedIn() = true;
    // With nothing delivered yet, the check has no link to route.
    NotificationManager::checkForDeliveredNotifications();
    testsupport::runLoop().runUntilIdle();
    EXPECT_TRUE(dispatcher_->links.empty());

    // A scan result link is delivered but is not one that this check routes, so the receiver is
    // never asked about it.
    NotificationManager::generateLocalNotification("r", "", 1, platform::NotificationSound::defaultSound, "r",
                                                   std::nullopt, DeeplinkUrl::scanResult);
    testsupport::runLoop().advance(1.1);
    NotificationManager::checkForDeliveredNotifications();
    testsupport::runLoop().runUntilIdle();
    EXPECT_TRUE(dispatcher_->links.empty());
    EXPECT_EQ(center_->applicationIconBadgeNumber(), 1);  // nothing matched: the badge stays

    // The delivered list now holds "r", "g" and "l". The check skips "r", routes "g" and stops
    // there, so the login link that arrived with it is not offered.
    NotificationManager::generateLocalNotification("g", "", 1, platform::NotificationSound::defaultSound, "g",
                                                   std::nullopt, DeeplinkUrl::gmailOrOutlookEmail);
    NotificationManager::generateLocalNotification("l", "", 1, platform::NotificationSound::defaultSound, "l",
                                                   std::nullopt, DeeplinkUrl::login);
    testsupport::runLoop().advance(1.1);
    NotificationManager::checkForDeliveredNotifications();
    testsupport::runLoop().runUntilIdle();
    EXPECT_EQ(dispatcher_->links, std::vector<std::string>{"qk://gmailOrOutlookEmail"});
    // Routing a link clears the badge, unlike the earlier pass that matched nothing and left it at
    // 1.
    EXPECT_EQ(center_->applicationIconBadgeNumber(), 0);
    NotificationManager::checkForDeliveredNotifications();  // still listed, so routed again
    testsupport::runLoop().runUntilIdle();
    EXPECT_EQ(dispatcher_->links.size(), 2u);
}

TEST_F(NotificationManagerTest, ThePermissionAnswerIsReportedToAnalytics) {
    for (bool granted : {true, false}) {
        // Emptying the sink each round makes the count of one below belong to this answer alone.
        sink_->clear();
        desktop_->setAuthorizationAnswer(granted);
        NotificationManager::requestPermission();
        testsupport::runLoop().runUntilIdle();
        ASSERT_EQ(sink_->records().size(), 1u);
        auto record = sink_->records()[0];
        std::string action = granted ? "Ok" : "Don't Allow";
        // The page name differs with the answer too, not just the action.
        std::string page = granted ? "SignUp/PushNotificationEnabled" : "SignUp/PushNotifications";
        EXPECT_EQ(record["name"], action);
        EXPECT_EQ(record["data"], (json{{"prop12", "/Kestrova/App/" + page}, {"prop13", action}}));
    }
    // The recorder is not cleared between rounds, so it has counted both requests.
    EXPECT_EQ(desktop_->authorizationRequests().size(), 2u);
    // This test never calls registerToHandlePushNotification, yet the shared manager ends up as
    // the center's delegate.
    EXPECT_EQ(center_->delegate(), NotificationManager::shared());
}

}  // namespace
