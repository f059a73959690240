// The app as a person meets it: started by its own entry point, walked screen by screen through the UI test driver,
// once on the built-in mock back-end and once on the real client talking to a local server that plays the services.
// Each walk keeps a picture of every screen and one contact sheet of them all, and afterwards nothing the run left
// behind (console, analytics records, settings, stored data, caches, temporary files) may hold a password or token.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingApigee.h"
#include "Kestrova/Core/Messaging/MessagingMock.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Tests/Kestrova/Road/Road.h"
#include "Tests/Kestrova/Road/RoadFixture.h"
#include "Tests/Kestrova/Road/RoadSteps.h"
#include "Tests/Kestrova/Road/ServicePlay.h"
#include "Tests/Kestrova/Core/Messaging/ServiceTestServer.h"

namespace {

using nlohmann::json;
using testsupport::ScriptedReply;

using RoadTest = road::RoadTestBase;

// Runs one continuous session, so the order of the steps matters. The password change in the
// middle decides which password the later login must use, and the forgotten-password and
// locked-out roads start from the login side, after the last sign-out. The secret check comes at
// the end, when every step has had its chance to leave something behind.
TEST_F(RoadTest, OnTheMockAPersonLogsInVisitsEveryScreenSignsOutAndMeetsTheLoginRoads) {
    const std::string password = "Road#Pass1", newPassword = "Road#Pass2";
    road::PrivateHome home(folder_.path() / "home");
    // Both captures start before the launch, so whatever the app prints while starting is also
    // searched for secrets at the end.
    platform::testing::ConsoleCapture console;
    captureStandardError();
    ASSERT_TRUE(road::launch({"Kestrova", road::mockLaunchUrl}));
    road::Road road(screens("RoadOnTheMock"));
    road::Steps steps(road);
    // Confirms that the launch URL really selected the mock; the second walk launches without that
    // URL and expects the opposite.
    EXPECT_TRUE(Messaging::isMockMode());

    // A fatal assertion inside a helper only returns from that helper. The macro around each step
    // ends the whole test instead, so no later step runs on a screen that was never reached.
    ASSERT_NO_FATAL_FAILURE(steps.openLogin());
    ASSERT_NO_FATAL_FAILURE(steps.logIn("ann.road", password));
    ASSERT_NO_FATAL_FAILURE(steps.openAccountFromSphere());
    ASSERT_NO_FATAL_FAILURE(steps.openAccountFromList());
    ASSERT_NO_FATAL_FAILURE(steps.learnATrack());
    ASSERT_NO_FATAL_FAILURE(steps.upgradeToPremium());
    ASSERT_NO_FATAL_FAILURE(steps.openSettings());
    ASSERT_NO_FATAL_FAILURE(steps.changeName("Annabel"));
    // From here on the account answers to newPassword, which the login after the sign-out uses to
    // prove that the change took effect.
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
    // Both passwords are listed because each was typed during the walk, along with the token the
    // mock hands out.
    expectNoSecretLeft({password, newPassword, MessagingMock::accessToken}, console, standardError);
}

// The services as the local server plays them: a user with one mailbox and a handful of accounts, two of them
// breached, whose first access token expires on the learning center's request; a second login gets a fresh one.
void scriptServices(testsupport::ServiceTestServer& server) {
    // Replies are listed in the order the logins receive them. The differing token numbers let the
    // test tell which login a later request belongs to.
    server.script("/auth/login",
                  {ScriptedReply::json(200, {{"access_token", "road-access-1"}, {"refresh_token", "road-refresh-1"}}),
                   ScriptedReply::json(200, {{"access_token", "road-access-2"}, {"refresh_token", "road-refresh-2"}})});
    // The flags are isNew, isFavorite and breached, in that order. Brand ids count up from 5001 in
    // list order, so Fabrikam Health, third, gets 5003, the domain fabrikamhealth.example, breach
    // alert 95003 and action 95103.
    const std::vector<road::ServedAccount> accounts = {
        {"Northwind Shop", "Financial", true, false, true}, {"Contoso Mail", "Contact", false, true, false},
        {"Fabrikam Health", "Medical", false, false, true}, {"Litware Travel", "Location", true, false, false},
        {"Adatum Games", "Contact", false, false, false},   {"Tailspin News", "Personal", false, false, false}};
    // The address appears in the profile, which supplies the connected mailbox, and again in the
    // accounts reply; keep the two equal so that the accounts belong to that mailbox.
    road::playServices(server,
                       {{"username", "ann.road"},
                        {"email", "ann@gmail.com"},
                        {"firstname", "Ann"},
                        {"lastname", "Road"},
                        {"user_id", "auth0|42"}},
                       road::servedAccountsReply(accounts, "ann@gmail.com", server.origin()));
    const json expired = {
        {"fault", {{"faultstring", "Token expired"}, {"detail", {{"errorcode", "steps.jwt.TokenExpired"}}}}}};
    // Must come after playServices, which scripts this same path with a plain 200. The first
    // request gets the 401 and the next one, made after the second login, gets the real content.
    server.script("/data/LearningCenter", {ScriptedReply::json(401, expired),
                                           ScriptedReply::raw(200, road::mockDataText("LearningCenter", "json"))});
}

// Drives the real client through a session that expires midway, then checks the requests the
// server recorded as well as the screens. It depends on the reply order set in scriptServices: the
// first learning center request must be the one that fails, and the login after it must receive
// the second token pair.
TEST_F(RoadTest, OnTheServicesAPersonOpensAccountsLogsInAgainWhenTheTokenExpiresRenamesAndSignsOut) {
    const std::string password = "Road#Pass1";
    road::PrivateHome home(folder_.path() / "home");
    platform::testing::ConsoleCapture console;
    captureStandardError();
    testsupport::ServiceTestServer server;
    scriptServices(server);
    // The client is pointed at the local server and installed as the messaging instance before the
    // launch, so the app already finds it when it starts.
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
    // The count 2 matches the accounts flagged new, Northwind Shop and Litware Travel; changing
    // those flags means changing this number.
    EXPECT_TRUE(road.driver().findText(localizedString("QK_FootprintDetailScreen_Header_new", "Header New", 2LL)))
        << "the served accounts are on the sphere, the new ones first";
    ASSERT_NO_FATAL_FAILURE(steps.openAccountFromSphere());
    ASSERT_NO_FATAL_FAILURE(steps.openAccountFromList());

    // The learning center's request meets the expired token: the prompt, then the login screen.
    ASSERT_TRUE(road.tap("Tab2"));
    ASSERT_TRUE(road.waitForAlert()) << "the expired session is told";
    road.driver().settle();
    ASSERT_TRUE(road.shot("session-expired"));
    ASSERT_TRUE(road.tapAlertAction(localizedString("QK_Ok")));
    ASSERT_TRUE(road.waitForView("LoginItem")) << "the login screen follows";
    road.driver().settle();
    EXPECT_FALSE(road.driver().presentedViewController())
        << "the learning center's one-time welcome, opened with the tab, is closed with the lost session";
    ASSERT_NO_FATAL_FAILURE(steps.logIn("ann.road", password));
    ASSERT_NO_FATAL_FAILURE(steps.learnATrack());
    // This copy is taken before the rename, so the later check asks the server for its requests
    // again. The emptiness assertion protects the call to back().
    auto requests = server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().header("Authorization").value_or(""), "Bearer road-access-2")
        << "the fresh token carries the requests after the second login";

    ASSERT_NO_FATAL_FAILURE(steps.openSettings());
    ASSERT_NO_FATAL_FAILURE(steps.changeName("Annabel"));
    // Each matching request overwrites the flag, so the last rename sent decides the result, while
    // the token is checked on every one. A missing first name reads as empty and counts as not
    // sent.
    bool nameSent = false;
    for (const auto& request : server.requests()) {
        if (request.path != "/auth/updatefnln") continue;
        nameSent = request.jsonBody().value("firstname", "") == "Annabel";
        EXPECT_EQ(request.header("Authorization").value_or(""), "Bearer road-access-2");
    }
    EXPECT_TRUE(nameSent) << "the new first name reached the identity service";
    ASSERT_NO_FATAL_FAILURE(steps.readLegalDocuments());
    ASSERT_NO_FATAL_FAILURE(steps.signOut());
    ASSERT_NO_FATAL_FAILURE(steps.logIn("ann.road", password));
    ASSERT_NO_FATAL_FAILURE(steps.openSettings());
    ASSERT_NO_FATAL_FAILURE(steps.signOut());

    writeContactSheet(road, "RoadOnTheServices");
    const auto standardError = capturedStandardError();
    expectNoSecretLeft({password, "road-access-1", "road-access-2", "road-refresh-1", "road-refresh-2"}, console,
                       standardError);
    // A login has to carry the password, so that path is exempt; in any other body it is a leak.
    // The expectation is not fatal, so every offending path is reported.
    for (const auto& request : server.requests()) {
        if (request.path != "/auth/login") {
            EXPECT_EQ(request.body.find(password), std::string::npos) << request.path;
        }
    }
}

}  // namespace
