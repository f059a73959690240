// The sphere screen's reload of 2,000 stored accounts, from `reloadData` to the sphere shown, beside the sphere
// library's own display of the same accounts in the same run. The reload's layout queue runs inline here, so
// its whole time is measured; its off-main part (conversion, layout, state choice) is measured on its own and
// what remains is the main thread's share, which must stay within one 60 Hz frame (16.7 ms). Goal: the whole
// reload within 1.5 × the library's display.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "Kestrova/Scenes/FootprintScene/FootprintStateSync.h"
#include "Kestrova/Scenes/FootprintScene/FootprintViewController.h"
#include "Kestrova/Scenes/SceneRegistration.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/UI/Viz/VizStyleImageCreator.h"
#include "Platform/Dispatch/Testing/MainThreadBlockProbe.h"
#include "Platform/Dispatch/Testing/VirtualRunLoop.h"
#include "Platform/UI/App/GuiApplication.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/App/Window.h"

namespace {

void startSceneQt() {
    static int argc = 1;
    static char name[] = "KestrovaBenchmarks";
    static char* argv[] = {name, nullptr};
    platform::startGuiApplication(argc, argv, true);
    ui::Image::setResourceFolder(std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Resources");
}

std::vector<std::shared_ptr<AccountModel>> storedAccounts() {
    const std::int64_t classifications[] = {301, 305, 307, 308, 310, 311, 312, 313, 315, 306};
    std::vector<std::shared_ptr<AccountModel>> list;
    for (int i = 0; i < 2000; ++i) {
        auto account = AccountModel::create();
        account->brandId = i;
        account->friendlyName = "Account " + std::to_string(i);
        account->emailAccount = i % 3 ? "ann@gmail.com" : "ann@outlook.com";
        account->accountCreatedTime = 1500000000 + 86400 * (i % 50);
        account->setIsNew(i % 9 == 0);
        account->setClassification(classifications[i % 10]);
        list.push_back(std::move(account));
    }
    return list;
}

// Counts the models the sphere has shown, passing every report on to the delegate it stands in front of (if any).
class DisplayWatch final : public viz::VizDelegate {
public:
    explicit DisplayWatch(std::weak_ptr<viz::VizDelegate> inner = {}) : inner_(std::move(inner)) {}

    void didSelectNode(const std::shared_ptr<viz::MarkerNode>& node,
                       const std::shared_ptr<viz::VizUserAccountViewModel>& account) override {
        if (auto next = inner_.lock()) next->didSelectNode(node, account);
    }
    void didDoubleTap(const std::optional<viz::VizUserAccount>& account) override {
        if (auto next = inner_.lock()) next->didDoubleTap(account);
    }
    void didSelectLabelForAccount(const std::optional<viz::VizUserAccount>& account) override {
        if (auto next = inner_.lock()) next->didSelectLabelForAccount(account);
    }
    void didDoubleTapOnGlobeVC() override {
        if (auto next = inner_.lock()) next->didDoubleTapOnGlobeVC();
    }
    void didDoubleFingerDoubleTap(const std::optional<viz::VizUserAccount>& account) override {
        if (auto next = inner_.lock()) next->didDoubleFingerDoubleTap(account);
    }
    void globeDidChangeZoomLevel(viz::SKGlobeViewController& globe, float zoomLevel) override {
        if (auto next = inner_.lock()) next->globeDidChangeZoomLevel(globe, zoomLevel);
    }
    void globeDidStartDragging(viz::SKGlobeViewController& globe) override {
        if (auto next = inner_.lock()) next->globeDidStartDragging(globe);
    }
    void globeDidEndDragging(viz::SKGlobeViewController& globe) override {
        if (auto next = inner_.lock()) next->globeDidEndDragging(globe);
    }
    void globeDidEndDecelerating(viz::SKGlobeViewController& globe) override {
        if (auto next = inner_.lock()) next->globeDidEndDecelerating(globe);
    }
    void shouldAutoCenterAccount() override {
        if (auto next = inner_.lock()) next->shouldAutoCenterAccount();
    }
    void dataWillLoad() override {
        if (auto next = inner_.lock()) next->dataWillLoad();
    }
    void dataDidLoad() override {
        if (auto next = inner_.lock()) next->dataDidLoad();
    }
    void dataWillAppear() override {
        if (auto next = inner_.lock()) next->dataWillAppear();
    }
    void dataDidAppear() override {
        ++appeared;
        if (auto next = inner_.lock()) next->dataDidAppear();
    }
    int appeared = 0;

private:
    std::weak_ptr<viz::VizDelegate> inner_;
};

// Runs what is due, then frame after frame of virtual time until the sphere has shown one more model than
// `before`: a large model is built a slice per frame.
void runUntilShown(platform::testing::VirtualRunLoop& loop, const DisplayWatch& watch, int before) {
    loop.runUntilIdle();
    for (int frame = 0; watch.appeared == before && frame < 600; ++frame)
        loop.advance(viz::SphereRendererViewController::frameInterval);
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

using Probe = platform::testing::MainThreadBlockProbe;

}  // namespace

namespace {

// The sphere library on its own, showing the same 2,000 accounts with the same style, in a window of its own.
struct LibraryDisplay {
    LibraryDisplay() {
        auto snapshotsTaken = snapshots(storedAccounts(), AccountManager::sharedInstance());
        auto accounts = FootprintWorker().convertAccounts(snapshotsTaken);
        auto processor = viz::SphereDataProcessor::create();
        processor->accountConnectionType = viz::AccountConnectionType::none;
        processor->showFacets = false;
        processor->showNoFacets = false;
        processor->radius = beta5StyleRadius;
        auto states = VizStateModel::create();
        model = processor->generateDisplayData(accounts, states);
        states->setDataModel(model);
        style = VizStyleModel::create(beta5StyleRadius, VizStyleImageCreator::create());
        style->setMarkerRadius(2000);
        style->setDataModel(model);
        renderer = viz::SphereRendererViewController::create(beta5StyleRadius, {0, 0}, 16.0f);
        watch = std::make_shared<DisplayWatch>();
        renderer->delegate = watch;
        window = ui::Window::create({0, 0, 375, 667});
        window->setRootViewController(renderer);
        window->makeKeyAndVisible();
    }
    // One display, in milliseconds, until the sphere has appeared.
    double display(platform::testing::VirtualRunLoop& loop) {
        const auto start = std::chrono::steady_clock::now();
        const int before = watch->appeared;
        renderer->displayData(model, style);
        runUntilShown(loop, *watch, before);
        return millisecondsSince(start);
    }

    std::shared_ptr<viz::RenderingDataModel> model;
    std::shared_ptr<VizStyleModel> style;
    std::shared_ptr<viz::SphereRendererViewController> renderer;
    std::shared_ptr<DisplayWatch> watch;
    std::shared_ptr<ui::Window> window;
};

}  // namespace

static void BM_SphereLibraryDisplay2000(benchmark::State& state) {
    startSceneQt();
    platform::testing::VirtualRunLoop loop;
    VizStyleImageCreator::create()->createAllBasicImages(nullptr);
    LibraryDisplay library;
    loop.runUntilIdle();
    for (auto _ : state) library.display(loop);
    state.counters["shown"] = library.watch->appeared;
}
BENCHMARK(BM_SphereLibraryDisplay2000)->Unit(benchmark::kMillisecond);

static void BM_FootprintReloadToDisplayed2000(benchmark::State& state) {
    startSceneQt();
    platform::testing::VirtualRunLoop loop;
    registerScenes();
    VizStyleImageCreator::create()->createAllBasicImages(nullptr);
    AccountManager::sharedInstance().setScannedAccountsDict(storedAccounts());
    auto sphere = FootprintViewController::getInstance();
    auto window = ui::Window::create({0, 0, 375, 667});
    window->setRootViewController(ui::NavigationController::create(sphere));
    window->makeKeyAndVisible();
    loop.advance(1);
    auto shown = std::make_shared<DisplayWatch>(sphere->sphereViewController->delegate);
    sphere->sphereViewController->delegate = shown;

    // What the layout queue does for one reload, on its own.
    double offMain = 0;
    int offMainRounds = 0;
    const auto input = snapshots(sphere->accounts, AccountManager::sharedInstance());
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        auto converted = platform::Factory::make<FootprintInteractor>()->performAccountConversion(input);
        auto processor = viz::SphereDataProcessor::create();
        processor->accountConnectionType = viz::AccountConnectionType::none;
        processor->showFacets = false;
        processor->showNoFacets = false;
        processor->radius = beta5StyleRadius;
        auto model = processor->generateDisplayData(converted, VizStateModel::create());
        auto current = sphere->stateModel->currentState();
        auto application = computeStateApplication(VizState::selectGroup(current.filterSelection(), model->paths()),
                                                   true, current, sphere->stateModel->previousState(), model);
        benchmark::DoNotOptimize(application);
        offMain += millisecondsSince(start);
        ++offMainRounds;
    }
    offMain /= offMainRounds;

    // The library's own display of the same accounts, taken in turn with the screen's reload so that both see
    // the same load on the machine.
    LibraryDisplay library;
    loop.runUntilIdle();

    double whole = 0;
    double libraryWhole = 0;
    int rounds = 0;
    // The longest block of the screen's reloads, and apart from it that of the library's own displays.
    double longest = 0;
    std::string longestLabel;
    double libraryLongest = 0;
    std::string libraryLongestLabel;
    for (auto _ : state) {
        Probe::start();
        const auto start = std::chrono::steady_clock::now();
        const int before = shown->appeared;
        Probe::measure("reloadData", [&] { sphere->reloadData(); });
        runUntilShown(loop, *shown, before);
        whole += millisecondsSince(start);
        Probe::stop();
        if (Probe::longestSeconds() > longest) {
            longest = Probe::longestSeconds();
            longestLabel = Probe::longestLabel();
        }
        state.PauseTiming();
        Probe::start();
        libraryWhole += library.display(loop);
        Probe::stop();
        if (Probe::longestSeconds() > libraryLongest) {
            libraryLongest = Probe::longestSeconds();
            libraryLongestLabel = Probe::longestLabel();
        }
        state.ResumeTiming();
        ++rounds;
    }
    state.counters["offMainMs"] = offMain;
    state.counters["mainShareMs"] = rounds ? whole / rounds - offMain : 0;
    state.counters["libraryDisplayMs"] = rounds ? libraryWhole / rounds : 0;
    state.counters["ratioToLibrary"] = libraryWhole > 0 ? whole / libraryWhole : 0;
    state.counters["longestBlockMs"] = longest * 1000.0;
    state.counters["libraryLongestBlockMs"] = libraryLongest * 1000.0;
    state.SetLabel("longest block in: " + longestLabel + "; the library's in: " + libraryLongestLabel);
}
BENCHMARK(BM_FootprintReloadToDisplayed2000)->Unit(benchmark::kMillisecond);
