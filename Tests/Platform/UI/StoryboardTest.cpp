/*
 * Checks how screens are found by storyboard and controller name, and how classes are found by the
 * interface they declare. Storyboard registrations are made through static functions and outlive a
 * test, so both storyboard tests reset them first and last. The registry test builds its own
 * ClassRegistry on the stack and needs no reset.
 */
#include <gtest/gtest.h>

#include "Platform/Core/ClassRegistry.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Navigation/StoryboardRoutes.h"
#include "Tests/Support/ScreenTestSupport.h"

using namespace ui;

TEST(Storyboard, BuildsAFreshControllerPerRequestAndRejectsUnknownEntries) {
    ui::testing::resetStoryboards();
    Storyboard::registerViewController("Login", "LoginViewController", [] { return ViewController::create(); });
    auto board = Storyboard::named("Login");
    // Both controllers are still held when compared, so different pointers mean two objects, not
    // one address used twice.
    auto a = board->instantiateViewController("LoginViewController");
    auto b = board->instantiateViewController("LoginViewController");
    EXPECT_NE(a, b);
    EXPECT_FALSE(a->isViewLoaded());  // views still load lazily
    // Caught by hand instead of with EXPECT_THROW because the message matters: it has to name the
    // unknown entry and the storyboard that was searched.
    try {
        board->instantiateViewController("Nope");
        FAIL() << "expected a configuration error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("Nope"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Login"), std::string::npos);
    }
    EXPECT_THROW(Storyboard::named("Missing"), std::logic_error);
    // The entry exists, but its factory makes a plain ViewController; a type mismatch throws
    // instead of handing back null.
    EXPECT_THROW(board->instantiate<NavigationController>("LoginViewController"), std::logic_error);
    ui::testing::resetStoryboards();
}

TEST(Storyboard, ARouteToAScreenTheBuildLacksIsReportedAndOpensNothing) {
    ui::testing::resetStoryboards();
    Storyboard::registerViewController("Login", "LoginViewController", [] { return ViewController::create(); });
    // Has to exist before the lookups, since it collects their misses in order as
    // "storyboard/controller". The successful first lookup adds nothing.
    testsupport::ExpectMissingScreens missing;
    EXPECT_TRUE(instantiateIfRegistered("Login", "LoginViewController"));
    EXPECT_FALSE(instantiateIfRegistered("Login", "NeedHelp"));
    EXPECT_FALSE(instantiateIfRegistered("SignUp", "FullName"));
    EXPECT_EQ(missing.misses(), (std::vector<std::string>{"Login/NeedHelp", "SignUp/FullName"}));
    ui::testing::resetStoryboards();
}

TEST(ClassRegistry, FindsClassesByInterfaceInRegistrationOrderAndSendsOperations) {
    ClassRegistry registry;
    std::vector<std::string> received;
    registry.registerClass("Login", {"PageInvokerProtocol"},
                           {{"isMatchingUrl", [](const nlohmann::json& url) { return url == "qk://login"; }},
                            {"didMatchUrlWithData", [&](const nlohmann::json&) {
                                 received.push_back("Login");
                                 return nlohmann::json();
                             }}});
    registry.registerClass("Settings", {}, {});
    registry.registerClass("Inbox", {"PageInvokerProtocol"}, {});
    EXPECT_EQ(registry.allClasses(), (std::vector<std::string>{"Login", "Settings", "Inbox"}));
    EXPECT_EQ(registry.classesDeclaring("PageInvokerProtocol"), (std::vector<std::string>{"Login", "Inbox"}));
    EXPECT_EQ(registry.send("Login", "isMatchingUrl", "qk://login"), nlohmann::json(true));
    // Inbox declares the protocol but supplies no operations. nullopt means nobody answered, which
    // stays distinct from an operation that returns JSON false or null.
    EXPECT_EQ(registry.send("Inbox", "isMatchingUrl", "qk://login"), std::nullopt);
    EXPECT_EQ(registry.send("Nobody", "isMatchingUrl"), std::nullopt);
    registry.send("Login", "didMatchUrlWithData", nlohmann::json::object());
    EXPECT_EQ(received, std::vector<std::string>{"Login"});
}
