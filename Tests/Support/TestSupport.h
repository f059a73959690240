#pragma once
// Helpers shared by the tests: the run loop and a temporary folder.

#include <filesystem>
#include <string>

#include "Platform/Dispatch/Testing/VirtualRunLoop.h"

namespace testsupport {

inline platform::testing::VirtualRunLoop& runLoop() { return platform::testing::VirtualRunLoop::shared(); }

// A fresh folder under the system's temporary folder, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
