// The roads on the built-in mock back-end that start with a new member or end in the mailbox settings, walked
// like the login road: the app started by its own entry point, every screen reached through the UI test driver,
// a picture of each and one contact sheet per road, and afterwards no password, code or token in anything the run
// left behind.

#include <gtest/gtest.h>

#include <string>

#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingMock.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Tests/Kestrova/Road/Road.h"
#include "Tests/Kestrova/Road/RoadFixture.h"
#include "Tests/Kestrova/Road/RoadSteps.h"
#include "Tests/Kestrova/Road/RoadStepsSignUp.h"

namespace {

using SignUpRoadTest = road::RoadTestBase;

TEST_F(SignUpRoadTest, OnTheMockANewMemberSignsUpSyncsTheInboxAndOpensAccountsFromTheSphereAndTheList) {
    const road::NewUser jane{"Jane",       "Roadway", "jane_roadway7", "jane.roadway@gmail.com",
                             "Sg9#vLt2$w", "75063",   "5556664444",    "730519"};
    const std::string googleAccess = "road-google-access-31", serverCode = "4/road-server-code-57";
    road::PrivateHome home(folder_.path() / "home");
    platform::testing::ConsoleCapture console;
    captureStandardError();
    ASSERT_TRUE(road::launch({"Kestrova", road::mockLaunchUrl}));
    road::MailProviders providers;
    road::Road road(screens("SignUpRoadOnTheMock"));
    road::Steps steps(road);
    road::SignUpSteps signUp(road);
    EXPECT_TRUE(Messaging::isMockMode());

    ASSERT_NO_FATAL_FAILURE(signUp.signUp(jane));
    ASSERT_NO_FATAL_FAILURE(signUp.syncInboxAndScan(providers, googleAccess, serverCode));
    ASSERT_NO_FATAL_FAILURE(steps.openAccountFromSphere());
    ASSERT_NO_FATAL_FAILURE(steps.openAccountFromList());
    ASSERT_NO_FATAL_FAILURE(steps.openSettings());
    ASSERT_NO_FATAL_FAILURE(steps.signOut());

    writeContactSheet(road, "SignUpRoadOnTheMock");
    const auto standardError = capturedStandardError();
    expectNoSecretLeft({jane.password, jane.code, googleAccess, serverCode, MessagingMock::accessToken,
                        MessagingMock::transactionToken},
                       console, standardError);
}

TEST_F(SignUpRoadTest, OnTheMockAMemberFollowsABreachAlertsActionsAndAddsAndRemovesAMailbox) {
    const std::string password = "Road#Pass1";
    const std::string newMailbox = "ann.roadway@outlook.com", msAccess = "road-ms-access-83",
                      msRefresh = "road-ms-refresh-29";
    road::PrivateHome home(folder_.path() / "home");
    platform::testing::ConsoleCapture console;
    captureStandardError();
    ASSERT_TRUE(road::launch({"Kestrova", road::mockLaunchUrl}));
    road::MailProviders providers;
    road::Road road(screens("MailboxRoadOnTheMock"));
    road::Steps steps(road);
    road::SignUpSteps more(road);

    ASSERT_NO_FATAL_FAILURE(steps.openLogin());
    ASSERT_NO_FATAL_FAILURE(steps.logIn("ann.road", password));
    ASSERT_NO_FATAL_FAILURE(more.readBreachAlert(false, ""));
    ASSERT_NO_FATAL_FAILURE(steps.upgradeToPremium());
    ASSERT_NO_FATAL_FAILURE(more.readBreachAlert(true, "-premium"));
    ASSERT_NO_FATAL_FAILURE(steps.openSettings());
    ASSERT_NO_FATAL_FAILURE(more.addMailbox(providers, newMailbox, msAccess, msRefresh));
    // A mailbox whose scan found no accounts is dimmed and offers no menu; the one asking to be reconnected goes.
    ASSERT_NO_FATAL_FAILURE(more.removeMailbox("mock.secondmailbox@outlook.com"));
    ASSERT_NO_FATAL_FAILURE(steps.signOut());

    writeContactSheet(road, "MailboxRoadOnTheMock");
    const auto standardError = capturedStandardError();
    expectNoSecretLeft({password, msAccess, msRefresh, MessagingMock::accessToken}, console, standardError);
}

}  // namespace
