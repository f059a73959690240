/*
 * Turns mouse, wheel and key input into touches, scrolling and focus changes for a tree of views,
 * and paints that tree. Mouse presses and wheel pinches become touches, which go to the gesture
 * recognisers first and then to the view that was hit; the pointer state decides which source may
 * send them. Focus is one weak reference to the first responder, and a change of it refreshes the
 * accessory bar and the keyboard state. A change to the tree queues one display call on the main
 * queue, which lays out, paints a kept canvas and puts it on screen.
 */
#include "Platform/UI/App/Window.h"

#include "Platform/Core/BindWeak.h"
#include "Platform/Dispatch/MainThreadBlockObserver.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <functional>

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Time/Date.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Views/Control.h"
#include "Platform/UI/App/GestureRecognizer.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/Navigation/BackIndicator.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Private/Accessibility.h"
#include "Platform/UI/Private/KeptPixels.h"
#include "Platform/UI/Private/QtSupport.h"
#include "Platform/UI/Private/WebEngine.h"
#include "Platform/UI/Private/WindowHost.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Navigation/TabBarController.h"
#include "Platform/UI/Text/TextField.h"
#include "Platform/UI/Text/TextView.h"
#include "Platform/UI/Navigation/ViewController.h"

namespace ui {

struct Window::Host {
    std::unique_ptr<detail::WindowHost> widget;
};

// The pointer's state between events: which button holds the touch, and the wheel's pinch while it turns.
struct Window::Pointer {
    // One holder at a time: while a button or the wheel's pinch has the touch, input from the
    // others is ignored, except that a new press first ends a pinch.
    enum class Holder { none, left, right, pinch };
    Holder holder = Holder::none;
    bool twoFingers = false;
    // Seconds since 1970, read when the right button is released to see how long it was down.
    double pressedAt = 0;
    // Goes up at a press, at a turn of a pinch and at a pinch's end. A delayed block remembers the
    // value it was queued with and does nothing if it has changed since.
    std::uint64_t generation = 0;
    Point pinchCenter;
    // Distance in points between the pinch's two imagined fingers, which lie left and right of the
    // centre.
    double pinchDistance = 0;
};

std::shared_ptr<Window> Window::create(const Rect& frame) {
    auto window = std::make_shared<Window>(frame);
    // Needs a shared pointer to the window, which does not exist until the constructor has
    // finished; hence a step after make_shared.
    window->setWindowRecursively(window);
    return window;
}

std::shared_ptr<Window> Window::create() {
    Size screen = Application::shared().deviceProfile().screenSize;
    return create({0, 0, screen.width, screen.height});
}

Window::Window(const Rect& frame) : View(frame), pointer_(std::make_unique<Pointer>()) {}

Window::~Window() {
    Application::shared().unregisterWindow(this);
    if (host_ && host_->widget) host_->widget->hide();
}

std::shared_ptr<Window> Window::responderWindow() const {
    return std::static_pointer_cast<Window>(platform::strongSelf(const_cast<Window*>(this)));
}

QWidget* Window::nativeWidget() const { return host_ ? host_->widget.get() : nullptr; }

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }

// The old controller is taken out fully before the new one goes in. Appearance calls are made only
// while the window is visible; for a hidden window makeKeyAndVisible makes them later. Null leaves
// the window without a root.
void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (controller == rootViewController_) return;
    auto old = rootViewController_;
    if (old) {
        if (visible_) old->beginAppearanceTransition(false, false);
        if (auto view = old->viewIfLoaded()) view->removeFromSuperview();
        if (visible_) old->endAppearanceTransition();
    }
    rootViewController_ = std::move(controller);
    if (!rootViewController_) return;
    auto view = rootViewController_->view();
    view->setFrame(bounds());
    if (visible_) rootViewController_->beginAppearanceTransition(true, false);
    // Index 0 puts the screen beneath subviews the window already has, such as the accessory bar.
    insertSubview(view, 0);
    if (visible_) rootViewController_->endAppearanceTransition();
}

// May be called again: the window is registered each time, but the widget and the appearance calls
// are left alone once it is visible.
void Window::makeKeyAndVisible() {
    auto self = std::static_pointer_cast<Window>(platform::strongSelf(this));
    Application::shared().registerWindow(self, true);
    if (visible_) return;
    visible_ = true;
    // The native widget is made at the first showing, so a window that is never shown costs none.
    if (!host_) {
        host_ = std::make_unique<Host>();
        host_->widget = std::make_unique<detail::WindowHost>(self);
        host_->widget->setWindowTitle("Kestrova");
        host_->widget->resize(static_cast<int>(std::ceil(bounds().width())),
                              static_cast<int>(std::ceil(bounds().height())));
    }
    if (rootViewController_) {
        rootViewController_->beginAppearanceTransition(true, false);
        rootViewController_->endAppearanceTransition();
    }
    host_->widget->show();
    // Must come after visible_ is set, since a hidden window notes the need but queues no frame.
    setNeedsDisplay();
}

// Follows the screen inwards from the root. At each step a presented controller goes before a
// navigation stack's top, and that before the selected tab: tabs, then the selected stack, then
// its top screen, then an alert presented on it answers the alert. Null without a root.
std::shared_ptr<ViewController> Window::topViewController() const {
    auto top = rootViewController_;
    while (top) {
        if (auto presented = top->presentedViewController()) {
            top = presented;
        } else if (auto nav = std::dynamic_pointer_cast<NavigationController>(top); nav && nav->topViewController()) {
            top = nav->topViewController();
        } else if (auto tabs = std::dynamic_pointer_cast<TabBarController>(top);
                   tabs && tabs->selectedViewController()) {
            top = tabs->selectedViewController();
        } else {
            break;
        }
    }
    return top;
}

bool Window::makeFirstResponder(const std::shared_ptr<Responder>& responder) {
    // The callbacks below run app code that may drop the last other reference to this window; this
    // one keeps it alive to the end.
    auto keep = platform::strongSelf(this);
    auto current = firstResponder_.lock();
    if (current == responder) return true;
    if (current) {
        // A refusal leaves everything as it was: the old responder keeps the focus and the new one
        // hears nothing.
        if (!current->canResignFirstResponder()) return false;
        // Cleared before the callback, so the old responder already finds isFirstResponder() false
        // while it reacts.
        firstResponder_.reset();
        current->didResignFirstResponder();
    }
    if (responder) {
        // Set before the callback for the same reason: the new responder sees itself focused, and
        // may pass the focus on from there.
        firstResponder_ = responder;
        responder->didBecomeFirstResponder();
    }
    updateInputViews();
    detail::accessibilityFocusChanged(*this);
    return true;
}

void Window::updateInputViews() {
    auto keep = platform::strongSelf(this);
    auto first = firstResponder_.lock();
    // A text input without an accessory of its own carries the one of the screen it sits on, as the
    // platform collects input views along the responder chain.
    std::shared_ptr<View> accessory;
    for (auto responder = first; responder && !accessory; responder = responder->nextResponder())
        accessory = responder->inputAccessoryView();
    bool keyboard = first && first->wantsKeyboard();
    // The old bar is removed only if it still sits in this window; one that has since been put
    // elsewhere is left there.
    if (accessory_ && accessory_ != accessory && accessory_->superview().get() == this)
        accessory_->removeFromSuperview();
    accessory_ = accessory;
    double accessoryHeight = accessory ? accessory->bounds().height() : 0;
    auto& app = Application::shared();
    if (accessory) {
        if (accessory->superview().get() != this) addSubview(accessory);
        else bringSubviewToFront(*accessory);
        // A hardware keyboard leaves the whole screen to the app: the bar docks at the bottom, editing or not.
        double bottom = bounds().height() - app.deviceProfile().safeAreaInsets.bottom;
        // With a window 800 high, a bottom inset of 34 and a bar of 44, the bottom is 766 and the
        // bar starts at 722.
        accessory->setFrame({0, bottom - accessoryHeight, bounds().width(), accessoryHeight});
    }
    // Told without focus as well, with false and a height of 0, so the last focused input's state
    // does not linger.
    app.updateKeyboard(keyboard, accessoryHeight);
}

// `force` skips the question whether the responder may resign. Having no first responder counts as
// success.
bool Window::endEditing(bool force) {
    auto current = firstResponder_.lock();
    if (!current) return true;
    if (!force && !current->canResignFirstResponder()) return false;
    firstResponder_.reset();
    current->didResignFirstResponder();
    updateInputViews();
    return true;
}

void Window::sendTouch(Touch::Phase phase, Point location) { sendTouches(phase, {location}); }

// The view and the recognisers are chosen once, when the touch begins, from the first location.
// Later phases go to the same ones wherever the fingers move, until the touch ends or is
// cancelled.
void Window::sendTouches(Touch::Phase phase, const std::vector<Point>& locations) {
    if (locations.empty()) return;
    auto self = std::static_pointer_cast<Window>(platform::strongSelf(this));
    Point location = locations.front();
    if (phase == Touch::Phase::began) {
        // The hit test reads frames, so pending layout has to be done first.
        layoutIfNeeded();
        touchView_ = hitTest(location);
        touchRecognizers_.clear();
        auto control = std::dynamic_pointer_cast<Control>(touchView_);
        Touch first;
        first.locationInWindow = first.previousLocationInWindow = location;
        first.timestamp = platform::Date::now().timeIntervalSince1970();
        first.window = self;
        first.view = touchView_;
        // Goes from the hit view outwards, so recognisers of inner views come first in the list
        // and see the touches first. That gives them the first chance to begin and make their
        // peers fail.
        for (auto v = touchView_; v; v = v->superview()) {
            for (auto& r : v->gestureRecognizers()) {
                // Decided for the whole touch: a recogniser enabled halfway through waits for the
                // next one.
                if (!r->isEnabled()) continue;
                // A control handles its own taps: taps recognised above it do not take them.
                if (control && control->isEnabled() && v != touchView_ &&
                    std::dynamic_pointer_cast<TapGestureRecognizer>(r))
                    continue;
                if (auto d = r->delegate.lock(); d && !d->gestureRecognizerShouldReceive(*r, first)) continue;
                touchRecognizers_.push_back(r);
            }
        }
        std::vector<std::weak_ptr<GestureRecognizer>> peers(touchRecognizers_.begin(), touchRecognizers_.end());
        // The list includes the recogniser itself. It holds weak references, as shared ones would
        // make recognisers keep one another alive.
        for (auto& r : touchRecognizers_) r->peers_ = peers;
        // Makes the previous location equal the current one at the beginning, so the first event
        // shows no movement.
        lastTouchLocations_ = locations;
    }
    std::vector<Touch> touches;
    for (std::size_t i = 0; i < locations.size(); ++i) {
        Touch touch;
        touch.phase = phase;
        touch.locationInWindow = locations[i];
        // Fingers are matched by their index. One that the last event did not have gets its own
        // location as the previous one, so it starts without a jump.
        touch.previousLocationInWindow = i < lastTouchLocations_.size() ? lastTouchLocations_[i] : locations[i];
        touch.timestamp = platform::Date::now().timeIntervalSince1970();
        touch.window = self;
        touch.view = touchView_;
        touches.push_back(touch);
    }
    lastTouchLocations_ = locations;
    lastTouchLocation_ = location;
    Touch touch = touches.front();
    touch.view = touchView_;
    Application::shared().reportTouch(touch);
    // Copies, because a handler may send touches itself and so change the members while the loops
    // below run.
    auto view = touchView_;
    auto recognizers = touchRecognizers_;
    switch (phase) {
    case Touch::Phase::began:
        for (auto& r : recognizers) r->touchesBegan(touches);
        if (view) view->touchesBegan(touches);
        break;
    case Touch::Phase::moved:
    case Touch::Phase::stationary:
        for (auto& r : recognizers) r->touchesMoved(touches);
        if (!view) break;
        // A continuous gesture that has begun takes the touch from the view (a drag in a scroll view is no button tap).
        for (auto& r : recognizers) {
            // Looked at once the recognisers have all seen the move, as one of them may have begun
            // because of it.
            auto s = r->state();
            if (r->cancelsTouchesInView &&
                (s == GestureRecognizer::State::began || s == GestureRecognizer::State::changed)) {
                view->touchesCancelled(touches);
                // From here on the view gets neither moves nor the end, having been told of the
                // cancel once; the recognisers keep getting the touches.
                touchView_.reset();
                view.reset();
                break;
            }
        }
        if (view) view->touchesMoved(touches);
        break;
    case Touch::Phase::ended: {
        // The view gets exactly one closing call. If a recogniser that takes touches is in ended
        // or began after seeing the lift, it is a cancel, so a button does not fire beside the
        // gesture; otherwise it is the normal end.
        bool cancelView = false;
        for (auto& r : recognizers) {
            r->touchesEnded(touches);
            auto s = r->state();
            if (r->cancelsTouchesInView &&
                (s == GestureRecognizer::State::ended || s == GestureRecognizer::State::began))
                cancelView = true;
        }
        if (view) cancelView ? view->touchesCancelled(touches) : view->touchesEnded(touches);
        // The touch is over; kept references would hold a view alive that may have left the tree.
        touchView_.reset();
        touchRecognizers_.clear();
        break;
    }
    case Touch::Phase::cancelled:
        for (auto& r : recognizers) r->touchesCancelled(touches);
        if (view) view->touchesCancelled(touches);
        touchView_.reset();
        touchRecognizers_.clear();
        break;
    }
}

// Text reaches a focused text field or text view; with another first responder, or none, it is
// dropped.
void Window::sendText(const std::string& text) {
    if (auto field = std::dynamic_pointer_cast<TextField>(firstResponder())) field->insertText(text);
    else if (auto textView = std::dynamic_pointer_cast<TextView>(firstResponder())) textView->insertText(text);
}

void Window::sendBackspace() {
    if (auto field = std::dynamic_pointer_cast<TextField>(firstResponder())) field->deleteBackward();
    else if (auto textView = std::dynamic_pointer_cast<TextView>(firstResponder())) textView->deleteBackward();
}

// A field handles Return as a press of its own, while a text view takes it as a line break.
void Window::sendReturn() {
    if (auto field = std::dynamic_pointer_cast<TextField>(firstResponder())) field->pressReturn();
    else if (auto textView = std::dynamic_pointer_cast<TextView>(firstResponder())) textView->insertText("\n");
}

// Presses the control that leads back from the topmost screen and tells whether there was one. It
// tries an alert's cancel action, the bar's back button, the bar's left item and last a back
// button within the screen's own view.
bool Window::sendBack() {
    auto keep = platform::strongSelf(this);
    auto top = topViewController();
    if (!top) return false;
    if (auto alert = std::dynamic_pointer_cast<AlertController>(top)) {
        const auto& actions = alert->actions();
        for (std::size_t i = 0; i < actions.size(); ++i)
            if (actions[i]->style() == AlertAction::Style::cancel && actions[i]->isEnabled) return alert->tapAction(i);
        // An alert without an enabled cancel action stops the search, so the screen beneath it
        // cannot be left while it is up.
        return false;
    }
    // A back or close control the screen draws in its own view, where no bar shows one.
    auto pressInView = [&] {
        auto button = backButtonInView(*top);
        if (!button || button->window().get() != this || !button->isEnabled()) return false;
        // One hidden or fully transparent ancestor is enough to make the button unseen, and an
        // unseen button must not be pressed.
        for (auto v = std::static_pointer_cast<View>(button); v; v = v->superview())
            if (v->isHidden() || v->alpha() <= 0) return false;
        button->sendTap();
        return true;
    };
    auto nav = top->navigationController();
    // The bar speaks for this screen only if the screen is the top of its stack and the bar is
    // showing.
    if (!nav || nav->topViewController() != top || nav->isNavigationBarHidden()) return pressInView();
    if (auto back = nav->navigationBar()->backButton(); back && !back->isHidden() && back->isEnabled()) {
        // Goes through the button's own tap, so whatever is attached to it runs as it would for a
        // finger.
        back->sendTap();
        return true;
    }
    // A left item in the back button's place (a custom "Back", or "Cancel" on a presented stack).
    auto item = top->navigationItem().leftBarButtonItem();
    if (!item || !item->isEnabled()) return pressInView();
    if (auto button = std::dynamic_pointer_cast<Button>(item->customView())) {
        // Unlike a missing or disabled item, a hidden or disabled custom button ends the search
        // without trying the view's own button.
        if (button->isHidden() || !button->isEnabled()) return false;
        button->sendTap();
        return true;
    }
    if (!item->action) return pressInView();
    item->perform();
    return true;
}

// Tab moves between fields, an input being edited takes the other keys for its caret, and
// otherwise the arrows scroll. The answer tells whether the key did something.
bool Window::sendKey(Key key, bool shift) {
    auto keep = platform::strongSelf(this);
    if (key == Key::tab) return focusNextField(shift);
    if (auto textView = std::dynamic_pointer_cast<TextView>(firstResponder()); textView && textView->isEditing()) {
        using Move = TextView::CaretMove;
        switch (key) {
        case Key::left: return textView->moveCaret(Move::left);
        case Key::right: return textView->moveCaret(Move::right);
        // Up shares the case of Home, and Down that of End: the caret goes to one end, not to a
        // neighbouring line.
        case Key::up:
        case Key::home: return textView->moveCaret(Move::home);
        case Key::down:
        case Key::end: return textView->moveCaret(Move::end);
        case Key::tab: break;
        }
        // While text is edited an unused key stops here instead of scrolling the page behind the
        // input.
        return false;
    }
    if (auto field = std::dynamic_pointer_cast<TextField>(firstResponder()); field && field->isEditing()) {
        using Move = TextField::CaretMove;
        switch (key) {
        case Key::left: return field->moveCaret(Move::left, shift);
        case Key::right: return field->moveCaret(Move::right, shift);
        case Key::up:
        case Key::home: return field->moveCaret(Move::home, shift);
        case Key::down:
        case Key::end: return field->moveCaret(Move::end, shift);
        case Key::tab: break;
        }
        return false;
    }
    Point delta;
    switch (key) {
    case Key::left: delta = {-wheelStep, 0}; break;
    case Key::right: delta = {wheelStep, 0}; break;
    case Key::up: delta = {0, -wheelStep}; break;
    case Key::down: delta = {0, wheelStep}; break;
    // Home and End have no meaning without an input being edited.
    default: return false;
    }
    // The largest scroll view on screen that can go that way: the one the screen is about.
    std::vector<std::pair<double, std::shared_ptr<ScrollView>>> candidates;
    std::function<void(const std::shared_ptr<View>&)> walk = [&](const std::shared_ptr<View>& view) {
        // A hidden, nearly transparent or untouchable view rules out its whole subtree.
        if (view->isHidden() || view->alpha() <= 0.01 || !view->isUserInteractionEnabled()) return;
        if (auto scroll = std::dynamic_pointer_cast<ScrollView>(view)) {
            // Measures the part that can be seen, in window coordinates. A tall view mostly off
            // screen counts for little.
            Rect shown = scroll->convertRectTo(scroll->bounds(), nullptr).intersection(bounds());
            if (!shown.isEmpty()) candidates.emplace_back(shown.width() * shown.height(), scroll);
        }
        for (auto& sub : view->subviews()) walk(sub);
    };
    walk(std::static_pointer_cast<View>(keep));
    // Largest first: 400 by 600 (240000) is tried before 400 by 100 (40000). Equal areas keep the
    // order of the walk, in which an outer view comes before those inside it.
    std::stable_sort(candidates.begin(), candidates.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& [area, scroll] : candidates)
        if (scroll->scrollByUser(delta)) return true;
    return false;
}

bool Window::sendEditCommand(EditCommand command) {
    // A text view being edited knows only paste here; the other commands answer false.
    if (auto textView = std::dynamic_pointer_cast<TextView>(firstResponder()); textView && textView->isEditing())
        return command == EditCommand::paste && textView->paste();
    auto field = std::dynamic_pointer_cast<TextField>(firstResponder());
    if (!field || !field->isEditing()) return false;
    switch (command) {
    case EditCommand::selectAll: field->selectAll(); return true;
    case EditCommand::copy: return field->copy();
    case EditCommand::cut: return field->cut();
    case EditCommand::paste: return field->paste();
    }
    return false;
}

// Fields are gathered in reading order and tried from the current one onwards, wrapping round at
// the ends. Without a field on screen the answer is false.
bool Window::focusNextField(bool backwards) {
    auto keep = platform::strongSelf(this);
    std::vector<std::pair<Point, std::shared_ptr<TextField>>> fields;
    std::function<void(const std::shared_ptr<View>&)> walk = [&](const std::shared_ptr<View>& view) {
        if (view->isHidden() || view->alpha() <= 0.01 || !view->isUserInteractionEnabled()) return;
        if (auto field = std::dynamic_pointer_cast<TextField>(view); field && field->isEnabled()) {
            Rect frame = field->convertRectTo(field->bounds(), nullptr);
            // Fields outside the window, such as those scrolled away, are left out of the round.
            if (frame.intersects(bounds())) fields.emplace_back(frame.origin, field);
        }
        for (auto& sub : view->subviews()) walk(sub);
    };
    layoutIfNeeded();
    walk(std::static_pointer_cast<View>(keep));
    if (fields.empty()) return false;
    std::stable_sort(fields.begin(), fields.end(), [](auto& a, auto& b) {
        // Tops that differ by at most one point count as one row, read from left to right: fields
        // at y 100 and 100.5 are ordered by x.
        if (std::abs(a.first.y - b.first.y) > 1) return a.first.y < b.first.y;
        return a.first.x < b.first.x;
    });
    auto current = firstResponder();
    auto n = static_cast<int>(fields.size());
    // Stays -1 when the focus is on none of these fields; the round then starts at the first
    // field, or at the last when going backwards.
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (fields[i].second == current) at = i;
    for (int step = 1; step <= n; ++step) {
        // The second `+ n` is needed because % keeps the sign in C++. With three fields, forwards
        // from 2 gives 3 % 3 = 0, and backwards from 0 gives (-1 + 3) % 3 = 2.
        int i = at < 0 ? (backwards ? n - step : step - 1) : ((at + (backwards ? -step : step)) % n + n) % n;
        auto& field = fields[i].second;
        // A field that refuses the focus is passed over. The last step arrives back at the current
        // field, which counts as success with the focus unmoved.
        if (field == current || field->becomeFirstResponder()) return true;
    }
    return false;
}

namespace {
// Where the fingers of a two-finger press lie about the pointer.
std::vector<Point> twoFingersAt(Point location) {
    // A pointer at x 100 puts the fingers at 90 and 110. The gap stays 20 while the pointer moves,
    // so the two fingers drag without pinching.
    return {{location.x - 10, location.y}, {location.x + 10, location.y}};
}
}  // namespace

void Window::sendMousePress(MouseButton button, Point location, bool shift) {
    auto keep = platform::strongSelf(this);
    // A wheel pinch waits a while for its next turn; a press does not wait for it but ends it now.
    if (pointer_->holder == Pointer::Holder::pinch) endPinch();
    // A second button pressed during a touch is ignored. So is a press while a short right click
    // is still being held on.
    if (pointer_->holder != Pointer::Holder::none) return;
    pointer_->holder = button == MouseButton::left ? Pointer::Holder::left : Pointer::Holder::right;
    // Fixed for the whole touch, so letting go of Shift during a drag does not change the number
    // of fingers.
    pointer_->twoFingers = button == MouseButton::left && shift;
    pointer_->pressedAt = platform::Date::now().timeIntervalSince1970();
    ++pointer_->generation;
    sendTouches(Touch::Phase::began, pointer_->twoFingers ? twoFingersAt(location) : std::vector<Point>{location});
}

void Window::sendMouseMove(Point location) {
    auto holder = pointer_->holder;
    // A pointer moving with no button down is no touch, and during a wheel pinch the fingers do
    // not follow it.
    if (holder != Pointer::Holder::left && holder != Pointer::Holder::right) return;
    sendTouches(Touch::Phase::moved, pointer_->twoFingers ? twoFingersAt(location) : std::vector<Point>{location});
}

void Window::sendMouseRelease(MouseButton button, Point location) {
    auto keep = platform::strongSelf(this);
    auto expected = button == MouseButton::left ? Pointer::Holder::left : Pointer::Holder::right;
    // Matches the release to its press; the release of a button whose press was ignored sends
    // nothing.
    if (pointer_->holder != expected) return;
    if (button == MouseButton::left) {
        // Freed before the touch ends, so a press sent from within a handler is accepted.
        pointer_->holder = Pointer::Holder::none;
        sendTouches(Touch::Phase::ended, pointer_->twoFingers ? twoFingersAt(location) : std::vector<Point>{location});
        return;
    }
    // A right click shorter than a long press is held on until one has been recognised.
    double held = platform::Date::now().timeIntervalSince1970() - pointer_->pressedAt;
    auto generation = pointer_->generation;
    auto lift = [weak = platform::weakSelf(this), generation, location] {
        auto self = weak.lock();
        // Runs later, when the window may be gone or the touch may belong to a newer press; then
        // there is nothing to lift.
        if (!self || self->pointer_->generation != generation || self->pointer_->holder != Pointer::Holder::right)
            return;
        self->pointer_->holder = Pointer::Holder::none;
        // One finger is enough, as two-finger presses are made with the left button only.
        self->sendTouch(Touch::Phase::ended, location);
    };
    // A right button held for 0.1 s stays down for another longPressHold - 0.1 s; one held long
    // enough is lifted at once.
    if (held >= longPressHold) lift();
    else platform::DispatchQueue::main().asyncAfter(longPressHold - held, lift);
}

// A pinch turn moves two imagined fingers; a plain turn scrolls directly and sends no touches.
void Window::sendWheel(Point location, Point notches, bool pinch) {
    auto keep = platform::strongSelf(this);
    if (pinch) {
        if (pointer_->holder != Pointer::Holder::none && pointer_->holder != Pointer::Holder::pinch) return;
        // The vertical turn counts, and the horizontal one stands in when there is none.
        double steps = notches.y != 0 ? notches.y : notches.x;
        if (steps == 0) return;
        auto fingers = [this] {
            Point c = pointer_->pinchCenter;
            double half = pointer_->pinchDistance / 2;
            return std::vector<Point>{{c.x - half, c.y}, {c.x + half, c.y}};
        };
        // The first turn puts two fingers 100 points apart about the pointer. The centre then
        // stays there for the whole pinch, even if the pointer wanders.
        if (pointer_->holder == Pointer::Holder::none) {
            pointer_->holder = Pointer::Holder::pinch;
            pointer_->pinchCenter = location;
            pointer_->pinchDistance = 100;
            sendTouches(Touch::Phase::began, fingers());
        }
        // Multiplying makes turns undo one another: two notches one way and two back return the
        // distance to 100, and it does not reach zero by subtraction.
        pointer_->pinchDistance *= std::pow(pinchStep, steps);
        sendTouches(Touch::Phase::moved, fingers());
        // The wheel reports no release, so rest has to stand for it. Each turn outdates the block
        // queued by the one before, and the pinch ends pinchRest after the last turn.
        auto generation = ++pointer_->generation;
        platform::DispatchQueue::main().asyncAfter(pinchRest, [weak = platform::weakSelf(this), generation] {
            if (auto self = weak.lock(); self && self->pointer_->generation == generation) self->endPinch();
        });
        return;
    }
    // A plain wheel does not scroll under a finger that is down, nor during a pinch.
    if (pointer_->holder != Pointer::Holder::none) return;
    // The sign turns over: one notch of +1 in y gives -wheelStep, the same as the Up key.
    Point delta{-notches.x * wheelStep, -notches.y * wheelStep};
    layoutIfNeeded();
    // The innermost scroll view under the pointer that can move that way; an outer one takes what it cannot.
    // A plain wheel turns only vertically, so a view that scrolls only sideways takes its turns sideways.
    for (auto view = hitTest(location); view; view = view->superview()) {
        auto scroll = std::dynamic_pointer_cast<ScrollView>(view);
        if (scroll && (scroll->scrollByUser(delta) || (delta.x == 0 && scroll->scrollByUser({delta.y, 0})))) return;
    }
}

void Window::endPinch() {
    if (pointer_->holder != Pointer::Holder::pinch) return;
    pointer_->holder = Pointer::Holder::none;
    // Outdates the block still waiting for the wheel to rest, which could otherwise end a later
    // pinch.
    ++pointer_->generation;
    // The fingers lift where the last move left them, so the end adds no change of scale.
    Point c = pointer_->pinchCenter;
    double half = pointer_->pinchDistance / 2;
    sendTouches(Touch::Phase::ended, {{c.x - half, c.y}, {c.x + half, c.y}});
}

namespace {
// `waited`: the turn before found the window with a frame to paint.
void afterFrameFrom(std::weak_ptr<Window> weak, std::function<void()> block, bool waited) {
    auto window = weak.lock();
    // Waits while a frame is due and for one more call after it. With a frame due, the first call
    // queues a second with `waited` true; that one finds the frame painted and queues a third,
    // which runs the block.
    if (window && window->isVisible() && (window->needsDisplay() || waited)) {
        const bool paints = window->needsDisplay();
        platform::DispatchQueue::main().async([weak = std::move(weak), block = std::move(block), paints]() mutable {
            afterFrameFrom(std::move(weak), std::move(block), paints);
        });
        return;
    }
    // Also reached when the window is gone or hidden: the block is run without a frame, not
    // dropped.
    block();
}
}  // namespace

// The block runs at the earliest in a later call on the main queue, even if no frame is due.
void afterFrame(const std::weak_ptr<Window>& window, std::function<void()> block) {
    platform::DispatchQueue::main().async(
        [window, block = std::move(block)]() mutable { afterFrameFrom(window, std::move(block), false); });
}

void Window::setNeedsDisplay() {
    // Noted for a hidden window too. While a call is already queued, further changes join its
    // frame, so a hundred changes make one painting.
    needsDisplay_ = true;
    if (!visible_ || displayScheduled_) return;
    displayScheduled_ = true;
    platform::DispatchQueue::main().async(platform::bindWeak(this, &Window::displayIfNeeded));
}

namespace {
void paintTree(Window& window, GraphicsContext& context) {
    // Black lies under whatever the tree leaves uncovered, and covers what the kept canvas held
    // from the frame before.
    context.fill(window.bounds(), Color::blackColor());
    window.render(context);
    // The status bar belongs to the app and not to a window, so just the key window draws it.
    if (!window.isKeyWindow()) return;
    // The status bar strip lies over everything the app shows, alerts and their dimming included, as the phone's
    // status bar does: a screen that wants it dimmed under an alert gives it the dimmed colour itself. Painting
    // the dimming over it as well would darken it twice.
    auto bar = Application::shared().statusBarView();
    if (bar->backgroundColor()) bar->render(context);
}

// Paints the tree onto the whole of `canvas`.
void paintCanvas(Window& window, QImage& canvas) {
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The tree fills the whole canvas: at a scale whose width in pixels is not whole, rounding the canvas up
    // and painting at `scale` would leave its last column unpainted, a light seam down the screen's edge.
    painter.scale(canvas.width() / window.bounds().width(), canvas.height() / window.bounds().height());
    auto impl = std::make_unique<GraphicsContext::Impl>();
    impl->painter = &painter;
    GraphicsContext context(std::move(impl));
    paintTree(window, context);
}
}  // namespace

void Window::displayIfNeeded() {
    // Cleared first, so a change made during layout or painting can queue another call.
    displayScheduled_ = false;
    auto keep = platform::strongSelf(this);
    // Comes before the check below, because layout may itself ask for a display.
    layoutIfNeeded();
    if (!needsDisplay_ || !host_) return;
    // Cleared before painting: a view that asks for display while it is painted sets it again and
    // gets its next frame.
    needsDisplay_ = false;
    platform::testing::MainThreadBlockExclusion painting;
    // The canvas is kept from frame to frame; a fresh one each time costs more than the painting.
    QImage& canvas = host_->widget->canvas;
    // As many pixels as the widget shows the screen with, so a window made larger stays sharp.
    double scale = host_->widget->canvasScale();
    int width = static_cast<int>(std::ceil(bounds().width() * scale));
    int height = static_cast<int>(std::ceil(bounds().height() * scale));
    // A new canvas is made when the size in pixels changes, as when the window is resized.
    if (canvas.width() != width || canvas.height() != height) canvas = detail::makeCanvas(width, height, true);
    paintCanvas(*this, canvas);
    // The frame goes to the screen now, not when the toolkit next paints: the main queue runs all its due blocks in
    // one turn of the toolkit's event loop, so a frame left to a later paint would wait behind every one of them
    // (a tap's answer behind the work the tap started).
    host_->widget->repaint();
    // Web pages are native widgets over the canvas: they follow what this paint drew.
    detail::placeWebViews(*this);
    detail::accessibilityFrameDrawn();
    if (host_->widget->painted) host_->widget->painted();
}

// Paints the tree afresh into an image instead of copying the screen, so it needs no native widget
// and the window may be hidden.
std::shared_ptr<Image> Window::snapshot(double scale) {
    layoutIfNeeded();
    detail::PaintingACopy copy;
    return ImageRenderer(bounds().size, scale, true).image([&](GraphicsContext& c) { paintTree(*this, c); });
}

std::shared_ptr<Image> Window::snapshotOfView(View& view, double scale) {
    layoutIfNeeded();
    Rect frame = view.convertRectTo(view.bounds(), nullptr);
    detail::PaintingACopy copy;
    return ImageRenderer(frame.size, scale).image([&](GraphicsContext& c) {
        // Draw the view where it is, with its ancestors' transforms, shifted to the image's origin.
        c.translate(-frame.x(), -frame.y());
        AffineTransform toWindow = view.transformToRoot();
        c.concatenate(toWindow);
        // render() applies the view's own transform again, so it is taken out here. For a view at
        // (50, 80) directly in the window, the shift of -50, -80 and the root transform cancel
        // out, and this inverse cancels the one render() adds: the view lands at the origin.
        c.concatenate(view.transformToSuperview().inverted());
        view.render(c);
    });
}

namespace detail {
// Searches Qt's top-level widgets for the host of this window. Null until the window has been made
// visible, as that is when the host is made.
WindowHost* hostOf(const Window& window) {
    for (auto* widget : QApplication::topLevelWidgets()) {
        auto* host = dynamic_cast<WindowHost*>(widget);
        if (host && host->window().get() == &window) return host;
    }
    return nullptr;
}
}  // namespace detail

namespace testing {
QWidget* hostWidget(const Window& window) { return detail::hostOf(window); }

// Counts the pixels in which the frame on screen differs from a painting of the whole tree with
// both shortcuts off. 0 means they changed nothing that can be seen; -1 means there is no frame to
// compare.
long pixelsUnlikeTheWholeTree(Window& window) {
    auto* host = detail::hostOf(window);
    if (!host || host->canvas.isNull() || window.bounds().width() <= 0) return -1;
    QImage whole = detail::makeCanvas(host->canvas.width(), host->canvas.height(), true);
    setLeavesOutUnseenViews(false);
    detail::setReusesKeptPixels(false);
    paintCanvas(window, whole);
    // Both are switched on again whatever they were before, and must be, since they apply beyond
    // this window.
    detail::setReusesKeptPixels(true);
    setLeavesOutUnseenViews(true);
    const QImage& shown = host->canvas;
    long unlike = 0;
    for (int y = 0; y < shown.height(); ++y) {
        // Reads rows as 32-bit pixels, which holds as long as makeCanvas gives such a format. Both
        // canvases have the same size, so one pair of loops serves both.
        const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(whole.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x) unlike += a[x] != b[x] ? 1 : 0;
    }
    return unlike;
}

// Takes what the widget shows, where snapshot() paints anew. Null when the window has no width, no
// visible widget, or nothing could be grabbed.
std::shared_ptr<Image> grabShownWindow(const Window& window) {
    if (window.bounds().width() <= 0) return nullptr;
    if (auto* host = static_cast<detail::WindowHost*>(hostWidget(window)); host && host->isVisible()) {
        auto data = std::make_shared<detail::ImageData>();
        data->image = host->grab(host->screenRect().toAlignedRect()).toImage();
        if (data->image.isNull()) return nullptr;
        // The pages of web views are drawn by the engine's own process, not by this widget.
        detail::drawShownWebPages(window, data->image);
        // Pixels per point: an image 750 pixels wide of a window 375 points wide has a scale of 2.
        // The width was checked above, so this does not divide by zero.
        data->scale = data->image.width() / window.bounds().width();
        return std::make_shared<Image>(std::move(data));
    }
    return nullptr;
}
}  // namespace testing

}  // namespace ui
