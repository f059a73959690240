// The desktop web engine, run for real: the sanitized tests put a recorder in its place because the engine's
// own code trips the memory checks, so only this unsanitized program shows that a web view's page loads, draws
// over the view's frame and reports through the delegate, from the engine's own process (kestrova-web), which
// the view hears of once if it dies and which ends once no web view is left. Pages come from a local https
// server whose throwaway certificate the engine is told to trust (by its key, for this process only); a second
// server with a certificate nobody trusts stands for a page whose secure connection fails.

#include <gtest/gtest.h>
#include <httplib.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Platform/UI/App/Application.h"
#include "Platform/UI/App/MainRunLoop.h"
#include "Platform/UI/Testing/RealRunLoop.h"
#include "Platform/UI/Navigation/ViewController.h"
#include "Platform/UI/Views/WebView.h"
#include "Platform/UI/App/Window.h"
#include "Tests/Support/Ports.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "Tests/Support/TestCertificate.h"

namespace {

using testsupport::Certificate;

// Generous for a loaded machine: a page from 127.0.0.1 takes well under a second once the engine runs.
constexpr double loadTimeout = 30;

const ui::Color pageColour = ui::Color::rgb(0x2a9d8f);
const ui::Color screenColour = ui::Color::rgb(0x13213a);
const char* const pageHTML =
    "<!DOCTYPE html><html><head><title>Kestrova smoke page</title></head>"
    "<body style=\"margin:0;background:#2a9d8f\"></body></html>";

// An https server on 127.0.0.1: "/page" is a page of one colour, "/moved" redirects to it.
class PageServer {
public:
    explicit PageServer(const Certificate& certificate) : server_(certificate.cert(), certificate.key()) {
        server_.set_keep_alive_max_count(1);
        server_.Get("/page", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(pageHTML, "text/html");
        });
        server_.Get("/moved",
                    [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/page"); });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("cannot start the page server");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PageServer() {
        server_.stop();
        thread_.join();
    }
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::SSLServer server_;
    int port_ = 0;
    std::thread thread_;
};

Certificate& trustedCertificate() {
    static Certificate certificate;
    return certificate;
}

struct RecordingDelegate final : ui::WebViewDelegate {
    std::vector<std::string> events;
    std::vector<std::string> refused;
    std::optional<platform::Error> error;
    void webViewDidStartLoad(ui::WebView&) override { events.push_back("start"); }
    void webViewDidFinishLoad(ui::WebView&) override { events.push_back("finish"); }
    void webViewDidFailLoad(ui::WebView&, const platform::Error& failure) override {
        events.push_back("fail");
        error = failure;
    }
    void webViewDidRefuseNavigation(ui::WebView&, const std::string& url) override { refused.push_back(url); }
    bool ended() const { return !events.empty() && (events.back() == "finish" || events.back() == "fail"); }
};

bool near(const ui::Color& seen, const ui::Color& wanted) {
    return std::abs(seen.red - wanted.red) < 3 / 255.0 && std::abs(seen.green - wanted.green) < 3 / 255.0 &&
           std::abs(seen.blue - wanted.blue) < 3 / 255.0;
}

std::string describe(const ui::Color& colour) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(colour.red * 255)),
                  static_cast<int>(std::lround(colour.green * 255)), static_cast<int>(std::lround(colour.blue * 255)));
    return text;
}

platform::URL address(const std::string& text) { return *platform::URL::fromString(text); }

// The web engine's process this one started, or 0.
pid_t engineProcess() {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const auto name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const auto open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        if (line.substr(open + 1, close - open - 1) == "kestrova-web" && (rest >> state >> parent) &&
            parent == ::getpid() && state != "Z")
            return static_cast<pid_t>(std::stol(name));
    }
    return 0;
}

// A phone-sized window showing one web view in the middle of a dark screen.
class WebViewSmoke : public ::testing::Test {
protected:
    inline static const ui::Rect webFrame{20, 120, 335, 400};

    std::shared_ptr<ui::Window> window = ui::Window::create(ui::Rect(0, 0, 375, 667));
    std::shared_ptr<ui::ViewController> controller = ui::ViewController::create();
    std::shared_ptr<ui::WebView> web = ui::WebView::create(webFrame);
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    PageServer server{trustedCertificate()};

    WebViewSmoke() {
        controller->view()->setBackgroundColor(screenColour);
        controller->view()->addSubview(web);
        web->delegate = delegate;
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
    }
    ~WebViewSmoke() override {
        // The engine's page and widget go on the loop's next turn.
        web.reset();
        controller.reset();
        window.reset();
        ui::testing::runMainLoopUntil([] { return false; }, 0.2);
    }

    // Loads `url` and waits for the delegate to hear how the load ended.
    void loadAndWait(const std::string& url) {
        delegate->events.clear();
        delegate->error.reset();
        ASSERT_TRUE(web->load(address(url))) << url;
        ASSERT_TRUE(ui::testing::runMainLoopUntil([&] { return delegate->ended(); }, loadTimeout))
            << "no end of the load of " << url << " within " << loadTimeout
            << " s; heard: " << ::testing::PrintToString(delegate->events);
    }

    // The colour the desktop shows at a window point, once the engine has drawn (or the timeout passed).
    ui::Color shownColourAt(ui::Point point, const ui::Color& awaited) {
        ui::Color seen;
        ui::testing::runMainLoopUntil(
            [&] {
                auto shown = ui::testing::grabShownWindow(*window);
                if (!shown) return false;
                seen = shown->pixelColor(static_cast<int>(point.x * shown->scale()),
                                         static_cast<int>(point.y * shown->scale()));
                return near(seen, awaited);
            },
            loadTimeout);
        return seen;
    }
};

TEST_F(WebViewSmoke, ShowsALocalPageOverTheViewsFrameAndReportsItsEnd) {
    loadAndWait(server.url("/page"));
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "finish"}));
    EXPECT_FALSE(web->isLoading());
    ASSERT_TRUE(web->url());
    EXPECT_EQ(web->url()->absoluteString(), server.url("/page"));

    // The page's colour inside the frame, near each corner too, and the screen's own just outside it.
    const ui::Point inside[] = {
        webFrame.center(), {webFrame.minX() + 3, webFrame.minY() + 3}, {webFrame.maxX() - 3, webFrame.maxY() - 3}};
    for (auto point : inside) {
        SCOPED_TRACE(::testing::Message() << point.x << "," << point.y);
        EXPECT_EQ(describe(shownColourAt(point, pageColour)), describe(pageColour));
    }
    const ui::Point outside[] = {{webFrame.minX() - 3, webFrame.center().y},
                                 {webFrame.center().x, webFrame.maxY() + 3}};
    for (auto point : outside) {
        SCOPED_TRACE(::testing::Message() << point.x << "," << point.y);
        EXPECT_EQ(describe(shownColourAt(point, screenColour)), describe(screenColour));
    }
    if (auto shown = ui::testing::grabShownWindow(*window))
        shown->writePNG(testsupport::screenshotPath("WebViewSmoke", "page"));
}

TEST_F(WebViewSmoke, TakesThePageOffScreenWhileAnotherScreenCoversItsOwn) {
    const ui::Color sheetColour = ui::Color::rgb(0xf4a261);
    loadAndWait(server.url("/page"));
    ASSERT_EQ(describe(shownColourAt(webFrame.center(), pageColour)), describe(pageColour));

    auto sheet = ui::ViewController::create();
    sheet->view()->setBackgroundColor(sheetColour);
    bool presented = false;
    controller->present(sheet, true, [&] { presented = true; });
    ASSERT_TRUE(ui::testing::runMainLoopUntil([&] { return presented; }, loadTimeout));
    EXPECT_EQ(describe(shownColourAt(webFrame.center(), sheetColour)), describe(sheetColour));
    if (auto shown = ui::testing::grabShownWindow(*window))
        shown->writePNG(testsupport::screenshotPath("WebViewSmoke", "covered"));

    bool dismissed = false;
    controller->dismiss(true, [&] { dismissed = true; });
    ASSERT_TRUE(ui::testing::runMainLoopUntil([&] { return dismissed; }, loadTimeout));
    EXPECT_EQ(describe(shownColourAt(webFrame.center(), pageColour)), describe(pageColour));
    if (auto shown = ui::testing::grabShownWindow(*window))
        shown->writePNG(testsupport::screenshotPath("WebViewSmoke", "uncovered"));
}

TEST_F(WebViewSmoke, FollowsARedirectItAllowsAndRefusesOneItsLimitForbids) {
    loadAndWait(server.url("/moved"));
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "finish"}));
    ASSERT_TRUE(web->url());
    EXPECT_EQ(web->url()->absoluteString(), server.url("/page"));

    web->limitToPage(address(server.url("/moved")));
    loadAndWait(server.url("/moved"));
    EXPECT_EQ(delegate->refused, std::vector<std::string>{server.url("/page")});
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "fail"}));
    ASSERT_TRUE(delegate->error);
    EXPECT_EQ(delegate->error->code, platform::URLErrorCode::UnsupportedURL);
    EXPECT_EQ(delegate->error->localizedDescription, "This page can't be opened here.");
    ASSERT_TRUE(web->url());
    EXPECT_EQ(web->url()->absoluteString(), server.url("/moved"));
}

TEST_F(WebViewSmoke, ReportsAFailedLoadWithItsCauseAndLoadsAgainAfterIt) {
    Certificate untrusted;
    PageServer untrustedServer(untrusted);
    struct Case {
        std::string url;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"https://127.0.0.1:" + std::to_string(testsupport::closedPort()) + "/page",
         platform::URLErrorCode::CannotConnectToHost, "The page could not be loaded: its server could not be reached."},
        {untrustedServer.url("/page"), platform::URLErrorCode::SecureConnectionFailed,
         "The page could not be loaded: its secure connection could not be trusted."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        loadAndWait(c.url);
        EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "fail"}));
        ASSERT_TRUE(delegate->error);
        EXPECT_EQ(delegate->error->code, c.code);
        EXPECT_EQ(delegate->error->localizedDescription, c.message);
        EXPECT_FALSE(web->isLoading());
    }
    loadAndWait(server.url("/page"));
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(describe(shownColourAt(webFrame.center(), pageColour)), describe(pageColour));
}

TEST_F(WebViewSmoke, TellsItsViewOnceWhenTheEnginesProcessDiesAndStartsAnotherForTheNextLoad) {
    loadAndWait(server.url("/page"));
    const pid_t first = engineProcess();
    ASSERT_NE(first, 0) << "no kestrova-web under this process";

    delegate->events.clear();
    ASSERT_EQ(::kill(first, SIGKILL), 0);
    ASSERT_TRUE(ui::testing::runMainLoopUntil([&] { return delegate->ended(); }, loadTimeout));
    // A moment more for a second report, which must not come.
    ui::testing::runMainLoopUntil([] { return false; }, 0.5);
    EXPECT_EQ(delegate->events, std::vector<std::string>{"fail"});
    ASSERT_TRUE(delegate->error);
    EXPECT_EQ(delegate->error->localizedDescription, "The page stopped unexpectedly.");

    loadAndWait(server.url("/page"));
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "finish"}));
    const pid_t second = engineProcess();
    EXPECT_NE(second, 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(describe(shownColourAt(webFrame.center(), pageColour)), describe(pageColour));
}

TEST_F(WebViewSmoke, EndsTheEnginesProcessSoonAfterTheLastWebViewGoes) {
    loadAndWait(server.url("/page"));
    ASSERT_NE(engineProcess(), 0);
    web->removeFromSuperview();
    web.reset();
    EXPECT_TRUE(ui::testing::runMainLoopUntil([] { return engineProcess() == 0; }, 15))
        << "kestrova-web still runs with no web view left";
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The engine reads its switches once, when the first page loads: trust this run's certificate by its key.
    std::string flags = "--ignore-certificate-errors-spki-list=" + trustedCertificate().publicKeyHash();
    if (const char* given = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS"); given && *given) flags = given + (" " + flags);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
    platform::MainRunLoop runLoop(argc, argv);
    return RUN_ALL_TESTS();
}
