#include "Platform/UI/Views/WebView.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "Platform/Core/Object.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Private/WebEngine.h"
#include "Platform/UI/Navigation/ViewController.h"
#include "Platform/UI/App/Window.h"

namespace ui {

namespace {
// Every web view alive, so a window can place the pages of those it drew.
// Never destroyed: a web view held by another static may go at exit, after this list would have.
std::vector<WebView*>& liveWebViews() {
    static auto* views = new std::vector<WebView*>();
    return *views;
}

detail::WebEngineProvider*& currentProvider() {
    static detail::WebEngineProvider* provider = nullptr;
    return provider;
}

std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// An https address with a host, or nothing.
std::optional<platform::URL> httpsAddress(const std::string& text) {
    auto url = platform::URL::fromString(text);
    if (!url || !url->scheme() || lowercased(*url->scheme()) != "https") return std::nullopt;
    auto host = url->host();
    if (!host || host->empty()) return std::nullopt;
    return url;
}

// 443 is https's own port, written or not.
std::optional<int> effectivePort(const platform::URL& url) {
    if (url.port() == 443) return std::nullopt;
    return url.port();
}

const Color& defaultPageBackground() {
    static const Color white = Color::whiteColor();
    return white;
}
}  // namespace

namespace testing {
detail::WebEngineProvider* setWebEngineProvider(detail::WebEngineProvider* provider) {
    auto* previous = currentProvider();
    currentProvider() = provider;
    return previous;
}
}  // namespace testing

namespace detail {

void placeWebViews(Window& window) {
    // The top screen's views only: a sheet or an alert over a page must not lie under the engine's drawing.
    auto top = window.topViewController();
    auto topView = top ? top->viewIfLoaded() : nullptr;
    for (auto* view : std::vector<WebView*>(liveWebViews())) {
        if (view->window().get() != &window) continue;
        bool drawn = WebEngineAccess::takeDrawn(*view);
        auto* engine = WebEngineAccess::engine(*view);
        if (!engine) continue;
        bool shown = drawn && topView && (view == topView.get() || view->isDescendantOf(*topView));
        // While a push or a fade moves it, the page waits for the move to end rather than jump ahead of it.
        for (const View* v = view; shown && v; v = v->superview().get()) {
            if (v->hasAnimations()) shown = false;
        }
        if (!shown) {
            engine->hide();
            continue;
        }
        Rect frame = view->convertRectTo(view->bounds(), nullptr);
        Rect visible = frame.intersection(window.bounds());
        for (auto v = view->superview(); v; v = v->superview()) {
            if (v->clipsToBounds()) visible = visible.intersection(v->convertRectTo(v->bounds(), nullptr));
        }
        engine->setBackground(view->isOpaque() ? view->backgroundColor().value_or(defaultPageBackground())
                                               : view->backgroundColor());
        if (visible.isEmpty()) engine->hide();
        else engine->show(window, frame, visible);
    }
}
}  // namespace detail

std::shared_ptr<WebView> WebView::create(const Rect& frame) { return std::make_shared<WebView>(frame); }

WebView::WebView(const Rect& frame) : View(frame) { liveWebViews().push_back(this); }

WebView::~WebView() {
    auto& views = liveWebViews();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    engine_.reset();
}

void WebView::limitToHost(std::string host) {
    limit_ = Limit::host;
    allowedHost_ = lowercased(std::move(host));
    allowedPage_.reset();
}

void WebView::limitToPage(const platform::URL& page) {
    limit_ = Limit::page;
    allowedPage_ = page;
    allowedHost_.clear();
}

void WebView::removeLimit() {
    limit_ = Limit::none;
    allowedHost_.clear();
    allowedPage_.reset();
}

bool WebView::allowsNavigation(const std::string& text) const {
    auto url = httpsAddress(text);
    if (!url) return false;
    std::string host = lowercased(*url->host());
    switch (limit_) {
    case Limit::none: return true;
    case Limit::host: return host == allowedHost_ && !effectivePort(*url);
    case Limit::page: {
        if (!allowedPage_) return false;
        auto page = httpsAddress(allowedPage_->absoluteString());
        return page && host == lowercased(*page->host()) && effectivePort(*url) == effectivePort(*page) &&
               url->path() == page->path() && url->query() == page->query();
    }
    }
    return false;
}

void WebView::setOpaque(bool opaque) {
    if (opaque_ == opaque) return;
    opaque_ = opaque;
    setNeedsDisplay();
}

bool WebView::loadRequest(const platform::URLRequest& request) {
    auto keep = platform::strongSelf(static_cast<View*>(this));
    const std::string& text = request.url.absoluteString();
    if (!allowsNavigation(text)) {
        if (auto* provider = currentProvider()) provider->navigationRefused(*this, text);
        if (auto d = delegate.lock()) d->webViewDidRefuseNavigation(*this, text);
        fail({platform::URLErrorDomain, platform::URLErrorCode::UnsupportedURL, "This page can't be opened here."});
        return false;
    }
    url_ = request.url;
    request_ = request;
    if (!ensureEngine()) {
        fail({platform::URLErrorDomain, platform::URLErrorCode::Unknown,
              "Web pages can't be shown: the web engine could not start."});
        return false;
    }
    engine_->load(request);
    return true;
}

void WebView::reload() {
    if (!request_) return;
    if (!ensureEngine()) {
        fail({platform::URLErrorDomain, platform::URLErrorCode::Unknown,
              "Web pages can't be shown: the web engine could not start."});
        return;
    }
    engine_->reload();
}

void WebView::stopLoading() {
    if (engine_) engine_->stop();
}

bool WebView::ensureEngine() {
    if (engine_) return true;
    engine_ = currentProvider() ? currentProvider()->makeEngine(*this) : detail::makeDesktopWebEngine(*this);
    if (engine_) setNeedsDisplay();
    return engine_ != nullptr;
}

void WebView::fail(const platform::Error& error) {
    loading_ = false;
    if (auto d = delegate.lock()) d->webViewDidFailLoad(*this, error);
}

bool WebView::engineShouldNavigate(const std::string& url, bool mainFrame) {
    // What a frame inside the page shows stays inside the page; only where the page itself goes is limited.
    if (!mainFrame) return true;
    if (allowsNavigation(url)) {
        url_ = platform::URL::fromString(url);
        return true;
    }
    auto keep = platform::strongSelf(static_cast<View*>(this));
    if (auto* provider = currentProvider()) provider->navigationRefused(*this, url);
    if (auto d = delegate.lock()) d->webViewDidRefuseNavigation(*this, url);
    return false;
}

void WebView::engineDidStartLoad() {
    auto keep = platform::strongSelf(static_cast<View*>(this));
    loading_ = true;
    if (auto d = delegate.lock()) d->webViewDidStartLoad(*this);
}

void WebView::engineDidFinishLoad(bool succeeded, const std::string& reason, int code) {
    auto keep = platform::strongSelf(static_cast<View*>(this));
    loading_ = false;
    if (succeeded) {
        if (auto d = delegate.lock()) d->webViewDidFinishLoad(*this);
    } else {
        fail({platform::URLErrorDomain, code, reason.empty() ? "The page could not be loaded." : reason});
    }
}

void WebView::draw(GraphicsContext& context, const Rect& rect) {
    // Until the engine draws over it (and where a page that is not opaque leaves gaps), the view's own colour
    // shows; an opaque view without one shows a blank page's white.
    if (opaque_ && !backgroundColor()) context.fill(rect, defaultPageBackground());
    drawn_ = true;
}

}  // namespace ui
