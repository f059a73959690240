// The whole road a new person walks on the built-in mock, as `scripts/run` starts the app: its own entry point
// with the mock launch URL, nothing set up beside it (no sign-in server, no client ids, no stand-in screen), and
// every step a tap or keystroke through the UI test driver. Sign-up with all its steps, the inbox sync signed in on
// the mock's own card, the scan, the sphere with the mock's footprint, the account list opened and closed, an
// account and its breach, a mail to support, sign-out, a forgotten password reset, and the home tab answering a tap
// after the automatic login. A picture of every screen, one contact sheet, and no password or code left behind.

#include <gtest/gtest.h>

#include <string>

#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingMock.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Lists/CollectionView.h"
#include "Platform/UI/Navigation/MailComposeViewController.h"
#include "Tests/Kestrova/Road/Road.h"
#include "Tests/Kestrova/Road/RoadFixture.h"
#include "Tests/Kestrova/Road/RoadSteps.h"
#include "Tests/Kestrova/Road/RoadStepsRecovery.h"
#include "Tests/Kestrova/Road/RoadStepsSignUp.h"

namespace {

class WholeRoadTest : public road::RoadTestBase {
protected:
    void SetUp() override {
        RoadTestBase::SetUp();
        // The desktop's mail handler is the test's recorder: Send hands the message on as a mailto: link.
        previousMail_ = ui::testing::setMailServicesAvailable(true);
    }
    void TearDown() override {
        ui::testing::setMailServicesAvailable(previousMail_);
        RoadTestBase::TearDown();
    }

    bool previousMail_ = true;
};

// The steps only this road walks, each starting and ending where its comment says.
class WholeRoadSteps {
public:
    WholeRoadSteps(road::Road& road, road::Steps& steps) : road_(road), steps_(steps), driver_(road.driver()) {}

    // How many accounts the account list holds.
    static int accountCount(ui::CollectionView& list) {
        int count = 0;
        for (int section = 0; section < list.numberOfSections(); ++section)
            count += list.numberOfItemsInSection(section);
        return count;
    }

    // On the sphere: the account list dragged fully open by its handle, the mock's footprint counted, and the list
    // closed again by its handle; back on the sphere. Returns the number of accounts listed.
    void openAndCloseTheList(int& listed) {
        auto handle = driver_.find("footprintDetailHandle");
        ASSERT_TRUE(handle) << "the list's handle shows over the sphere";
        const auto frame = handle->convertRectTo(handle->bounds(), nullptr);
        const ui::Point from{frame.midX(), frame.midY()}, to{frame.midX(), driver_.window()->bounds().maxY() - 8};
        ASSERT_TRUE(driver_.pan(from, to)) << "the handle is dragged down as far as it goes";
        driver_.settle();
        auto list = std::dynamic_pointer_cast<ui::CollectionView>(driver_.find("footprintDetailList"));
        ASSERT_TRUE(list) << "the dragged handle opens the list";
        ASSERT_TRUE(road_.shot("account-list-open"));
        // Every account, not only the highlight a new member's list opens with.
        if (road_.tapText("All")) driver_.settle();
        list = std::dynamic_pointer_cast<ui::CollectionView>(driver_.find("footprintDetailList"));
        ASSERT_TRUE(list);
        listed = accountCount(*list);
        ASSERT_TRUE(road_.shot("account-list-all"));
        // Where the open list cannot be closed the road goes on with it open, so the steps after it are walked too.
        EXPECT_TRUE(road_.tap("footprintDetailHandle")) << "the fully open list keeps its handle within reach";
        driver_.settle();
        EXPECT_FALSE(driver_.find("footprintDetailList")) << "the handle closes the list";
        ASSERT_TRUE(road_.shot("account-list-closed"));
    }

    // On the sphere: the list opened, its first breached account's page and that account's breach; back to the
    // sphere with the list closed.
    void openABreachedAccount() {
        if (!driver_.find("footprintDetailList")) {
            ASSERT_TRUE(road_.tap("footprintDetailHandle"));
            driver_.settle();
        }
        auto list = std::dynamic_pointer_cast<ui::CollectionView>(driver_.find("footprintDetailList"));
        ASSERT_TRUE(list);
        // The accounts in list order, the first that offers its breach is opened.
        bool found = false;
        for (int section = 0; section < list->numberOfSections() && !found; ++section) {
            for (int item = 0; item < list->numberOfItemsInSection(section) && item < 60 && !found; ++item) {
                if (!road_.tapItem(list, {section, item})) continue;
                if (!road_.waitForView("AccountDetailsHeaderName", 3)) continue;
                driver_.settle();
                if (driver_.find("AccountDetailsViewBreachButton")) {
                    found = true;
                    break;
                }
                ASSERT_NO_FATAL_FAILURE(steps_.back());
                ASSERT_TRUE(road_.waitForView("footprintDetailList"));
                list = std::dynamic_pointer_cast<ui::CollectionView>(driver_.find("footprintDetailList"));
                ASSERT_TRUE(list);
            }
        }
        ASSERT_TRUE(found) << "an account of the mock's footprint shows a breach";
        ASSERT_TRUE(road_.shot("breached-account"));
        ASSERT_TRUE(road_.tap("AccountDetailsViewBreachButton"));
        ASSERT_TRUE(road_.waitForView("BreachAlertTable", 3)) << "the account's breach opens";
        driver_.settle();
        ASSERT_TRUE(road_.shot("account-breach"));
        ASSERT_NO_FATAL_FAILURE(steps_.back());
        ASSERT_TRUE(road_.waitForView("AccountDetailsHeaderName", 3));
        ASSERT_NO_FATAL_FAILURE(steps_.back());
        ASSERT_TRUE(road_.waitForView("footprintDetailList"));
        EXPECT_TRUE(road_.tap("footprintDetailHandle")) << "the list closes again";
        driver_.settle();
    }

    // On the settings list: the support questions, Email Support, a message typed and sent; the desktop's mail
    // handler gets it. Back on the settings list.
    void mailSupport(const std::string& message) {
        ASSERT_TRUE(road_.tapRow(steps_.table("SettingsTableView"), {1, 0}));
        ASSERT_TRUE(road_.waitForView("SupportTableView"));
        driver_.settle();
        ASSERT_TRUE(road_.shot("support"));
        ASSERT_TRUE(tapTopmost("bottomButton")) << "the support list offers Email Support";
        ASSERT_TRUE(road_.waitForView("MailComposeBody", 3)) << "the support mail opens";
        driver_.settle();
        ASSERT_TRUE(road_.shot("support-mail"));
        // Into the empty line under the template's first line, where a person starts writing.
        auto body = driver_.find("MailComposeBody");
        ASSERT_TRUE(body);
        const auto frame = body->convertRectTo(body->bounds(), nullptr);
        ASSERT_TRUE(road_.tapAt({frame.minX() + 20, frame.minY() + 45}));
        driver_.settle();
        for (const char letter : message) driver_.type(std::string(1, letter));
        driver_.settle();
        EXPECT_NE(ui::testing::UITestDriver::textOf(*driver_.find("MailComposeBody")).find(message), std::string::npos)
            << "the body takes what is typed";
        ASSERT_TRUE(road_.shot("support-mail-typed"));
        const auto before = ui::Application::shared().openedURLs().size();
        ASSERT_TRUE(road_.tap("MailComposeSendButton"));
        driver_.settle();
        const auto opened = ui::Application::shared().openedURLs();
        ASSERT_EQ(opened.size(), before + 1) << "Send hands the mail to the desktop's mail handler";
        EXPECT_EQ(opened.back().rfind("mailto:", 0), 0u) << opened.back();
        std::string encoded;
        for (const char letter : message) encoded += letter == ' ' ? std::string("%20") : std::string(1, letter);
        EXPECT_NE(opened.back().find(encoded), std::string::npos) << "what was typed is sent: " << opened.back();
        ASSERT_TRUE(road_.waitFor([&] { return !driver_.find("MailComposeBody"); }, 3)) << "the sent mail closes";
        driver_.settle();
        ASSERT_TRUE(road_.shot("support-mail-sent"));
        ASSERT_NO_FATAL_FAILURE(steps_.back());
        ASSERT_TRUE(road_.waitForView("SettingsTableView"));
    }

    // After the automatic login: the home tab answers a tap. Another tab, the home tab again, and an account of the
    // sphere picked and opened.
    void homeTabAnswers() {
        ASSERT_TRUE(road_.tap("Tab1"));
        driver_.settle();
        ASSERT_TRUE(road_.waitFor([&] { return !driver_.find("FootprintSphereContainer"); }, 3))
            << "a tap on another tab leaves the home tab";
        ASSERT_TRUE(road_.shot("after-reset-other-tab"));
        if (driver_.presentedViewController()) {
            // The activity tab's first visit explains itself first.
            ASSERT_TRUE(road_.tapText(localizedString("QK_Got_It")) || road_.tapText("Got it"));
            driver_.settle();
        }
        ASSERT_TRUE(road_.tap("Tab0"));
        ASSERT_TRUE(road_.waitForView("FootprintSphereContainer", 3)) << "the home tab comes back";
        driver_.advance(1.5);
        ASSERT_TRUE(road_.shot("after-reset-home-tab"));
        ASSERT_NO_FATAL_FAILURE(steps_.openAccountFromSphere());
    }

private:
    // The last of several views under one name (each screen's keyboard bar brings its own) that takes the tap.
    bool tapTopmost(const std::string& identifier) {
        auto views =
            driver_.findAll([&](const ui::View& view) { return view.accessibilityIdentifier() == identifier; });
        for (auto it = views.rbegin(); it != views.rend(); ++it) {
            if (road_.tap(*it)) return true;
        }
        return false;
    }

    road::Road& road_;
    road::Steps& steps_;
    ui::testing::UITestDriver& driver_;
};

TEST_F(WholeRoadTest, ANewPersonWalksFromSignUpToTheSphereAndBackThroughAForgottenPasswordOnTheMockAlone) {
    const road::NewUser jane{"Jane",       "Roadway", "jane_roadway7", "jane.roadway@gmail.com",
                             "Sg9#vLt2$w", "75063",   "5556664444",    "730519"};
    const std::string resetCode = "572913", newPassword = "Road#Reset3";
    const std::string supportMessage = "The whole road walked on the mock";
    road::PrivateHome home(folder_.path() / "home");
    platform::testing::ConsoleCapture console;
    captureStandardError();
    ASSERT_TRUE(road::launch({"Kestrova", road::mockLaunchUrl}));
    road::Road road(screens("WholeRoadOnTheMock"));
    road::Steps steps(road);
    road::SignUpSteps signUp(road);
    road::RecoverySteps recovery(road, steps);
    WholeRoadSteps whole(road, steps);
    ASSERT_TRUE(Messaging::isMockMode());

    // The contact sheet is written also where the road breaks off, so its pictures show how far it came.
    auto walk = [&] {
        ASSERT_NO_FATAL_FAILURE(signUp.signUp(jane));
        ASSERT_NO_FATAL_FAILURE(signUp.syncInboxOnTheMock());
        int listed = 0;
        ASSERT_NO_FATAL_FAILURE(whole.openAndCloseTheList(listed));
        EXPECT_GE(listed, 200) << "the sphere shows the mock's whole footprint";
        ASSERT_NO_FATAL_FAILURE(whole.openABreachedAccount());
        ASSERT_NO_FATAL_FAILURE(steps.openSettings());
        ASSERT_NO_FATAL_FAILURE(whole.mailSupport(supportMessage));
        ASSERT_NO_FATAL_FAILURE(steps.signOut());
        ASSERT_NO_FATAL_FAILURE(
            recovery.resetPassword(MessagingMock::forgotPasswordSuccessUserName, resetCode, newPassword));
        ASSERT_NO_FATAL_FAILURE(whole.homeTabAnswers());
    };
    walk();
    writeContactSheet(road, "WholeRoadOnTheMock");
    const auto standardError = capturedStandardError();
    expectNoSecretLeft({jane.password, jane.code, resetCode, newPassword, MessagingMock::accessToken}, console,
                       standardError);
}

}  // namespace
