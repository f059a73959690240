#pragma once
// The Qt widget behind a window: shows the window's canvas and turns Qt's
// mouse, wheel, key, input-method, focus and window-state events into ours.
// The widget may take any size: the screen keeps the phone's proportions,
// scaled uniformly and centred on black bars. Private to the UI layer.

#include <QImage>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <memory>

#include "Platform/UI/App/Export.h"

namespace ui {
class Window;
}

namespace ui::detail {

class WindowHost final : public QWidget {
public:
    explicit WindowHost(std::weak_ptr<Window> window);
    ~WindowHost() override;
    std::shared_ptr<Window> window() const { return window_.lock(); }
    QImage canvas;
    // Where the screen shows inside the widget (widget coordinates), and the canvas pixels per point that
    // draw it sharply there.
    QRectF screenRect() const;
    double canvasScale() const;
    // Test seam: runs after each paint of the canvas, once the frame is on screen (the driver's timing of what a
    // person sees).
    std::function<void()> painted;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab move between the screen's fields, not between Qt widgets.
    bool focusNextPrevChild(bool next) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::weak_ptr<Window> window_;
};

// The desktop widget showing `window`, null while it is not shown.
WindowHost* hostOf(const Window& window);

}  // namespace ui::detail

namespace ui::testing {
// Test seam for the driver's timing of what a person sees, which cannot name the host's class: the canvas `window`
// shows, null while it is not shown (what runs after each of its paints is set in Window.h).
PLATFORM_UI_API const QImage* shownCanvas(const Window& window);
}  // namespace ui::testing
