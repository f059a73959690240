#pragma once
// What a web view asks of the engine that draws its page, and the engine's reports back to the view. The
// desktop engine (QtWebEngine, in a process of its own) is one; tests put a recorder in its place so no engine
// process starts. Private to the UI layer and its testing library.

#include <memory>
#include <string>
#include <utility>

#include "Platform/Network/URLRequest.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Layout/Geometry.h"
#include "Platform/UI/Views/WebView.h"
#include "Platform/UI/App/Window.h"

class QImage;

namespace ui::detail {

class WebEngine {
public:
    virtual ~WebEngine() = default;
    virtual void load(const platform::URLRequest& request) = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    // The colour shown where the page draws nothing (none: the page's own white).
    virtual void setBackground(const std::optional<Color>& color) {}
    // Shows the page over `frame` (window coordinates), cut to `visible`, or takes it off screen.
    virtual void show(Window& window, const Rect& frame, const Rect& visible) {}
    virtual void hide() {}
};

// Makes the engine of each web view that loads; null when no engine can start.
class WebEngineProvider {
public:
    virtual ~WebEngineProvider() = default;
    virtual std::unique_ptr<WebEngine> makeEngine(WebView& view) = 0;
    // A load or a navigation the view refused, which no engine ever sees.
    virtual void navigationRefused(WebView& view, const std::string& url) {}
};

// ui::testing::setWebEngineProvider (WebView.h) puts another in the desktop engine's place.
// The desktop engine (a page in the engine's own process, WebEngineClient.cpp), or null where it cannot start.
std::unique_ptr<WebEngine> makeDesktopWebEngine(WebView& view);

// Draws over `picture`, a grab of `window`'s screen, the desktop engine's pages shown in it, which another process
// draws: for the tests' screen grabs (ui::testing::grabShownWindow), which wait for those pictures.
void drawShownWebPages(const Window& window, QImage& picture);

// The engine's reports, delivered as the view's own.
struct WebEngineAccess {
    static bool shouldNavigate(WebView& view, const std::string& url, bool mainFrame) {
        return view.engineShouldNavigate(url, mainFrame);
    }
    static void didStartLoad(WebView& view) { view.engineDidStartLoad(); }
    // A failure's reason is what the delegate shows, `code` one of platform::URLErrorCode.
    static void didFinishLoad(WebView& view, bool succeeded, const std::string& reason = {},
                              int code = platform::URLErrorCode::Unknown) {
        view.engineDidFinishLoad(succeeded, reason, code);
    }
    static WebEngine* engine(WebView& view) { return view.engine_.get(); }
    static bool takeDrawn(WebView& view) { return std::exchange(view.drawn_, false); }
};

// After `window` painted: shows the pages of the web views drawn in it, and takes the others off screen.
void placeWebViews(Window& window);

}  // namespace ui::detail
