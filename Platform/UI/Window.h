#pragma once
// The root of a view tree shown on screen: it keeps the first responder and
// collects repaint requests. A window is one canvas; see the application for
// how it reaches the screen.

#include <memory>

#include "Platform/UI/View.h"

namespace ui {

class Window : public View {
public:
    static std::shared_ptr<Window> create(const Rect& frame);
    explicit Window(const Rect& frame);
    ~Window() override;

    std::shared_ptr<Responder> firstResponder() const { return firstResponder_.lock(); }
    // Asks the current first responder to resign, then makes `responder` first.
    // False when either side refuses.
    bool makeFirstResponder(const std::shared_ptr<Responder>& responder);
    // Resigns the first responder if it allows it (`force` ignores a refusal).
    bool endEditing(bool force);

    bool needsDisplay() const { return needsDisplay_; }
    virtual void setNeedsDisplay();
    // Called after painting.
    void clearNeedsDisplay() { needsDisplay_ = false; }

    std::string className() const override { return "Window"; }

protected:
    std::shared_ptr<Window> responderWindow() const override;

private:
    friend class Responder;
    std::weak_ptr<Responder> firstResponder_;
    bool needsDisplay_ = true;
};

}  // namespace ui
