// The app as a person meets it: started by its own entry point, walked screen by screen through the UI test driver,
// once on the built-in mock back-end and once on the real client talking to a local server that plays the services.
// Each walk keeps a picture of every screen and one contact sheet of them all, and afterwards nothing the run left
// behind (console, analytics records, settings, stored data, caches, temporary files) may hold a password or token.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Shared/Extensions/PlainStringExtensions.h"
#include "Kestrova/Shared/Messaging/Messaging.h"
#include "Kestrova/Shared/Messaging/MessagingApigee.h"
#include "Kestrova/Shared/Messaging/MessagingMock.h"
#include "Platform/Core/Console.h"
#include "Platform/Foundation/Bundle.h"
#include "Tests/Support/AccountFixtures.h"
#include "Tests/Kestrova/Road/Road.h"
#include "Tests/Kestrova/Road/RoadFixture.h"
#include "Tests/Kestrova/Road/RoadSteps.h"
#include "Tests/Kestrova/Shared/Messaging/ServiceTestServer.h"

namespace {

using nlohmann::json;
using testsupport::ScriptedReply;

using RoadTest = road::RoadTestBase;

TEST_F(RoadTest, OnTheMockAPersonLogsInVisitsEveryScreenSignsOutAndMeetsTheLoginRoads) {
    const std::string password = "Road#Pass1", newPassword = "Road#Pass2";
    road::PrivateHome home(folder_.path() / "home");
    platform::testing::ConsoleCapture console;
    captureStandardError();
    ASSERT_TRUE(road::launch({"Kestrova", road::mockLaunchUrl}));
    road::Road road(screens("RoadOnTheMock"));
    road::Steps steps(road);
    EXPECT_TRUE(Messaging::isMockMode());

    ASSERT_NO_FATAL_FAILURE(steps.openLogin());
    ASSERT_NO_FATAL_FAILURE(steps.logIn("ann.road", password));
    ASSERT_NO_FATAL_FAILURE(steps.openAccountFromSphere());
    ASSERT_NO_FATAL_FAILURE(steps.openAccountFromList());
    ASSERT_NO_FATAL_FAILURE(steps.learnATrack());
    ASSERT_NO_FATAL_FAILURE(steps.upgradeToPremium());
    ASSERT_NO_FATAL_FAILURE(steps.openSettings());
    ASSERT_NO_FATAL_FAILURE(steps.changeName("Annabel"));
    ASSERT_NO_FATAL_FAILURE(steps.changePassword(password, newPassword));
    ASSERT_NO_FATAL_FAILURE(steps.readSupportAnswer());
    ASSERT_NO_FATAL_FAILURE(steps.readLegalDocuments());
    ASSERT_NO_FATAL_FAILURE(steps.signOut());
    ASSERT_NO_FATAL_FAILURE(steps.logIn("ann.road", newPassword));
    ASSERT_NO_FATAL_FAILURE(steps.openSettings());
    ASSERT_NO_FATAL_FAILURE(steps.signOut());
    ASSERT_NO_FATAL_FAILURE(steps.forgotPassword("ann.road"));
    ASSERT_NO_FATAL_FAILURE(steps.leaveNeedHelp());
    ASSERT_NO_FATAL_FAILURE(steps.lockedOut(MessagingMock::lockedUser, password));

    writeContactSheet(road, "RoadOnTheMock");
    const auto standardError = capturedStandardError();
    expectNoSecretLeft({password, newPassword, MessagingMock::accessToken}, console, standardError);
}

// The services as the local server plays them: a user with one mailbox and a handful of accounts, whose first
// access token expires on the learning center's request; a second login gets a fresh one.
void scriptServices(testsupport::ServiceTestServer& server) {
    server.script("/auth/login", {ScriptedReply::json(200, {{"access_token", "road-access-1"}, {"refresh_token", "road-refresh-1"}}),
                                  ScriptedReply::json(200, {{"access_token", "road-access-2"}, {"refresh_token", "road-refresh-2"}})});
    json accounts = json::array();
    const std::vector<std::pair<std::string, std::string>> brands = {
        {"Northwind Shop", "Financial"}, {"Contoso Mail", "Contact"}, {"Fabrikam Health", "Medical"},
        {"Litware Travel", "Personal"}, {"Adatum Games", "Contact"}, {"Tailspin News", "Personal"}};
    std::int64_t id = 7001;
    for (const auto& [name, category] : brands) {
        accountfixtures::Spec spec;
        spec.name = name;
        spec.subscriberAccountId = id++;
        spec.domains = json::array({{{"www." + name.substr(0, name.find(' ')) + ".com",
                                      accountfixtures::domainEntry("https://www.example.com",
                                                                   {{category, "Email"}, {category, "Name"}})}}});
        accounts.push_back(accountfixtures::accountJSON(spec));
    }
    testsupport::scriptSignedInUser(server, {{"username", "ann.road"}, {"email", "ann@gmail.com"}, {"firstname", "Ann"},
                                             {"lastname", "Road"}, {"user_id", "auth0|42"}},
                                    accounts);
    const json expired = {{"fault", {{"faultstring", "Token expired"}, {"detail", {{"errorcode", "steps.jwt.TokenExpired"}}}}}};
    auto mockData = platform::Bundle::atPath(platform::Bundle::main().bundlePath() / "MockData");
    auto tracks = mockData ? mockData->data("LearningCenter", "json") : std::nullopt;
    server.script("/data/LearningCenter",
                  {ScriptedReply::json(401, expired),
                   ScriptedReply::raw(200, tracks ? std::string(tracks->begin(), tracks->end()) : std::string("{}"))});
}

TEST_F(RoadTest, OnTheServicesAPersonLogsInLogsInAgainWhenTheTokenExpiresAndSignsOut) {
    const std::string password = "Road#Pass1";
    road::PrivateHome home(folder_.path() / "home");
    platform::testing::ConsoleCapture console;
    captureStandardError();
    testsupport::ServiceTestServer server;
    scriptServices(server);
    auto client = MessagingApigee::create();
    testsupport::connectToServer(*client, server);
    testing::setMessagingInstance(client);
    ASSERT_TRUE(road::launch({"Kestrova"}));
    road::Road road(screens("RoadOnTheServices"));
    road.realWaitSeconds = 0.05;
    road::Steps steps(road);
    EXPECT_FALSE(Messaging::isMockMode());

    ASSERT_NO_FATAL_FAILURE(steps.acceptWiFiNotice());
    ASSERT_NO_FATAL_FAILURE(steps.openLogin());
    ASSERT_NO_FATAL_FAILURE(steps.logIn("ann.road", password));
    for (const auto& request : server.requests()) std::printf("DEBUG %s %s\n", request.method.c_str(), request.path.c_str());

    // The learning center's request meets the expired token: the prompt, then the login screen.
    ASSERT_TRUE(road.tap("Tab2"));
    ASSERT_TRUE(road.waitForAlert()) << "the expired session is told";
    ASSERT_TRUE(road.shot("session-expired"));
    ASSERT_TRUE(road.tapAlertAction(localizedString("QK_Ok")));
    ASSERT_TRUE(road.waitForView("LoginItem")) << "the login screen follows";
    road.driver().settle();
    if (road.driver().presentedViewController()) {
        // The learning center's one-time welcome, opened with the tab, is still up over the login screen.
        ASSERT_TRUE(road.shot("login-under-learning-welcome"));
        ASSERT_TRUE(road.tapText("Got it"));
        road.driver().settle();
    }
    ASSERT_NO_FATAL_FAILURE(steps.logIn("ann.road", password));
    ASSERT_NO_FATAL_FAILURE(steps.learnATrack());
    auto requests = server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().header("Authorization").value_or(""), "Bearer road-access-2")
        << "the fresh token carries the requests after the second login";

    ASSERT_NO_FATAL_FAILURE(steps.openSettings());
    ASSERT_NO_FATAL_FAILURE(steps.signOut());

    writeContactSheet(road, "RoadOnTheServices");
    const auto standardError = capturedStandardError();
    expectNoSecretLeft({password, "road-access-1", "road-access-2", "road-refresh-1", "road-refresh-2"}, console,
                       standardError);
    for (const auto& request : server.requests()) {
        if (request.path != "/auth/login") EXPECT_EQ(request.body.find(password), std::string::npos) << request.path;
    }
}

}  // namespace
