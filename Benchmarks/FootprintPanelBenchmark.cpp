// The account list over the sphere taking a new state of 2,000 accounts: the update (which regroups them by the
// sort), the whole list's reload and the configuring of the rows on screen. Each round switches the filter (all
// accounts, then the new ones highlighted), so every round reloads the whole list. Once with the category sort,
// once with the date sort. Drawing the frame is left out. A frame's budget is 16 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "Kestrova/Scenes/FootprintDetail/FootprintDetailViewController.h"
#include "Kestrova/UI/Viz/CorvaneDomainCategory.h"
#include "Kestrova/UI/Viz/CorvaneEmailCategory.h"
#include "Kestrova/UI/Viz/CorvaneStatusCategory.h"
#include "Kestrova/UI/Viz/VizStyleImageCreator.h"
#include "Benchmarks/StartQt.h"
#include "Platform/Dispatch/Testing/VirtualRunLoop.h"
#include "Platform/UI/App/GuiApplication.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/App/Window.h"

namespace {

std::vector<viz::VizUserAccount> accounts(SortType sort) {
    const auto& categories = allDomainCategories();
    std::vector<viz::VizUserAccount> list;
    for (int i = 0; i < 2000; ++i) {
        const auto category = categories[static_cast<std::size_t>(i) % categories.size()];
        const auto state = i % 7 == 0 ? CorvaneStatusCategory::newBreach : CorvaneStatusCategory::safe;
        viz::VizUserAccount account("id" + std::to_string(i), "account " + std::to_string(i),
                                    CorvaneStatusDataCategory::make(state), {"example.com"}, makeDataCategory(category),
                                    {}, "me@example.com",
                                    CorvaneEmailCategory::email(0, "me@example.com").makeDataCategory(), i % 5 == 0);
        // About forty accounts a day over fifty days.
        account.setCreatedDate(platform::Date::fromTimeIntervalSince1970(1.5e9 + 86400.0 * (i % 50)));
        list.push_back(std::move(account));
    }
    const auto order = sortFunction(sort);
    std::stable_sort(list.begin(), list.end(),
                     [&order](const auto& lhs, const auto& rhs) { return order(lhs, rhs) && !order(rhs, lhs); });
    return list;
}

VizState stateFor(const FilterType& filter, SortType sort, std::size_t count) {
    std::vector<viz::IndexPath> paths;
    for (std::size_t i = 0; i < count; ++i) paths.push_back(viz::IndexPath::make(static_cast<std::int64_t>(i), 0));
    return VizState::selectGroupAndAccount(FilterSelection::any(filter, sort), paths, viz::IndexPath::make(1000, 0));
}

}  // namespace

static void BM_FootprintPanelUpdateReloadAndVisibleRows(benchmark::State& state) {
    bench::startQt();
    platform::testing::VirtualRunLoop loop;
    ui::Image::setResourceFolder(std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Resources");
    // The list icons come from the marker images the app draws once at its start.
    VizStyleImageCreator::create()->createAllBasicImages(nullptr);
    auto panel = FootprintDetailViewController::create();
    auto window = ui::Window::create({0, 0, 375, 667});
    window->setRootViewController(panel);
    window->makeKeyAndVisible();
    panel->setOffsetClosed(72);
    panel->setOffsetFull(600);
    loop.runUntilIdle();
    panel->setAppearance(FootprintDetailAppearance::headerFilterList, 0);
    loop.advance(1);
    const auto sort = state.range(0) == 0 ? SortType::category : SortType::brandCreation;
    const auto data = accounts(sort);
    const VizState states[] = {stateFor(FilterType::all(), sort, data.size()),
                               stateFor(FilterType::new_(), sort, data.size())};
    std::size_t round = 0;
    for (auto _ : state) {
        panel->update(states[round++ % 2], data);
        // Laying the list out configures the rows that show.
        panel->view()->layoutIfNeeded();
        // The frame that draws them is measured by the drawing benchmarks, not here.
        state.PauseTiming();
        loop.runUntilIdle();
        state.ResumeTiming();
    }
    state.SetLabel(sort == SortType::category ? "category sort" : "date sort");
}
// 0: by category, 1: by date.
BENCHMARK(BM_FootprintPanelUpdateReloadAndVisibleRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
