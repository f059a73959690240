/*
 * Builds the common frame of a sign-up step and its forward item. The layout function installs a
 * new root view on the controller, optionally puts a scroll view with its own content view inside,
 * and adds the step header to whichever view holds the content. Callers place their controls in
 * the returned content view and enable the item themselves.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpNavigation.h"

#include "Kestrova/Scenes/SignUpFlow/SignUpVerificationViews.h"
#include "Platform/UI/App/Application.h"

SignUpStepLayout makeSignUpStepLayout(ui::ViewController& controller, const std::string& pageCount, bool scrolls,
                                      const std::string& accessibilityPrefix) {
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    controller.setView(root);
    SignUpStepLayout layout;
    // The root serves as content unless the step scrolls, so the header code below works the same
    // for both.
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
        // Both views are already in the tree, as constraints between them need a common ancestor.
        // The content takes its width and height from the root, not from the scroll view, so it is
        // exactly one screen in size.
        signupviews::activate({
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
    // Below the navigation bar, in the left margin the form's fields share.
    auto header = signupviews::addStepHeader(*layout.content, pageCount, accessibilityPrefix);
    layout.pageCount = header.counter;
    layout.title = header.title;
    return layout;
}

std::shared_ptr<ui::BarButtonItem> makeSignUpNextItem(const std::string& title, double disabledAlpha,
                                                      const std::string& accessibilityIdentifier,
                                                      std::function<void()> action) {
    auto item = ui::BarButtonItem::create(title, std::move(action));
    item->accessibilityIdentifier = accessibilityIdentifier;
    signupviews::styleNextItem(*item, disabledAlpha);
    // Starts off because a new step has no valid input yet.
    item->setEnabled(false);
    return item;
}
