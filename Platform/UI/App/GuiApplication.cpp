#include "Platform/UI/App/GuiApplication.h"

#include <QApplication>
#include <cstdlib>

#include "Platform/UI/Private/Accessibility.h"

namespace platform {

void startGuiApplication(int& argc, char** argv, bool offscreen) {
    if (QCoreApplication::instance()) return;
    if (offscreen) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // No shared graphics context here: asked for now, Qt would make one with the application object and every
    // start would pay for the software OpenGL driver only web pages use. The web engine's loader makes it.
    // Leaked on purpose: views and fonts may outlive main's scope in tests.
    new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(true);
    ui::detail::installAccessibility();
}

bool guiApplicationStarted() { return QCoreApplication::instance() != nullptr; }

}  // namespace platform
