/*
 * Checks the workers for profile updates, user info and the app update check without a network. A
 * recording object takes the place of the shared messaging instance and keeps the callbacks of
 * each operation. A test starts the worker calls first and then fires success or error on the
 * recorded calls by hand, so it decides what is delivered and when. Outcomes are collected in
 * lists, which makes a callback that runs twice or not at all show up in the size.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Workers/CheckForAppUpdateWorker.h"
#include "Kestrova/Core/Workers/UpdateUserWorker.h"
#include "Kestrova/Core/Workers/UserInfoWorker.h"
#include "Tests/Support/RecordingMessaging.h"

using nlohmann::json;

namespace {

class SessionWorkersTest : public ::testing::Test {
protected:
    void SetUp() override { testing::setMessagingInstance(messaging_); }
    // The instance is shared by the process, so the recorder must not stay in place for the next
    // test.
    void TearDown() override { testing::setMessagingInstance(nullptr); }

    std::shared_ptr<RecordingMessaging> messaging_ = std::make_shared<RecordingMessaging>();
};

TEST_F(SessionWorkersTest, AProfileUpdateReportsAnyDeliveredReplyAsSuccessAndPassesErrorsOnUnchanged) {
    std::vector<std::optional<platform::Error>> outcomes;
    // Held by pointer so that it can be destroyed while its calls are still open.
    auto worker = std::make_unique<UpdateUserWorker>();
    for (int i = 0; i < 4; ++i)
        worker->postUpdateUser({}, [&](std::optional<platform::Error> error) { outcomes.push_back(error); });
    worker.reset();  // the calls outlive the worker
    auto calls = messaging_->callsOf("updateUserPost");
    ASSERT_EQ(calls.size(), 4u);
    calls[0].success(std::nullopt);
    // The reply itself says false and "refused", yet the outcome carries no error: the worker does
    // not look into a delivered reply.
    calls[1].reply(UpdateUserResponseModel{std::nullopt, false, "refused"});
    platform::Error serviceError{"QK", 1000003, "Try again"};
    calls[2].error(serviceError);
    // An error callback without an error is not passed on, which is why four calls give three
    // outcomes.
    calls[3].error(std::nullopt);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[0], std::nullopt);
    EXPECT_EQ(outcomes[1], std::nullopt);
    EXPECT_EQ(outcomes[2], serviceError);
}

TEST_F(SessionWorkersTest, UserInfoIsHandedOnAsDelivered) {
    std::vector<std::pair<std::optional<std::string>, std::optional<platform::Error>>> outcomes;
    for (int i = 0; i < 3; ++i) {
        UserInfoWorker::getUserInfo([&](std::optional<User> user, std::optional<platform::Error> error) {
            outcomes.push_back({user ? std::optional(user->username) : std::nullopt, error});
        });
    }
    auto calls = messaging_->callsOf("userInfoGet");
    calls[0].success(json{{"username", "ann"}});
    calls[1].success(std::nullopt);
    calls[2].error(std::nullopt);
    // Three calls give two outcomes, the second with neither a user nor an error.
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].first, "ann");
    EXPECT_EQ(outcomes[1], (std::pair<std::optional<std::string>, std::optional<platform::Error>>{}));
}

// A record needs both url and version, with url as text. A missing version, a numeric url or a
// list around the object gives no record, while extra keys do no harm.
TEST_F(SessionWorkersTest, TheAppUpdateCheckDecodesTheMobileConfigurationOrGivesNoRecord) {
    struct Case {
        std::optional<json> reply;  // nothing: the operation fails
        std::optional<std::string> updateURL;
    };
    const std::vector<Case> cases{
        {json{{"url", ""}, {"version", "2.0"}}, ""},
        {json{{"url", "https://example.test/app"}, {"version", "1.0"}, {"extra", 1}}, "https://example.test/app"},
        {json{{"url", "x"}}, std::nullopt},
        {json{{"url", 5}, {"version", "1"}}, std::nullopt},
        {json::array({json{{"url", ""}, {"version", "1"}}}), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& each : cases) {
        std::vector<std::optional<CheckForUpdateResponseModel>> outcomes;
        CheckForAppUpdateWorker().checkIfUpdateIsRequired(
            [&](std::optional<CheckForUpdateResponseModel> record) { outcomes.push_back(record); });
        // The recorder keeps the calls of earlier rounds, so the newest one belongs to this case.
        auto call = messaging_->calls.back();
        if (each.reply) {
            call.success(*each.reply);
        } else {
            // The completion has no error parameter, so a failed request looks the same to the
            // caller as a reply that cannot be decoded.
            call.error(platform::Error{"NSURLErrorDomain", -1009, "Offline"});
        }
        ASSERT_EQ(outcomes.size(), 1u) << (each.reply ? each.reply->dump() : "failure");
        ASSERT_EQ(outcomes[0].has_value(), each.updateURL.has_value()) << (each.reply ? each.reply->dump() : "");
        if (outcomes[0]) {
            EXPECT_EQ(outcomes[0]->updateURL, each.updateURL);
            EXPECT_EQ(outcomes[0]->isSuccess, true);
        }
    }
}

}  // namespace
