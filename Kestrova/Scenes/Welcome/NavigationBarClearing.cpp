/*
 * Makes a navigation stack's bar see-through by replacing its background and shadow images with a
 * clear one-by-one image and clearing its colours, then clears the status bar's background.
 */
#include "Kestrova/Scenes/Welcome/NavigationBarClearing.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationBar.h"

void clearNavigationBar(ui::NavigationController& stack) {
    auto clear = ui::Image::filled({1, 1}, ui::Color::clearColor());
    const auto& bar = stack.navigationBar();
    bar->setBackgroundImage(clear);
    bar->setShadowImage(clear);
    bar->setBarTintColor(std::nullopt);
    bar->setBackgroundColor(ui::Color::clearColor());
    bar->setTranslucent(true);
    bar->setClipsToBounds(true);
    // Skipped when the application has no status bar view to give.
    if (auto statusBar = ui::Application::shared().statusBarView()) statusBar->setBackgroundColor(ui::Color::clearColor());
}
