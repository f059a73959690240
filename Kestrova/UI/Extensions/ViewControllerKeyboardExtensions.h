#pragma once
// How a screen follows the keyboard: its own handlers for one of the keyboard's show notifications and for its
// will-hide notification, registered for as long as the screen keeps the tokens. Screens that scroll or shift their
// form for the keyboard use this rather than observers of their own. Main thread only.

#include <vector>

#include "Platform/Core/BindWeak.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/App/Application.h"

// Observes the keyboard's `showNotification` and its will-hide notification for as long as the tokens live;
// the handlers run only while the controller does.
template <typename Controller>
std::vector<platform::NotificationToken> observeKeyboard(Controller& controller, const char* showNotification,
                                                         void (Controller::*onShow)(const platform::Notification&),
                                                         void (Controller::*onHide)(const platform::Notification&)) {
    auto& center = platform::NotificationCenter::defaultCenter();
    std::vector<platform::NotificationToken> tokens;
    tokens.push_back(center.addObserver(showNotification, platform::bindWeak(&controller, onShow)));
    tokens.push_back(center.addObserver(ui::KeyboardWillHideNotification, platform::bindWeak(&controller, onHide)));
    return tokens;
}
