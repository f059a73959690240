#pragma once
// A web page shown inside a screen: the desktop's web engine draws it over the view's frame, on top of the
// window's canvas, while the view is on screen. Only https addresses load, and a view can be limited to one
// host or one page, so a link or a redirect elsewhere is refused rather than followed. The engine starts with
// the first load; where it cannot start (no desktop session, a build whose checks the engine trips), loads
// fail through the delegate and the view shows its background. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Platform/Core/Error.h"
#include "Platform/Network/URL.h"
#include "Platform/Network/URLRequest.h"
#include "Platform/UI/App/Export.h"
#include "Platform/UI/Views/View.h"

namespace ui {

class WebView;

namespace detail {
class WebEngine;
class WebEngineProvider;
struct WebEngineAccess;
}  // namespace detail

class PLATFORM_UI_API WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // A page of the main frame began loading, finished, or failed (a refused load fails too).
    virtual void webViewDidStartLoad(WebView& webView) {}
    virtual void webViewDidFinishLoad(WebView& webView) {}
    virtual void webViewDidFailLoad(WebView& webView, const platform::Error& error) {}
    // The page asked to go to `url` (a link, a redirect, a script), outside what the view allows.
    virtual void webViewDidRefuseNavigation(WebView& webView, const std::string& url) {}
};

class PLATFORM_UI_API WebView : public View {
public:
    static std::shared_ptr<WebView> create(const Rect& frame = {});
    explicit WebView(const Rect& frame = {});
    ~WebView() override;

    std::weak_ptr<WebViewDelegate> delegate;

    // Loads the request's address when the view allows it; otherwise nothing loads, the delegate hears a
    // failure and false comes back.
    bool loadRequest(const platform::URLRequest& request);
    bool load(const platform::URL& url) { return loadRequest(platform::URLRequest(url)); }
    // Loads the current request again; nothing when nothing was loaded.
    void reload();
    void stopLoading();
    // The address of the page shown or loading: the last load or navigation the view let through.
    const std::optional<platform::URL>& url() const { return url_; }
    bool isLoading() const { return loading_; }

    // What the view lets the page go to: any https address, one host (https, its default port), or one page
    // (that address, whatever its fragment). Other schemes are always refused.
    enum class Limit { none, host, page };
    void limitToHost(std::string host);
    void limitToPage(const platform::URL& page);
    void removeLimit();
    Limit limit() const { return limit_; }
    bool allowsNavigation(const std::string& url) const;

    // The page's own scrolling: whether it bounces past its ends (the desktop engine never does), and
    // whether the view hides what lies behind it before the page draws.
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque);

    void draw(GraphicsContext& context, const Rect& rect) override;
    std::string className() const override { return "WebView"; }

private:
    friend struct detail::WebEngineAccess;
    bool ensureEngine();
    void fail(const platform::Error& error);
    // What the engine reports.
    bool engineShouldNavigate(const std::string& url, bool mainFrame);
    void engineDidStartLoad();
    void engineDidFinishLoad(bool succeeded, const std::string& reason, int code);

    std::unique_ptr<detail::WebEngine> engine_;
    std::optional<platform::URL> url_;
    std::optional<platform::URLRequest> request_;
    Limit limit_ = Limit::none;
    std::string allowedHost_;
    std::optional<platform::URL> allowedPage_;
    bool loading_ = false;
    bool bounces_ = true;
    bool opaque_ = true;
    // Set while drawn in the window's last paint: only then does the engine show the page.
    bool drawn_ = false;
};

namespace testing {
// Test seam: puts `provider` in the desktop engine's place (null: the desktop engine again) and answers the one
// it replaces. The testing library's WebViewRecorder is one.
PLATFORM_UI_API detail::WebEngineProvider* setWebEngineProvider(detail::WebEngineProvider* provider);
}  // namespace testing

}  // namespace ui
