/*
 * Checks which addresses a web view lets through, what it tells its delegate about loads and
 * refusals, and how it behaves when no engine can be made. The address rules are asked of a bare
 * view, with no window or delegate. The load tests make a recorder first and then a screen, so the
 * screen is torn down while the recorder still exists. The recorder plays the engine's part,
 * ending loads and following links, while the delegate keeps what the view reports, and the two
 * accounts are compared at the end.
 */
#include <gtest/gtest.h>

#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Platform/UI/Private/WebEngine.h"
#include "Platform/UI/Testing/WebViewRecorder.h"
#include "Platform/UI/Views/WebView.h"
#include "Tests/Support/TestSupport.h"

using namespace ui;
using Navigation = ui::testing::WebViewRecorder::Navigation;

namespace {
// Keeps every callback in one list, so a test checks order and number together, refusals included.
// The last error stays until another failure replaces it; a later finish does not clear it.
struct RecordingDelegate final : WebViewDelegate {
    std::vector<std::string> events;
    std::optional<platform::Error> lastError;
    void webViewDidStartLoad(WebView&) override { events.push_back("start"); }
    void webViewDidFinishLoad(WebView&) override { events.push_back("finish"); }
    void webViewDidFailLoad(WebView&, const platform::Error& error) override {
        events.push_back("fail");
        lastError = error;
    }
    void webViewDidRefuseNavigation(WebView&, const std::string& url) override { events.push_back("refuse " + url); }
};

// A screen holding one web view, driven as the app shows it.
struct WebScreen {
    std::shared_ptr<ViewController> controller = ViewController::create();
    std::shared_ptr<WebView> web = WebView::create({0, 100, 200, 300});
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    // Built from the controller, so it has to stay declared below it: members are initialised in
    // declaration order.
    ui::testing::UITestDriver driver = ui::testing::UITestDriver::show(controller);

    WebScreen() {
        web->delegate = delegate;
        web->setAccessibilityIdentifier("web");
        controller->view()->addSubview(web);
        driver.settle();
    }
};

// The text must parse, as the result is dereferenced unchecked. Malformed addresses therefore go
// to the view as plain strings.
platform::URL url(const char* text) { return *platform::URL::fromString(text); }
}  // namespace

TEST(WebView, LetsThroughOnlyHttpsAndWhatItsLimitAllows) {
    auto web = WebView::create();
    struct Case {
        const char* url;
        // The answers expected with no limit, with a host limit and with a page limit, in that
        // order.
        bool any, host, page;
    };
    web->limitToPage(url("https://policies.example.com/privacy?lang=en"));
    // A page limit ignores the host's case, the fragment and an explicit port 443, but not the
    // query: lang=fr is another page. A host limit compares the whole host and the port, so 8443
    // fails, as does a name that merely begins with the permitted one. Anything but https with a
    // host fails even without a limit.
    const Case cases[] = {
        {"https://policies.example.com/privacy?lang=en", true, true, true},
        {"https://POLICIES.example.com/privacy?lang=en#cookies", true, true, true},
        {"https://policies.example.com:443/privacy?lang=en", true, true, true},
        {"https://policies.example.com/privacy?lang=fr", true, true, false},
        {"https://policies.example.com/terms", true, true, false},
        {"https://policies.example.com:8443/privacy?lang=en", true, false, false},
        {"https://evil.example.net/privacy?lang=en", true, false, false},
        {"https://policies.example.com.evil.net/privacy?lang=en", true, false, false},
        {"http://policies.example.com/privacy?lang=en", false, false, false},
        {"javascript:alert(1)", false, false, false},
        {"file:///etc/passwd", false, false, false},
        {"data:text/html,hi", false, false, false},
        {"https:///privacy", false, false, false},
        {"not an address", false, false, false},
        {"", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Each call replaces the limit before it, so one view serves all three answers and ends
        // the loop limited to a page.
        web->removeLimit();
        EXPECT_EQ(web->allowsNavigation(c.url), c.any);
        web->limitToHost("Policies.Example.com");
        EXPECT_EQ(web->allowsNavigation(c.url), c.host);
        web->limitToPage(url("https://policies.example.com/privacy?lang=en"));
        EXPECT_EQ(web->allowsNavigation(c.url), c.page);
    }
    EXPECT_EQ(web->limit(), WebView::Limit::page);
}

TEST(WebView, LoadsReportsAndRefusesThroughTheDelegateAsTheRecorderSees) {
    ui::testing::WebViewRecorder recorder;
    WebScreen s;
    s.web->limitToHost("policies.example.com");

    EXPECT_TRUE(s.web->load(url("https://policies.example.com/privacy")));
    EXPECT_TRUE(s.web->isLoading());
    recorder.finishLoad(*s.web);
    EXPECT_FALSE(s.web->isLoading());

    // The page's own links: one within the host goes, one elsewhere is refused and the page stays.
    EXPECT_TRUE(recorder.navigate(*s.web, "https://policies.example.com/privacy/cookies"));
    // Ends the link's load, which had its own "start". The address stays that of the failed page,
    // and the refusal that follows leaves it alone too.
    recorder.failLoad(*s.web, "The server did not answer.");
    EXPECT_FALSE(recorder.navigate(*s.web, "https://tracker.example.net/pixel"));
    EXPECT_EQ(s.web->url()->absoluteString(), "https://policies.example.com/privacy/cookies");

    // A load of the app's own outside the limit never reaches the engine.
    EXPECT_FALSE(s.web->load(url("http://policies.example.com/privacy")));
    ASSERT_TRUE(s.delegate->lastError);
    EXPECT_EQ(s.delegate->lastError->code, platform::URLErrorCode::UnsupportedURL);

    // A refused link gives only "refuse", since the page stays; a refused load by the app gives
    // "refuse" and then "fail".
    EXPECT_EQ(s.delegate->events,
              (std::vector<std::string>{"start", "finish", "start", "fail", "refuse https://tracker.example.net/pixel",
                                        "refuse http://policies.example.com/privacy", "fail"}));
    // Of the four addresses tried, only the two allowed become requests, while the navigations
    // list all four with their verdicts.
    EXPECT_EQ(recorder.requests(*s.web), (std::vector<std::string>{"https://policies.example.com/privacy",
                                                                   "https://policies.example.com/privacy/cookies"}));
    EXPECT_EQ(recorder.navigations(), (std::vector<Navigation>{{"https://policies.example.com/privacy", true},
                                                               {"https://policies.example.com/privacy/cookies", true},
                                                               {"https://tracker.example.net/pixel", false},
                                                               {"http://policies.example.com/privacy", false}}));
    s.web->reload();
    EXPECT_EQ(recorder.reloads(), 1);
}

TEST(WebView, ReloadWithNothingLoadedAsksNothingOfTheEngine) {
    ui::testing::WebViewRecorder recorder;
    WebScreen s;
    s.web->reload();
    s.web->stopLoading();
    EXPECT_EQ(recorder.reloads(), 0);
    EXPECT_TRUE(recorder.requests().empty());
    EXPECT_TRUE(s.delegate->events.empty());
    // Refused although the address is https and the test sets no limit: no page has been loaded
    // for a link to leave from.
    EXPECT_FALSE(recorder.navigate(*s.web, "https://example.com/"));
}

TEST(WebView, WithoutAnEngineLoadsFailClearlyAndTheScreenGoesOn) {
    // In the desktop engine's place, one that never starts, as where no engine can (a sanitized build, no
    // desktop application): whether this build could start the real one plays no part.
    struct NoEngine final : ui::detail::WebEngineProvider {
        std::unique_ptr<ui::detail::WebEngine> makeEngine(WebView&) override { return nullptr; }
    } noEngine;
    auto* previous = ui::testing::setWebEngineProvider(&noEngine);
    // Puts the former provider back even when an ASSERT returns early. Being declared after the
    // local provider and before the screen, it runs once the screen is gone and while that
    // provider still exists.
    struct Restore {
        ui::detail::WebEngineProvider* previous;
        ~Restore() { ui::testing::setWebEngineProvider(previous); }
    } restore{previous};
    platform::testing::ConsoleCapture console;
    WebScreen s;
    s.web->setBackgroundColor(Color::white(0.94));
    EXPECT_FALSE(s.web->load(url("https://example.com/privacy")));
    ASSERT_TRUE(s.delegate->lastError);
    EXPECT_NE(s.delegate->lastError->localizedDescription.find("web engine"), std::string::npos);
    // The address is kept although the load failed, so the reload has something to try and adds
    // the second "fail". Neither attempt reports "start".
    EXPECT_EQ(s.web->url()->absoluteString(), "https://example.com/privacy");
    s.web->reload();
    EXPECT_EQ(s.delegate->events, (std::vector<std::string>{"fail", "fail"}));
    // The view still shows its own colour where the page would be.
    s.driver.settle();
    auto image = s.driver.window()->snapshot(1);
    ASSERT_TRUE(image);
    // The point is the middle of the view's frame, x 0…200 and y 100…400. The tolerance leaves
    // room for rounding: 0.94 in eight bits is 240/255, about 0.941.
    EXPECT_NEAR(image->pixelColor(100, 250).red, 0.94, 0.01);
}
