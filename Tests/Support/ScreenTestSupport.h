#pragma once
// Helpers for tests of screens: where a screen state's screenshot goes, and the expected misses of the screen
// registry.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Platform/UI/StoryboardRoutes.h"

namespace testsupport {

// Where a screen state's screenshot goes: Screenshots/<scene>/<state>.png under the test build's working folder
// (the folder is made; an older file of the same name is removed, so a failed grab leaves nothing stale).
inline std::filesystem::path screenshotPath(const std::string& scene, const std::string& state) {
    auto folder = std::filesystem::current_path() / "Screenshots" / scene;
    std::filesystem::create_directories(folder);
    auto path = folder / (state + ".png");
    std::filesystem::remove(path);
    return path;
}

// While it lives, a route to a screen the build lacks is recorded here instead of failing the test: for tests of
// what a route does when its screen is missing.
class ExpectMissingScreens {
public:
    ExpectMissingScreens()
        : previous_(ui::setMissingScreenHandler([this](const std::string& storyboard, const std::string& identifier) {
              misses_.push_back(storyboard + "/" + identifier);
          })) {}
    ~ExpectMissingScreens() { ui::setMissingScreenHandler(std::move(previous_)); }
    ExpectMissingScreens(const ExpectMissingScreens&) = delete;
    ExpectMissingScreens& operator=(const ExpectMissingScreens&) = delete;
    // "storyboard/identifier" of each miss, in order.
    const std::vector<std::string>& misses() const { return misses_; }

private:
    ui::MissingScreenHandler previous_;
    std::vector<std::string> misses_;
};

}  // namespace testsupport
