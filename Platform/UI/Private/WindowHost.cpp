/*
 * Links a Qt widget to the window it shows, in both directions. Outward, the window's picture
 * waits in `canvas`, and painting stretches it into the centred rectangle that `screenRect` works
 * out. Inward, pointer positions are mapped back through that same rectangle into window points
 * before they are sent on. Keys, committed input-method text and wheel turns go to the window too,
 * while focus, minimising and closing go to the shared application. The window is held weakly, so
 * the handlers that need it lock it first and do nothing once it is gone.
 */
#include "Platform/UI/Private/WindowHost.h"

#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <optional>

#include "Platform/UI/App/Application.h"
#include "Platform/UI/Private/Accessibility.h"
#include "Platform/UI/App/Window.h"

namespace ui::testing {

// The picture belongs to the host, so the pointer is good only while that widget lives.
const QImage* shownCanvas(const Window& window) {
    auto* host = static_cast<detail::WindowHost*>(hostWidget(window));
    return host ? &host->canvas : nullptr;
}

void setPaintedObserver(const Window& window, std::function<void()> observer) {
    if (auto* host = static_cast<detail::WindowHost*>(hostWidget(window))) host->painted = std::move(observer);
}

}  // namespace ui::testing

namespace ui::detail {

WindowHost::WindowHost(std::weak_ptr<Window> window) : window_(std::move(window)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    // Qt then skips clearing the widget before a paint, so paintEvent has to cover every pixel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    accessibilityHostCreated(*this);
}

WindowHost::~WindowHost() { accessibilityHostDestroyed(*this); }

// The smaller of the two ratios wins, so the whole screen fits and the other direction gets the
// bars. A 400 by 800 window in a 1000 by 800 widget: min(2.5, 1) is 1, so it shows 400 by 800 at x
// = 300, y = 0. Without a window, or with one that has no size, the whole widget is the answer,
// which also avoids a division by zero.
QRectF WindowHost::screenRect() const {
    auto w = window_.lock();
    if (!w || w->bounds().width() <= 0 || w->bounds().height() <= 0) return rect();
    double scale = std::min(width() / w->bounds().width(), height() / w->bounds().height());
    double shownWidth = w->bounds().width() * scale, shownHeight = w->bounds().height() * scale;
    return {(width() - shownWidth) / 2, (height() - shownHeight) / 2, shownWidth, shownHeight};
}

// 400 points shown 800 widget units wide at a device pixel ratio of 2 give 4 pixels a point. The
// floor of 0.25 keeps the answer well above zero in a tiny widget.
double WindowHost::canvasScale() const {
    auto w = window_.lock();
    if (!w || w->bounds().width() <= 0) return 1;
    return std::max(0.25, screenRect().width() / w->bounds().width() * devicePixelRatioF());
}

void WindowHost::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRectF screen = screenRect();
    // Black goes under the whole widget first: it makes the bars, and is what shows while the
    // canvas is still empty.
    painter.fillRect(rect(), Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(screen, canvas);
}

void WindowHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The canvas is drawn again at the new scale, so text stays sharp.
    if (auto w = window_.lock()) w->setNeedsDisplay();
}

namespace {
// The inverse of screenRect's placing. With 400 points shown 800 wide from x = 100, a position of
// 500 gives (500 - 100) * 0.5 = 200. Positions over the bars come out negative or past the bounds,
// and it is for the caller to turn them away.
Point pointOf(const WindowHost& host, const QPointF& position, const Window& window) {
    QRectF screen = host.screenRect();
    double scale = screen.width() > 0 ? window.bounds().width() / screen.width() : 1;
    return {(position.x() - screen.x()) * scale, (position.y() - screen.y()) * scale};
}

// Other buttons give nothing, and press and release then drop the event.
std::optional<Window::MouseButton> buttonOf(Qt::MouseButton button) {
    if (button == Qt::LeftButton) return Window::MouseButton::left;
    if (button == Qt::RightButton) return Window::MouseButton::right;
    return std::nullopt;
}
}  // namespace

void WindowHost::mousePressEvent(QMouseEvent* event) {
    auto w = window_.lock();
    auto button = buttonOf(event->button());
    if (!w || !button) return;
    Point p = pointOf(*this, event->position(), *w);
    // The black bars beside the screen are not part of it.
    if (!w->bounds().contains(p)) return;
    w->sendMousePress(*button, p, event->modifiers() & Qt::ShiftModifier);
}

void WindowHost::mouseMoveEvent(QMouseEvent* event) {
    // Moves with no button held are not passed on, so the window sees drags but no hovering. A
    // drag may run on over the bars, as moves are not tested against the bounds.
    if (auto w = window_.lock(); w && (event->buttons() & (Qt::LeftButton | Qt::RightButton)))
        w->sendMouseMove(pointOf(*this, event->position(), *w));
}

void WindowHost::mouseReleaseEvent(QMouseEvent* event) {
    auto w = window_.lock();
    auto button = buttonOf(event->button());
    // Sent wherever the pointer is, even over the bars, so a press begun on the screen still gets
    // its release.
    if (w && button) w->sendMouseRelease(*button, pointOf(*this, event->position(), *w));
}

void WindowHost::wheelEvent(QWheelEvent* event) {
    auto w = window_.lock();
    if (!w) return;
    // A touchpad reports pixels, a wheel eighths of a degree (120 a notch).
    QPointF notches = !event->pixelDelta().isNull() ? QPointF(event->pixelDelta()) / Window::wheelStep
                                                    : QPointF(event->angleDelta()) / 120.0;
    Point p = pointOf(*this, event->position(), *w);
    w->sendWheel(p, {notches.x(), notches.y()}, event->modifiers() & Qt::ControlModifier);
    event->accept();
}

void WindowHost::keyPressEvent(QKeyEvent* event) {
    auto w = window_.lock();
    if (!w) return;
    using Command = Window::EditCommand;
    // The platform's edit shortcuts are tried before the plain keys, and each one ends the
    // handling, so its letter is not typed as well.
    if (event->matches(QKeySequence::SelectAll)) return void(w->sendEditCommand(Command::selectAll));
    if (event->matches(QKeySequence::Paste)) return void(w->sendEditCommand(Command::paste));
    if (event->matches(QKeySequence::Copy)) return void(w->sendEditCommand(Command::copy));
    if (event->matches(QKeySequence::Cut)) return void(w->sendEditCommand(Command::cut));
    bool shift = event->modifiers() & Qt::ShiftModifier;
    using Key = Window::Key;
    switch (event->key()) {
    case Qt::Key_Backspace: return w->sendBackspace();
    case Qt::Key_Return:
    case Qt::Key_Enter: return w->sendReturn();
    case Qt::Key_Tab: return void(w->sendKey(Key::tab, shift));
    // Qt reports Shift+Tab as a key of its own, so shift is passed as true whatever the modifiers
    // say.
    case Qt::Key_Backtab: return void(w->sendKey(Key::tab, true));
    case Qt::Key_Escape:
    case Qt::Key_Back: return void(w->sendBack());
    case Qt::Key_Left:
        // Has to be tested before the plain arrow, or Alt+Left would only move the caret or
        // selection.
        if (event->modifiers() & Qt::AltModifier) return void(w->sendBack());
        return void(w->sendKey(Key::left, shift));
    case Qt::Key_Right: return void(w->sendKey(Key::right, shift));
    case Qt::Key_Up: return void(w->sendKey(Key::up, shift));
    case Qt::Key_Down: return void(w->sendKey(Key::down, shift));
    case Qt::Key_Home: return void(w->sendKey(Key::home, shift));
    case Qt::Key_End: return void(w->sendKey(Key::end, shift));
    default: break;
    }
    QString text = event->text();
    // Ctrl with a letter can carry a control character as its text; the print test keeps that from
    // being typed.
    if (!text.isEmpty() && text.at(0).isPrint()) w->sendText(text.toStdString());
}

// Refusing makes Qt hand Tab to keyPressEvent instead of moving the focus itself.
bool WindowHost::focusNextPrevChild(bool) { return false; }

void WindowHost::inputMethodEvent(QInputMethodEvent* event) {
    // Only committed text is sent; a composition still in progress is left out.
    if (auto w = window_.lock(); w && !event->commitString().isEmpty())
        w->sendText(event->commitString().toStdString());
}

QVariant WindowHost::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImEnabled) {
        auto w = window_.lock();
        return w && w->firstResponder() && w->firstResponder()->wantsKeyboard();
    }
    return QWidget::inputMethodQuery(query);
}

void WindowHost::focusInEvent(QFocusEvent*) { Application::shared().becomeActive(); }
void WindowHost::focusOutEvent(QFocusEvent*) { Application::shared().resignActive(); }

void WindowHost::changeEvent(QEvent* event) {
    // Any state change that does not leave the widget minimised counts as becoming active, so
    // maximising does as well as restoring.
    if (event->type() == QEvent::WindowStateChange) {
        if (windowState() & Qt::WindowMinimized) Application::shared().enterBackground();
        else Application::shared().becomeActive();
    }
    QWidget::changeEvent(event);
}

void WindowHost::closeEvent(QCloseEvent* event) {
    Application::shared().terminate();
    event->accept();
}

}  // namespace ui::detail
