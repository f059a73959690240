#include <string>
#include <vector>

#include "Kestrova/Shared/KestrovaMain.h"
#include "Platform/UI/MainRunLoop.h"

int main(int argc, char** argv) {
    platform::MainRunLoop runLoop(argc, argv);
    return kestrovaMain(std::vector<std::string>(argv, argv + argc), runLoop);
}
