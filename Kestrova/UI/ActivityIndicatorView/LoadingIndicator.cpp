/*
 * Attaches a touch-blocking overlay to the window or a given view and takes it off again, both on
 * the main queue. Showing happens in two steps: the queued block adds a bare overlay, and a
 * delayed block then dims it and starts the spinner. No reference to the shown overlay is kept;
 * hiding and the contains checks recognise it by its type among direct subviews. As the main queue
 * runs blocks in order, a hide called after a show finds the overlay already added.
 */
#include "Kestrova/UI/ActivityIndicatorView/LoadingIndicator.h"

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/App/Window.h"

LoadingIndicator::LoadingIndicator() = default;

std::shared_ptr<LoadingIndicator> LoadingIndicator::load() {
    auto overlay = std::make_shared<LoadingIndicator>();
    overlay->backgroundView = ui::View::create();
    overlay->activityIndicator = ui::ActivityIndicator::create(ui::ActivityIndicator::Style::large);
    // The background goes in first so that the spinner lies above it.
    overlay->addSubview(overlay->backgroundView);
    overlay->addSubview(overlay->activityIndicator);
    return overlay;
}

void LoadingIndicator::layoutSubviews() {
    ui::View::layoutSubviews();
    if (!activityIndicator) return;
    auto size = activityIndicator->intrinsicContentSize();
    auto b = bounds();
    // Centres the spinner at its natural size: in bounds 320 wide starting at 0, a spinner 40 wide
    // gets x = 160 - 20 = 140.
    activityIndicator->setFrame({{b.midX() - size.width / 2, b.midY() - size.height / 2}, size});
}

void LoadingIndicator::show(const std::shared_ptr<ui::View>& inView) {
    auto overlay = load();
    platform::DispatchQueue::main().async([inView, overlay] {
        auto window = ui::Application::shared().keyWindow();
        // Only the key window is checked, also when a container is given: one overlay at a time.
        if (!window || containsInWindow()) return;
        if (inView) {
            inView->addSubview(overlay);
            overlay->setFrame(inView->bounds());
        } else {
            window->addSubview(overlay);
            overlay->setFrame({{0, 0}, ui::Application::shared().deviceProfile().screenSize});
        }
        // Stays hidden until the delayed block below, so a short wait shows no spinner.
        overlay->activityIndicator->setHidden(true);
        // Touches are taken from this moment on, before anything is visible.
        overlay->setUserInteractionEnabled(true);
        platform::DispatchQueue::main().asyncAfter(dimDelaySeconds, [overlay] {
            // Runs on a removed overlay too; it is off screen then and this changes nothing visible.
            overlay->backgroundView->setBackgroundColor(ui::Color::clearColor().withAlphaComponent(0.5));
            overlay->backgroundView->setFrame(overlay->frame());
            overlay->activityIndicator->setHidden(false);
            overlay->activityIndicator->startAnimating();
            overlay->activityIndicator->color = ui::Color::grayColor();
        });
    });
}

void LoadingIndicator::hide(const std::shared_ptr<ui::View>& inView) {
    platform::DispatchQueue::main().async([inView] {
        auto window = ui::Application::shared().keyWindow();
        // Without a key window nothing is removed, even when a view is given.
        if (!window) return;
        // This is a copy of the list, so removing views inside the loop does not disturb the
        // iteration. An overlay shown in a given view is found only when hide gets that same view.
        auto subviews = inView ? inView->subviews() : window->subviews();
        for (auto& view : subviews)
            if (dynamic_cast<LoadingIndicator*>(view.get())) view->removeFromSuperview();
    });
}

bool LoadingIndicator::containsInWindow() {
    auto window = ui::Application::shared().keyWindow();
    return window && foundInSubviews(window->subviews());
}

bool LoadingIndicator::containsInView(const std::shared_ptr<ui::View>& view) {
    return view && foundInSubviews(view->subviews());
}

bool LoadingIndicator::foundInSubviews(const std::vector<std::shared_ptr<ui::View>>& subviews) {
    for (auto& view : subviews)
        if (dynamic_cast<LoadingIndicator*>(view.get())) return true;
    return false;
}
