#include "Platform/UI/App/GuiApplication.h"

#include <QApplication>
#include <cstdlib>

#include "Platform/UI/Private/Accessibility.h"

namespace platform {

void startGuiApplication(int& argc, char** argv, bool offscreen) {
    if (QCoreApplication::instance()) return;
    if (offscreen) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The web engine draws with the application's shared graphics contexts, which exist only when asked for
    // before the application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Leaked on purpose: views and fonts may outlive main's scope in tests.
    new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(true);
    ui::detail::installAccessibility();
}

bool guiApplicationStarted() { return QCoreApplication::instance() != nullptr; }

}  // namespace platform
