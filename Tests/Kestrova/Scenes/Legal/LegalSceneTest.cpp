/*
 * Runs the legal document screen against a scripted HTTP server and checks what the reader ends up
 * seeing. The screen's title picks an address from the stored document list, the file is
 * downloaded and decoded, and the outcome is either text in the view or a system error alert. The
 * list and the server's replies must be in place before open(), because pushing the screen starts
 * the download. Two further tests need no screen and check which links may be opened and which
 * addresses may be fetched.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Scenes/Legal/LegalViewController.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Legal/LegalDocumentLinks.h"
#include "Kestrova/UI/Legal/LegalWorker.h"
#include "Kestrova/Core/Models/LegalPolicesResponseModel.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"
#include "Tests/Kestrova/Core/Messaging/ServiceTestServer.h"

using testsupport::runLoop;
using testsupport::ScriptedReply;
using ui::testing::UITestDriver;

namespace {

// Builds a small RTF document: a centred bold heading of 17 points, a body of 13 points and a
// closing line with a mail link. RTF counts sizes in half points, hence fs34 and fs26. The space
// after these control words ends them and is not part of the text. The arguments go in unescaped,
// so they must not contain braces or backslashes.
std::string rtf(const std::string& heading, const std::string& body) {
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}}{\\colortbl;\\red40\\green44\\blue52;}"
           "\\pard\\qc\\sa200\\cf1\\b\\fs34 " +
           heading +
           "\\b0\\par"
           "\\pard\\ql\\sa120\\fs26 " +
           body +
           "\\par"
           "\\pard\\ql\\sa120\\fs26 Questions? Write to {\\field{\\*\\fldinst{HYPERLINK \"mailto:legal@kestrova.app\"}}"
           "{\\fldrslt legal@kestrova.app}}.\\par}";
}

// Takes the status as an argument, so a failing reply can still carry a proper document type.
ScriptedReply rtfReply(int status, const std::string& body) {
    auto reply = ScriptedReply::raw(status, body);
    reply.contentType = "application/rtf";
    return reply;
}

// Stores a legal-document list whose addresses point at `origin`.
void storeList(const std::string& origin) {
    // The documents share one origin and differ in path, so the path of a request tells which
    // entry of the list was used.
    nlohmann::json list = {{"termsAndConditions", {{"url", origin + "/legal/terms.rtf"}, {"version", "3.1"}}},
                           {"privacyPolicy", {{"url", origin + "/legal/privacy.rtf"}, {"version", "2.0"}}},
                           {"openSource", {{"url", origin + "/legal/opensource.rtf"}, {"version", "1.4"}}},
                           {"premiumTermsAndConditions", {{"url", origin + "/legal/premium.rtf"}, {"version", "1.0"}}},
                           {"termsAndConditionsId", 11}};
    auto decoded = LegalPolicesResponseModel::decode(list);
    // The ASSERT leaves this helper only. A list that does not decode is reported, but the calling
    // test carries on.
    ASSERT_TRUE(decoded);
    // The list goes into a shared instance and outlasts the screen, so a test that needs no list
    // has to clear it.
    AccountManager::sharedInstance().setCurrentLegalPolicesResponseModel(*decoded);
}

class LegalScreenTest : public scenetest::SceneTest {
protected:
    void TearDown() override {
        driver_.reset();
        SceneTest::TearDown();
    }

    // Opens the document screen titled `title` from a screen below it, and waits for the download's outcome.
    void open(const std::optional<std::string>& title, bool waitForReply = true) {
        legal_ = LegalViewController::getInstance();
        // Set before the push, since the title decides which document the screen asks for.
        legal_->legalTitle = title;
        stack_ = ui::NavigationController::create(ui::ViewController::create());
        driver_ = std::make_unique<UITestDriver>(UITestDriver::show(stack_));
        stack_->pushViewController(legal_, false);
        driver_->settle();
        if (waitForReply) {
            // Text or an alert ends the wait, as the download has exactly these two outcomes here.
            // If neither comes in time the call still returns, and the test's own checks then
            // fail.
            runLoop().runUntil([&] { return !legal_->legalTextView->text().empty() || driver_->alert(); }, 5.0);
            driver_->settle();
        }
    }

    // Members are destroyed in reverse order, so the server outlives the screen, the stack and the
    // driver declared after it.
    testsupport::ServiceTestServer server_;
    std::shared_ptr<LegalViewController> legal_;
    std::shared_ptr<ui::NavigationController> stack_;
    std::unique_ptr<UITestDriver> driver_;
};

// Opens the three titles one after another against the same server and checks both the text shown
// and the request that fetched it.
TEST_F(LegalScreenTest, EachSettingsTitleShowsItsOwnDocumentFromTheService) {
    storeList(server_.origin());
    struct Case {
        std::string key;
        std::string path;
        std::string heading;
        std::string screenshot;
    };
    const std::vector<Case> cases = {
        {"QK_Setting_Other_Section_T&C_Item", "/legal/terms.rtf", "Terms and Conditions", "terms"},
        {"QK_Setting_Other_Section_PrivacyPolicy_Item", "/legal/privacy.rtf", "Privacy Policy", "privacy-policy"},
        {"QK_Setting_Other_Section_OpenSource_Item", "/legal/opensource.rtf", "Open Source Notices", "open-source"},
    };
    // The three replies are scripted before the first screen opens. A title that led to the wrong
    // document would still get an answer, and the heading and path checks would then reveal the
    // mix-up.
    for (const auto& testCase : cases)
        server_.script(testCase.path,
                       {rtfReply(200, rtf(testCase.heading,
                                          "These terms explain what you may expect from Kestrova and what we expect "
                                          "from you when you use the app and its services on any of your devices."))});
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.key);
        open(localizedString(testCase.key));
        EXPECT_FALSE(driver_->alert());
        // rfind with position 0 tests for a prefix: the result is 0 only if the shown text begins
        // with the heading.
        EXPECT_EQ(legal_->legalTextView->text().rfind(testCase.heading, 0), 0u);
        auto requests = server_.requests();
        ASSERT_FALSE(requests.empty());
        // Requests pile up over the cases, so the last one belongs to the screen just opened.
        EXPECT_EQ(requests.back().path, testCase.path);
        EXPECT_EQ(requests.back().method, "GET");
        EXPECT_FALSE(requests.back().header("Authorization")) << "documents are fetched without credentials";
        ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("Legal", testCase.screenshot)));
        // Lets go of this case's screen before the next open() builds another.
        driver_.reset();
    }
}

// The document's text view fills the screen, its text 38 points from either side and flush at top and bottom,
// and scrolls the document itself; it starts under the bar, and every layout pass of the screen brings it back
// to the start.
TEST_F(LegalScreenTest, TheDocumentFillsTheScreenAndScrollsWithinIt) {
    storeList(server_.origin());
    std::string body;
    // Forty numbered sentences make the text taller than the screen, which the scrolling checks
    // need and the ASSERT on the content height confirms.
    for (int paragraph = 0; paragraph < 40; ++paragraph)
        body +=
            "Section " + std::to_string(paragraph + 1) + ". These terms explain what you may expect from Kestrova. ";
    server_.script("/legal/terms.rtf", {rtfReply(200, rtf("Terms and Conditions", body))});
    open(localizedString("QK_Setting_Other_Section_T&C_Item"));
    ASSERT_FALSE(driver_->alert());
    auto document = std::dynamic_pointer_cast<ui::TextView>(driver_->find("LegalTextView"));
    ASSERT_TRUE(document);
    const auto screen = legal_->view()->bounds();
    EXPECT_EQ(document->frame(), ui::Rect(0, 0, screen.width(), screen.height()));
    EXPECT_EQ(document->textContainerInset, (ui::EdgeInsets{0, 38, 0, 38}));
    EXPECT_EQ(document->indicatorStyle, ui::ScrollIndicatorStyle::white);
    ASSERT_GT(document->contentSize().height, screen.height()) << "a document longer than the screen";

    // At rest the first line shows below the bar, not under it.
    const auto bar = stack_->navigationBar()->convertRectTo(stack_->navigationBar()->bounds(), nullptr);
    // The point at 38, 0 is where the first line begins, given the side inset of 38 and the top
    // inset of 0. With a null target it is comparable with the bar's rectangle above.
    const auto start = document->convertPointTo({38, 0}, nullptr);
    EXPECT_GE(start.y, bar.maxY() - 0.5);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("Legal", "document-top")));

    // The reader scrolls the text view itself, and it stays where it was left.
    const auto top = document->contentOffset();
    // Dragging upwards by 400 moves the offset down the document. The check asks for more than 100
    // points of that, so it does not depend on how the drag is turned into scrolling.
    ASSERT_TRUE(driver_->drag(document, {0, -400}));
    driver_->settle();
    EXPECT_GT(document->contentOffset().y, top.y + 100);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("Legal", "document-scrolled")));

    // Marking the view first makes layoutIfNeeded run a pass at once. Without the mark there might
    // be nothing to lay out.
    legal_->view()->setNeedsLayout();
    legal_->view()->layoutIfNeeded();
    EXPECT_EQ(document->contentOffset(), top) << "a layout pass goes back to the start";
}

// Whatever goes wrong, the reader gets the same alert, an empty text view and one tracking state
// with the error's tag.
TEST_F(LegalScreenTest, ADocumentThatCannotBeShownEndsInTheSystemErrorAndItsTag) {
    struct Case {
        std::string name;
        std::optional<std::string> title;
        std::function<void(testsupport::ServiceTestServer&)> prepare;
    };
    auto terms = localizedString("QK_Setting_Other_Section_T&C_Item");
    // The first four cases reach the server and fail on the reply, and the fifth loses its
    // connection. Of the rest, two have no usable address and two store a complete list, so there
    // it is the title alone that finds no document.
    const std::vector<Case> cases = {
        {"not found", terms,
         [](auto& server) {
             // The body is well-formed RTF, so the 404 status by itself must keep it from being
             // shown.
             storeList(server.origin());
             server.script("/legal/terms.rtf", {rtfReply(404, rtf("Not Found", "Gone."))});
         }},
        {"malformed body", terms,
         [](auto& server) {
             storeList(server.origin());
             // A successful status is not enough: the body also has to be a document that can be
             // decoded.
             server.script("/legal/terms.rtf", {rtfReply(200, "<html>not a document</html>")});
         }},
        {"truncated document", terms,
         [](auto& server) {
             storeList(server.origin());
             // Both the outer group and the bold group are left open. The readable beginning must
             // not be shown as if it were the whole text.
             server.script("/legal/terms.rtf", {rtfReply(200, "{\\rtf1\\ansi Terms {\\b bold")});
         }},
        {"empty reply", terms,
         [](auto& server) {
             storeList(server.origin());
             server.script("/legal/terms.rtf", {rtfReply(200, "")});
         }},
        {"lost connection", terms, [](auto& server) { storeList(server.droppingOrigin()); }},
        {"no document list yet", terms, [](auto&) {}},
        {"an address that is not secure", terms, [](auto&) { storeList("http://legal.example.com"); }},
        {"title in another letter case", "terms & conditions", [](auto& server) { storeList(server.origin()); }},
        {"no title", std::nullopt, [](auto& server) { storeList(server.origin()); }},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Clears the list left by the case before. The case without a list prepares nothing and
        // relies on this.
        AccountManager::sharedInstance().setCurrentLegalPolicesResponseModel(nullptr);
        testCase.prepare(server_);
        // Forgets the hits of earlier cases, so the count of exactly one tag below is for this
        // case alone.
        sink_->clear();
        open(testCase.title);
        auto alert = driver_->alert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->alertTitle(), localizedString("QK_Request_Unsuccessful"));
        EXPECT_EQ(alert->message(), localizedString("QK_SystemErrorMessage"));
        EXPECT_TRUE(legal_->legalTextView->text().empty());
        // A missing title counts as empty text, so that case is recorded under a name ending in
        // the slash.
        auto tags = hitsNamed("state", "/Kestrova/App/" + testCase.title.value_or(""));
        ASSERT_EQ(tags.size(), 1u);
        EXPECT_EQ(tag(tags[0], "prop29"), "KESTROVA:T:SomethingWentWrongWithOurSystem");
        if (testCase.name == "not found") {
            ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("Legal", "document-unavailable")));
        }
        driver_.reset();
    }
}

// The 404 would raise an alert on a screen still open, so silence here shows that the reply found
// no screen to act on.
TEST_F(LegalScreenTest, AReplyArrivingAfterTheScreenIsGoneShowsNothing) {
    storeList(server_.origin());
    server_.script("/legal/terms.rtf", {rtfReply(404, rtf("Not Found", "Gone."))});
    stack_ = ui::NavigationController::create(ui::ViewController::create());
    driver_ = std::make_unique<UITestDriver>(UITestDriver::show(stack_));
    // Kept in a local variable instead of legal_, because the fixture's pointer would hold the
    // screen alive past the pop.
    auto legal = LegalViewController::getInstance();
    legal->legalTitle = localizedString("QK_Setting_Other_Section_T&C_Item");
    // Watches the screen without owning it, so that the test can tell when it has been destroyed.
    std::weak_ptr<LegalViewController> watch = legal;
    stack_->pushViewController(legal, false);
    // Loads the view at once, so the download is under way although the screen is popped before it
    // is laid out.
    legal->loadViewIfNeeded();
    // The user leaves at once, before the reply is in.
    stack_->popViewController(false);
    legal.reset();
    // Makes sure the request did reach the server. Otherwise the test could pass without a reply
    // ever being due.
    runLoop().runUntil([&] { return server_.requestCount() > 0; }, 5.0);
    // The condition is never true, so the loop runs for its full time and gives the late reply a
    // chance to arrive.
    runLoop().runUntil([] { return false; }, 0.5);
    driver_->settle();
    // The download must not keep the screen alive once the stack and the test have let go of it.
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(driver_->alert());
    EXPECT_TRUE(hits("state").empty());
}

// The scheme decides, and its letter case does not matter, as "HTTP" in capitals passes. Text
// without a scheme is refused like the phone, message, script and file links.
TEST(LegalLinkTest, OnlyWebAndMailLinksOpen) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://kestrova.app/terms", true}, {"HTTP://kestrova.app", true}, {"mailto:legal@kestrova.app", true},
        {"tel:+15551234567", false},          {"sms:+1555", false},          {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},        {"kestrova", false},
    };
    for (const auto& [url, opens] : cases) EXPECT_EQ(isOpenableLegalLink(url), opens) << url;
}

// Plain http passes for the two loopback hosts listed and is refused for the named host, which
// passes with https. A space inside the host and an empty address are refused as well.
TEST(LegalWorkerAddressTest, OnlySecureAddressesAreFetched) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://legal.kestrova.app/terms.rtf", true},
        {"http://127.0.0.1:8080/terms.rtf", true},
        {"http://localhost/terms.rtf", true},
        {"http://legal.kestrova.app/terms.rtf", false},
        {"ftp://legal.kestrova.app/terms.rtf", false},
        {"file:///tmp/terms.rtf", false},
        {"https://legal kestrova.app/terms.rtf", false},
        {"", false},
    };
    for (const auto& [url, allowed] : cases) EXPECT_EQ(LegalWorker::isAllowedAddress(url), allowed) << url;
}

}  // namespace
