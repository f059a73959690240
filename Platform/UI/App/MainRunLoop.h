#pragma once
// The app's run loop: Qt's event loop on the main thread, waking our scheduler
// with one precise timer and a thread-safe post. Quits on SIGINT and SIGTERM.
// When it ends, every background queue finishes and its threads are joined
// before run() returns, so none outlives the statics it uses.

#include <memory>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/UI/App/Export.h"

namespace platform {

class PLATFORM_UI_API MainRunLoop final : public RunLoop {
public:
    // Starts the application object from the process's arguments.
    MainRunLoop(int& argc, char** argv);
    ~MainRunLoop() override;

    int run() override;
    void quit(int exitCode = 0) override;
    bool isVirtual() const override { return false; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
