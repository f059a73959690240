#include "Kestrova/Scenes/SignUpFlow/SignUpNavigation.h"

#include "Kestrova/Shared/Appearance.h"
#include "Kestrova/Shared/DefaultFont.h"
#include "Kestrova/Shared/Extensions/FontExtensions.h"
#include "Kestrova/Shared/Extensions/LabelExtensions.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"

SignUpStepLayout makeSignUpStepLayout(ui::ViewController& controller, const std::string& pageCount, bool scrolls,
                                      const std::string& accessibilityPrefix) {
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    controller.setView(root);
    SignUpStepLayout layout;
    layout.content = root;
    if (scrolls) {
        layout.scrollView = ui::ScrollView::create();
        layout.scrollView->showsVerticalScrollIndicator = false;
        layout.scrollView->setAccessibilityIdentifier(accessibilityPrefix + "ScrollView");
        layout.scrollView->setTranslatesAutoresizingMaskIntoConstraints(false);
        root->addSubview(layout.scrollView);
        layout.content = ui::View::create();
        layout.content->setTranslatesAutoresizingMaskIntoConstraints(false);
        layout.scrollView->addSubview(layout.content);
        activateConstraints({
            layout.scrollView->topAnchor().constraintEqualTo(root->topAnchor()),
            layout.scrollView->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
            layout.scrollView->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
            layout.scrollView->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
            layout.content->topAnchor().constraintEqualTo(layout.scrollView->topAnchor()),
            layout.content->leadingAnchor().constraintEqualTo(layout.scrollView->leadingAnchor()),
            layout.content->widthAnchor().constraintEqualTo(root->widthAnchor()),
            layout.content->heightAnchor().constraintEqualTo(root->heightAnchor()),
        });
    }
    layout.pageCount = ui::Label::create();
    layout.pageCount->setAccessibilityIdentifier(accessibilityPrefix + "PageCount");
    layout.pageCount->setTranslatesAutoresizingMaskIntoConstraints(false);
    setStyleAndText(*layout.pageCount, ::Appearance::Style::onboardingPage, pageCount, 0, ui::Color::white(1.0, 0.7));
    layout.content->addSubview(layout.pageCount);
    layout.title = ui::Label::create();
    layout.title->setNumberOfLines(0);
    layout.title->setAccessibilityIdentifier(accessibilityPrefix + "Title");
    layout.title->setTranslatesAutoresizingMaskIntoConstraints(false);
    layout.content->addSubview(layout.title);
    // Below the navigation bar, in the left margin the form's fields share.
    activateConstraints({
        layout.pageCount->topAnchor().constraintEqualTo(root->topAnchor(), 88),
        layout.pageCount->leadingAnchor().constraintEqualTo(layout.content->leadingAnchor(), 32),
        layout.title->topAnchor().constraintEqualTo(layout.pageCount->bottomAnchor(), 8),
        layout.title->leadingAnchor().constraintEqualTo(layout.content->leadingAnchor(), 32),
        layout.content->trailingAnchor().constraintEqualTo(layout.title->trailingAnchor(), 32),
    });
    return layout;
}

void activateConstraints(std::initializer_list<std::shared_ptr<ui::LayoutConstraint>> constraints) {
    for (const auto& constraint : constraints) constraint->setActive(true);
}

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
