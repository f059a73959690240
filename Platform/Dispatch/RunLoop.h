#pragma once
// The main run loop the app is started on: the Qt-driven loop in the app, the
// virtual-time loop in tests. The app's entry point receives one and runs it.

#include "Platform/Core/Export.h"

namespace platform {

class PLATFORM_CORE_API RunLoop {
public:
    RunLoop() = default;
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;
    virtual ~RunLoop() = default;

    // Runs until `quit`; returns the exit code given to it.
    virtual int run() = 0;
    virtual void quit(int exitCode = 0) = 0;
    // True for the test loop, whose clock only moves when a test advances it.
    virtual bool isVirtual() const = 0;

    // The loop currently installed for this process, or null before one exists.
    static RunLoop* current();

protected:
    static void install(RunLoop* loop);
    static void uninstall(RunLoop* loop);
};

}  // namespace platform
