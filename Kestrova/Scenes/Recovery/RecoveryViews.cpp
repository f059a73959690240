#include "Kestrova/Scenes/Recovery/RecoveryViews.h"

#include "Kestrova/UI/Appearance.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Text/TextAttributes.h"

namespace recovery {

ui::Color gradientTop() { return ui::Color::rgba(0, 8 / 255.0, 55 / 255.0, 1); }
ui::Color gradientBottom() { return ui::Color::rgba(41 / 255.0, 60 / 255.0, 159 / 255.0, 1); }
ui::Color activeBlue() { return ui::Color::rgba(115 / 255.0, 152 / 255.0, 1.0, 1.0); }

std::shared_ptr<ui::View> makeRootView(ui::ViewController& controller) {
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    root->setBackgroundColor(gradientTop());
    controller.setView(root);
    return root;
}

void paintGradient(ui::View& view) { backgroundWithGradient(view, gradientTop(), gradientBottom()); }

std::shared_ptr<ui::Label> heading(const std::string& text, const std::string& identifier) {
    auto label = ui::Label::create();
    label->setNumberOfLines(0);
    setStyleAndText(*label, ::Appearance::Style::corvaneTitle2, text, 0.5, ui::Color::whiteColor());
    label->setAccessibilityIdentifier(identifier);
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    return label;
}

std::shared_ptr<ui::Label> bodyText(const std::string& text, const std::string& identifier) {
    auto label = ui::Label::create();
    label->setNumberOfLines(0);
    setStyleAndText(*label, ::Appearance::Style::corvaneBody, text, 0, ui::Color::white(1.0, 0.85));
    label->setAccessibilityIdentifier(identifier);
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    return label;
}

std::shared_ptr<ui::Button> choiceButton(const std::string& title, const std::string& identifier) {
    auto button = ui::Button::create(ui::Button::Type::custom);
    button->setTitle(title);
    button->setTitleColor(ui::Color::whiteColor());
    button->titleLabel()->setFont(appFont(DefaultFont::medium, 17));
    button->setBackgroundColor(ui::Color::white(1.0, 0.08));
    button->layer().cornerRadius = 8;
    button->layer().borderWidth = 1;
    button->layer().borderColor = ui::Color::white(1.0, 0.6);
    button->setAccessibilityIdentifier(identifier);
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    return button;
}

std::shared_ptr<ui::Button> linkButton(const std::string& title, const std::string& identifier) {
    auto button = ui::Button::create(ui::Button::Type::custom);
    button->setTitle(title);
    button->setTitleColor(activeBlue());
    button->titleLabel()->setFont(appFont(DefaultFont::medium, 15));
    button->setAccessibilityIdentifier(identifier);
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    return button;
}

ScrollingForm makeScrollingForm(ui::View& root, const std::string& identifier) {
    ScrollingForm made{ui::ScrollView::create(), ui::View::create()};
    made.scrollView->showsVerticalScrollIndicator = false;
    made.scrollView->setAccessibilityIdentifier(identifier);
    made.scrollView->setTranslatesAutoresizingMaskIntoConstraints(false);
    root.addSubview(made.scrollView);
    made.form->setTranslatesAutoresizingMaskIntoConstraints(false);
    made.scrollView->addSubview(made.form);
    for (const auto& constraint : {
             made.scrollView->topAnchor().constraintEqualTo(root.topAnchor()),
             made.scrollView->bottomAnchor().constraintEqualTo(root.bottomAnchor()),
             made.scrollView->leadingAnchor().constraintEqualTo(root.leadingAnchor()),
             made.scrollView->trailingAnchor().constraintEqualTo(root.trailingAnchor()),
             made.form->topAnchor().constraintEqualTo(made.scrollView->topAnchor()),
             made.form->leadingAnchor().constraintEqualTo(made.scrollView->leadingAnchor()),
             made.form->widthAnchor().constraintEqualTo(root.widthAnchor()),
             made.form->heightAnchor().constraintEqualTo(root.heightAnchor()),
         }) {
        constraint->setActive(true);
    }
    return made;
}

void styleBarItemTitle(ui::BarButtonItem& item) {
    ui::TextAttributes normal;
    normal.font = appFont(DefaultFont::medium, 17);
    normal.foregroundColor = ui::Color::whiteColor();
    item.setTitleTextAttributes(normal, ui::ControlState::normal);
    ui::TextAttributes disabled = normal;
    disabled.foregroundColor = ui::Color::white(1.0, 0.4);
    item.setTitleTextAttributes(disabled, ui::ControlState::disabled);
}

void clearBarWithBackArrow(ui::ViewController& controller, const std::string& identifier,
                           std::function<void()> action) {
    if (auto stack = controller.navigationController()) makeNavigationBarClear(*stack);
    controller.navigationItem().setTitle(std::string());
    controller.navigationItem().setHidesBackButton(true);
    setStandardBackArrow(controller, std::move(action));
    if (auto item = controller.navigationItem().leftBarButtonItem()) item->accessibilityIdentifier = identifier;
}

}  // namespace recovery
