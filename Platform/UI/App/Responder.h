#pragma once
// An object that takes part in event handling: it can become the window's
// first responder (focus) and passes touches it does not handle along the
// responder chain (view → superview or its controller → … → window).

#include <memory>
#include <vector>

#include "Platform/Core/Object.h"
#include "Platform/UI/App/Export.h"
#include "Platform/UI/Layout/Geometry.h"

namespace ui {

class View;
class Window;

struct PLATFORM_UI_API Touch {
    enum class Phase { began, moved, stationary, ended, cancelled };
    Phase phase = Phase::began;
    Point locationInWindow;
    Point previousLocationInWindow;
    int tapCount = 1;
    double timestamp = 0;
    // The view the touch began in.
    std::weak_ptr<View> view;
    std::weak_ptr<Window> window;
    // The touch's location in `view`'s coordinates (window coordinates when null).
    Point location(const View* in) const;
};

class PLATFORM_UI_API Responder : public platform::Object {
public:
    virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    // True when this object is the first responder afterwards.
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    // Text inputs take the keyboard while they are first responder.
    virtual bool wantsKeyboard() const { return false; }
    // A bar shown while this object is first responder, docked at the bottom
    // of the window (the desktop's keyboard is a hardware one, on no screen).
    virtual std::shared_ptr<View> inputAccessoryView() const { return nullptr; }
    // Asks the window to show this first responder's accessory view afresh.
    void reloadInputViews();

    // Default: hand the touches to the next responder.
    virtual void touchesBegan(const std::vector<Touch>& touches);
    virtual void touchesMoved(const std::vector<Touch>& touches);
    virtual void touchesEnded(const std::vector<Touch>& touches);
    virtual void touchesCancelled(const std::vector<Touch>& touches);

protected:
    // The window whose first responder this object can be; null when it is in none.
    virtual std::shared_ptr<Window> responderWindow() const { return nullptr; }
    // Focus changes the object itself reacts to (fields start and end editing).
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}
    friend class Window;
};

}  // namespace ui
