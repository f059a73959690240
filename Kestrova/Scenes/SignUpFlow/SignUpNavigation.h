#pragma once
// What the sign-up profile steps share on screen: the layout every step starts from (the blue background, the
// step count and the heading at the top, inside a scroll view on the steps that scroll for the keyboard), the
// forward item on the right of the navigation bar (the app font's medium face at 17 points, white, and white at
// the step's own alpha while disabled); the steps follow the keyboard with observeKeyboard
// (ViewControllerKeyboardExtensions.h). Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Kestrova/UI/Extensions/ViewControllerKeyboardExtensions.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Navigation/ViewController.h"

struct SignUpStepLayout {
    // Null on a step that does not scroll.
    std::shared_ptr<ui::ScrollView> scrollView;
    // Where the step puts its controls: the scroll view's content, or the root view.
    std::shared_ptr<ui::View> content;
    std::shared_ptr<ui::Label> pageCount;
    // Empty; the step styles its own heading.
    std::shared_ptr<ui::Label> title;
};

// Makes the controller's root view (the device's screen size) with the step count and an empty heading.
SignUpStepLayout makeSignUpStepLayout(ui::ViewController& controller, const std::string& pageCount, bool scrolls,
                                      const std::string& accessibilityPrefix);

// Created disabled, with `accessibilityIdentifier` for the test driver.
std::shared_ptr<ui::BarButtonItem> makeSignUpNextItem(const std::string& title, double disabledAlpha,
                                                      const std::string& accessibilityIdentifier,
                                                      std::function<void()> action);
