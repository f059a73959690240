#pragma once
// The root of a view tree shown on screen: the root view controller and what
// it presents, the first responder, touch and key delivery, and painting. Each
// visible window is one Qt widget whose canvas the tree paints on (offscreen
// in tests); layout and painting run on the main queue after changes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Views/View.h"

class QWidget;

namespace ui {

class GestureRecognizer;
class Image;
class ViewController;
namespace testing {
class UITestDriver;
}

class PLATFORM_UI_API Window : public View {
public:
    static std::shared_ptr<Window> create(const Rect& frame);
    // A window the size of the device profile's screen.
    static std::shared_ptr<Window> create();
    explicit Window(const Rect& frame);
    ~Window() override;

    std::shared_ptr<ViewController> rootViewController() const { return rootViewController_; }
    // The root's view fills the window; the root appears when the window is visible.
    void setRootViewController(std::shared_ptr<ViewController> controller);
    // Shows the window (its Qt widget) and makes it the application's key window.
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    bool isVisible() const { return visible_; }
    // The controller on top: the root's visible controller, following presentations.
    std::shared_ptr<ViewController> topViewController() const;

    std::shared_ptr<Responder> firstResponder() const { return firstResponder_.lock(); }
    // Asks the current first responder to resign, then makes `responder` first.
    // False when the current one refuses.
    bool makeFirstResponder(const std::shared_ptr<Responder>& responder);
    // Resigns the first responder if it allows it (`force` ignores a refusal).
    bool endEditing(bool force);

    // Shows the first responder's accessory view where it belongs (above the
    // keyboard or docked at the bottom) and takes down any other.
    void updateInputViews();
    const std::shared_ptr<View>& shownAccessoryView() const { return accessory_; }

    // Raw input, in window coordinates, as the platform's event system delivers it.
    void sendTouch(Touch::Phase phase, Point location);
    // Several fingers at once (a pinch); the first one picks the touched view.
    void sendTouches(Touch::Phase phase, const std::vector<Point>& locations);
    // Keyboard input for the first responder when it is a text input.
    void sendText(const std::string& text);
    void sendBackspace();
    void sendReturn();
    // The hardware keyboard's other keys. Caret keys go to the editing field (Shift selects; Up and Down act as
    // Home and End on its one line); Tab and Shift+Tab move between the screen's fields; arrows with no field
    // editing move the largest scroll view that can go that way, a page at a time when it pages. True when
    // something took the key.
    enum class Key { left, right, up, down, home, end, tab };
    bool sendKey(Key key, bool shift = false);
    // Escape and Alt+Left: what the top screen's own way back does. An alert takes its cancel action; a screen on a
    // stack with its bar showing goes back through its back button, or through the left item that stands in the
    // back button's place (a custom "Back", a presented stack's "Cancel"). A screen that shows no way back stays.
    // True when something went back.
    bool sendBack();
    // The keyboard's edit commands (Ctrl+A, C, X, V) for the editing field.
    enum class EditCommand { selectAll, copy, cut, paste };
    bool sendEditCommand(EditCommand command);
    // Focus to the next (or previous) text field on screen, in reading order (rows top to bottom, each left to
    // right), wrapping around; fields that refuse to begin editing are passed over.
    bool focusNextField(bool backwards);

    // The desktop pointer, mapped onto touches the same way on every screen. The left button is one finger
    // (two with Shift, so a Shift double click is a two-finger double tap); the right button is a finger held
    // at least `longPressHold`, so any right click is a long press.
    enum class MouseButton { left, right };
    void sendMousePress(MouseButton button, Point location, bool shift = false);
    void sendMouseMove(Point location);
    void sendMouseRelease(MouseButton button, Point location);
    // Wheel notches (positive y: turned away from the user) scroll the scroll view under the pointer by
    // `wheelStep` points each, a page at a time when it pages, along the one axis it has when it has one. With
    // `pinch` (Ctrl) they spread two fingers about the pointer instead, by `pinchStep` a notch, a gesture that
    // ends once the wheel rests for `pinchRest`.
    void sendWheel(Point location, Point notches, bool pinch = false);
    static constexpr double longPressHold = 0.6;
    static constexpr double wheelStep = 40;
    static constexpr double pinchStep = 1.1;
    static constexpr double pinchRest = 0.3;

    bool needsDisplay() const { return needsDisplay_; }
    virtual void setNeedsDisplay();
    // Runs the pending layout pass and paints the canvas now.
    void displayIfNeeded();
    // The window, or one view of it, drawn now at `scale` pixels per point.
    std::shared_ptr<Image> snapshot(double scale = 1.0);
    std::shared_ptr<Image> snapshotOfView(View& view, double scale = 1.0);

    std::string className() const override { return "Window"; }

protected:
    std::shared_ptr<Window> responderWindow() const override;

private:
    friend class Responder;
    friend class testing::UITestDriver;
    struct Host;
    struct Pointer;
    std::unique_ptr<Pointer> pointer_;
    // The desktop widget showing the window, once it has been shown.
    QWidget* nativeWidget() const;
    void endPinch();
    std::weak_ptr<Responder> firstResponder_;
    std::shared_ptr<ViewController> rootViewController_;
    bool needsDisplay_ = true;
    bool displayScheduled_ = false;
    bool visible_ = false;
    std::unique_ptr<Host> host_;
    // The touch being delivered: its view and the recognisers that see it.
    std::shared_ptr<View> touchView_;
    std::vector<std::shared_ptr<GestureRecognizer>> touchRecognizers_;
    Point lastTouchLocation_;
    std::vector<Point> lastTouchLocations_;
    std::shared_ptr<View> accessory_;
};

// Runs `block` on the main queue once `window` has painted the frame it has to paint, and the turn after that,
// so that what fell due while the frame was painted (input, timers) goes first too: work that can wait for a
// screen's first frame. At once (on a later turn) when the window needs no frame, is hidden or is gone.
PLATFORM_UI_API void afterFrame(const std::weak_ptr<Window>& window, std::function<void()> block);

namespace testing {
// Test seam, for tests that run real engines on the app's real run loop: what the window's widget shows on the
// desktop, cut to the window's bounds at the widget's pixels per point (the image's scale): the canvas with the
// native widgets over it, the web engine's pages included, which a snapshot of the views never holds. Null while
// the window is not shown.
PLATFORM_UI_API std::shared_ptr<Image> grabShownWindow(const Window& window);
// Test seam: the desktop widget showing `window`, null while it is not shown; tests that ask Qt about the window
// (what assistive technology reads of it) start there.
PLATFORM_UI_API QWidget* hostWidget(const Window& window);
// Test seam: what runs after each paint of `window`'s canvas, once the frame is on screen (null: nothing).
PLATFORM_UI_API void setPaintedObserver(const Window& window, std::function<void()> observer);
// Test seam: the whole tree painted afresh, every view drawn (none putting back pixels it kept from an earlier paint),
// onto a canvas like the one the window shows, held against what the window's last paint left there: the number of
// pixels that differ, -1 while it is not shown.
PLATFORM_UI_API long pixelsUnlikeTheWholeTree(Window& window);
}  // namespace testing

}  // namespace ui
