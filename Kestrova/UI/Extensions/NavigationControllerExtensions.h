#pragma once
// Operations screens call on their own navigation stack: back to the first screen of a kind, reading and
// replacing the screen below the top, removing every screen of a kind, and the bar's looks (the blue
// gradient shared with the status bar, a clear bar over content, large titles, a shadow below the bar).
// Main thread only.

#include <memory>
#include <vector>

#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Navigation/NavigationController.h"

// Pops to the controller nearest the root that is a T (or derives from it); false, with the stack
// unchanged, when there is none.
template <typename T>
bool popToSpecifiedViewController(ui::NavigationController& navigation, bool animated) {
    for (const auto& controller : navigation.viewControllers()) {
        if (dynamic_cast<T*>(controller.get())) {
            navigation.popToViewController(*controller, animated);
            return true;
        }
    }
    return false;
}

// Removes every controller that is a T (or derives from it), without animation; an untouched stack when
// none is.
template <typename T>
void removeViewControllerFromNavigationStack(ui::NavigationController& navigation) {
    std::vector<std::shared_ptr<ui::ViewController>> kept;
    for (const auto& controller : navigation.viewControllers()) {
        if (!dynamic_cast<T*>(controller.get())) kept.push_back(controller);
    }
    if (kept.size() != navigation.viewControllers().size()) navigation.setViewControllers(std::move(kept), false);
}

// The controller just below the top; null on a stack of fewer than two.
std::shared_ptr<ui::ViewController> previousViewController(const ui::NavigationController& navigation);
// Puts `viewController` in place of the one below the top and pops the top, so it shows; false, with no
// change, on a stack of fewer than two.
bool replacePreviousViewControllerThenPop(ui::NavigationController& navigation,
                                          const std::shared_ptr<ui::ViewController>& viewController, bool animated);

// The image tiled behind the status bar and as the bar's tint and background.
void setNavigationBarBackgroundPatternImage(ui::NavigationController& navigation,
                                            const std::shared_ptr<ui::Image>& backgroundPatternImage);
// A see-through bar that clips its content, over a status bar without background.
void makeNavigationBarClear(ui::NavigationController& navigation);
// The opaque blue gradient bar again (clipping stays on).
void revertNavBarClearProps(ui::NavigationController& navigation);
// Large white titles (from system version 11 on), over the image when one is given.
void enableLargeTitle(ui::NavigationController& navigation,
                      const std::shared_ptr<ui::Image>& backgroundPatternImage = nullptr);
// No large titles (from system version 11 on).
void disableLargeTitle(ui::NavigationController& navigation);
// A soft shadow of the colour below the bar.
void addShadowBelow(ui::NavigationController& navigation, const ui::Color& color);
