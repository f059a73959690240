// One frame of a phone-sized form: solving the constraints of 40 views and
// painting the window offscreen, as a screen does after each change.

#include <benchmark/benchmark.h>

#include "Benchmarks/StartQt.h"
#include "Platform/UI/App/GuiApplication.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Layout/StackView.h"
#include "Platform/UI/Text/TextField.h"
#include "Platform/UI/Navigation/ViewController.h"
#include "Platform/UI/App/Window.h"

namespace {

// Ten rows of label, field, hint and button: 40 views placed by constraints.
std::shared_ptr<ui::ViewController> makeForm(std::shared_ptr<ui::LayoutConstraint>& topConstant) {
    using namespace ui;
    auto screen = ViewController::create();
    auto root = screen->view();
    root->setBackgroundColor(Color::whiteColor());
    auto column = StackView::create();
    column->setAxis(LayoutAxis::vertical);
    column->setSpacing(6);
    // The three constraints below place the column, so its autoresizing mask must not add
    // constraints of its own that could contradict them.
    column->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(column);
    for (int row = 0; row < 10; ++row) {
        auto title = Label::create("Field " + std::to_string(row + 1));
        auto field = TextField::create();
        field->setPlaceholder("Type here");
        // Odd rows hold text and even ones stay empty, so five fields show their text and five
        // their placeholder.
        field->setText(row % 2 ? "Some text" : "");
        auto hint = Label::create("A hint that explains what goes into this field");
        hint->setFont(Font::systemFont(11));
        // Zero lifts the line limit, as in UIKit, so a hint's height depends on the width it gets:
        // the column is 375 - 16 - 16 = 343 wide in the benchmarks' window.
        hint->setNumberOfLines(0);
        auto button = Button::create();
        button->setTitle("Check");
        for (auto& v : std::initializer_list<std::shared_ptr<View>>{title, field, hint, button})
            column->addArrangedSubview(v);
    }
    // Handed back through the parameter so that a caller can move the whole form by changing this
    // one constant.
    topConstant = column->topAnchor().constraintEqualTo(root->topAnchor(), 20);
    // No constraint ties the column's bottom to the root, so its height follows from its rows. The
    // trailing constant is negative because the inset runs leftwards from the root's edge.
    LayoutConstraint::activate({topConstant, column->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 16),
                                column->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -16)});
    return screen;
}

}  // namespace

static void BM_UIFormSolveAndDraw(benchmark::State& state) {
    // Called in each benchmark, as a filter may run any one of them alone, and before the first
    // window is made.
    bench::startQt();
    std::shared_ptr<ui::LayoutConstraint> top;
    auto window = ui::Window::create({0, 0, 375, 667});
    window->setRootViewController(makeForm(top));
    window->makeKeyAndVisible();
    // The first layout and paint happen here, outside the timed loop.
    window->displayIfNeeded();
    // Starts at the constant makeForm gives, so the first frame already changes it, from 20 to 21.
    double constant = 20;
    for (auto _ : state) {
        // Each frame moves the form, so the solver and every view's frame change.
        constant = constant == 20 ? 21 : 20;
        top->setConstant(constant);
        window->displayIfNeeded();
    }
    state.SetLabel("per frame: solve, layout and paint of the window's canvas, 40 views");
}
BENCHMARK(BM_UIFormSolveAndDraw)->Unit(benchmark::kMillisecond);

static void BM_UIFormScreenshot(benchmark::State& state) {
    bench::startQt();
    std::shared_ptr<ui::LayoutConstraint> top;
    auto window = ui::Window::create({0, 0, 375, 667});
    window->setRootViewController(makeForm(top));
    // Laid out beforehand, so that the loop times the grabs. At scale 2.0 the 375x667 window gives
    // 750x1334 pixels.
    window->layoutIfNeeded();
    for (auto _ : state) benchmark::DoNotOptimize(window->snapshot(2.0));
    state.SetLabel("a 750x1334 grab of the same form");
}
BENCHMARK(BM_UIFormScreenshot)->Unit(benchmark::kMillisecond);

static void BM_UIFormSolveOnly(benchmark::State& state) {
    bench::startQt();
    std::shared_ptr<ui::LayoutConstraint> top;
    auto window = ui::Window::create({0, 0, 375, 667});
    window->setRootViewController(makeForm(top));
    window->layoutIfNeeded();
    double constant = 20;
    for (auto _ : state) {
        constant = constant == 20 ? 21 : 20;
        top->setConstant(constant);
        // Layout alone, with no displayIfNeeded, so the figure leaves out the painting that
        // BM_UIFormSolveAndDraw includes for the same one-point move.
        window->layoutIfNeeded();
    }
}
BENCHMARK(BM_UIFormSolveOnly)->Unit(benchmark::kMicrosecond);
