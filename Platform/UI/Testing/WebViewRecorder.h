#pragma once
// Takes the web engine's place while it lives, so tests see what web views ask for without an engine process:
// every request a web view sends, every navigation it let through or refused, and reloads. The test plays the
// page's part: it follows a link or redirects (the view decides), and finishes or fails a load. Not for
// product code.

#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/Error.h"
#include "Platform/UI/Views/WebView.h"

namespace ui::testing {

class WebViewRecorder {
public:
    WebViewRecorder();
    ~WebViewRecorder();
    WebViewRecorder(const WebViewRecorder&) = delete;
    WebViewRecorder& operator=(const WebViewRecorder&) = delete;

    struct Navigation {
        std::string url;
        bool allowed = false;
        bool operator==(const Navigation&) const = default;
    };
    // The addresses the engine was asked to load, in order, by every web view.
    std::vector<std::string> requests() const;
    // Every load and every navigation of a page's main frame, with the view's answer, in order.
    std::vector<Navigation> navigations() const;
    int reloads() const;
    // The addresses `view` loaded (its engine's requests).
    std::vector<std::string> requests(const WebView& view) const;

    // The page in `view` goes to `url` (a link, a redirect): true when the view lets it, which then loads.
    bool navigate(WebView& view, const std::string& url);
    // The load under way in `view` ends.
    void finishLoad(WebView& view);
    void failLoad(WebView& view, const std::string& reason = "The page could not be loaded.");

    struct State;

private:
    std::shared_ptr<State> state_;
    void* previous_ = nullptr;
};

}  // namespace ui::testing
