#include "Kestrova/Shared/KestrovaMain.h"

#include "Platform/Dispatch/RunLoop.h"

int kestrovaMain(const std::vector<std::string>& arguments, platform::RunLoop& runLoop) {
    return runLoop.run();
}
