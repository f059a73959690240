/*
 * Keeps an on/off state and paints it as a rounded track with a thumb at one end. Only a tap sends
 * valueChanged, so a handler may call setOn without setting itself off again.
 */
#include "Platform/UI/Views/Switch.h"

#include <cmath>
#include <numbers>

#include "Platform/UI/Drawing/GraphicsContext.h"

namespace ui {

void Switch::setOn(bool on, bool animated) {
    if (on == on_) return;
    on_ = on;
    setNeedsDisplay();
}

void Switch::didTapInside() {
    on_ = !on_;
    setNeedsDisplay();
    sendActions(ControlEvent::valueChanged);
}

void Switch::draw(GraphicsContext& context, const Rect& rect) {
    Rect track{rect.x(), rect.y() + (rect.height() - 31) / 2, 51, 31};
    Color fill = on_ ? (onTintColor ? *onTintColor : Color::systemGreen()) : Color::white(0.9);
    if (!isEnabled()) fill = fill.withAlphaComponent(fill.alpha * 0.5);
    context.fill(BezierPath::roundedRect(track, 15.5), fill);
    // The thumb stays 2 points inside the track: from a track at x 0 it starts at 2 when off and
    // at 51 - 29 = 22 when on.
    Rect thumb{on_ ? track.maxX() - 29 : track.x() + 2, track.y() + 2, 27, 27};
    context.fillShadow(BezierPath::oval(thumb), Color::rgba(0, 0, 0, 0.15), {0, 2}, 2);
    context.fill(BezierPath::oval(thumb), thumbTintColor ? *thumbTintColor : Color::whiteColor());
}

}  // namespace ui
