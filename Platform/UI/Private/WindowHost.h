#pragma once
// The Qt widget behind a window: shows the window's canvas and turns Qt's
// mouse, key, input-method, focus and window-state events into ours. Private
// to the UI layer.

#include <QImage>
#include <QWidget>
#include <memory>

namespace ui {
class Window;
}

namespace ui::detail {

class WindowHost final : public QWidget {
public:
    explicit WindowHost(std::weak_ptr<Window> window);
    QImage canvas;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::weak_ptr<Window> window_;
};

}  // namespace ui::detail
