#pragma once
// Helpers for tests of screens: where a screen state's screenshot goes, what a navigation bar's title stands
// on, and the expected misses of the screen registry.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/StoryboardRoutes.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Platform/UI/App/Window.h"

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

// How light the bar is where the window shows it, between the back button and the title: the sum of red, green
// and blue (0 to 3). A white title can be read only on a dark bar.
inline double barLightness(ui::testing::UITestDriver& driver, ui::NavigationController& stack) {
    auto bar = stack.navigationBar();
    const auto frame = bar->convertRectTo(bar->bounds(), nullptr);
    const auto shown = driver.window()->snapshot()->pixelColor(static_cast<int>(frame.x() + 30),
                                                               static_cast<int>(frame.midY()));
    return shown.red + shown.green + shown.blue;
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
