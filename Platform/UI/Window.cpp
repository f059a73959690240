#include "Platform/UI/Window.h"

namespace ui {

std::shared_ptr<Window> Window::create(const Rect& frame) {
    auto window = std::make_shared<Window>(frame);
    window->setWindowRecursively(window);
    return window;
}

Window::Window(const Rect& frame) : View(frame) {}
Window::~Window() = default;

std::shared_ptr<Window> Window::responderWindow() const {
    return std::static_pointer_cast<Window>(platform::strongSelf(const_cast<Window*>(this)));
}

bool Window::makeFirstResponder(const std::shared_ptr<Responder>& responder) {
    auto current = firstResponder_.lock();
    if (current == responder) return true;
    if (current) {
        if (!current->canResignFirstResponder()) return false;
        firstResponder_.reset();
        current->didResignFirstResponder();
    }
    if (!responder) return true;
    firstResponder_ = responder;
    responder->didBecomeFirstResponder();
    return true;
}

bool Window::endEditing(bool force) {
    auto current = firstResponder_.lock();
    if (!current) return true;
    if (!force && !current->canResignFirstResponder()) return false;
    firstResponder_.reset();
    current->didResignFirstResponder();
    return true;
}

void Window::setNeedsDisplay() { needsDisplay_ = true; }

}  // namespace ui
