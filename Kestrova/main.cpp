/*
 * Builds the run loop, then returns kestrovaMain's result as the process exit code.
 */
#include <string>
#include <vector>

#include "Kestrova/App/KestrovaMain.h"
#include "Platform/UI/App/MainRunLoop.h"

int main(int argc, char** argv) {
    platform::MainRunLoop runLoop(argc, argv);
    return kestrovaMain(std::vector<std::string>(argv, argv + argc), runLoop);
}
