/*
 * Checks how a deep link is dispatched to the classes in the registry that declare the page
 * invoker interface. Small screens with static methods say whether they accept a link and, if so,
 * log what they were handed to one shared list, which the tests compare. The fixture empties both
 * the list and the registry first, so a test must declare its screens before it invokes a link.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Core/PageInvoker.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/Core/ClassRegistry.h"

namespace {
using nlohmann::json;

// What the receivers below were handed, in order: "<class> <link> <data or none>".
std::vector<std::string>& received() {
    // The screens' methods are static and have no fixture to write to, so the log lives for the
    // whole process and must be cleared between tests and between steps.
    static std::vector<std::string> calls;
    return calls;
}

std::string describe(const std::optional<json>& data) { return data ? data->dump() : "none"; }

struct LoginScreen {
    static bool isMatchingUrl(const std::string& url) { return url == "qk://login"; }
    static void didMatchUrlWithData(const std::optional<json>& data) {
        received().push_back("Login " + describe(data));
    }
};

struct InboxScreen {
    static bool isMatchingUrl(const std::string& url) { return url == "qk://gmailOrOutlookEmail"; }
    static void didMatchUrlWithData(const std::optional<json>& data) {
        received().push_back("Inbox " + describe(data));
    }
};

// Accepts whatever it is asked, which shows that dispatch goes on to later classes after one has
// taken the link.
struct EveryLinkScreen {
    static bool isMatchingUrl(const std::string&) { return true; }
    static void didMatchUrlWithData(const std::optional<json>& data) {
        received().push_back("Every " + describe(data));
    }
};

// Each test sees only its own classes: the app's screens, which earlier tests of this process may have
// registered, would take links too, and their storyboards may since have been reset. The registry as it was is
// put back afterwards.
class PageInvokerTest : public ::testing::Test {
protected:
    void SetUp() override {
        received().clear();
        // The copy has to be taken before the reset, or TearDown would put back an empty registry.
        saved_ = ui::ClassRegistry::shared();
        ui::ClassRegistry::shared().reset();
    }
    void TearDown() override { ui::ClassRegistry::shared() = saved_; }
    template <typename T>
    void declare(const std::string& name) {
        registerPageInvokerClass<T>(name);
    }
    ui::ClassRegistry saved_;
};

TEST_F(PageInvokerTest, EachLinkReachesOnlyTheClassesThatAcceptIt) {
    declare<LoginScreen>("PageInvokerTestLogin");
    declare<InboxScreen>("PageInvokerTestInbox");
    PageInvoker::invoke("qk://login");
    EXPECT_EQ(received(), std::vector<std::string>{"Login none"});
    received().clear();
    PageInvoker::invoke("qk://gmailOrOutlookEmail", json{{"from", "test"}});
    EXPECT_EQ(received(), std::vector<std::string>{R"(Inbox {"from":"test"})"});
    received().clear();
    // Neither screen accepts these, the empty link included, and a link without a taker passes
    // quietly.
    for (const char* link : {"qk://scanresult", "qk://settings", ""}) PageInvoker::invoke(link);
    EXPECT_TRUE(received().empty());
}

TEST_F(PageInvokerTest, EveryAcceptingClassReceivesTheLinkInRegistrationOrder) {
    declare<EveryLinkScreen>("PageInvokerTestFirst");
    declare<LoginScreen>("PageInvokerTestLogin");
    // Registered, but not declaring the interface (a subclass that does not declare it again).
    ui::ClassRegistry::shared().registerClass("PageInvokerTestUndeclared", {},
                                              {{PAGE_INVOKER_IS_MATCHING_URL, [](const json&) -> json {
                                                    // Logging the question itself shows that a class
                                                    // with an empty interface list is not even asked,
                                                    // though it would answer true.
                                                    received().push_back("Undeclared asked");
                                                    return true;
                                                }}});
    PageInvoker::invoke("qk://login");
    EXPECT_EQ(received(), (std::vector<std::string>{"Every none", "Login none"}));
}

TEST_F(PageInvokerTest, AKeptInvokerDispatchesWhoeverItsUserIs) {
    declare<LoginScreen>("PageInvokerTestLogin");
    // The user name is carried by the invoker but not compared when it dispatches; a caller that
    // cares whose link it is must check before calling invoke.
    auto kept = PageInvoker::create("qk://login", json{{"k", 1}}, PageInvokerProtocol, "someone-else");
    kept->invoke();
    EXPECT_EQ(received(), std::vector<std::string>{R"(Login {"k":1})"});
    received().clear();
    // Another interface's classes are asked for another interface.
    PageInvoker::create("qk://login", std::nullopt, "OtherProtocol", std::nullopt)->invoke();
    EXPECT_TRUE(received().empty());
}

TEST_F(PageInvokerTest, EachDispatchShowsTheClassCountBetweenTwoTimeStamps) {
    platform::testing::ConsoleCapture console;
    // No class is registered at this point, yet the three lines are still printed: a stamp, the
    // count and another stamp.
    PageInvoker::invoke("qk://settings");
    ASSERT_EQ(console.lines().size(), 3u);
    auto count = ui::ClassRegistry::shared().allClasses().size();
    EXPECT_EQ(console.lines()[1], "Class Count:  " + std::to_string(count));
    for (int line : {0, 2}) {
        const auto& stamp = console.lines()[line];
        // An empty line would pass the digit check below, since nothing in it fails to be a digit,
        // so it is ruled out first.
        EXPECT_FALSE(stamp.empty());
        EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos) << stamp;
    }
}

}  // namespace
