#pragma once
// The desktop application that benchmarks drawing views, text or scenes need, started once for the whole program.

#include "Platform/UI/App/GuiApplication.h"

namespace bench {

inline void startQt() {
    static int argc = 1;
    static char name[] = "KestrovaBenchmarks";
    static char* argv[] = {name, nullptr};
    platform::startGuiApplication(argc, argv, true);
}

}  // namespace bench
