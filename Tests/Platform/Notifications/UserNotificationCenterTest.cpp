#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Notifications/Testing/NotificationRecorder.h"
#include "Platform/Notifications/UserNotificationCenter.h"
#include "Tests/Support/TestSupport.h"

using nlohmann::json;
using platform::Date;
using platform::NotificationRequest;
using platform::UserNotification;
using platform::UserNotificationCenter;
using platform::testing::NotificationRecorder;
using testsupport::runLoop;
namespace Options = platform::UNNotificationPresentationOptions;

namespace {

// Records what the center tells it and answers will-present as told.
class DelegateSpy final : public platform::UserNotificationCenterDelegate {
public:
    void userNotificationCenterWillPresent(UserNotificationCenter&, const UserNotification& notification,
                                           const std::function<void(unsigned)>& completionHandler) override {
        EXPECT_TRUE(platform::DispatchQueue::isMainThread());
        willPresent.push_back(notification.request.identifier);
        completionHandler(presentation);
    }
    void userNotificationCenterDidReceive(UserNotificationCenter&, const platform::NotificationResponse& response,
                                          const std::function<void()>& completionHandler) override {
        EXPECT_TRUE(platform::DispatchQueue::isMainThread());
        received.push_back(response.notification);
        completionHandler();
    }
    unsigned presentation = Options::alert | Options::badge;
    std::vector<std::string> willPresent;
    std::vector<UserNotification> received;
};

NotificationRequest request(const std::string& identifier, double seconds, std::optional<int> badge = std::nullopt) {
    return {identifier,
            {.title = "", .body = "Body of " + identifier, .badge = badge, .userInfo = {{"deeplinkUrl", "qk://login"}}},
            {seconds}};
}

class UserNotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        runLoop().setNow(Date::fromTimeIntervalSince1970(5'000));
        center->setDelegate(delegate);
    }
    std::vector<UserNotification> delivered() {
        std::optional<std::vector<UserNotification>> answer;
        center->getDeliveredNotifications([&](std::vector<UserNotification> list) { answer = std::move(list); });
        EXPECT_FALSE(answer) << "answers come on the main queue, not during the call";
        runLoop().runUntilIdle();
        return answer.value_or(std::vector<UserNotification>{});
    }
    std::vector<std::string> pendingIdentifiers() {
        std::vector<std::string> identifiers;
        center->getPendingNotificationRequests([&](std::vector<NotificationRequest> list) {
            for (const auto& entry : list) identifiers.push_back(entry.identifier);
        });
        runLoop().runUntilIdle();
        return identifiers;
    }
    std::shared_ptr<NotificationRecorder> recorder = std::make_shared<NotificationRecorder>();
    std::shared_ptr<UserNotificationCenter> center = UserNotificationCenter::create(recorder);
    std::shared_ptr<DelegateSpy> delegate = std::make_shared<DelegateSpy>();
};

}  // namespace

TEST_F(UserNotificationCenterTest, NotificationFiresAtItsTriggerTimeAndIsListedAndShown) {
    std::optional<std::optional<platform::Error>> added;
    center->add(request("scan", 1.0, 3), [&](std::optional<platform::Error> error) { added = error; });
    runLoop().runUntilIdle();
    ASSERT_TRUE(added);
    EXPECT_EQ(*added, std::nullopt);
    EXPECT_EQ(pendingIdentifiers(), std::vector<std::string>{"scan"});

    runLoop().advance(0.999);
    EXPECT_TRUE(delivered().empty());
    EXPECT_TRUE(delegate->willPresent.empty());
    runLoop().advance(0.001);

    const auto list = delivered();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].date, Date::fromTimeIntervalSince1970(5'001));
    EXPECT_EQ(list[0].request, request("scan", 1.0, 3));
    EXPECT_TRUE(pendingIdentifiers().empty());
    EXPECT_EQ(delegate->willPresent, std::vector<std::string>{"scan"});
    EXPECT_EQ(recorder->shown(), list);
    EXPECT_EQ(center->applicationIconBadgeNumber(), 3);
    EXPECT_EQ(recorder->badgeNumber(), 3);
}

TEST_F(UserNotificationCenterTest, WillPresentDecidesWhetherItIsShownAndBadged) {
    delegate->presentation = Options::none;
    center->add(request("quiet", 1, 7));
    runLoop().advance(1);
    EXPECT_TRUE(recorder->shown().empty());
    EXPECT_EQ(center->applicationIconBadgeNumber(), 0);
    EXPECT_EQ(delivered().size(), 1u) << "a notification that is not shown is still delivered";

    // Without a delegate the desktop shows it and applies the badge.
    center->setDelegate({});
    center->add(request("loud", 1, 2));
    runLoop().advance(1);
    EXPECT_EQ(recorder->shown().size(), 1u);
    EXPECT_EQ(center->applicationIconBadgeNumber(), 2);
}

TEST_F(UserNotificationCenterTest, RemovedOrReplacedPendingRequestsNeverFire) {
    center->add(request("a", 2));
    center->add(request("b", 2));
    center->add(request("c", 2));
    center->add(request("d", 2));
    center->removePendingNotificationRequests({"a", "unknown"});
    // Re-adding an identifier replaces the request and restarts its trigger.
    runLoop().advance(1);
    center->add(request("b", 5, 9));
    EXPECT_EQ(pendingIdentifiers(), (std::vector<std::string>{"c", "d", "b"}));
    runLoop().advance(1);
    std::vector<std::string> identifiers;
    for (const auto& notification : delivered()) identifiers.push_back(notification.request.identifier);
    EXPECT_EQ(identifiers, (std::vector<std::string>{"c", "d"}));

    center->removeAllPendingNotificationRequests();
    runLoop().advance(10);
    EXPECT_EQ(delivered().size(), 2u);
    EXPECT_EQ(center->applicationIconBadgeNumber(), 0);
}

TEST_F(UserNotificationCenterTest, InvalidRequestsAreRefusedWithAnError) {
    struct Case {
        NotificationRequest request;
        int code;
    };
    const Case cases[] = {
        {request("", 1), platform::UNErrorCode::NotificationInvalidNoContent},
        {request("zero", 0), platform::UNErrorCode::NotificationInvalidNoDate},
        {request("negative", -1), platform::UNErrorCode::NotificationInvalidNoDate},
        {request("nan", std::nan("")), platform::UNErrorCode::NotificationInvalidNoDate},
        {request("infinite", INFINITY), platform::UNErrorCode::NotificationInvalidNoDate},
    };
    for (const auto& entry : cases) {
        std::optional<platform::Error> error;
        center->add(entry.request, [&](std::optional<platform::Error> answer) { error = answer; });
        runLoop().runUntilIdle();
        ASSERT_TRUE(error) << entry.request.identifier;
        EXPECT_EQ(error->domain, platform::UNErrorDomain);
        EXPECT_EQ(error->code, entry.code) << entry.request.identifier;
    }
    EXPECT_TRUE(pendingIdentifiers().empty());
    center->add(request("no handler", -1));  // refused quietly, never a crash
    runLoop().advance(100);
    EXPECT_TRUE(delivered().empty());
}

TEST_F(UserNotificationCenterTest, OpeningANotificationTellsTheDelegateAndTakesItOffTheList) {
    center->add(request("first", 1));
    center->add(request("second", 1));
    runLoop().advance(1);

    recorder->open("first");
    EXPECT_TRUE(delegate->received.empty()) << "the click arrives through the main queue";
    runLoop().runUntilIdle();
    ASSERT_EQ(delegate->received.size(), 1u);
    EXPECT_EQ(delegate->received[0].request.content.userInfo, (json{{"deeplinkUrl", "qk://login"}}));

    recorder->dismiss("second");
    recorder->open("second");  // already gone: nothing to tell
    recorder->open("never delivered");
    runLoop().runUntilIdle();
    EXPECT_EQ(delegate->received.size(), 1u);
    EXPECT_TRUE(delivered().empty());
}

TEST_F(UserNotificationCenterTest, RemovingDeliveredNotificationsWithdrawsThemFromTheDesktop) {
    for (const auto* identifier : {"a", "b", "c"}) center->add(request(identifier, 1));
    runLoop().advance(1);
    center->removeDeliveredNotifications({"b", "unknown"});
    EXPECT_EQ(recorder->withdrawn(), std::vector<std::string>{"b"});
    ASSERT_EQ(delivered().size(), 2u);
    // A new delivery with an identifier already listed replaces the old entry.
    center->add(request("a", 1));
    runLoop().advance(1);
    const auto list = delivered();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].request.identifier, "c");
    EXPECT_EQ(list[1].request.identifier, "a");
    center->removeAllDeliveredNotifications();
    EXPECT_TRUE(delivered().empty());
    EXPECT_EQ(recorder->withdrawn(), (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(UserNotificationCenterTest, AuthorizationAnswersAsScriptedOnTheMainQueue) {
    namespace Authorization = platform::UNAuthorizationOptions;
    const unsigned options = Authorization::alert | Authorization::sound | Authorization::badge;
    for (const bool granted : {true, false}) {
        recorder->setAuthorizationAnswer(granted);
        std::optional<bool> answer;
        center->requestAuthorization(options, [&](bool isGranted, std::optional<platform::Error> error) {
            EXPECT_TRUE(platform::DispatchQueue::isMainThread());
            EXPECT_EQ(error, std::nullopt);
            answer = isGranted;
        });
        EXPECT_FALSE(answer);
        runLoop().runUntilIdle();
        EXPECT_EQ(answer, granted);
    }
    EXPECT_EQ(recorder->authorizationRequests(), (std::vector<unsigned>{options, options}));
}

TEST_F(UserNotificationCenterTest, BadgeNumberIsNeverNegative) {
    center->setApplicationIconBadgeNumber(4);
    EXPECT_EQ(center->applicationIconBadgeNumber(), 4);
    center->setApplicationIconBadgeNumber(-2);
    EXPECT_EQ(center->applicationIconBadgeNumber(), 0);
    EXPECT_EQ(recorder->badgeNumber(), 0);
}

TEST_F(UserNotificationCenterTest, DelegateIsHeldWeaklyAndACenterThatIsGoneDeliversNothing) {
    center->add(request("late", 1));
    delegate.reset();
    runLoop().advance(1);
    EXPECT_EQ(recorder->shown().size(), 1u) << "a released delegate counts as none";

    center->add(request("orphan", 1));
    center.reset();
    recorder->open("late");
    runLoop().advance(1);
    EXPECT_EQ(recorder->shown().size(), 1u);
}

TEST(UserNotificationCenter, CurrentCenterCanBeReplacedForTests) {
    auto recorder = std::make_shared<NotificationRecorder>();
    auto center = UserNotificationCenter::create(recorder);
    platform::testing::setCurrentUserNotificationCenter(center);
    EXPECT_EQ(&UserNotificationCenter::current(), center.get());
    platform::testing::setCurrentUserNotificationCenter(nullptr);
}
