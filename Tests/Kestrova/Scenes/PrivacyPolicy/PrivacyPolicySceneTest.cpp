/*
 * Runs the privacy policy page inside a navigation stack and checks what a user sees and can tap.
 * Each test scripts the server's answer for the policy, stores a document list holding its address
 * in the shared AccountManager, and only then opens the page, because opening waits for the
 * outcome. That outcome is either the downloaded text or an alert, and the tests read rows, texts,
 * alerts and the top of the stack from there. Taps on the agreement sentence lead to the full
 * policy or to the legal screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include <string>

#include <nlohmann/json.hpp>

#include "Kestrova/Scenes/Legal/LegalViewController.h"
#include "Kestrova/Scenes/Legal/PrivacyPolicy/PrivacyPolicyViewController.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Models/LegalPolicesResponseModel.h"
#include "Kestrova/Core/Models/RegistrationWSModel.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"
#include "Tests/Kestrova/Core/Messaging/ServiceTestServer.h"

using testsupport::runLoop;
using testsupport::ScriptedReply;
using ui::testing::UITestDriver;

namespace {

// In RTF, \cf1 picks the first colour after the empty default entry, here white, and \fs counts
// half points, so \fs30 is 15 points. The words "senders and subjects" are searched for after the
// tap, so keep them if this text changes.
const char* policy =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}{\\colortbl;\\red255\\green255\\blue255;}\\pard\\sa200\\cf1\\b\\fs30 "
    "Privacy Policy\\b0\\par\\pard\\sa120\\fs26 This policy explains which data Kestrova reads, why it reads it and "
    "how long it keeps it.\\par\\pard\\sa120 We read the senders and subjects of your mail, never its content.\\par}";

class PrivacyPolicyScreenTest : public scenetest::SceneTest {
protected:
    // The base class sets up first, then the record goes in. Its first name must stay the same as
    // the one in the expected greeting, "Grace".
    void SetUp() override {
        SceneTest::SetUp();
        auto record = RegistrationWSModel::create();
        record->firstName = "Grace";
        KestrovaManager::registrationWSModel() = record;
    }
    // The driver is released before the base class tears down. The page and stack pointers stay
    // until the fixture itself is destroyed.
    void TearDown() override {
        driver_.reset();
        SceneTest::TearDown();
    }
    // Passes the list through the real decoder, so the model has the shape the app gets from JSON.
    // Call it before open(). A failed assertion here leaves only this helper, and the calling test
    // runs on.
    void storeList(const std::string& privacyAddress) {
        nlohmann::json list = {{"termsAndConditions", {{"url", server_.origin() + "/terms.rtf"}}},
                               {"privacyPolicy", {{"url", privacyAddress}}},
                               {"openSource", nlohmann::json::object()},
                               {"premiumTermsAndConditions", nlohmann::json::object()},
                               {"termsAndConditionsId", 4}};
        auto decoded = LegalPolicesResponseModel::decode(list);
        ASSERT_TRUE(decoded);
        AccountManager::sharedInstance().setCurrentLegalPolicesResponseModel(*decoded);
    }
    // Shows the stack first and pushes the page onto it without animation, so the page loads
    // inside a live window.
    void open() {
        page_ = PrivacyPolicyViewController::getInstance();
        stack_ = ui::NavigationController::create(ui::ViewController::create());
        driver_ = std::make_unique<UITestDriver>(UITestDriver::show(stack_));
        stack_->pushViewController(page_, false);
        driver_->settle();
        // Either result ends the wait, so a failed download does not use up the whole limit of
        // 5.0. Running out of time is not reported here, so each caller has to check for the text
        // or the alert itself.
        runLoop().runUntil([&] { return page_->privacyPolicyAttributedString || driver_->alert(); }, 5.0);
        driver_->settle();
    }
    // Gives null when the view is absent or is no table; the callers dereference it directly, so
    // use it only once open() has run.
    std::shared_ptr<ui::TableView> table() const {
        return std::dynamic_pointer_cast<ui::TableView>(driver_->find("PrivacyPolicyTableView"));
    }
    // Taps the agreement sentence on the first character of `piece`.
    void tapLink(const std::string& piece) {
        auto label = std::dynamic_pointer_cast<ui::Label>(driver_->find("PrivacyPolicyAgreement"));
        ASSERT_TRUE(label);
        auto text = label->attributedText()->string();
        // std::string::find counts bytes while the label counts UTF-16 units. In "é terms", held
        // as UTF-8, "terms" starts at byte 3 but at UTF-16 offset 2, so the raw position would
        // miss the link after any accented letter.
        auto at = platform::text::utf16Offset(text, text.find(piece));
        ASSERT_TRUE(at);
        // Probes a grid instead of computing a position, so wrapping and font size don't matter. A
        // label 20 high is probed at y = 2, 6, 10, 14 and 18.
        for (double y = 2; y < label->bounds().height(); y += 4)
            for (double x = 2; x < label->bounds().width(); x += 4)
                if (label->characterIndexAt({x, y}) == static_cast<int>(*at) + 1) {
                    ASSERT_TRUE(driver_->tapAt(label->convertPointTo({x, y}, nullptr)));
                    driver_->settle();
                    return;
                }
        FAIL() << "no point of the label shows " << piece;
    }

    // Members are destroyed in reverse order, so the fixture lets go of driver, stack and page
    // before the server goes.
    testsupport::ServiceTestServer server_;
    std::shared_ptr<PrivacyPolicyViewController> page_;
    std::shared_ptr<ui::NavigationController> stack_;
    std::unique_ptr<UITestDriver> driver_;
};

TEST_F(PrivacyPolicyScreenTest, ThePageGreetsTheUserAndShowsTheSummaryAndTheDownloadedPolicy) {
    server_.script("/privacy.rtf", {ScriptedReply::raw(200, policy)});
    storeList(server_.origin() + "/privacy.rtf");
    open();
    // The wait in open() also ends on an alert, so this line tells a loaded policy from a failed
    // one.
    EXPECT_FALSE(driver_->alert());
    EXPECT_EQ(table()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(driver_->text("PrivacyPolicyGreeting"), localizedString("QK_PrivacyPolicy_Header_UserName", "", "Grace"));
    EXPECT_NE(driver_->text("PrivacyPolicyInBrief").find("in brief"), std::string::npos)
        << "the summary ships with the app";
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("PrivacyPolicy", "page")));

    tapLink(localizedString("QK_PrivacyPolicy_HeaderLabel_PrivacyPolicy"));
    EXPECT_NE(driver_->text("PrivacyPolicyFullDocument").find("senders and subjects"), std::string::npos);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("PrivacyPolicy", "full-policy")));
}

using testsupport::textContrast;

// The documents are written for a white page, in dark colours of their own; on this page's blue the full policy
// must still read.
TEST_F(PrivacyPolicyScreenTest, TheFullPolicyWrittenInDarkColoursReadsOnTheBluePage) {
    // Both colours in the table are dark, (40, 44, 52) for the body and (74, 93, 150) for the
    // version line, so text shown in its own colours would stand out poorly on the blue. The mail
    // link adds a field to the plain runs.
    const char* dark =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}{\\colortbl;\\red40\\green44\\blue52;\\red74\\green93\\blue150;}"
        "\\pard\\sa120\\cf1\\b\\fs36 Privacy Policy\\b0\\par\\pard\\sa280\\cf2\\fs24 Version 1.0, effective 1 March "
        "2018\\par"
        "\\pard\\sa120\\cf1\\fs26 Your name, user name, e-mail address, ZIP code and phone number, and the senders and "
        "subjects of the mail in the mailboxes you connect.\\par\\pard\\sa120\\cf1\\fs26 We never keep the content of "
        "your messages and never sell your personal data.\\par\\pard\\sa120\\cf1\\fs26 Questions? Write to "
        "{\\field{\\*\\fldinst{HYPERLINK \\\"mailto:legal@kestrova.app\\\"}}{\\fldrslt legal@kestrova.app}}.\\par}";
    server_.script("/privacy.rtf", {ScriptedReply::raw(200, dark)});
    storeList(server_.origin() + "/privacy.rtf");
    open();
    tapLink(localizedString("QK_PrivacyPolicy_HeaderLabel_PrivacyPolicy"));
    driver_->advance(2);
    ASSERT_NE(driver_->text("PrivacyPolicyFullDocument").find("never sell"), std::string::npos);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("PrivacyPolicy", "full-policy-dark-document")));

    auto document = driver_->find("PrivacyPolicyFullDocument");
    ASSERT_TRUE(document);
    auto image = driver_->window()->snapshot();
    ASSERT_TRUE(image);
    // The document may reach beyond the window, but the snapshot holds only the window. The
    // rectangle is therefore moved to window coordinates and cut to the window, less a strip of 12
    // on one edge.
    const auto shown = document->convertRectTo(document->bounds(), nullptr)
                           .intersection(driver_->window()->bounds().inset({0, 0, 0, 12}));
    // Contrast measured on a thin sliver would say little about the text, so the visible part has
    // to be taller than 100 first.
    ASSERT_GT(shown.height(), 100);
    EXPECT_GE(textContrast(*image, shown), 4.5);
}

TEST_F(PrivacyPolicyScreenTest, TheTermsLinkOpensTheTermsOnTheLegalScreen) {
    server_.script("/privacy.rtf", {ScriptedReply::raw(200, policy)});
    storeList(server_.origin() + "/privacy.rtf");
    open();
    tapLink(localizedString("QK_PrivacyPolicy_HeaderLabel_TandC"));
    // The cast gives null if the tap left the privacy page, or some other screen, on top. The
    // terms address in the list has no scripted reply, so only the screen and its title are
    // checked.
    auto legal = std::dynamic_pointer_cast<LegalViewController>(stack_->viewControllers().back());
    ASSERT_TRUE(legal);
    EXPECT_EQ(legal->legalTitle, localizedString("QK_Setting_Other_Section_T&C_Item"));
}

TEST_F(PrivacyPolicyScreenTest, AMissingOrBrokenPolicySaysSoAndKeepsTheThreeRows) {
    struct Case {
        std::string name;
        std::function<void()> prepare;
    };
    // The 404 reply carries the valid policy as its body, so only the status marks it as a
    // failure. The last case is the reverse: status 200 with a body that opens with a brace like
    // RTF but is JSON.
    const std::vector<Case> cases = {
        {"no document list", [] {}},
        {"not found",
         [&] {
             server_.script("/privacy.rtf", {ScriptedReply::raw(404, policy)});
             storeList(server_.origin() + "/privacy.rtf");
         }},
        {"not a document",
         [&] {
             server_.script("/privacy.rtf", {ScriptedReply::raw(200, "{\"oops\":true}")});
             storeList(server_.origin() + "/privacy.rtf");
         }},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The account manager outlives each round. Without this reset a list stored earlier would
        // still be there, and the case with no document list would have one.
        AccountManager::sharedInstance().setCurrentLegalPolicesResponseModel(nullptr);
        testCase.prepare();
        open();
        auto alert = driver_->alert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->alertTitle(), localizedString("QK_Request_Unsuccessful"));
        EXPECT_EQ(table()->numberOfRowsInSection(0), 3);
        if (testCase.name == "not found") {
            ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("PrivacyPolicy", "policy-unavailable")));
        }
        // Drops this round's driver before open() builds a new stack and driver for the next case.
        driver_.reset();
    }
}

}  // namespace
