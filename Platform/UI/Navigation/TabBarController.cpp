/*
 * Holds the tab screens as children and keeps the selected one's view in its own view, beneath the
 * bar. A tap passes through userTapped, which asks for permission and then joins setSelectedIndex,
 * the path code uses. refreshBar rebuilds the buttons when tabs, selection or an item change, and
 * showSelected swaps the views. While the container is on screen, setSelectedIndex wraps that swap
 * in the appearance calls of both screens.
 */
#include "Platform/UI/Navigation/TabBarController.h"

#include <algorithm>

#include "Platform/Core/BindWeak.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/App/Window.h"
#include "Platform/UI/Navigation/NavigationController.h"

namespace ui {

// Made on first ask, so the bar can be styled before the view loads.
const std::shared_ptr<TabBar>& TabBarController::tabBar() {
    if (!bar_) bar_ = TabBar::create();
    return bar_;
}

void TabBarController::loadView() {
    Size screen = Application::shared().deviceProfile().screenSize;
    setView(View::create({0, 0, screen.width, screen.height}));
    // The bar goes in before showSelected runs, because the content is inserted relative to it.
    view()->addSubview(tabBar());
    refreshBar();
    showSelected();
}

void TabBarController::viewWillLayoutSubviews() {
    ViewController::viewWillLayoutSubviews();
    auto v = viewIfLoaded();
    if (!v) return;
    double bottomInset = Application::shared().deviceProfile().safeAreaInsets.bottom;
    Rect b = v->bounds();
    // The bar reaches down over the bottom inset. With an inset of 34 it is 83 high, and in a view
    // 844 high it starts at 761.
    double barHeight = TabBar::height + bottomInset;
    bar_->setFrame({0, b.height() - barHeight, b.width(), barHeight});
    // The selected view fills the whole bounds and runs on under the bar; it learns of the covered
    // strip through uncoveredRectInWindow.
    if (auto selected = selectedViewController(); selected && selected->isViewLoaded())
        if (selected->view()->superview() == v) selected->view()->setFrame(b);
    v->bringSubviewToFront(*bar_);
}

// ViewController::safeAreaInsets of a screen inside cuts its area down to this rectangle, which is
// how the bar's height enters the screen's bottom inset. Without a window there are no window
// coordinates to give, so the answer is empty.
std::optional<Rect> TabBarController::uncoveredRectInWindow() const {
    auto v = viewIfLoaded();
    if (!v || !v->window() || !bar_) return std::nullopt;
    Rect mine = v->convertRectTo(v->bounds(), nullptr);
    Rect barRect = bar_->convertRectTo(bar_->bounds(), nullptr);
    return Rect{mine.x(), mine.y(), mine.width(), barRect.minY() - mine.y()};
}

std::vector<std::shared_ptr<ViewController>> TabBarController::appearanceChildren() const {
    // Appearance calls are passed on to the selected tab alone; the others are off screen.
    if (auto s = selectedViewController()) return {s};
    return {};
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    // With no tabs, index 0 is out of range too, so the answer is null.
    return selected_ < tabs_.size() ? tabs_[selected_] : nullptr;
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool) {
    bool visible = appearance() == Appearance::appeared;
    auto old = selectedViewController();
    // Screens missing from the new list are taken down first, while tabs_ still holds them. The
    // selection is kept as an index, not as a screen.
    for (auto& c : tabs_)
        if (std::find(controllers.begin(), controllers.end(), c) == controllers.end()) {
            if (c == old && visible) {
                c->beginAppearanceTransition(false, false);
                c->endAppearanceTransition();
            }
            if (c->isViewLoaded() && c->view()->superview() == viewIfLoaded()) c->view()->removeFromSuperview();
            c->removeFromParent();
        }
    tabs_ = std::move(controllers);
    for (auto& c : tabs_) {
        // addChild ignores a screen that is already a child here, so tabs that stay are not added
        // twice.
        addChild(c);
        c->didMoveToParent(this);
    }
    // With index 3 selected, a new list of two tabs falls back to the first.
    if (selected_ >= tabs_.size()) selected_ = 0;
    refreshBar();
    auto now = selectedViewController();
    if (now != old && visible && now) {
        // The new screen hears viewWillAppear before its view goes in and viewDidAppear after.
        now->beginAppearanceTransition(true, false);
        showSelected();
        now->endAppearanceTransition();
    } else {
        showSelected();
    }
}

void TabBarController::setSelectedIndex(std::size_t index) {
    if (index >= tabs_.size() || index == selected_) return;
    bool visible = appearance() == Appearance::appeared;
    auto old = selectedViewController();
    auto next = tabs_[index];
    if (isViewLoaded()) next->view();  // the new tab loads before any appearance call
    // Both screens begin their transition before the views change and end it afterwards, so the
    // "did" calls find the new arrangement in place.
    if (visible) {
        if (old) old->beginAppearanceTransition(false, false);
        next->beginAppearanceTransition(true, false);
    }
    selected_ = index;
    showSelected();
    refreshBar();
    if (visible) {
        if (old) old->endAppearanceTransition();
        next->endAppearanceTransition();
    }
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& controller) {
    auto it = std::find(tabs_.begin(), tabs_.end(), controller);
    if (it != tabs_.end()) setSelectedIndex(static_cast<std::size_t>(it - tabs_.begin()));
}

void TabBarController::userTapped(std::size_t index) {
    if (index >= tabs_.size()) return;
    // The callbacks below may release this controller or replace its tabs, so both it and the
    // target are held until the end.
    auto self = platform::strongSelf(this);
    auto target = tabs_[index];
    if (shouldSelect && !shouldSelect(*this, *target)) return;
    // Tapping the tab already shown takes its stack back to its first screen, as the phone does.
    if (index == selected_) {
        if (auto stack = std::dynamic_pointer_cast<NavigationController>(target);
            stack && stack->viewControllers().size() > 1)
            stack->popToRootViewController(true);
    }
    // For the tab already shown this returns at once, yet didSelect is still told of the tap.
    setSelectedIndex(index);
    if (didSelect) didSelect(*this, *target);
}

void TabBarController::refreshBar() {
    if (!bar_) return;
    std::vector<std::shared_ptr<TabBarItem>> items;
    for (auto& c : tabs_) {
        c->tabBarItem();
        c->tabBarItem().onChange = platform::bindWeak(this, &TabBarController::refreshBar);
        // This pointer points at the item but shares ownership of the controller that owns it, so
        // the item lives as long as the list does.
        items.push_back(std::shared_ptr<TabBarItem>(c, &c->tabBarItem()));
    }
    bar_->setItems(items, selected_, platform::bindWeak(this, &TabBarController::userTapped));
}

void TabBarController::showSelected() {
    auto v = viewIfLoaded();
    // Before the view loads there is nothing to swap; loadView calls this again and shows whatever
    // is selected by then.
    if (!v) return;
    auto selected = selectedViewController();
    for (auto& c : tabs_)
        if (c != selected && c->isViewLoaded() && c->view()->superview() == v) c->view()->removeFromSuperview();
    if (selected) {
        auto content = selected->view();
        // A view already in place is not inserted again, and a new one goes below the bar so that
        // the bar stays visible.
        if (content->superview() != v) v->insertSubviewBelow(content, *tabBar());
        content->setFrame(v->bounds());
    }
    v->setNeedsLayout();
}

}  // namespace ui
