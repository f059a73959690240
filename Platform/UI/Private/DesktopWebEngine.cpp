// The desktop web engine: a QtWebEngine page per web view, drawn by a native child widget of the window's host
// widget, placed over the view's frame after each paint. The only file that reaches QtWebEngine, built as a
// module of its own that the UI layer loads when the first web view needs an engine (WebEngineLoader.cpp), so a
// process that shows no web page never maps the engine.

#include <QApplication>
#include <QPointer>
#include <QRegion>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <unistd.h>
#include <utility>
#include <vector>

#include "Platform/Core/Console.h"
#include "Platform/UI/App/Export.h"
#include "Platform/UI/Private/QtSupport.h"
#include "Platform/UI/Private/WebEngine.h"

namespace ui::detail {

namespace {

// The engine's own code trips the address sanitizer (mismatched new and delete, leaks at exit), so a sanitized
// build never starts it: its web views fail their loads as where no engine can start.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitizedBuild = true;
#else
constexpr bool sanitizedBuild = false;
#endif
#else
constexpr bool sanitizedBuild = false;
#endif

bool procSettingIsZero(const char* path) {
    std::ifstream file(path);
    std::string value;
    return file && (file >> value) && value == "0";
}

// The engine's renderer sandbox needs user namespaces and refuses to run as root; where it cannot work, the
// engine aborts the whole process at its first page unless told to run without it.
void prepareEngineEnvironment() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    bool sandboxImpossible = geteuid() == 0 || procSettingIsZero("/proc/sys/user/max_user_namespaces") ||
                             procSettingIsZero("/proc/sys/kernel/unprivileged_userns_clone");
    if (!sandboxImpossible) return;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--no-sandbox")) {
        if (!flags.isEmpty()) flags += ' ';
        flags += "--no-sandbox";
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
}

// The UI layer's window hosts, handed over with the first engine.
const WindowHostAccess* windowHosts = nullptr;

// Why a load failed, in the words the view's delegate shows, from the engine's own network error codes.
struct LoadFailure {
    int code = platform::URLErrorCode::Unknown;
    std::string reason;
};

LoadFailure describeFailure(const QWebEngineLoadingInfo& info, bool refused) {
    using namespace platform;
    // The engine stops a load whose navigation the view refused: the view already told its delegate which.
    if (refused) return {URLErrorCode::UnsupportedURL, "This page can't be opened here."};
    if (info.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain)
        return {URLErrorCode::SecureConnectionFailed,
                "The page could not be loaded: its secure connection could not be trusted."};
    switch (info.errorCode()) {
    case -3:  // aborted: stopped, or replaced by another load
        return {URLErrorCode::Cancelled, "The page stopped loading."};
    case -105:  // name not resolved
    case -137:  // name resolution failed
        return {URLErrorCode::CannotFindHost, "The page could not be loaded: its server was not found."};
    case -102:  // connection refused
    case -104:  // connection failed
    case -109:  // address unreachable
        return {URLErrorCode::CannotConnectToHost, "The page could not be loaded: its server could not be reached."};
    case -7:    // timed out
    case -118:  // connection timed out
        return {URLErrorCode::TimedOut, "The page could not be loaded: its server did not answer in time."};
    case -106:  // internet disconnected
        return {URLErrorCode::NotConnectedToInternet, "The page could not be loaded: there is no internet connection."};
    case -100:  // connection closed
    case -101:  // connection reset
        return {URLErrorCode::NetworkConnectionLost, "The page could not be loaded: the connection was lost."};
    case -107:  // SSL protocol error
        return {URLErrorCode::SecureConnectionFailed,
                "The page could not be loaded: its secure connection could not be trusted."};
    default: return {URLErrorCode::Unknown, "The page could not be loaded."};
    }
}

class Page final : public QWebEnginePage {
public:
    explicit Page(WebView* view) : view_(view) {}
    // The view is going: later reports from the engine have nowhere to go.
    void detach() { view_ = nullptr; }
    // Whether the view refused a navigation of the main frame since the last load ended. A refusal comes
    // before the start of a load the page began itself (a link) and after it for a redirect.
    bool takeRefused() { return std::exchange(refused_, false); }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (!view_) return false;
        bool allowed = WebEngineAccess::shouldNavigate(*view_, ss(url.toString(QUrl::FullyEncoded)), isMainFrame);
        if (!allowed && isMainFrame) refused_ = true;
        return allowed;
    }
    // New windows (a link with a target, window.open) are not opened: the base class makes none.

private:
    WebView* view_;
    bool refused_ = false;
};

class DesktopWebEngine final : public WebEngine {
public:
    explicit DesktopWebEngine(WebView& view) : page_(new Page(&view)) {
        WebView* target = &view;
        Page* page = page_;
        // The loading reports carry why a load failed, which the bare finished signal does not.
        QObject::connect(page_, &QWebEnginePage::loadingChanged, page_,
                         [target, page](const QWebEngineLoadingInfo& info) {
                             if (!alive(page)) return;
                             switch (info.status()) {
                             case QWebEngineLoadingInfo::LoadStartedStatus:
                                 WebEngineAccess::didStartLoad(*target);
                                 break;
                             case QWebEngineLoadingInfo::LoadSucceededStatus:
                                 page->takeRefused();
                                 WebEngineAccess::didFinishLoad(*target, true);
                                 break;
                             case QWebEngineLoadingInfo::LoadStoppedStatus:
                             case QWebEngineLoadingInfo::LoadFailedStatus: {
                                 auto failure = describeFailure(info, page->takeRefused());
                                 WebEngineAccess::didFinishLoad(*target, false, failure.reason, failure.code);
                                 break;
                             }
                             }
                         });
        QObject::connect(page_, &QWebEnginePage::renderProcessTerminated, page_,
                         [target, page](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                             if (alive(page) && status != QWebEnginePage::NormalTerminationStatus)
                                 WebEngineAccess::didFinishLoad(*target, false, "The page stopped unexpectedly.",
                                                                platform::URLErrorCode::Unknown);
                         });
        livePages().push_back(page_);
    }

    ~DesktopWebEngine() override {
        // A delegate may drop its view from inside one of the engine's signals: the engine's objects go once
        // the signal has returned, the widget first since it shows the page.
        auto& pages = livePages();
        pages.erase(std::remove(pages.begin(), pages.end(), page_.data()), pages.end());
        if (page_) page_->detach();
        if (widget_) widget_->deleteLater();
        if (page_) page_->deleteLater();
    }

    void load(const platform::URLRequest& request) override { page_->load(QUrl(qs(request.url.absoluteString()))); }
    void reload() override { page_->triggerAction(QWebEnginePage::Reload); }
    void stop() override { page_->triggerAction(QWebEnginePage::Stop); }

    void setBackground(const std::optional<Color>& color) override {
        QColor wanted = color ? qt(*color) : QColor(Qt::white);
        if (page_ && page_->backgroundColor() != wanted) page_->setBackgroundColor(wanted);
    }

    void show(Window& window, const Rect& frame, const Rect& visible) override {
        auto* host = windowHosts ? windowHosts->hostWidget(window) : nullptr;
        if (!host || !page_) return hide();
        if (!widget_) {
            widget_ = new QWebEngineView(host);
            widget_->setPage(page_);
        } else if (widget_->parentWidget() != host) {
            widget_->setParent(host);
        }
        QRectF screen = windowHosts->screenRect(host);
        double factor = window.bounds().width() > 0 ? screen.width() / window.bounds().width() : 1;
        auto toWidget = [&](const Rect& r) {
            return QRect(QPoint(static_cast<int>(std::lround(screen.x() + r.minX() * factor)),
                                static_cast<int>(std::lround(screen.y() + r.minY() * factor))),
                         QPoint(static_cast<int>(std::lround(screen.x() + r.maxX() * factor)) - 1,
                                static_cast<int>(std::lround(screen.y() + r.maxY() * factor)) - 1));
        };
        QRect geometry = toWidget(frame);
        if (widget_->geometry() != geometry) widget_->setGeometry(geometry);
        if (visible == frame) widget_->clearMask();
        else widget_->setMask(QRegion(toWidget(visible).translated(-geometry.topLeft())));
        widget_->show();
        widget_->raise();
    }

    void hide() override {
        if (widget_) widget_->hide();
    }

private:
    static std::vector<const QWebEnginePage*>& livePages() {
        static std::vector<const QWebEnginePage*> pages;
        return pages;
    }
    static bool alive(const QWebEnginePage* page) {
        auto& pages = livePages();
        return std::find(pages.begin(), pages.end(), page) != pages.end();
    }

    QPointer<Page> page_;
    QPointer<QWebEngineView> widget_;
};

}  // namespace

}  // namespace ui::detail

// The module's one entry, found by name when the module is loaded: the engine of `view` (the caller owns it), or
// null, said once on the console, where no engine can start.
extern "C" PLATFORM_UI_API ui::detail::WebEngine* kestrovaMakeDesktopWebEngine(
    ui::WebView& view, const ui::detail::WindowHostAccess& hosts) {
    using namespace ui::detail;
    windowHosts = &hosts;
    static bool reported = false;
    auto reportOnce = [](const char* why) {
        if (!reported) platform::consoleLine(std::string("Web pages are not shown: ") + why);
        reported = true;
    };
    if (sanitizedBuild) {
        reportOnce("this build's memory checks stop the web engine.");
        return nullptr;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        reportOnce("there is no desktop application.");
        return nullptr;
    }
    prepareEngineEnvironment();
    return new DesktopWebEngine(view);
}
