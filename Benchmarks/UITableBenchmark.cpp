// Scrolling a 2,000-row table one screen per frame offscreen: every frame
// recycles a screenful of cells, configures them and paints the window.

#include <benchmark/benchmark.h>

#include "Platform/UI/App/GuiApplication.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Navigation/ViewController.h"
#include "Platform/UI/App/Window.h"

namespace {

// The arguments are static because a Qt application goes on referring to argc and argv after the
// call that started it returns.
void startTableQt() {
    static int argc = 1;
    static char name[] = "KestrovaBenchmarks";
    static char* argv[] = {name, nullptr};
    platform::startGuiApplication(argc, argv, true);
}

struct Rows : ui::TableViewDataSource {
    // The scroll range in the benchmark below repeats this count, so the two must change together.
    int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return 2000; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAt(ui::TableView& table, const ui::IndexPath& path) override {
        auto cell = table.dequeueReusableCell("Row", path);
        // Set on every call, since a recycled cell may still carry the text of the row it showed
        // before.
        cell->textLabel()->setText("Account " + std::to_string(path.row));
        return cell;
    }
};

}  // namespace

static void BM_UITableScrollOneScreenPerFrame(benchmark::State& state) {
    startTableQt();
    auto rows = std::make_shared<Rows>();
    auto screen = ui::ViewController::create();
    auto table = ui::TableView::create({0, 0, 375, 667});
    // The identifier must match the one Rows dequeues with.
    table->registerCell("Row", [] { return ui::TableViewCell::create(); });
    table->dataSource = rows;
    screen->view()->addSubview(table);
    auto window = ui::Window::create({0, 0, 375, 667});
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    window->displayIfNeeded();
    double offset = 0;
    // The furthest offset that still fills the window, at 44 a row: 88000 - 667 = 87333.
    double last = 2000 * 44 - 667;
    for (auto _ : state) {
        // Steps run 667, 1334 and so on to 86710; the next, 87377, would pass the end, so the
        // table returns to the top.
        offset = offset + 667 > last ? 0 : offset + 667;
        table->setContentOffset({0, offset});
        window->displayIfNeeded();
    }
    state.SetLabel("per frame: one screen of a 2,000-row table recycled, configured and painted");
}
BENCHMARK(BM_UITableScrollOneScreenPerFrame)->Unit(benchmark::kMillisecond);
