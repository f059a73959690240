// The longest the main thread stays in one block on the login road, from the typed user name to the main tab
// screen: on the built-in mock back-end, and on the real client against a local server, both with a keyring
// that takes 30 ms to answer each call. Drawing is left out (it is measured by the form benchmark). Goal: no
// block over 4 ms. The counters give the longest block in milliseconds and where it was. The first road run in a
// process meets every font, image and date format for the first time (the mock's, by the order below); filter
// for one road to see either back-end from a cold start.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "Benchmarks/RoadDevice.h"
#include "Benchmarks/SlowKeyring.h"
#include "Kestrova/Scenes/Login/LoginViewController.h"
#include "Kestrova/Scenes/MainTabBar/MainTabBarViewController.h"
#include "Kestrova/Scenes/SceneRegistration.h"
#include "Kestrova/Scenes/Welcome/WelcomeViewController.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingApigee.h"
#include "Platform/Dispatch/Testing/MainThreadBlockProbe.h"
#include "Platform/Dispatch/Testing/VirtualRunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/App/GuiApplication.h"
#include "Platform/Security/Keychain.h"
#include "Platform/Security/LocalAuthContext.h"
#include "Platform/Security/Testing/ScriptedLocalAuth.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Kestrova/Core/Messaging/ServiceTestServer.h"

namespace {

using Probe = platform::testing::MainThreadBlockProbe;
using testsupport::ScriptedReply;

// Settings in a folder of their own, the slow keyring, and the session at its launch values.
class Stage {
public:
    Stage() {
        folder_ = std::filesystem::temp_directory_path() / ("kestrova-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        // Whatever the app keeps on its own (analytics lines, cached images) stays in the folder too.
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            ::setenv(variable, folder_.c_str(), 1);
        platform::testing::setLocalAuthBackend(device_);
        defaults_ = platform::UserDefaults::create(folder_ / "UserDefaults.json");
        platform::testing::setStandardUserDefaults(defaults_);
        keychain_ = std::make_shared<platform::Keychain>("Kestrova", std::make_unique<bench::SlowKeyring>(), true);
        platform::testing::setStandardKeychain(keychain_);
        testing::resetMessaging();
        testing::replaceSession();
        registerScenes();
    }
    ~Stage() {
        driver_.reset();
        testing::setMessagingInstance(nullptr);
        testing::resetMessaging();
        ui::testing::resetStoryboards();
        platform::testing::setStandardKeychain(nullptr);
        platform::testing::setStandardUserDefaults(nullptr);
        platform::testing::setLocalAuthBackend(nullptr);
        keychain_.reset();
        defaults_.reset();
        std::filesystem::remove_all(folder_);
    }

    // The login screen over the welcome screen; then the user logs in, each of their events one block.
    void logIn(platform::testing::VirtualRunLoop& loop) {
        login_ = LoginViewController::getInstance();
        stack_ = ui::NavigationController::create(WelcomeViewController::getInstance());
        driver_ = std::make_unique<ui::testing::UITestDriver>(ui::testing::UITestDriver::show(stack_));
        stack_->pushViewController(login_, false);
        // The window is in front while someone types, so replies arrive as the running app gets them: each one
        // its own turn of the main queue.
        ui::Application::shared().becomeActive();
        driver_->settle();

        Probe::start();
        Probe::measure("focus the user name", [&] { login_->usernameTextField->becomeFirstResponder(); });
        for (char letter : std::string("ann")) Probe::measure("type", [&] { driver_->type(std::string(1, letter)); });
        Probe::measure("focus the password", [&] { login_->passwordTextField->becomeFirstResponder(); });
        for (char letter : std::string("pw")) Probe::measure("type", [&] { driver_->type(std::string(1, letter)); });
        driver_->advance(0.1);
        Probe::measure("tap Log In", [&] { login_->loginItem()->perform(); });
        auto arrived = [&] {
            return std::dynamic_pointer_cast<MainTabBarViewController>(stack_->topViewController()) != nullptr;
        };
        for (int step = 0; step < 300 && !arrived(); ++step) {
            loop.runUntil(arrived, 0.05);
            driver_->advance(0.1);
        }
        driver_->settle();
        Probe::stop();
        reachedMainTabs_ = arrived();
    }
    bool reachedMainTabs() const { return reachedMainTabs_; }

private:
    std::filesystem::path folder_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::shared_ptr<platform::Keychain> keychain_;
    // No fingerprint reader: the biometric offer is not what this measures.
    std::shared_ptr<platform::testing::ScriptedLocalAuth> device_ =
        std::make_shared<platform::testing::ScriptedLocalAuth>();
    std::shared_ptr<LoginViewController> login_;
    std::shared_ptr<ui::NavigationController> stack_;
    std::unique_ptr<ui::testing::UITestDriver> driver_;
    bool reachedMainTabs_ = false;
};

void report(benchmark::State& state, const Stage& stage) {
    if (!stage.reachedMainTabs()) state.SkipWithError("the login road did not reach the main tab screen");
    state.counters["longest_block_ms"] = Probe::longestSeconds() * 1000.0;
    state.SetLabel("longest in: " + Probe::longestLabel());
}

void MainThreadLoginRoadOnTheMock(benchmark::State& state) {
    bench::startRoadQt();
    platform::testing::VirtualRunLoop loop;
    for (auto _ : state) {
        Stage stage;
        Messaging::setMockMode(true);
        stage.logIn(loop);
        report(state, stage);
    }
    ui::testing::resetApplication();
}
BENCHMARK(MainThreadLoginRoadOnTheMock)->Iterations(1)->Unit(benchmark::kMillisecond);

void MainThreadLoginRoadOnTheLocalServer(benchmark::State& state) {
    bench::startRoadQt();
    platform::testing::VirtualRunLoop loop;
    for (auto _ : state) {
        testsupport::ServiceTestServer server;
        server.script("/auth/login",
                      {ScriptedReply::json(200, {{"access_token", "access-1"}, {"refresh_token", "refresh-1"}})});
        server.script(
            "/auth/userinfo",
            {ScriptedReply::json(
                200, {{"description",
                       nlohmann::json::array(
                           {{{"userinfo",
                              {{"username", "ann"}, {"email", "ann@gmail.com"}, {"user_id", "auth0|42"}}}}})}})});
        server.script(
            "/data/EmailAccounts",
            {ScriptedReply::json(
                200, {{"emailAccounts", nlohmann::json::array({{{"emailAccountId", 1},
                                                                {"emailAddress", "ann@gmail.com"},
                                                                {"status", "Active"},
                                                                {"lastScanTime", "2019-01-02T03:04:05.000Z"}}})},
                      {"maxAccountsAllowed", 3},
                      {"isPremium", false},
                      {"hashCode", "h"}})});
        server.script("/data/TermsAndConditions", {ScriptedReply::json(200, nlohmann::json::object())});
        server.script("/data/UserAccounts", {ScriptedReply::json(200, {{"brandDetails", nlohmann::json::array()}})});
        Stage stage;
        auto client = MessagingApigee::create();
        testsupport::connectToServer(*client, server);
        testing::setMessagingInstance(client);
        stage.logIn(loop);
        report(state, stage);
    }
    ui::testing::resetApplication();
}
BENCHMARK(MainThreadLoginRoadOnTheLocalServer)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
