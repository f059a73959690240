/*
 * Builds the views the mailbox-connection screens are laid out from. makeRootView installs its
 * view in the controller, while labels and close buttons come back with no parent and no position,
 * so the caller adds them to a view and then ties them down with constraints. activate switches
 * those on, and closeButton uses it for its own size.
 */
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SyncEmailsViews.h"

#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/UI/App/Application.h"

namespace syncemails {

std::shared_ptr<ui::View> makeRootView(ui::ViewController& controller, Background background) {
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    if (background == Background::blue) {
        root->setBackgroundColor(ui::Color::rgba(41 / 255.0, 60 / 255.0, 159 / 255.0, 1));
        setBlueGradient(*root);
    } else {
        root->setBackgroundColor(ui::Color::whiteColor());
    }
    // The controller already holds the root on return; the pointer is handed back for adding
    // subviews.
    controller.setView(root);
    return root;
}

std::shared_ptr<ui::Label> wrappingLabel(const std::string& identifier) {
    auto label = ui::Label::create();
    label->setNumberOfLines(0);
    label->setAccessibilityIdentifier(identifier);
    // Otherwise constraints derived from the frame would clash with the caller's own.
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    return label;
}

std::shared_ptr<ui::Button> closeButton(const std::string& identifier, const ui::Color& color,
                                        std::function<void()> action) {
    auto button = ui::Button::create(ui::Button::Type::custom);
    button->setTitle("\xC3\x97");  // the multiplication sign, drawn as a cross
    button->setTitleColor(color);
    button->titleLabel()->setFont(appFont(DefaultFont::light, 34));
    button->setAccessibilityIdentifier(identifier);
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    // An empty action makes the tap do nothing instead of throwing. The button keeps the action,
    // so a strong pointer to the screen captured in it would keep that screen alive too.
    button->addAction(ui::ControlEvent::touchUpInside, [action = std::move(action)](ui::Control&) {
        if (action) action();
    });
    activate(
        {button->widthAnchor().constraintEqualToConstant(44), button->heightAnchor().constraintEqualToConstant(44)});
    return button;
}

void activate(std::initializer_list<std::shared_ptr<ui::LayoutConstraint>> constraints) {
    // Entries are dereferenced unchecked, so each must be non-null.
    for (const auto& constraint : constraints) constraint->setActive(true);
}

}  // namespace syncemails
