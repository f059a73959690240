/*
 * Exercises the messaging entry point and the payload request it sends. The fixture gives each
 * test its own stored defaults and a reset messaging state, so a flag or cached back end cannot
 * leak from one test to the next. The tests then flip the stored mock flag and watch which back
 * end instance() hands out, with an injected back end overriding that choice. The payload tests
 * use no fixture and check the JSON form in both directions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingApigee.h"
#include "Kestrova/Core/Messaging/MessagingMock.h"
#include "Kestrova/Core/Messaging/PayloadRequest.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Tests/Support/TestSupport.h"

using nlohmann::json;

namespace {

class MessagingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes after the new defaults are installed, so whatever messaging reads next
        // comes from this test's own file. TearDown undoes the two steps in reverse.
        defaults_ = platform::UserDefaults::create(folder_.path() / "UserDefaults.json");
        platform::testing::setStandardUserDefaults(defaults_);
        testing::resetMessaging();
    }
    void TearDown() override {
        testing::resetMessaging();
        platform::testing::setStandardUserDefaults(nullptr);
    }

    // Declared before defaults_, so it is destroyed after it and the folder outlives the fixture's
    // own reference to the store inside it.
    testsupport::TemporaryFolder folder_;
    std::shared_ptr<platform::UserDefaults> defaults_;
};

TEST_F(MessagingTest, TheMockSwitchIsAStoredFlagLoggedOnFirstRead) {
    platform::testing::ConsoleCapture console;
    EXPECT_FALSE(Messaging::isMockMode());
    Messaging::setMockMode(true);
    EXPECT_TRUE(Messaging::isMockMode());
    EXPECT_TRUE(defaults_->boolForKey("mock_messaging_preference"));
    // One banner for two reads and a write: the second isMockMode() call, which returns true, adds
    // no line.
    EXPECT_EQ(console.lines(),
              (std::vector<std::string>{std::string(55, '#'), "MOCK MODE: false", std::string(55, '#')}));
}

TEST_F(MessagingTest, TheBackEndIsKeptUntilTheSwitchChanges) {
    auto first = Messaging::instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(Messaging::instance(), first);
    Messaging::setMockMode(true);
    auto mock = Messaging::instance();
    EXPECT_NE(mock, first);
    EXPECT_TRUE(std::dynamic_pointer_cast<MessagingMock>(mock)) << "the built-in mock serves while the switch is on";
    EXPECT_EQ(Messaging::instance(), mock);
    // Writes the flag straight to the store instead of calling setMockMode(), which shows that
    // instance() reacts to the stored value itself.
    defaults_->set(false, MOCK_MESSAGING_PREFERENCE);
    auto real = Messaging::instance();
    EXPECT_NE(real, mock);
    // The test still holds first, so its address cannot have been reused; a different pointer
    // proves a newly built client.
    EXPECT_NE(real, first);
    EXPECT_TRUE(std::dynamic_pointer_cast<MessagingApigee>(real)) << "the real client serves while the switch is off";
}

TEST_F(MessagingTest, ATestBackEndTakesPrecedence) {
    auto replacement = MessagingMock::create();
    testing::setMessagingInstance(replacement);
    EXPECT_EQ(Messaging::instance(), replacement);
    Messaging::setMockMode(true);
    EXPECT_EQ(Messaging::instance(), replacement);
    testing::setMessagingInstance(nullptr);
    EXPECT_NE(Messaging::instance(), replacement);
}

TEST(PayloadRequest, WritesAndReadsThePayloadList) {
    EXPECT_EQ(json(PayloadRequest{}), json::object());
    PayloadRequest empty;
    empty.payload.emplace();
    EXPECT_EQ(json(empty), (json{{"payload", json::array()}}));

    PayloadRequest request;
    // The members are positional: newAccount, favorite, subscriberAccountId. The first entry has
    // no newAccount, so it is written as favorite true and id 42, without a null for the gap.
    request.payload = {{std::nullopt, true, 42}, {true, std::nullopt, std::nullopt}};
    const json written = {{"payload", {{{"favorite", true}, {"subscriberAccountId", 42}}, {{"newAccount", true}}}}};
    EXPECT_EQ(json(request), written);

    auto read = PayloadRequest::decode(written);
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->payload);
    EXPECT_EQ(json(*read), written);
    // A missing or null list decodes to no payload, while a list of the wrong type fails the
    // decode.
    EXPECT_FALSE(PayloadRequest::decode(json::object())->payload);
    EXPECT_FALSE(PayloadRequest::decode(json{{"payload", nullptr}})->payload);

    auto bad = PayloadRequest::decode(json{{"payload", {{{"favorite", "yes"}}}}});
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().codingPath, "payload[0].favorite");
    EXPECT_FALSE(PayloadRequest::decode(json{{"payload", "x"}}));
    EXPECT_FALSE(PayloadRequest::decode(json::array()));
}

}  // namespace
