/*
 * Paints eight spokes of rising opacity and leaves the turning to a repeating layer animation, so
 * no code here repaints per frame. `animating_` guards starting and stopping, which makes a
 * repeated call do nothing.
 */
#include "Platform/UI/Views/ActivityIndicator.h"

#include <cmath>
#include <numbers>

#include "Platform/UI/Drawing/GraphicsContext.h"

namespace ui {

std::shared_ptr<ActivityIndicator> ActivityIndicator::create(Style style) {
    auto indicator = std::make_shared<ActivityIndicator>(style);
    // Nothing spins yet, so the view begins hidden; one made directly through the constructor does
    // not.
    indicator->setHidden(true);
    return indicator;
}

ActivityIndicator::ActivityIndicator(Style style)
    : View(Rect{{0, 0}, style == Style::large ? Size{37, 37} : Size{20, 20}}), style_(style) {
    setUserInteractionEnabled(false);
}

Size ActivityIndicator::intrinsicContentSize() const { return style_ == Style::large ? Size{37, 37} : Size{20, 20}; }

void ActivityIndicator::startAnimating() {
    if (animating_) return;
    animating_ = true;
    setHidden(false);
    LayerAnimation spin;
    spin.toValue = 2 * std::numbers::pi;
    spin.duration = 1;
    spin.repeatCount = LayerAnimation::forever;
    addLayerAnimation("spin", spin);
}

void ActivityIndicator::stopAnimating() {
    if (!animating_) return;
    animating_ = false;
    // The key must match the one `startAnimating` adds, or the rotation would go on.
    removeLayerAnimation("spin");
    if (hidesWhenStopped) setHidden(true);
}

void ActivityIndicator::draw(GraphicsContext& context, const Rect& rect) {
    Color base = color ? *color : Color::grayColor();
    double radius = std::min(rect.width(), rect.height()) / 2;
    for (int i = 0; i < 8; ++i) {
        double angle = i * std::numbers::pi / 4;
        BezierPath spoke;
        spoke.moveTo({rect.midX() + std::cos(angle) * radius * 0.45, rect.midY() + std::sin(angle) * radius * 0.45});
        spoke.lineTo({rect.midX() + std::cos(angle) * radius * 0.9, rect.midY() + std::sin(angle) * radius * 0.9});
        // Opacity runs from a quarter of the base alpha at spoke 0 to all of it at spoke 7; spoke
        // 3 gets about 0.57.
        context.stroke(spoke, base.withAlphaComponent(base.alpha * (0.25 + 0.75 * i / 7.0)), radius * 0.18);
    }
}

}  // namespace ui
