#pragma once
// The fixture every road test shares: where a road keeps its pictures, its contact sheet, and the audit of
// everything the run left behind (console, standard error, analytics records, and every file the app wrote in its
// private home) for each secret the road used.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Tests/Kestrova/Road/Road.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"

namespace road {

class RoadTestBase : public scenetest::SceneTest {
protected:
    // Standard error is kept from here until `capturedStandardError()`, or until the test ends (a road that broke
    // off early must not leave the next test unable to capture).
    void captureStandardError() {
        ::testing::internal::CaptureStderr();
        capturing_ = true;
    }
    std::string capturedStandardError() {
        if (!capturing_) return {};
        capturing_ = false;
        return ::testing::internal::GetCapturedStderr();
    }
    void TearDown() override {
        capturedStandardError();
        scenetest::SceneTest::TearDown();
    }

    std::filesystem::path screens(const std::string& road) const {
        return std::filesystem::current_path() / "Screenshots" / road;
    }
    void expectNoSecretLeft(const std::vector<std::string>& secrets, const platform::testing::ConsoleCapture& console,
                            const std::string& standardError) {
        std::string consoleText;
        for (const auto& line : console.lines()) consoleText += line + "\n";
        auto leaks = auditSecrets(
            secrets, {folder_.path()},
            {{"console", consoleText}, {"standard error", standardError}, {"analytics records", allAnalyticsText()}});
        for (const auto& leak : leaks) ADD_FAILURE() << "'" << leak.secret << "' found in " << leak.where;
        EXPECT_FALSE(filesUnder(folder_.path()).empty()) << "the audit searched what the run wrote";
    }
    void writeContactSheet(const Road& walked, const std::string& road) {
        auto sheet = screens(road) / "contact-sheet.png";
        ASSERT_TRUE(walked.writeContactSheet(sheet));
        EXPECT_GT(std::filesystem::file_size(sheet), 10'000u);
    }

private:
    bool capturing_ = false;
};

}  // namespace road
