/*
 * Asks the window for focus on a responder's behalf and hands unhandled touches to the next
 * responder. The window holds the one reference to the first responder, so nothing about focus is
 * stored here.
 */
#include "Platform/UI/App/Responder.h"

#include "Platform/UI/App/Window.h"

namespace ui {

bool Responder::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    auto window = responderWindow();
    if (!window || !canBecomeFirstResponder()) return false;
    // The window's call can succeed and its callbacks still move the focus on, so the second check
    // answers for the state afterwards.
    return window->makeFirstResponder(platform::strongSelf(this)) && isFirstResponder();
}

bool Responder::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    auto window = responderWindow();
    if (!canResignFirstResponder()) return false;
    return window->makeFirstResponder(nullptr);
}

bool Responder::isFirstResponder() const {
    auto window = responderWindow();
    return window && window->firstResponder().get() == this;
}

void Responder::reloadInputViews() {
    if (!isFirstResponder()) return;
    if (auto window = responderWindow()) window->updateInputViews();
}

// With no next responder the touches are dropped.
void Responder::touchesBegan(const std::vector<Touch>& touches) {
    if (auto next = nextResponder()) next->touchesBegan(touches);
}
void Responder::touchesMoved(const std::vector<Touch>& touches) {
    if (auto next = nextResponder()) next->touchesMoved(touches);
}
void Responder::touchesEnded(const std::vector<Touch>& touches) {
    if (auto next = nextResponder()) next->touchesEnded(touches);
}
void Responder::touchesCancelled(const std::vector<Touch>& touches) {
    if (auto next = nextResponder()) next->touchesCancelled(touches);
}

}  // namespace ui
