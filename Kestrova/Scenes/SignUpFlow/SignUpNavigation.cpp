#include "Kestrova/Scenes/SignUpFlow/SignUpNavigation.h"

#include "Kestrova/Shared/DefaultFont.h"
#include "Kestrova/Shared/Extensions/FontExtensions.h"
#include "Platform/UI/NavigationController.h"

std::shared_ptr<ui::BarButtonItem> makeSignUpNextItem(const std::string& title, double disabledAlpha,
                                                      const std::string& accessibilityIdentifier,
                                                      std::function<void()> action) {
    auto item = ui::BarButtonItem::create(title, std::move(action));
    item->accessibilityIdentifier = accessibilityIdentifier;
    ui::TextAttributes normal;
    normal.font = appFont(DefaultFont::medium, 17);
    normal.foregroundColor = ui::Color::whiteColor();
    item->setTitleTextAttributes(normal, ui::ControlState::normal);
    item->setTitleTextAttributes(normal, ui::ControlState::highlighted);
    ui::TextAttributes disabled = normal;
    disabled.foregroundColor = ui::Color::white(1.0, disabledAlpha);
    item->setTitleTextAttributes(disabled, ui::ControlState::disabled);
    item->setEnabled(false);
    return item;
}

void pushSignUpStep(const std::shared_ptr<ui::ViewController>& from, const std::shared_ptr<ui::ViewController>& next) {
    if (!from || !next) return;
    if (auto stack = from->navigationController()) stack->pushViewController(next, true);
}
