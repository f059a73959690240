#pragma once
// The process's one Qt application object: windows, fonts, images and the
// clipboard need it. Created once, before any window, and kept for the life of
// the process.

#include "Platform/UI/App/Export.h"

namespace platform {

// Creates the application object unless one exists. `offscreen` forces Qt's
// offscreen platform (tests, CI), whatever the environment says.
PLATFORM_UI_API void startGuiApplication(int& argc, char** argv, bool offscreen);
PLATFORM_UI_API bool guiApplicationStarted();

}  // namespace platform
