#pragma once
// What every road test shares: where a road keeps its pictures, its contact sheet, and the search of everything
// the run left behind (console, standard error, analytics records, and every file under the test's own folder,
// where the road's private home lies) for the secrets the run used.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Core/Console.h"
#include "Tests/Kestrova/Road/Road.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"

namespace road {

class RoadTest : public scenetest::SceneTest {
protected:
    std::filesystem::path screens(const std::string& road) const {
        return std::filesystem::current_path() / "Screenshots" / road;
    }
    // Everything the run left behind, searched for each secret it used.
    void expectNoSecretLeft(const std::vector<std::string>& secrets, const platform::testing::ConsoleCapture& console,
                            const std::string& standardError) {
        std::string consoleText;
        for (const auto& line : console.lines()) consoleText += line + "\n";
        auto leaks = road::auditSecrets(secrets, {folder_.path()},
                                        {{"console", consoleText},
                                         {"standard error", standardError},
                                         {"analytics records", allAnalyticsText()}});
        for (const auto& leak : leaks) ADD_FAILURE() << "'" << leak.secret << "' found in " << leak.where;
        EXPECT_FALSE(road::filesUnder(folder_.path()).empty()) << "the audit searched what the run wrote";
    }
    void writeContactSheet(const road::Road& walked, const std::string& road) {
        auto sheet = screens(road) / "contact-sheet.png";
        ASSERT_TRUE(walked.writeContactSheet(sheet));
        EXPECT_GT(std::filesystem::file_size(sheet), 10'000u);
    }
};

}  // namespace road
