#pragma once
// The road a person walks through the app, as its end-to-end tests and benchmark drive it: the app started by its
// own entry point, each screen reached by taps and typing through the UI test driver, a picture of each screen
// kept in road order, one contact sheet of them all, and a search of everything the run left behind for the
// secrets it used.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Kestrova/App/KestrovaMain.h"
#include "Platform/Dispatch/Testing/MainThreadBlockProbe.h"
#include "Platform/UI/Lists/CollectionView.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Text/Font.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Support/TestSupport.h"

namespace road {

// The run command's launch URL: the welcome screen on the built-in mock back-end.
constexpr const char* mockLaunchUrl =
    "kestrova://start?storyboardName=Welcome&viewControllerId=WelcomeViewControllerID&needsNavigationController=true";

// Points the folders the app keeps its own files in (settings, data, caches, temporary files) into `home`, for the
// life of the object, so a run leaves everything it wrote where it can be searched.
class PrivateHome {
public:
    explicit PrivateHome(const std::filesystem::path& home) : home_(home) {
        for (const char* variable : variables) {
            const char* old = std::getenv(variable);
            saved_.emplace_back(variable, old ? std::optional<std::string>(old) : std::nullopt);
            auto folder = home / variable;
            std::filesystem::create_directories(folder);
            ::setenv(variable, folder.c_str(), 1);
        }
    }
    ~PrivateHome() {
        for (const auto& [variable, value] : saved_) {
            if (value) ::setenv(variable.c_str(), value->c_str(), 1);
            else ::unsetenv(variable.c_str());
        }
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;
    const std::filesystem::path& path() const { return home_; }

private:
    static constexpr const char* variables[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR"};
    std::filesystem::path home_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Starts the app as its executable does, on the test's virtual run loop; false when the launch failed.
inline bool launch(const std::vector<std::string>& arguments) {
    return kestrovaMain(arguments, testsupport::runLoop()) == 0;
}

// A picture kept of one screen, under the screen's name.
struct Shot {
    std::string screen;
    std::filesystem::path path;
};

// One picture of every shot in order, in rows, each under its name: a contact sheet to judge many screens at once.
inline bool writeContactSheet(const std::vector<Shot>& shots, const std::filesystem::path& path, int columns = 6) {
    if (shots.empty()) return false;
    constexpr double thumbWidth = 187.5, margin = 16, caption = 28;
    std::vector<std::shared_ptr<ui::Image>> images;
    double thumbHeight = 0;
    for (const auto& shot : shots) {
        auto image = ui::Image::fromFile(shot.path);
        if (!image) return false;
        thumbHeight = std::max(thumbHeight, thumbWidth * image->size().height / image->size().width);
        images.push_back(std::move(image));
    }
    const int rows = static_cast<int>((images.size() + columns - 1) / columns);
    const ui::Size sheet{margin + columns * (thumbWidth + margin), margin + rows * (thumbHeight + caption + margin)};
    ui::ImageRenderer renderer(sheet, 2.0, true);
    auto image = renderer.image([&](ui::GraphicsContext& context) {
        context.fill(ui::Rect{{0, 0}, sheet}, ui::Color::white(0.93));
        const auto font = ui::Font::systemFont(12, ui::Font::Weight::semibold);
        for (std::size_t index = 0; index < images.size(); ++index) {
            const double x = margin + static_cast<double>(index % columns) * (thumbWidth + margin);
            const double y = margin + static_cast<double>(index / columns) * (thumbHeight + caption + margin);
            const double height = thumbWidth * images[index]->size().height / images[index]->size().width;
            const ui::Rect frame{{x, y}, {thumbWidth, height}};
            context.fill(frame.insetBy(-1, -1), ui::Color::white(0.75));
            context.drawImage(*images[index], frame);
            context.drawText(std::to_string(index + 1) + ". " + shots[index].screen,
                             ui::Rect{{x, y + thumbHeight + 6}, {thumbWidth, caption}}, font, ui::Color::white(0.2),
                             ui::TextAlignment::center, 1, ui::LineBreakMode::byTruncatingTail);
        }
    });
    return image && image->writePNG(path);
}

class Road {
public:
    // Screens are kept under `folder` (emptied first), one PNG each, numbered in road order.
    explicit Road(std::filesystem::path folder) : folder_(std::move(folder)) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        driver_ = std::make_unique<ui::testing::UITestDriver>();
    }

    ui::testing::UITestDriver& driver() { return *driver_; }
    // How long each wait also gives other threads (a real back-end's replies) in real time; the mock needs none.
    double realWaitSeconds = 0;

    // Lets virtual time run (and real replies arrive) until `done` holds or `seconds` have passed.
    bool waitFor(const std::function<bool()>& done, double seconds = 30) {
        for (double waited = 0; waited < seconds && !done(); waited += 0.1) {
            if (realWaitSeconds > 0) testsupport::runLoop().runUntil(done, realWaitSeconds);
            if (!done()) driver_->advance(0.1);
        }
        return done();
    }
    bool waitForView(const std::string& accessibilityIdentifier, double seconds = 30) {
        return waitFor([&] { return driver_->find(accessibilityIdentifier) != nullptr; }, seconds);
    }
    bool waitForText(const std::string& text, double seconds = 30) {
        return waitFor([&] { return driver_->findText(text) != nullptr; }, seconds);
    }
    bool waitForAlert(double seconds = 30) {
        return waitFor([&] { return driver_->alert() != nullptr; }, seconds);
    }

    // What a person does, each one event: while the main-thread probe runs, each is measured as one block.
    bool tap(const std::string& accessibilityIdentifier) {
        return act("tap " + accessibilityIdentifier, [&] { return driver_->tap(accessibilityIdentifier); });
    }
    bool tap(const std::shared_ptr<ui::View>& view) {
        return act("tap", [&] { return driver_->tap(view); });
    }
    bool tapAt(ui::Point point) {
        return act("tap", [&] { return driver_->tapAt(point); });
    }
    bool tapText(const std::string& text) {
        return act("tap " + text, [&] { return driver_->tapText(text); });
    }
    bool tapRow(const std::shared_ptr<ui::TableView>& table, const ui::IndexPath& row) {
        return table && act("tap a row", [&] { return driver_->tapRow(table, row); });
    }
    bool tapItem(const std::shared_ptr<ui::CollectionView>& collection, const ui::IndexPath& item) {
        return collection && act("tap an item", [&] { return driver_->tapItem(collection, item); });
    }
    bool swipe(const std::shared_ptr<ui::View>& view, ui::testing::UITestDriver::Direction direction) {
        return view && act("swipe", [&] { return driver_->swipe(view, direction); });
    }
    bool tapAlertAction(const std::string& title) {
        return act("tap " + title, [&] { return driver_->tapAlertAction(title); });
    }
    // Types into the field found by `accessibilityIdentifier`, after a tap has made it the first responder, in
    // place of what it held.
    bool typeInto(const std::string& accessibilityIdentifier, const std::string& text) {
        if (!tap(accessibilityIdentifier)) return false;
        act("clear", [&] {
            driver_->selectAll();
            driver_->pressBackspace();
            return true;
        });
        for (const char letter : text) {
            act("type", [&] {
                driver_->type(std::string(1, letter));
                return true;
            });
        }
        return true;
    }

    // Called with each screen's name once its picture is kept (the benchmark closes its measure of the screen).
    std::function<void(const std::string&)> onScreen;

    // The screen as it stands, kept as the next picture of the road.
    bool shot(const std::string& screen) {
        char number[8];
        std::snprintf(number, sizeof number, "%02zu", shots_.size() + 1);
        auto path = folder_ / (std::string(number) + "-" + screen + ".png");
        if (!driver_->grab(path)) return false;
        shots_.push_back({screen, path});
        if (onScreen) onScreen(screen);
        return true;
    }
    using Shot = road::Shot;
    const std::vector<Shot>& shots() const { return shots_; }

    // One picture of every screen in road order, in rows, each under its name.
    bool writeContactSheet(const std::filesystem::path& path, int columns = 6) const {
        return road::writeContactSheet(shots_, path, columns);
    }

private:
    template <typename Event>
    bool act(const std::string& label, const Event& event) {
        using Probe = platform::testing::MainThreadBlockProbe;
        if (!Probe::isActive()) return event();
        bool done = false;
        Probe::measure(label, [&] { done = event(); });
        return done;
    }

    std::filesystem::path folder_;
    std::unique_ptr<ui::testing::UITestDriver> driver_;
    std::vector<Shot> shots_;
};

// Where one secret was found.
struct Leak {
    std::string secret;
    std::string where;
};

inline std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Searches every file under `folders` and every named text (console, analytics records) for each secret. Secrets
// shorter than four characters are too common to search for, and are refused by returning them as found.
inline std::vector<Leak> auditSecrets(const std::vector<std::string>& secrets,
                                      const std::vector<std::filesystem::path>& folders,
                                      const std::vector<std::pair<std::string, std::string>>& texts) {
    std::vector<Leak> leaks;
    auto search = [&](const std::string& where, const std::string& content) {
        for (const auto& secret : secrets) {
            if (content.find(secret) != std::string::npos) leaks.push_back({secret, where});
        }
    };
    for (const auto& secret : secrets) {
        if (secret.size() < 4) leaks.push_back({secret, "(too short to search for)"});
    }
    for (const auto& folder : folders) {
        std::error_code error;
        if (!std::filesystem::exists(folder, error)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
            if (entry.is_regular_file(error)) search(entry.path().string(), readAll(entry.path()));
        }
    }
    for (const auto& [where, content] : texts) search(where, content);
    return leaks;
}

// Every file under `folder`, for a report.
inline std::vector<std::string> filesUnder(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file(error)) files.push_back(std::filesystem::relative(entry.path(), folder).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace road
