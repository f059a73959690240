// Every screen of the build on one set of contact sheets, to judge the app's look at a glance: each screen as the
// registry makes it, on the mock back-end for a signed-in member, at rest and, where it scrolls, scrolled to its
// end. A screen that cannot be shown on its own (it needs its opener's data) still shows what it does without it.
// The alerts and sheets the scene tests show are gathered onto sheets of their own from those tests' pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Scenes/SceneRegistration.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Tests/Kestrova/Road/RoadFixture.h"
#include "Tests/Support/ScreenTestSupport.h"

namespace {

// Screens a sheet: three rows of a phone-sized picture each stay readable when the sheet is opened whole.
constexpr std::size_t shotsPerSheet = 18;

using ContactSheetTest = road::RoadTestBase;

// The screen's main scroller: the largest one on screen whose content runs past its bounds.
std::shared_ptr<ui::ScrollView> scrollerOf(const ui::testing::UITestDriver& driver) {
    std::shared_ptr<ui::ScrollView> largest;
    for (const auto& scroller : driver.findAllOf<ui::ScrollView>()) {
        const auto bounds = scroller->bounds();
        if (scroller->contentSize().height <= bounds.height() + 1) continue;
        if (!largest || bounds.width() * bounds.height() > largest->bounds().width() * largest->bounds().height())
            largest = scroller;
    }
    return largest;
}

std::vector<std::filesystem::path> sheetsOf(const std::vector<road::Shot>& shots, const std::filesystem::path& folder,
                                            const std::string& name) {
    std::vector<std::filesystem::path> written;
    for (std::size_t first = 0; first < shots.size(); first += shotsPerSheet) {
        const std::vector<road::Shot> part(
            shots.begin() + static_cast<std::ptrdiff_t>(first),
            shots.begin() + static_cast<std::ptrdiff_t>(std::min(shots.size(), first + shotsPerSheet)));
        auto path = folder / (name + "-" + std::to_string(written.size() + 1) + ".png");
        if (road::writeContactSheet(part, path)) written.push_back(path);
    }
    return written;
}

TEST_F(ContactSheetTest, EveryScreenAtRestAndScrolledToItsEnd) {
    Messaging::setMockMode(true);
    User member("jane_roadway7");
    member.setEmail("jane.roadway@gmail.com");
    member.firstname = "Jane";
    member.lastname = "Roadway";
    KestrovaManager::user() = member;
    KestrovaManager::isLoggedIn() = true;

    const auto folder = screens("EveryScreen");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "screens");
    std::vector<road::Shot> shots;
    std::vector<std::string> alone;
    for (const auto& entry : sceneTable()) {
        SCOPED_TRACE(entry.identifier);
        auto screen = instantiateRegisteredScreen(entry.storyboard, entry.identifier);
        ASSERT_TRUE(screen);
        std::shared_ptr<ui::ViewController> root = screen;
        if (!std::dynamic_pointer_cast<ui::NavigationController>(screen))
            root = ui::NavigationController::create(screen);
        const auto name = screen->className();
        std::optional<ui::testing::UITestDriver> shown;
        try {
            shown.emplace(ui::testing::UITestDriver::show(root));
        } catch (const std::exception& error) {
            // A page of another screen (the account pages' contents) is made only with its page's data.
            alone.push_back(name + " (" + error.what() + ")");
            continue;
        }
        auto& driver = *shown;
        driver.advance(2.0);
        auto rest = folder / "screens" / (name + "-rest.png");
        ASSERT_TRUE(driver.grab(rest));
        shots.push_back({name, rest});
        if (auto scroller = scrollerOf(driver)) {
            const auto inset = scroller->adjustedContentInset();
            driver.scroll(scroller, {scroller->contentOffset().x,
                                     scroller->contentSize().height + inset.bottom - scroller->bounds().height()});
            driver.settle();
            auto end = folder / "screens" / (name + "-end.png");
            ASSERT_TRUE(driver.grab(end));
            shots.push_back({name + " (end)", end});
        }
        // The next screen starts from no presented sheet or alert of this one.
        if (root->presentedViewController()) root->dismiss(false);
        driver.settle();
    }
    for (const auto& name : alone) std::cout << "Not shown on its own: " << name << "\n";
    EXPECT_GE(shots.size(), sceneTable().size() - alone.size());
    const auto sheets = sheetsOf(shots, folder, "contact-sheet");
    EXPECT_EQ(sheets.size(), (shots.size() + shotsPerSheet - 1) / shotsPerSheet);
}

// The alerts and sheets as the scene tests left them: run after those tests (the whole binary), it gathers their
// pictures of an alert, an action sheet or a prompt showing.
TEST_F(ContactSheetTest, TheSceneTestsAlertsAndSheetsGathered) {
    const auto pictures = std::filesystem::current_path() / "Screenshots";
    const std::vector<std::string> marks = {"alert", "sheet",  "prompt",  "refused",
                                            "error", "failed", "confirm", "offer"};
    std::vector<road::Shot> shots;
    if (std::filesystem::exists(pictures)) {
        for (const auto& file : std::filesystem::recursive_directory_iterator(pictures)) {
            if (!file.is_regular_file() || file.path().extension() != ".png") continue;
            const auto scene = file.path().parent_path().filename().string();
            if (scene == "EveryScreen" || scene == "screens" || scene == "ModalsOfTheSceneTests") continue;
            const auto state = file.path().stem().string();
            if (state.rfind("contact-sheet", 0) == 0) continue;  // the roads' own sheets
            if (std::none_of(marks.begin(), marks.end(),
                             [&](const auto& mark) { return state.find(mark) != std::string::npos; }))
                continue;
            shots.push_back({scene + " / " + state, file.path()});
        }
    }
    if (shots.empty()) GTEST_SKIP() << "no scene test has left its pictures here yet";
    std::sort(shots.begin(), shots.end(), [](const auto& a, const auto& b) { return a.screen < b.screen; });
    const auto folder = screens("ModalsOfTheSceneTests");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    EXPECT_FALSE(sheetsOf(shots, folder, "contact-sheet").empty());
}

}  // namespace
