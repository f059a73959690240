// The whole road a person walks, started by the app's own entry point and driven through the UI test driver in
// virtual time. On the built-in mock: the main thread's longest block on the way to each screen (goal: none over
// 16 ms outside a screen's first layout); each screen's figure goes to standard error, the longest to the counters.
// With 2,000 accounts on the sphere (served by a local server, the mock's account list being fixed): the process's
// peak memory after logging in, turning the sphere and opening the list and an account (goal: under 200 MB).

#include <benchmark/benchmark.h>
#include <gtest/gtest-spi.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingApigee.h"
#include "Kestrova/Core/Messaging/MessagingMock.h"
#include "Benchmarks/RoadDevice.h"
#include "Kestrova/UI/ProcessState.h"
#include "Platform/Dispatch/Testing/MainThreadBlockProbe.h"
#include "Platform/Dispatch/Testing/VirtualRunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Security/Keychain.h"
#include "Platform/Security/LocalAuthContext.h"
#include "Platform/Security/Testing/ScriptedLocalAuth.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/App/GuiApplication.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Tests/Kestrova/Road/Road.h"
#include "Tests/Kestrova/Road/RoadSteps.h"
#include "Tests/Kestrova/Road/ServicePlay.h"
#include "Tests/Kestrova/Core/Messaging/ServiceTestServer.h"

namespace {

using Probe = platform::testing::MainThreadBlockProbe;
using nlohmann::json;
using testsupport::ScriptedReply;

// The first failure a walk met, or nothing.
std::optional<std::string> firstFailure(const ::testing::TestPartResultArray& results) {
    if (results.size() == 0) return std::nullopt;
    return std::string(results.GetTestPartResult(0).message());
}

void MainThreadRoadOnTheMock(benchmark::State& state) {
    bench::startRoadQt();
    for (auto _ : state) {
        platform::testing::VirtualRunLoop loop;
        bench::RoadDevice device("road", platform::Keychain::createInMemory());
        ::testing::TestPartResultArray failures;
        // Each screen, its longest block and the event that blocked.
        std::vector<std::tuple<std::string, double, std::string>> screens;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
            if (!road::launch({"Kestrova", road::mockLaunchUrl})) state.SkipWithError("the app did not start");
            road::Road road(device.folder() / "Screens");
            road::Steps steps(road);
            road.onScreen = [&](const std::string& screen) {
                screens.emplace_back(screen, Probe::longestSeconds() * 1000.0, Probe::longestLabel());
                Probe::start();
            };
            Probe::start();
            [&] {
                const std::string password = "Road#Pass1";
                ASSERT_NO_FATAL_FAILURE(steps.openLogin());
                ASSERT_NO_FATAL_FAILURE(steps.logIn("ann.road", password));
                ASSERT_NO_FATAL_FAILURE(steps.openAccountFromSphere());
                ASSERT_NO_FATAL_FAILURE(steps.openAccountFromList());
                ASSERT_NO_FATAL_FAILURE(steps.learnATrack());
                ASSERT_NO_FATAL_FAILURE(steps.upgradeToPremium());
                ASSERT_NO_FATAL_FAILURE(steps.openSettings());
                ASSERT_NO_FATAL_FAILURE(steps.changeName("Annabel"));
                ASSERT_NO_FATAL_FAILURE(steps.readSupportAnswer());
                ASSERT_NO_FATAL_FAILURE(steps.readLegalDocuments());
                ASSERT_NO_FATAL_FAILURE(steps.signOut());
                ASSERT_NO_FATAL_FAILURE(steps.forgotPassword("ann.road"));
                ASSERT_NO_FATAL_FAILURE(steps.leaveNeedHelp());
            }();
            Probe::stop();
        }
        if (auto failure = firstFailure(failures)) state.SkipWithError(("the road broke: " + *failure).c_str());
        double longest = 0;
        std::string where;
        int over = 0;
        for (const auto& [screen, milliseconds, event] : screens) {
            std::fprintf(stderr, "  %-28s %7.2f ms  (%s)\n", screen.c_str(), milliseconds, event.c_str());
            if (milliseconds > longest) longest = milliseconds, where = screen;
            if (milliseconds > 16) ++over;
        }
        state.counters["longest_block_ms"] = longest;
        state.counters["screens_over_16ms"] = over;
        state.counters["screens"] = static_cast<double>(screens.size());
        state.SetLabel("longest on the way to: " + where);
    }
    ui::testing::resetApplication();
}
BENCHMARK(MainThreadRoadOnTheMock)->Iterations(1)->Unit(benchmark::kMillisecond);

// `count` accounts in the form the data service sends them, one in seven new and one in ten breached.
json servedAccounts(int count, const std::string& origin) {
    const char* categories[] = {"Financial", "Contact", "Medical", "Personal"};
    std::vector<road::ServedAccount> accounts;
    for (int index = 0; index < count; ++index) {
        accounts.push_back({"Brand " + std::to_string(index), categories[index % 4], index % 7 == 0, index % 13 == 0,
                            index % 10 == 0});
    }
    return road::servedAccountsReply(accounts, "ann@gmail.com", origin);
}

void PeakMemoryWithTwoThousandAccounts(benchmark::State& state) {
    bench::startRoadQt();
    for (auto _ : state) {
        platform::testing::VirtualRunLoop loop;
        testsupport::ServiceTestServer server;
        server.script("/auth/login", {ScriptedReply::json(200, {{"access_token", "a"}, {"refresh_token", "r"}})});
        road::playServices(server, {{"username", "ann"}, {"email", "ann@gmail.com"}, {"user_id", "auth0|42"}},
                           servedAccounts(static_cast<int>(state.range(0)), server.origin()));
        bench::RoadDevice device("road", platform::Keychain::createInMemory());
        auto client = MessagingApigee::create();
        testsupport::connectToServer(*client, server);
        testing::setMessagingInstance(client);
        ::testing::TestPartResultArray failures;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
            if (!road::launch({"Kestrova"})) state.SkipWithError("the app did not start");
            road::Road road(device.folder() / "Screens");
            road.realWaitSeconds = 0.05;
            road::Steps steps(road);
            [&] {
                ASSERT_NO_FATAL_FAILURE(steps.acceptWiFiNotice());
                ASSERT_NO_FATAL_FAILURE(steps.openLogin());
                ASSERT_NO_FATAL_FAILURE(steps.logIn("ann", "Road#Pass1"));
                ASSERT_NO_FATAL_FAILURE(steps.openAccountFromSphere());
                ASSERT_NO_FATAL_FAILURE(steps.openAccountFromList());
            }();
        }
        testing::setMessagingInstance(nullptr);
        if (auto failure = firstFailure(failures)) state.SkipWithError(("the road broke: " + *failure).c_str());
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        state.counters["peak_memory_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    ui::testing::resetApplication();
}
// The peak is the process's own, so the account counts are compared each in a process of its own:
// --benchmark_filter=PeakMemoryWithTwoThousandAccounts/2000, then .../6 for what the app takes without them.
BENCHMARK(PeakMemoryWithTwoThousandAccounts)->Arg(2000)->Arg(6)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
