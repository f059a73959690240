// The app as its own executable starts it, with a watch for its first drawn frame of the welcome screen: at that
// frame it writes the moment (CLOCK_MONOTONIC, nanoseconds), its resident memory and its threads as one line to
// descriptor 3, which the start-up benchmark opens for it, and ends at once. That benchmark launches it; nothing
// else should.

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Kestrova/App/KestrovaMain.h"
#include "Kestrova/Scenes/Welcome/WelcomeViewController.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/App/MainRunLoop.h"
#include "Platform/UI/App/Window.h"
#include "Platform/UI/Navigation/NavigationController.h"

namespace {

constexpr int reportDescriptor = 3;

// A field of /proc/self/status ("VmRSS:", "Threads:"), its first number.
long statusField(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = -1;
    while (status >> key) {
        if (key == name) {
            status >> value;
            return value;
        }
        status.ignore(4096, '\n');
    }
    return value;
}

bool welcomeDrawn() {
    auto window = ui::Application::shared().keyWindow();
    // A window paints only once shown, and clears its flag only when it paints.
    if (!window || window->needsDisplay()) return false;
    std::shared_ptr<ui::ViewController> top = window->rootViewController();
    if (auto stack = std::dynamic_pointer_cast<ui::NavigationController>(top)) top = stack->topViewController();
    auto welcome = std::dynamic_pointer_cast<WelcomeViewController>(top);
    return welcome && welcome->isViewLoaded() && welcome->view()->window() == window;
}

void watchForWelcome() {
    platform::DispatchQueue::main().asyncAfter(0.001, [] {
        if (!welcomeDrawn()) {
            watchForWelcome();
            return;
        }
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        ::dprintf(reportDescriptor, "first_frame_ns=%lld rss_kb=%ld hwm_kb=%ld threads=%ld\n",
                  static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, statusField("VmRSS:"),
                  statusField("VmHWM:"), statusField("Threads:"));
        // Nothing of the app is torn down: the measurement is over, and a quit this early is not what it measures.
        ::_exit(0);
    });
}

}  // namespace

int main(int argc, char** argv) {
    platform::MainRunLoop runLoop(argc, argv);
    watchForWelcome();
    return kestrovaMain(std::vector<std::string>(argv, argv + argc), runLoop);
}
