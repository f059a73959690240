/*
 * Ties a tree of views to a native widget, paints the tree and feeds input into it. Display
 * requests collapse into one block on the main queue, which lays out, paints the tree into the
 * widget's canvas and asks the widget to update; snapshots go through the same layout without
 * needing a widget. A touch picks its view and gesture recognizers when it begins, and both are
 * kept as shared state until it ends or is cancelled. Text goes to the first responder, whose
 * changes also move the accessory view and the keyboard.
 */
#include "Platform/UI/Window.h"

#include "Platform/Dispatch/MainThreadBlockProbe.h"

#include <QPainter>
#include <cmath>

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Time/Date.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Private/QtSupport.h"
#include "Platform/UI/Private/WindowHost.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/ViewController.h"

namespace ui {

// Made by `makeKeyAndVisible`, so code that may run before then has to check `host_` for null.
struct Window::Host {
    std::unique_ptr<detail::WindowHost> widget;
};

// The tree is given its window here and not in the constructor, because that takes a shared
// pointer, which exists only once construction is over.
std::shared_ptr<Window> Window::create(const Rect& frame) {
    auto window = std::make_shared<Window>(frame);
    window->setWindowRecursively(window);
    return window;
}

std::shared_ptr<Window> Window::create() {
    Size screen = Application::shared().deviceProfile().screenSize;
    return create({0, 0, screen.width, screen.height});
}

Window::Window(const Rect& frame) : View(frame) {}

// A window that was never shown has no host, hence the null checks.
Window::~Window() {
    Application::shared().unregisterWindow(this);
    if (host_ && host_->widget) host_->widget->hide();
}

std::shared_ptr<Window> Window::responderWindow() const {
    return std::static_pointer_cast<Window>(platform::strongSelf(const_cast<Window*>(this)));
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }

// The old controller leaves completely before the new one enters, and each view change sits
// between its begin and end appearance calls. Those calls are made only while the window is
// visible; for a root set earlier, `makeKeyAndVisible` makes them. Null just removes the old root.
void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (controller == rootViewController_) return;
    auto old = rootViewController_;
    if (old) {
        if (visible_) old->beginAppearanceTransition(false, false);
        // `viewIfLoaded` keeps a controller that never showed its view from loading one only to
        // remove it.
        if (auto view = old->viewIfLoaded()) view->removeFromSuperview();
        if (visible_) old->endAppearanceTransition();
    }
    rootViewController_ = std::move(controller);
    if (!rootViewController_) return;
    auto view = rootViewController_->view();
    view->setFrame(bounds());
    if (visible_) rootViewController_->beginAppearanceTransition(true, false);
    // Index 0 keeps the root view beneath the window's other subviews, such as an input accessory.
    insertSubview(view, 0);
    if (visible_) rootViewController_->endAppearanceTransition();
}

// Calling this on a visible window only registers it again. `visible_` must be set before the
// closing `setNeedsDisplay`, which schedules nothing for a window that isn't visible.
void Window::makeKeyAndVisible() {
    auto self = std::static_pointer_cast<Window>(platform::strongSelf(this));
    Application::shared().registerWindow(self, true);
    if (visible_) return;
    visible_ = true;
    if (!host_) {
        host_ = std::make_unique<Host>();
        host_->widget = std::make_unique<detail::WindowHost>(self);
        host_->widget->setWindowTitle("Kestrova");
        host_->widget->resize(static_cast<int>(std::ceil(bounds().width())), static_cast<int>(std::ceil(bounds().height())));
    }
    if (rootViewController_) {
        rootViewController_->beginAppearanceTransition(true, false);
        rootViewController_->endAppearanceTransition();
    }
    host_->widget->show();
    setNeedsDisplay();
}

// Follows what is on screen downwards, with a presented controller winning over a container's own
// child. With a tab controller whose selected navigation controller has a top screen presenting a
// sheet, the walk goes tabs, navigation, screen, sheet. An empty container is itself the answer,
// and no root gives null.
std::shared_ptr<ViewController> Window::topViewController() const {
    auto top = rootViewController_;
    while (top) {
        if (auto presented = top->presentedViewController()) {
            top = presented;
        } else if (auto nav = std::dynamic_pointer_cast<NavigationController>(top); nav && nav->topViewController()) {
            top = nav->topViewController();
        } else if (auto tabs = std::dynamic_pointer_cast<TabBarController>(top); tabs && tabs->selectedViewController()) {
            top = tabs->selectedViewController();
        } else {
            break;
        }
    }
    return top;
}

// Answers false, with nothing changed, when the current responder won't resign. `firstResponder_`
// is cleared before the old one is told, so its callback already sees no first responder. Null
// just resigns the current one.
bool Window::makeFirstResponder(const std::shared_ptr<Responder>& responder) {
    auto keep = platform::strongSelf(this);
    auto current = firstResponder_.lock();
    if (current == responder) return true;
    if (current) {
        if (!current->canResignFirstResponder()) return false;
        firstResponder_.reset();
        current->didResignFirstResponder();
    }
    if (responder) {
        firstResponder_ = responder;
        responder->didBecomeFirstResponder();
    }
    updateInputViews();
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
    // The old accessory is removed only if it is still this window's subview; by now it may have
    // been placed elsewhere.
    if (accessory_ && accessory_ != accessory && accessory_->superview().get() == this) accessory_->removeFromSuperview();
    accessory_ = accessory;
    double accessoryHeight = accessory ? accessory->bounds().height() : 0;
    auto& app = Application::shared();
    if (accessory) {
        if (accessory->superview().get() != this) addSubview(accessory);
        else bringSubviewToFront(*accessory);
        // The accessory rests on the keyboard, or on the bottom safe area without one. In a window
        // 800 high with a keyboard of 300 and an accessory of 44, bottom is 500 and the accessory
        // starts at 456.
        double bottom = keyboard ? bounds().height() - app.deviceProfile().keyboardHeight
                                 : bounds().height() - app.deviceProfile().safeAreaInsets.bottom;
        accessory->setFrame({0, bottom - accessoryHeight, bounds().width(), accessoryHeight});
    }
    app.updateKeyboard(keyboard, accessoryHeight);
}

// Forcing skips the question whether the responder may resign, but it is still told that it did.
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

void Window::sendTouches(Touch::Phase phase, const std::vector<Point>& locations) {
    if (locations.empty()) return;
    auto self = std::static_pointer_cast<Window>(platform::strongSelf(this));
    Point location = locations.front();
    if (phase == Touch::Phase::began) {
        // Hit testing reads frames, so pending layout has to be applied first.
        layoutIfNeeded();
        touchView_ = hitTest(location);
        touchRecognizers_.clear();
        auto control = std::dynamic_pointer_cast<Control>(touchView_);
        Touch first;
        first.locationInWindow = first.previousLocationInWindow = location;
        first.timestamp = platform::Date::now().timeIntervalSince1970();
        first.window = self;
        first.view = touchView_;
        // Collects from the touched view up to the root, so inner recognizers hear each touch
        // before outer ones.
        for (auto v = touchView_; v; v = v->superview()) {
            for (auto& r : v->gestureRecognizers()) {
                if (!r->isEnabled()) continue;
                // A control handles its own taps: taps recognised above it do not take them.
                if (control && control->isEnabled() && v != touchView_ && std::dynamic_pointer_cast<TapGestureRecognizer>(r)) continue;
                if (auto d = r->delegate.lock(); d && !d->gestureRecognizerShouldReceive(*r, first)) continue;
                touchRecognizers_.push_back(r);
            }
        }
        // The list each recognizer gets includes itself; weak pointers keep recognizers from
        // owning one another in a cycle.
        std::vector<std::weak_ptr<GestureRecognizer>> peers(touchRecognizers_.begin(), touchRecognizers_.end());
        for (auto& r : touchRecognizers_) r->peers_ = peers;
        lastTouchLocations_ = locations;
    }
    std::vector<Touch> touches;
    for (std::size_t i = 0; i < locations.size(); ++i) {
        Touch touch;
        touch.phase = phase;
        touch.locationInWindow = locations[i];
        // Fingers are matched by index. One that had no earlier location, say the second when the
        // last event had one, takes its current place as previous and so shows no movement.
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
    // Handlers can send touches or change the members while this runs, so delivery works on
    // copies.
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
            auto s = r->state();
            if (r->cancelsTouchesInView && (s == GestureRecognizer::State::began || s == GestureRecognizer::State::changed)) {
                view->touchesCancelled(touches);
                // With the touch view dropped, later moves and the end of this touch reach the
                // recognizers only.
                touchView_.reset();
                view.reset();
                break;
            }
        }
        if (view) view->touchesMoved(touches);
        break;
    case Touch::Phase::ended: {
        bool cancelView = false;
        for (auto& r : recognizers) {
            r->touchesEnded(touches);
            auto s = r->state();
            if (r->cancelsTouchesInView && (s == GestureRecognizer::State::ended || s == GestureRecognizer::State::began))
                cancelView = true;
        }
        // The view hears exactly one of the two, after every recognizer has had the end and shown
        // its state.
        if (view) cancelView ? view->touchesCancelled(touches) : view->touchesEnded(touches);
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

// Text is dropped unless the first responder is a `TextField`; the two methods below work alike.
void Window::sendText(const std::string& text) {
    if (auto field = std::dynamic_pointer_cast<TextField>(firstResponder())) field->insertText(text);
}

void Window::sendBackspace() {
    if (auto field = std::dynamic_pointer_cast<TextField>(firstResponder())) field->deleteBackward();
}

void Window::sendReturn() {
    if (auto field = std::dynamic_pointer_cast<TextField>(firstResponder())) field->pressReturn();
}

// Several calls before the block runs lead to one paint. While the window isn't visible only the
// flag is kept. The weak pointer lets the window go while a block is still queued.
void Window::setNeedsDisplay() {
    needsDisplay_ = true;
    if (!visible_ || displayScheduled_) return;
    displayScheduled_ = true;
    auto weak = platform::weakSelf(this);
    platform::DispatchQueue::main().async([weak] {
        if (auto self = weak.lock()) self->displayIfNeeded();
    });
}

namespace {
void paintTree(Window& window, GraphicsContext& context) {
    context.fill(window.bounds(), Color::blackColor());
    window.render(context);
    // The status bar strip lies over the key window's content.
    if (window.isKeyWindow()) {
        auto bar = Application::shared().statusBarView();
        if (bar->backgroundColor()) bar->render(context);
    }
}
}  // namespace

void Window::displayIfNeeded() {
    // Cleared before layout, so a request made during layout or painting can schedule another
    // pass.
    displayScheduled_ = false;
    auto keep = platform::strongSelf(this);
    layoutIfNeeded();
    // Without a host the flag stays set, and the paint happens once there is one.
    if (!needsDisplay_ || !host_) return;
    needsDisplay_ = false;
    platform::testing::MainThreadBlockProbe::Excluded painting;
    // The canvas is kept from frame to frame; a fresh one each time costs more than the painting.
    QImage& canvas = host_->widget->canvas;
    // Rounded up so a fractional edge keeps its pixel: a width of 375.5 gives 376.
    int width = static_cast<int>(std::ceil(bounds().width())), height = static_cast<int>(std::ceil(bounds().height()));
    if (canvas.width() != width || canvas.height() != height) canvas = detail::makeCanvas(width, height, true);
    {
        // The inner scope ends the painter before the widget is asked to show the canvas. The
        // context holds a raw pointer to the painter, so it is declared later and destroyed first.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing, true);
        auto impl = std::make_unique<GraphicsContext::Impl>();
        impl->painter = &painter;
        GraphicsContext context(std::move(impl));
        paintTree(*this, context);
    }
    host_->widget->update();
}

std::shared_ptr<Image> Window::snapshot(double scale) {
    layoutIfNeeded();
    return ImageRenderer(bounds().size, scale, true).image([&](GraphicsContext& c) { paintTree(*this, c); });
}

std::shared_ptr<Image> Window::snapshotOfView(View& view, double scale) {
    layoutIfNeeded();
    Rect frame = view.convertRectTo(view.bounds(), nullptr);
    return ImageRenderer(frame.size, scale).image([&](GraphicsContext& c) {
        // Draw the view where it is, with its ancestors' transforms, shifted to the image's origin.
        c.translate(-frame.x(), -frame.y());
        AffineTransform toWindow = view.transformToRoot();
        c.concatenate(toWindow);
        // `toWindow` already contains the view's own step to its superview; undoing it here leaves
        // just the ancestors' part for `render` to start from.
        c.concatenate(view.transformToSuperview().inverted());
        view.render(c);
    });
}

}  // namespace ui
