/*
 * Rewrites a navigation controller's stack and switches its bar between a patterned, a clear and a
 * large-title look. The looks paint the bar and the application's status bar view together so that
 * the two match. That status bar view belongs to the application, not to this controller, so a
 * colour set here stays after the controller is gone.
 */
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"

#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/GeneratedImages.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Text/TextAttributes.h"

std::shared_ptr<ui::ViewController> previousViewController(const ui::NavigationController& navigation) {
    const auto& stack = navigation.viewControllers();
    // The size is unsigned, so without this check subtracting 2 from a shorter stack would wrap
    // round.
    if (stack.size() < 2) return nullptr;
    return stack[stack.size() - 2];
}

bool replacePreviousViewControllerThenPop(ui::NavigationController& navigation,
                                          const std::shared_ptr<ui::ViewController>& viewController, bool animated) {
    auto stack = navigation.viewControllers();
    if (stack.size() < 2) return false;
    // With A, B, C and a new X, removing B leaves A, C, and inserting before the last gives A, X,
    // C. The pop then removes C and shows X.
    stack.erase(stack.end() - 2);
    stack.insert(stack.end() - 1, viewController);
    // Set without animation, so the pop is the only transition that can be seen.
    navigation.setViewControllers(std::move(stack), false);
    navigation.popViewController(animated);
    return true;
}

void setNavigationBarBackgroundPatternImage(ui::NavigationController& navigation,
                                            const std::shared_ptr<ui::Image>& backgroundPatternImage) {
    auto pattern = ui::Color::pattern(backgroundPatternImage);
    if (auto statusBar = ui::Application::shared().statusBarView()) statusBar->setBackgroundColor(pattern);
    const auto& bar = navigation.navigationBar();
    bar->setBarTintColor(pattern);
    bar->setBackgroundColor(pattern);
}

void makeNavigationBarClear(ui::NavigationController& navigation) {
    const auto& bar = navigation.navigationBar();
    // A transparent image, not null: null means no background image, which revertNavBarClearProps
    // uses to let the tint show again.
    bar->setBackgroundImage(ui::Image::filled({1, 1}, ui::Color::clearColor()));
    bar->setShadowImage(nullptr);
    bar->setBackgroundColor(std::nullopt);
    bar->setTranslucent(true);
    bar->setClipsToBounds(true);
    if (auto statusBar = ui::Application::shared().statusBarView()) statusBar->setBackgroundColor(std::nullopt);
}

void revertNavBarClearProps(ui::NavigationController& navigation) {
    const auto& bar = navigation.navigationBar();
    bar->setBackgroundImage(nullptr);
    bar->setShadowImage(nullptr);
    bar->setTranslucent(false);
    // Goes back to the blue gradient whatever the bar had before; a screen with another pattern
    // must set it again afterwards.
    setNavigationBarBackgroundPatternImage(navigation, setBlueNavBarGradient());
}

void enableLargeTitle(ui::NavigationController& navigation, const std::shared_ptr<ui::Image>& backgroundPatternImage) {
    // Comes before the system check, so the pattern applies even where large titles are not
    // supported. Null keeps the current background.
    if (backgroundPatternImage) setNavigationBarBackgroundPatternImage(navigation, backgroundPatternImage);
    if (!systemSupportsLargeTitles()) return;
    const auto& bar = navigation.navigationBar();
    bar->setPrefersLargeTitles(true);
    navigation.navigationItem().setLargeTitleDisplayMode(ui::NavigationItem::LargeTitleDisplayMode::always);
    ui::TextAttributes attributes;
    attributes.foregroundColor = ui::Color::whiteColor();
    attributes.font = appFont(DefaultFont::medium, 30);
    bar->setLargeTitleTextAttributes(attributes);
}

void disableLargeTitle(ui::NavigationController& navigation) {
    // Only the two title settings change below; the pattern and title attributes from
    // enableLargeTitle stay.
    if (!systemSupportsLargeTitles()) return;
    navigation.navigationBar()->setPrefersLargeTitles(false);
    navigation.navigationItem().setLargeTitleDisplayMode(ui::NavigationItem::LargeTitleDisplayMode::never);
}

void addShadowBelow(ui::NavigationController& navigation, const ui::Color& color) {
    auto& layer = navigation.navigationBar()->layer();
    layer.shadowColor = color;
    layer.shadowOpacity = 0.4;
    layer.shadowOffset = {0, 2};
    layer.shadowRadius = 12;
    // The shadow falls outside the bar's bounds, so masking to them would cut it off.
    layer.masksToBounds = false;
    navigation.navigationBar()->setNeedsDisplay();
}
