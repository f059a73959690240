#pragma once
// A fixture for the mailbox and scan workers: the real data-service client pointed at the local test server,
// fresh session, account store, user defaults and keychain (with "ann" logged in), a recording notification
// centre, and no background task left over.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Messaging/ExpiredSessionHandler.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingApigee.h"
#include "Kestrova/Core/NotificationManager.h"
#include "Kestrova/UI/ProcessState.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Notifications/Testing/NotificationRecorder.h"
#include "Platform/Notifications/UserNotificationCenter.h"
#include "Platform/Runtime/BackgroundTasks.h"
#include "Platform/Security/Keychain.h"
#include "Tests/Kestrova/Core/Messaging/ServiceTestServer.h"
#include "Tests/Support/TestSupport.h"
#include "Tests/Support/CallRecorder.h"

class LocalDataServiceFixture : public ::testing::Test {
protected:
    class SessionPromptSpy final : public ExpiredSessionHandler {
    public:
        void hideLoadingOverlay() override {}
        void showSessionExpiredPrompt() override { ++prompts; }
        int prompts = 0;
    };

    void SetUp() override {
        testing::resetProcessState();
        defaults_ = platform::UserDefaults::create(folder_.path() / "UserDefaults.json");
        platform::testing::setStandardUserDefaults(defaults_);
        platform::testing::setStandardKeychain(platform::Keychain::createInMemory());
        UserKeychainStorageWorker::storeLoggedInUsername("ann");
        center_ = platform::UserNotificationCenter::create(desktop_);
        platform::testing::setCurrentUserNotificationCenter(center_);
        ExpiredSessionHandler::setShared(prompt_);
        client_ = MessagingApigee::create();
        testsupport::connectToServer(*client_, server_);
        testing::setMessagingInstance(client_);
    }

    void TearDown() override {
        testing::setMessagingInstance(nullptr);
        client_.reset();
        testsupport::runLoop().reset();
        testing::resetProcessState();
    }

    // Runs the loop until `done`, then a little longer so that a second answer would be seen.
    void settle(const std::function<bool()>& done) {
        ASSERT_TRUE(testsupport::runLoop().runUntil(done, 5.0));
        testsupport::runLoop().runUntil([] { return false; }, 0.05);
    }
    // The same for a call that the client repeats after a delay: virtual time moves on by the delay whenever
    // the real wait runs dry.
    void settleAcrossRetries(const std::function<bool()>& done) {
        for (int round = 0; round < 4 && !done(); ++round) {
            if (!testsupport::runLoop().runUntil(done, 2.0))
                testsupport::runLoop().advance(MessagingApigee::retryDelaySeconds);
        }
        settle(done);
    }
    // Runs the loop until the server has answered `count` requests and their answers were handled.
    void awaitRequests(std::size_t count) {
        ASSERT_TRUE(testsupport::runLoop().runUntil([&] { return server_.requestCount() >= count; }, 5.0));
        testsupport::runLoop().runUntil([] { return false; }, 0.2);
    }

    // Starts a worker call with a completion and returns its one answer (a second one fails the test).
    template <typename Response, typename Start>
    Response askOnce(Start start) {
        testsupport::CallRecorder<Response> answers;
        start(answers.callback());
        settle([&] { return !answers.empty(); });
        EXPECT_EQ(answers.count(), 1u);
        return answers.empty() ? Response() : answers.last();
    }
    // Starts a background check that answers with a success flag, and waits for its one request.
    std::vector<bool> backgroundAnswers;
    template <typename Start>
    void runBackgroundCheck(Start start) {
        auto before = server_.requestCount();
        start([this](bool isSuccess) { backgroundAnswers.push_back(isSuccess); });
        awaitRequests(before + 1);
    }

    std::vector<platform::NotificationRequest> notices() {
        // The centre answers on the main queue.
        auto pending = std::make_shared<std::vector<platform::NotificationRequest>>();
        center_->getPendingNotificationRequests(
            [pending](std::vector<platform::NotificationRequest> list) { *pending = std::move(list); });
        testsupport::runLoop().runUntilIdle();
        return *pending;
    }
    static std::string linkOf(const platform::NotificationRequest& notice) {
        return notice.content.userInfo.value("deeplinkUrl", "");
    }

    testsupport::TemporaryFolder folder_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::shared_ptr<platform::testing::NotificationRecorder> desktop_ =
        std::make_shared<platform::testing::NotificationRecorder>();
    std::shared_ptr<platform::UserNotificationCenter> center_;
    std::shared_ptr<SessionPromptSpy> prompt_ = std::make_shared<SessionPromptSpy>();
    testsupport::ServiceTestServer server_;
    std::shared_ptr<MessagingApigee> client_;
};
