#pragma once
// The app's process entry: sets the app up on the given run loop and runs it.
// The executable's main only calls this; tests call it in process with the
// virtual run loop.

#include <string>
#include <vector>

namespace platform {
class RunLoop;
}

int kestrovaMain(const std::vector<std::string>& arguments, platform::RunLoop& runLoop);
