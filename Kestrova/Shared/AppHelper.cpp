/*
 * Walks from the key window's root to the screen the user sees. The chain of presented controllers
 * is followed to its end first, and only the controller found there is opened up as a tab bar or
 * navigation stack.
 */
#include "Kestrova/Shared/AppHelper.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/Window.h"

std::shared_ptr<ui::ViewController> AppHelper::topViewController() {
    auto window = ui::Application::shared().keyWindow();
    if (!window) return nullptr;
    auto top = window->rootViewController();
    if (!top) return nullptr;
    while (auto presented = top->presentedViewController()) top = presented;
    if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(top)) {
        auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController());
        if (!navigation) return tabs;
        auto last = navigation->topViewController();
        // An empty navigation stack has no top screen, so the navigation controller itself is
        // returned.
        return last ? last : navigation;
    }
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(top)) {
        auto last = navigation->topViewController();
        return last ? last : navigation;
    }
    return top;
}
