// A phone-sized window that shows a web page and then closes it, reporting the process's resident memory at each
// step as one line to descriptor 3 ("before_kb=… loaded_kb=… closed_kb=…"), its own and that of the processes
// it started (the web engine's, and the engine's renderers) together: once the window has drawn without
// a page, once the page has loaded and drawn, and `closedWaitSeconds` after the web view is gone. The page comes
// from an https server of its own on 127.0.0.1, whose throwaway certificate the engine is told to trust (by its
// key, for this process only). The memory benchmark of web pages launches it; nothing else should.

#include <httplib.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Network/URL.h"
#include "Platform/UI/App/MainRunLoop.h"
#include "Platform/UI/App/Window.h"
#include "Platform/UI/Navigation/ViewController.h"
#include "Platform/UI/Views/WebView.h"
#include "Tests/Support/TestCertificate.h"

namespace {

using testsupport::Certificate;

constexpr int reportDescriptor = 3;

constexpr double settleSeconds = 1.0;
constexpr double closedWaitSeconds = 5.0;

// A page of some substance: styled text, a table and a script, as a service's privacy page has.
std::string pageText() {
    std::string body =
        "<!DOCTYPE html><html><head><title>Privacy</title><style>body{font:16px sans-serif;margin:20px}"
        "td{border:1px solid #ccc;padding:4px}</style></head><body><h1>Privacy policy</h1>";
    for (int section = 0; section < 40; ++section) {
        body += "<h2>Section " + std::to_string(section) + "</h2><p>";
        for (int word = 0; word < 120; ++word) body += "data ";
        body += "</p><table><tr><td>kept</td><td>shared</td><td>sold</td></tr></table>";
    }
    body +=
        "<script>document.title = 'Privacy (' + document.querySelectorAll('p').length + ')';</script></body></html>";
    return body;
}

long residentKilobytes(const std::string& status = "/proc/self/status") {
    std::ifstream file(status);
    std::string key;
    long value = 0;
    while (file >> key) {
        if (key == "VmRSS:") {
            file >> value;
            return value;
        }
        file.ignore(4096, '\n');
    }
    return value;
}

// This process's resident memory with that of every process under it: the web engine's own process and its page
// renderers draw the page, and what they hold is the page's as much as what this one does.
long treeResidentKilobytes() {
    std::map<pid_t, std::vector<pid_t>> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const auto name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (command) state parent ...: the command may hold spaces and brackets, so read after its last one.
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        if (rest >> state >> parent) children[parent].push_back(static_cast<pid_t>(std::stol(name)));
    }
    long total = 0;
    std::vector<pid_t> waiting{::getpid()};
    while (!waiting.empty()) {
        const pid_t pid = waiting.back();
        waiting.pop_back();
        total += residentKilobytes("/proc/" + std::to_string(pid) + "/status");
        for (pid_t child : children[pid]) waiting.push_back(child);
    }
    return total;
}

struct FinishWatch final : ui::WebViewDelegate {
    bool ended = false;
    void webViewDidFinishLoad(ui::WebView&) override { ended = true; }
    void webViewDidFailLoad(ui::WebView&, const platform::Error&) override {
        std::fprintf(stderr, "the page failed to load\n");
        ::_exit(2);
    }
};

struct Probe {
    std::shared_ptr<ui::Window> window = ui::Window::create(ui::Rect(0, 0, 375, 667));
    std::shared_ptr<ui::ViewController> controller = ui::ViewController::create();
    std::shared_ptr<ui::WebView> web;
    std::shared_ptr<FinishWatch> watch = std::make_shared<FinishWatch>();
    long before = 0, loaded = 0;
    std::string url;
};

void after(double seconds, std::function<void()> step) { platform::DispatchQueue::main().asyncAfter(seconds, step); }

void awaitLoad(Probe& probe) {
    after(0.05, [&probe] {
        if (!probe.watch->ended) return awaitLoad(probe);
        after(settleSeconds, [&probe] {
            probe.loaded = treeResidentKilobytes();
            probe.web->removeFromSuperview();
            probe.web.reset();
            after(closedWaitSeconds, [&probe] {
                ::dprintf(reportDescriptor, "before_kb=%ld loaded_kb=%ld closed_kb=%ld\n", probe.before, probe.loaded,
                          treeResidentKilobytes());
                ::_exit(0);
            });
        });
    });
}

}  // namespace

int main(int argc, char** argv) {
    Certificate certificate;
    std::string flags = "--ignore-certificate-errors-spki-list=" + certificate.publicKeyHash();
    if (const char* given = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS"); given && *given) flags = given + (" " + flags);
    ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
    httplib::SSLServer server(certificate.cert(), certificate.key());
    const std::string page = pageText();
    server.Get("/privacy", [&page](const httplib::Request&, httplib::Response& response) {
        response.set_content(page, "text/html");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) return 1;
    std::thread serving([&server] { server.listen_after_bind(); });
    serving.detach();

    platform::MainRunLoop runLoop(argc, argv);
    static Probe probe;
    probe.url = "https://127.0.0.1:" + std::to_string(port) + "/privacy";
    probe.controller->view()->setBackgroundColor(ui::Color::whiteColor());
    probe.window->setRootViewController(probe.controller);
    probe.window->makeKeyAndVisible();
    after(settleSeconds, [] {
        probe.before = treeResidentKilobytes();
        probe.web = ui::WebView::create(ui::Rect(0, 64, 375, 603));
        probe.web->delegate = probe.watch;
        probe.controller->view()->addSubview(probe.web);
        if (!probe.web->load(*platform::URL::fromString(probe.url))) ::_exit(2);
        awaitLoad(probe);
    });
    return runLoop.run();
}
