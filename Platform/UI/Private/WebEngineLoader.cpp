// Loads the desktop web engine's module, beside this library, when the first web view needs an engine: the engine
// and the libraries under it take tens of megabytes once mapped and relocated, which a run that shows no web page
// never needs.

#include <dlfcn.h>

#include <QApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <filesystem>
#include <mutex>
#include <string>

#include "Platform/Core/Console.h"
#include "Platform/UI/Private/WebEngine.h"
#include "Platform/UI/Private/WindowHost.h"

// QtGui's setter of the context every other one shares with: exported, but declared only in a private header.
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace ui::detail {

namespace {

// The engine draws its pages with contexts that share the application's, and its libraries look for that
// context as they load. Qt makes it with the application object when asked before, which would have every start
// load a software OpenGL driver (tens of megabytes and a thread a core, a tenth of a second) that only web pages
// use; it is made here instead, once, before the engine loads.
void shareGraphicsContexts() {
    if (QOpenGLContext::globalShareContext()) return;
    // Kept for the life of the process, as the one Qt makes is; and set also where it cannot be created (no
    // OpenGL, as offscreen), as Qt sets it: the engine then draws without it, but will not start without one.
    auto* context = new QOpenGLContext();
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
}

using MakeEngine = WebEngine* (*)(WebView&, const WindowHostAccess&);

const WindowHostAccess windowHosts{
    [](const Window& window) -> QWidget* {
        for (auto* widget : QApplication::topLevelWidgets()) {
            auto* host = dynamic_cast<WindowHost*>(widget);
            if (host && host->window().get() == &window) return host;
        }
        return nullptr;
    },
    [](QWidget* host) { return static_cast<WindowHost*>(host)->screenRect(); },
};

// The module's file sits where the build and an install put the shared libraries, beside this one.
constexpr const char* moduleName = "libKestrovaPlatformWebEngine.so";

MakeEngine loadEntry() {
    Dl_info self{};
    if (::dladdr(reinterpret_cast<const void*>(&makeDesktopWebEngine), &self) == 0 || !self.dli_fname) return nullptr;
    const auto path = std::filesystem::path(self.dli_fname).parent_path() / moduleName;
    shareGraphicsContexts();
    // Kept for the life of the process: its engine's pages and threads may outlive any one view.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = ::dlerror();
        platform::consoleLine("Web pages are not shown: the web engine did not load (" +
                              std::string(why ? why : path.string()) + ").");
        return nullptr;
    }
    return reinterpret_cast<MakeEngine>(::dlsym(module, "kestrovaMakeDesktopWebEngine"));
}

}  // namespace

std::unique_ptr<WebEngine> makeDesktopWebEngine(WebView& view) {
    static std::once_flag once;
    static MakeEngine make = nullptr;
    std::call_once(once, [] { make = loadEntry(); });
    return std::unique_ptr<WebEngine>(make ? make(view, windowHosts) : nullptr);
}

}  // namespace ui::detail
