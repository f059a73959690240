#include "Platform/UI/Private/WindowHost.h"

#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "Platform/UI/Application.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"

namespace ui::detail {

WindowHost::WindowHost(std::weak_ptr<Window> window) : window_(std::move(window)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void WindowHost::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(rect(), canvas);
}

namespace {
Point pointOf(const QWidget& widget, QMouseEvent* event, const Window& window) {
    // The widget may be scaled against the window's points.
    double sx = window.bounds().width() / std::max(1, widget.width());
    double sy = window.bounds().height() / std::max(1, widget.height());
    return {event->position().x() * sx, event->position().y() * sy};
}
}  // namespace

void WindowHost::mousePressEvent(QMouseEvent* event) {
    if (auto w = window_.lock(); w && event->button() == Qt::LeftButton)
        w->sendTouch(Touch::Phase::began, pointOf(*this, event, *w));
}

void WindowHost::mouseMoveEvent(QMouseEvent* event) {
    if (auto w = window_.lock(); w && (event->buttons() & Qt::LeftButton))
        w->sendTouch(Touch::Phase::moved, pointOf(*this, event, *w));
}

void WindowHost::mouseReleaseEvent(QMouseEvent* event) {
    if (auto w = window_.lock(); w && event->button() == Qt::LeftButton)
        w->sendTouch(Touch::Phase::ended, pointOf(*this, event, *w));
}

void WindowHost::keyPressEvent(QKeyEvent* event) {
    auto w = window_.lock();
    if (!w) return;
    auto field = std::dynamic_pointer_cast<TextField>(w->firstResponder());
    if (event->matches(QKeySequence::Paste) && field) return void(field->paste());
    if (event->matches(QKeySequence::Copy) && field) return void(field->copy());
    if (event->matches(QKeySequence::Cut) && field) return void(field->cut());
    switch (event->key()) {
    case Qt::Key_Backspace: return w->sendBackspace();
    case Qt::Key_Return:
    case Qt::Key_Enter: return w->sendReturn();
    default: break;
    }
    QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint()) w->sendText(text.toStdString());
}

void WindowHost::inputMethodEvent(QInputMethodEvent* event) {
    if (auto w = window_.lock(); w && !event->commitString().isEmpty()) w->sendText(event->commitString().toStdString());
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
