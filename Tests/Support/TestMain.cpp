// The one main of every test binary: Qt's offscreen platform and the
// application object, created once, and the virtual-time run loop that every
// test drives.

#include <gtest/gtest.h>

#include "Platform/Dispatch/Testing/VirtualRunLoop.h"
#include "Platform/UI/App/GuiApplication.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/StoryboardRoutes.h"
#include "Platform/UI/Text/TextField.h"

namespace {
// Each test starts with an empty run loop and a fresh application object, so
// one test's leftovers never run in another. A route to a screen the build
// lacks fails the test, unless the test says it expects one
// (testsupport::ExpectMissingScreens in Tests/Support/ScreenTestSupport.h).
class RunLoopReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        ui::setMissingScreenHandler([](const std::string& storyboard, const std::string& identifier) {
            ADD_FAILURE() << "A route asked for screen '" << identifier << "' of storyboard '" << storyboard
                          << "', which is not registered";
        });
        platform::testing::VirtualRunLoop::shared().reset();
        ui::testing::resetApplication();
        ui::testing::resetBarAppearances();
        ui::TextField::canPerformAction = nullptr;
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        ui::setMissingScreenHandler(nullptr);
        platform::testing::VirtualRunLoop::shared().reset();
        ui::testing::resetApplication();
        ui::testing::resetBarAppearances();
        ui::TextField::canPerformAction = nullptr;
    }
};
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    platform::startGuiApplication(argc, argv, true);
    platform::testing::VirtualRunLoop runLoop;
    ::testing::UnitTest::GetInstance()->listeners().Append(new RunLoopReset);
    return RUN_ALL_TESTS();
}

#include <cstdlib>
#include <filesystem>

#include "Tests/Support/TestSupport.h"

namespace testsupport {

TemporaryFolder::TemporaryFolder() {
    auto pattern = (std::filesystem::temp_directory_path() / "kestrova-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace testsupport
