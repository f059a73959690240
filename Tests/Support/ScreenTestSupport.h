#pragma once
// Helpers for tests of screens: where a screen state's screenshot goes, what a navigation bar's title stands
// on, how far text stands out from its ground, and the expected misses of the screen registry.

#include <algorithm>
#include <cmath>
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
    const auto shown =
        driver.window()->snapshot()->pixelColor(static_cast<int>(frame.x() + 30), static_cast<int>(frame.midY()));
    return shown.red + shown.green + shown.blue;
}

// How much the text of the region stands out from the page behind it: for each row of pixels that shows text, the
// contrast ratio (1 to 21) of its most contrasting pixel to the page at the row's left edge, 4 points in; the
// median of the rows, so that a link or two in a light colour do not speak for the whole text.
inline double textContrast(const ui::Image& image, const ui::Rect& region) {
    auto luminance = [](const ui::Color& c) {
        auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
    };
    const double scale = image.pixelWidth() / image.size().width;
    std::vector<double> rows;
    for (int y = static_cast<int>(region.minY() * scale); y < static_cast<int>(region.maxY() * scale); ++y) {
        const double page = luminance(image.pixelColor(static_cast<int>((region.minX() + 4) * scale), y));
        double best = 1;
        for (int x = static_cast<int>(region.minX() * scale); x < static_cast<int>(region.maxX() * scale); ++x) {
            const double shown = luminance(image.pixelColor(x, y));
            best = std::max(best, (std::max(shown, page) + 0.05) / (std::min(shown, page) + 0.05));
        }
        // A row of the gradient alone differs from its own edge by next to nothing.
        if (best > 1.15) rows.push_back(best);
    }
    if (rows.empty()) return 1;
    std::nth_element(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(rows.size() / 2), rows.end());
    return rows[rows.size() / 2];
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
