/*
 * Plays a user against one window in virtual time, so a test can find views, act on them and read
 * the outcome without real waiting. Finding walks the visible view tree from the window down.
 * Touch, mouse and key actions go straight to the window, while the native ones send Qt events to
 * its widget. Most actions end by running the virtual loop until idle and laying out the window,
 * so the next look sees the result. Keyboard notifications are logged on the side by observers set
 * up with the driver.
 */
#include "Platform/UI/Testing/UITestDriver.h"

#include "Platform/UI/Text/TextView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPixmap>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "Platform/Dispatch/Testing/VirtualRunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/App/Pasteboard.h"
#include "Platform/UI/Private/QtSupport.h"
#include "Platform/UI/Text/TextField.h"

namespace ui::testing {

// Lives behind a shared pointer so that the observers can refer to it at an address that stays the
// same when the driver itself is moved. It also holds their tokens, which therefore last as long
// as the log.
struct UITestDriver::KeyboardLog {
    std::vector<KeyboardNotification> received;
    std::vector<platform::NotificationToken> tokens;
};

UITestDriver::UITestDriver(std::shared_ptr<Window> window)
    : window_(window ? std::move(window) : Application::shared().keyWindow()),
      keyboard_(std::make_shared<KeyboardLog>()) {
    // The observers hold the log weakly, so being registered does not keep it alive; one that is
    // called after the log is gone does nothing.
    std::weak_ptr<KeyboardLog> weak = keyboard_;
    for (const char* name : {KeyboardWillShowNotification, KeyboardDidShowNotification, KeyboardWillHideNotification,
                             KeyboardDidHideNotification, KeyboardWillChangeFrameNotification}) {
        keyboard_->tokens.push_back(
            platform::NotificationCenter::defaultCenter().addObserver(name, [weak](const platform::Notification& n) {
                auto log = weak.lock();
                if (!log) return;
                KeyboardNotification k;
                k.name = n.name;
                // A frame that is missing or cannot be read is logged as an empty rect, and a
                // missing duration as 0, so the notification still appears in the log.
                k.beginFrame =
                    rectFromJson(n.userInfo.value(KeyboardFrameBeginUserInfoKey, nlohmann::json())).value_or(Rect{});
                k.endFrame =
                    rectFromJson(n.userInfo.value(KeyboardFrameEndUserInfoKey, nlohmann::json())).value_or(Rect{});
                k.duration = n.userInfo.value(KeyboardAnimationDurationUserInfoKey, 0.0);
                log->received.push_back(k);
            }));
    }
}

const std::vector<UITestDriver::KeyboardNotification>& UITestDriver::keyboardNotifications() const {
    return keyboard_->received;
}

void UITestDriver::clearKeyboardNotifications() { keyboard_->received.clear(); }

UITestDriver UITestDriver::show(const std::shared_ptr<ViewController>& root) {
    auto window = Window::create();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    // Made after the window is visible, so notifications posted while it was being shown are not
    // in the log; those posted during the settling are.
    UITestDriver driver(window);
    driver.settle();
    return driver;
}

void UITestDriver::runUntilIdle() {
    platform::testing::VirtualRunLoop::shared().runUntilIdle();
    // Work done by the loop can leave views needing layout; without this their frames would be
    // stale for the next search or tap.
    if (window_) window_->layoutIfNeeded();
}

void UITestDriver::advance(double seconds) {
    platform::testing::VirtualRunLoop::shared().advance(seconds);
    runUntilIdle();
}

// The view and each of its superviews must be shown, with alpha judged one view at a time and not
// multiplied together. The frame is then compared with the window's bounds alone. A view without
// size covers no area, so it counts when its origin lies inside the window.
bool UITestDriver::onScreen(const View& view) const {
    if (view.window() != window_) return false;
    for (const View* v = &view; v; v = v->superview().get())
        if (v->isHidden() || v->alpha() <= 0.01) return false;
    Rect frame = view.convertRectTo(view.bounds(), nullptr);
    return frame.intersects(window_->bounds()) ||
           (frame.width() == 0 && frame.height() == 0 && window_->bounds().contains(frame.origin));
}

// Parents come before their children and siblings in subview order, so the last match is the one
// drawn on top, which `find` and `findText` rely on. A hidden or nearly transparent view ends the
// walk for everything below it. A parent outside the window does not, since its children may still
// reach inside.
std::vector<std::shared_ptr<View>> UITestDriver::findAll(const std::function<bool(const View&)>& predicate) const {
    std::vector<std::shared_ptr<View>> out;
    if (!window_) return out;
    window_->layoutIfNeeded();
    std::function<void(const std::shared_ptr<View>&)> walk = [&](const std::shared_ptr<View>& v) {
        if (v->isHidden() || v->alpha() <= 0.01) return;
        if (predicate(*v) && onScreen(*v)) out.push_back(v);
        for (auto& sub : v->subviews()) walk(sub);
    };
    walk(window_);
    return out;
}

std::shared_ptr<View> UITestDriver::find(const std::string& identifier) const {
    auto all = findAll([&](const View& v) { return v.accessibilityIdentifier() == identifier; });
    return all.empty() ? nullptr : all.back();  // the topmost when several match
}

std::string UITestDriver::textOf(const View& view) {
    if (auto label = dynamic_cast<const Label*>(&view)) return label->text();
    if (auto field = dynamic_cast<const TextField*>(&view)) return field->text();
    if (auto textView = dynamic_cast<const TextView*>(&view)) return textView->text();
    if (auto button = dynamic_cast<const Button*>(&view)) {
        // An attributed title for the button's present state wins over the plain one.
        if (auto attributed = button->attributedTitle(button->state())) return attributed->string();
        return button->currentTitle().value_or("");
    }
    return {};
}

// An empty field is also found by its placeholder, as that is the text a person sees in it. A
// label directly inside a button is skipped, so the button itself is found and not its title.
std::shared_ptr<View> UITestDriver::findText(const std::string& text) const {
    auto all = findAll([&](const View& v) {
        if (auto field = dynamic_cast<const TextField*>(&v))
            return field->text() == text || (field->text().empty() && field->placeholder() == text);
        if (dynamic_cast<const Label*>(&v) && v.superview() && dynamic_cast<const Button*>(v.superview().get()))
            return false;
        return (dynamic_cast<const Label*>(&v) || dynamic_cast<const Button*>(&v)) && textOf(v) == text;
    });
    return all.empty() ? nullptr : all.back();
}

// Empty both when no view has the identifier and when the view has no text, so it cannot tell the
// two apart.
std::string UITestDriver::text(const std::string& identifier) const {
    auto view = find(identifier);
    return view ? textOf(*view) : std::string();
}

std::vector<std::string> UITestDriver::visibleTexts() const {
    auto views = findAll([](const View& v) {
        // Skipped because the button gives the same text itself, and the title would be listed
        // twice.
        if (dynamic_cast<const Label*>(&v) && v.superview() && dynamic_cast<const Button*>(v.superview().get()))
            return false;
        return (dynamic_cast<const Label*>(&v) || dynamic_cast<const Button*>(&v) ||
                dynamic_cast<const TextField*>(&v)) &&
               !textOf(v).empty();
    });
    // Each text is kept with its position in the window, so the list can be put in reading order
    // instead of the tree order that findAll gives.
    std::vector<std::pair<Point, std::string>> placed;
    for (auto& v : views) placed.push_back({v->convertRectTo(v->bounds(), nullptr).origin, textOf(*v)});
    std::stable_sort(placed.begin(), placed.end(), [](auto& a, auto& b) {
        if (std::abs(a.first.y - b.first.y) > 1) return a.first.y < b.first.y;
        return a.first.x < b.first.x;
    });
    std::vector<std::string> out;
    for (auto& p : placed) out.push_back(p.second);
    return out;
}

// Finger down and up at the same point with no time between. True says that the touches were sent,
// not that anything reacted.
bool UITestDriver::tapAt(Point p) {
    if (!window_) return false;
    window_->sendTouch(Touch::Phase::began, p);
    window_->sendTouch(Touch::Phase::ended, p);
    runUntilIdle();
    return true;
}

bool UITestDriver::tap(const std::shared_ptr<View>& view) {
    if (!view || !window_) return false;
    window_->layoutIfNeeded();
    if (!onScreen(*view)) return false;
    // Cutting the frame to the window aims at the part that shows: a view from x = 380 to 480 in a
    // window 400 wide is tapped at 390, not at 430, which is outside.
    Rect frame = view->convertRectTo(view->bounds(), nullptr).intersection(window_->bounds());
    Point center = frame.center();
    auto hit = window_->hitTest(center);
    // The tap is sent only if the touch would land on the view, inside it or on a view that
    // contains it. Anything else lying on top makes it fail, as it would for a person, and no
    // touch is sent.
    if (!hit || (hit != view && !hit->isDescendantOf(*view))) {
        // A label inside a button passes the tap to the button.
        if (!(hit && view->isDescendantOf(*hit))) return false;
    }
    return tapAt(center);
}

bool UITestDriver::tap(const std::string& identifier) { return tap(find(identifier)); }
bool UITestDriver::tapText(const std::string& text) { return tap(findText(text)); }

bool UITestDriver::longPress(const std::shared_ptr<View>& view, double seconds) {
    if (!view || !window_ || !onScreen(*view)) return false;
    Point center = view->convertRectTo(view->bounds(), nullptr).center();
    window_->sendTouch(Touch::Phase::began, center);
    // The finger stays down while virtual time passes, so timers that come due within `seconds`
    // run before it lifts.
    advance(seconds);
    window_->sendTouch(Touch::Phase::ended, center);
    runUntilIdle();
    return true;
}

bool UITestDriver::swipe(const std::shared_ptr<View>& view, Direction direction, double distance) {
    if (!view || !window_ || !onScreen(*view)) return false;
    Point from = view->convertRectTo(view->bounds(), nullptr).center();
    Point to = from;
    switch (direction) {
    case Direction::left: to.x -= distance; break;
    case Direction::right: to.x += distance; break;
    case Direction::up: to.y -= distance; break;
    case Direction::down: to.y += distance; break;
    }
    // Five moves over a tenth of a second: a distance of 200 goes in steps of 40 points, 0.02 s
    // apart.
    return pan(from, to, 5, 0.1);
}

bool UITestDriver::pan(Point from, Point to, int steps, double seconds) {
    if (!window_) return false;
    // At least one step, as the count divides both the time and the way.
    steps = std::max(1, steps);
    window_->sendTouch(Touch::Phase::began, from);
    for (int i = 1; i <= steps; ++i) {
        double t = static_cast<double>(i) / steps;
        // Time passes before each move and not after it, so the finger lifts at the same moment as
        // its last move, without a rest at the end.
        advance(seconds / steps);
        window_->sendTouch(Touch::Phase::moved, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    window_->sendTouch(Touch::Phase::ended, to);
    runUntilIdle();
    return true;
}

// `distance` is the finger's way from the middle of the scroll view, so a negative y drags
// upwards. Unlike `pan` it does not run until idle after the finger lifts, so the caller gets
// control back with whatever follows the release still to run.
bool UITestDriver::drag(const std::shared_ptr<ScrollView>& scrollView, Point distance, double seconds, int steps) {
    if (!scrollView || !window_ || !onScreen(*scrollView)) return false;
    Point from = scrollView->convertRectTo(scrollView->bounds(), nullptr).center();
    steps = std::max(1, steps);
    window_->sendTouch(Touch::Phase::began, from);
    for (int i = 1; i <= steps; ++i) {
        double t = static_cast<double>(i) / steps;
        advance(seconds / steps);
        window_->sendTouch(Touch::Phase::moved, {from.x + distance.x * t, from.y + distance.y * t});
    }
    window_->sendTouch(Touch::Phase::ended, {from.x + distance.x, from.y + distance.y});
    return true;
}

// Sets the offset directly, without touches, so it shows where the content ends up and not how a
// finger would get it there.
void UITestDriver::scroll(const std::shared_ptr<ScrollView>& scrollView, Point contentOffset) {
    if (!scrollView) return;
    scrollView->setContentOffset(contentOffset);
    scrollView->layoutIfNeeded();
    runUntilIdle();
}

std::vector<IndexPath> UITestDriver::visibleRows(const std::shared_ptr<TableView>& table) {
    if (!table) return {};
    // Pending work goes first, so rows it adds or removes are already counted.
    runUntilIdle();
    return table->indexPathsForVisibleRows();
}

bool UITestDriver::tapRow(const std::shared_ptr<TableView>& table, const IndexPath& indexPath) {
    if (!table || !window_ || !onScreen(*table)) return false;
    runUntilIdle();
    // An empty rect is taken to mean that there is no such row, and the tap fails before anything
    // scrolls.
    if (table->rectForRow(indexPath).isEmpty()) return false;
    // A row without a cell is scrolled into view without animation and laid out, which gives the
    // table the chance to make the cell that is asked for next.
    if (!table->cellForRowAt(indexPath)) {
        table->scrollToRow(indexPath, TableView::ScrollPosition::none, false);
        table->layoutIfNeeded();
    }
    auto cell = table->cellForRowAt(indexPath);
    return cell && tap(cell);
}

bool UITestDriver::tapItem(const std::shared_ptr<CollectionView>& collection, const IndexPath& indexPath) {
    if (!collection || !window_ || !onScreen(*collection)) return false;
    runUntilIdle();
    auto attributes = collection->layoutAttributesForItemAt(indexPath);
    // No attributes means that the layout knows no such item. For an item that has them, the frame
    // also tells where to scroll when it has no cell yet.
    if (!attributes) return false;
    if (!collection->cellForItemAt(indexPath)) {
        collection->scrollRectToVisible(attributes->frame, false);
        collection->layoutIfNeeded();
    }
    auto cell = collection->cellForItemAt(indexPath);
    return cell && tap(cell);
}

bool UITestDriver::pinch(Point center, double fromDistance, double toDistance, int steps, double seconds) {
    if (!window_) return false;
    steps = std::max(1, steps);
    // Both fingers lie on a level line, half the distance to each side: a centre at x = 200 and a
    // distance of 100 give 150 and 250. The middle never moves, so the pinch only scales and does
    // not pan.
    auto fingers = [&](double distance) {
        return std::vector<Point>{{center.x - distance / 2, center.y}, {center.x + distance / 2, center.y}};
    };
    window_->sendTouches(Touch::Phase::began, fingers(fromDistance));
    for (int i = 1; i <= steps; ++i) {
        advance(seconds / steps);
        window_->sendTouches(Touch::Phase::moved, fingers(fromDistance + (toDistance - fromDistance) * i / steps));
    }
    window_->sendTouches(Touch::Phase::ended, fingers(toDistance));
    runUntilIdle();
    return true;
}

void UITestDriver::type(const std::string& text) {
    // One keystroke per character, as a keyboard delivers them.
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t len = 1;
        auto c = static_cast<unsigned char>(text[i]);
        // The first byte of a UTF-8 character tells its length, so a character of several bytes is
        // sent whole: é is the bytes C3 A9, and C3 gives 2. A combining mark is a character of its
        // own here and is sent separately.
        if (c >= 0xF0) len = 4;
        else if (c >= 0xE0) len = 3;
        else if (c >= 0xC0) len = 2;
        window_->sendText(text.substr(i, len));
        i += len;
    }
    runUntilIdle();
}

void UITestDriver::pressReturn() {
    window_->sendReturn();
    runUntilIdle();
}

void UITestDriver::pressBackspace(int times) {
    for (int i = 0; i < times; ++i) window_->sendBackspace();
    runUntilIdle();
}

bool UITestDriver::pressKey(Window::Key key, bool shift) {
    bool taken = window_->sendKey(key, shift);
    runUntilIdle();
    return taken;
}

void UITestDriver::selectAll() {
    window_->sendEditCommand(Window::EditCommand::selectAll);
    runUntilIdle();
}

bool UITestDriver::paste(const std::string& text) {
    // Replaces what the pasteboard held, and the text stays there after the paste.
    Pasteboard::setString(text);
    bool pasted = window_->sendEditCommand(Window::EditCommand::paste);
    runUntilIdle();
    return pasted;
}

void UITestDriver::click(Point at, bool shift) {
    window_->sendMousePress(Window::MouseButton::left, at, shift);
    window_->sendMouseRelease(Window::MouseButton::left, at);
    runUntilIdle();
}

// Two whole clicks a tenth of a virtual second apart. Nothing marks them as a pair, so it is the
// window's side that has to count them as one double click.
void UITestDriver::doubleClick(Point at, bool shift) {
    click(at, shift);
    advance(0.1);
    click(at, shift);
}

void UITestDriver::rightClick(Point at, double seconds) {
    window_->sendMousePress(Window::MouseButton::right, at);
    // The button is held while this time passes, so whatever the press starts can run before the
    // release.
    advance(seconds);
    window_->sendMouseRelease(Window::MouseButton::right, at);
    runUntilIdle();
}

void UITestDriver::wheel(Point at, Point notches, bool control) {
    window_->sendWheel(at, notches, control);
    runUntilIdle();
}

// The mouse's counterpart of `pan`, with the same even steps: 4 steps put the moves at a quarter,
// half, three quarters and the end of the way. The release comes at `to`, right after the last
// move.
void UITestDriver::mouseDrag(Point from, Point to, int steps, double seconds) {
    steps = std::max(1, steps);
    window_->sendMousePress(Window::MouseButton::left, from);
    for (int i = 1; i <= steps; ++i) {
        double t = static_cast<double>(i) / steps;
        advance(seconds / steps);
        window_->sendMouseMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    window_->sendMouseRelease(Window::MouseButton::left, to);
    runUntilIdle();
}

QWidget* UITestDriver::widgetOf(const std::shared_ptr<Window>& window) {
    return window ? window->nativeWidget() : nullptr;
}

void UITestDriver::nativeKeys(const std::string& keys, const std::string& text) {
    QWidget* widget = widgetOf(window_);
    // The portable form reads names such as `Ctrl+A` the same way on each platform. One text may
    // hold several combinations separated by commas, and each is pressed and released in turn.
    QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(keys), QKeySequence::PortableText);
    if (!widget || sequence.isEmpty()) return;
    for (int i = 0; i < sequence.count(); ++i) {
        QKeyCombination combination = sequence[i];
        QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers(),
                        QString::fromStdString(text));
        // Sent straight to the widget and handled before the call returns, so the widget needs no
        // keyboard focus for it.
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers(),
                          QString::fromStdString(text));
        QApplication::sendEvent(widget, &release);
    }
    runUntilIdle();
}

void UITestDriver::nativeMouse(Point widgetPoint, NativeButton button, bool doubleClick) {
    QWidget* widget = widgetOf(window_);
    if (!widget) return;
    // The point is in the widget's own coordinates, not in window points, so the widget's scaling
    // and bars are part of what is tested.
    QPointF local(widgetPoint.x, widgetPoint.y);
    QPointF global = widget->mapToGlobal(local);
    Qt::MouseButton qtButton = button == NativeButton::left ? Qt::LeftButton : Qt::RightButton;
    // `held` is the state after the event, as Qt reports it: the press includes its own button and
    // the release has none left.
    auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent event(type, local, global, qtButton, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, qtButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    // Qt gives the second press of a pair as a double-click event in place of a press, so the
    // order is press, release, double click, release. A widget that does not handle it gets it as
    // an ordinary press.
    if (doubleClick) {
        send(QEvent::MouseButtonDblClick, qtButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    runUntilIdle();
}

void UITestDriver::nativeWheel(Point widgetPoint, int angleDeltaY, bool control) {
    QWidget* widget = widgetOf(window_);
    if (!widget) return;
    QPointF local(widgetPoint.x, widgetPoint.y);
    // The pixel delta is left null, as from a wheel and not a touchpad, so the angle is what
    // counts: 120 is one notch.
    QWheelEvent event(local, widget->mapToGlobal(local), QPoint(), QPoint(0, angleDeltaY), Qt::NoButton,
                      control ? Qt::ControlModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
    runUntilIdle();
}

void UITestDriver::resizeNative(int width, int height) {
    if (QWidget* widget = widgetOf(window_)) {
        widget->resize(width, height);
        // Delivers the events already queued for the widget, so it has dealt with its new size
        // before the loop runs.
        QApplication::sendPostedEvents(widget);
    }
    runUntilIdle();
}

std::shared_ptr<Image> UITestDriver::nativeSnapshot() const {
    QWidget* widget = widgetOf(window_);
    if (!widget) return nullptr;
    auto data = std::make_shared<detail::ImageData>();
    // Brought to one pixel format, so comparing pixels does not depend on the format the grab came
    // in.
    data->image = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return std::make_shared<Image>(std::move(data));
}

Size UITestDriver::nativeSize() const {
    QWidget* widget = widgetOf(window_);
    return widget ? Size{static_cast<double>(widget->width()), static_cast<double>(widget->height())} : Size{};
}

std::shared_ptr<ViewController> UITestDriver::topViewController() const {
    return window_ ? window_->topViewController() : nullptr;
}

std::shared_ptr<NavigationController> UITestDriver::navigationController() const {
    if (!window_) return nullptr;
    // The navigation stack of the top screen, looking through presentations and tabs.
    auto top = window_->topViewController();
    if (!top) return nullptr;
    // The top screen may be the navigation controller itself, which then is the answer and not one
    // that contains it.
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(top)) return nav;
    return top->navigationController();
}

std::vector<std::shared_ptr<ViewController>> UITestDriver::navigationStack() const {
    auto nav = navigationController();
    return nav ? nav->viewControllers() : std::vector<std::shared_ptr<ViewController>>{};
}

std::shared_ptr<ViewController> UITestDriver::presentedViewController() const {
    if (!window_ || !window_->rootViewController()) return nullptr;
    // What the top screen presents in its own context lies over everything the root presents.
    if (auto top = window_->topViewController(); top && top->presentingViewController()) return top;
    std::shared_ptr<ViewController> last;
    // Follows the chain of presentations from the root to its end, so the answer is the one on
    // top; null when the root presents nothing.
    for (auto c = window_->rootViewController()->presentedViewController(); c; c = c->presentedViewController())
        last = c;
    return last;
}

std::shared_ptr<AlertController> UITestDriver::alert() const {
    // Null also when something other than an alert is presented on top.
    return std::dynamic_pointer_cast<AlertController>(presentedViewController());
}

bool UITestDriver::tapAlertAction(const std::string& title) {
    auto a = alert();
    if (!a) return false;
    for (std::size_t i = 0; i < a->actions().size(); ++i) {
        if (a->actions()[i]->title() == title) {
            // The action's index picks its button, and the first action with the title wins. The
            // settling comes after the tap in either case, and the answer is whether the tap was
            // sent.
            bool tapped = tap(a->buttonForAction(i));
            settle();
            return tapped;
        }
    }
    return false;
}

bool UITestDriver::grab(const std::filesystem::path& path, double scale) {
    if (!window_) return false;
    return window_->snapshot(scale)->writePNG(path);
}

std::shared_ptr<Image> UITestDriver::grabScreen() const {
    QWidget* widget = widgetOf(window_);
    if (!widget) return nullptr;
    // Draws what is still waiting, so the grab shows the present state. Unlike nativeSnapshot,
    // this keeps the pixel format as it comes and records the device pixel ratio as the image's
    // scale.
    window_->displayIfNeeded();
    QPixmap shown = widget->grab();
    auto data = std::make_shared<detail::ImageData>();
    data->image = shown.toImage();
    data->scale = shown.devicePixelRatio();
    return std::make_shared<Image>(std::move(data));
}

// Takes the picture of this one view through the window, and so answers false without one;
// otherwise the answer is whether the file was written.
bool UITestDriver::grab(View& view, const std::filesystem::path& path, double scale) {
    if (!window_) return false;
    return window_->snapshotOfView(view, scale)->writePNG(path);
}

}  // namespace ui::testing
