#include "Platform/UI/App/GuiApplication.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <cstdlib>
#include <thread>

#include "Platform/UI/Private/Accessibility.h"
#include "Platform/UI/Private/AddressSanitized.h"

#ifdef KESTROVA_ADDRESS_SANITIZED
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

namespace {
void readFontConfiguration() {
#ifdef KESTROVA_ADDRESS_SANITIZED
    // Fontconfig loses a few hundred bytes of what it parses from its configuration files, once a process; the
    // leak check saw them only once the reading left the main thread. Its own, as scripts/lsan.supp says too.
    __lsan::ScopedDisabler fontconfigOwn;
#endif
    FcInit();
}
}  // namespace

void startGuiApplication(int& argc, char** argv, bool offscreen) {
    if (QCoreApplication::instance()) return;
    if (offscreen) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The first text measured waits for fontconfig to read its configuration and the system's font caches, some
    // eighty files; read on a thread of its own while Qt loads its platform plugin and connects to the display
    // (making the application object asks nothing of fontconfig), they are there when the first label asks.
    std::thread fontconfig(readFontConfiguration);
    // No shared graphics context here: asked for now, Qt would make one with the application object and every
    // start would pay for the software OpenGL driver only web pages use, and they run in a process of their own.
    // Leaked on purpose: views and fonts may outlive main's scope in tests.
    new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(true);
    ui::detail::installAccessibility();
    // Done by now, as a rule; waited for all the same, so the first text asked for never makes a second
    // configuration beside it (fontconfig lets two threads make one each and throws one away).
    fontconfig.join();
}

bool guiApplicationStarted() { return QCoreApplication::instance() != nullptr; }

}  // namespace platform
