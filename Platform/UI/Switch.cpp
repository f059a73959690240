/*
 * Draws three small controls by hand and keeps their state: an on/off switch, a row of page dots
 * and a spinning activity wheel. Touch and code change the same fields, but only the touch paths
 * send value-changed, so an owner that sets a value hears no echo. The wheel turns by a repeating
 * layer animation, so its drawing holds no angle that changes with time.
 */
#include "Platform/UI/Switch.h"

#include <cmath>
#include <numbers>

#include "Platform/UI/GraphicsContext.h"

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
    // The track keeps its 51 by 31 size in whatever rect it is given, at the left edge and centred
    // vertically. The thumb stays 2 points inside it: when on it starts at 51 - 29 = 22 and ends
    // at 22 + 27 = 49.
    Rect track{rect.x(), rect.y() + (rect.height() - 31) / 2, 51, 31};
    Color fill = on_ ? (onTintColor ? *onTintColor : Color::systemGreen()) : Color::white(0.9);
    if (!isEnabled()) fill = fill.withAlphaComponent(fill.alpha * 0.5);
    context.fill(BezierPath::roundedRect(track, 15.5), fill);
    Rect thumb{on_ ? track.maxX() - 29 : track.x() + 2, track.y() + 2, 27, 27};
    context.fillShadow(BezierPath::oval(thumb), Color::rgba(0, 0, 0, 0.15), {0, 2}, 2);
    context.fill(BezierPath::oval(thumb), thumbTintColor ? *thumbTintColor : Color::whiteColor());
}

void PageControl::setNumberOfPages(int pages) {
    pages_ = std::max(0, pages);
    // Keeps the current page valid when pages go away: from 5 pages to 3 with page 4 current, it
    // becomes 2. The inner max matters with no pages, where the upper bound would otherwise be -1,
    // below the lower one.
    current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
    current_ = std::clamp(page, 0, std::max(0, pages_ - 1));
    setNeedsDisplay();
}

Size PageControl::intrinsicContentSize() const {
    if (pages_ == 0 || (hidesForSinglePage && pages_ == 1)) return {0, 0};
    // Dots are 7 wide and start 16 apart, and the last has no gap after it: 3 pages take 3 * 16 -
    // 9 = 39.
    return {pages_ * 16.0 - 9, 26};
}

void PageControl::draw(GraphicsContext& context, const Rect& rect) {
    if (pages_ == 0 || (hidesForSinglePage && pages_ == 1)) return;
    double width = pages_ * 16.0 - 9;
    double x = rect.midX() - width / 2;
    for (int i = 0; i < pages_; ++i) {
        Color c = i == current_ ? (currentPageIndicatorTintColor ? *currentPageIndicatorTintColor : Color::whiteColor())
                                : (pageIndicatorTintColor ? *pageIndicatorTintColor : Color::white(1, 0.35));
        context.fillEllipse({x + i * 16.0, rect.midY() - 3.5, 7, 7}, c);
    }
}

void PageControl::touchesEnded(const std::vector<Touch>& touches) {
    if (isEnabled() && !touches.empty()) {
        Point p = touches.front().location(this);
        if (bounds().contains(p)) {
            int before = current_;
            // The half of the control that was touched decides, the exact middle counting as
            // right. At either end the clamp leaves the page as it was, and then nothing is sent.
            setCurrentPage(current_ + (p.x < bounds().midX() ? -1 : 1));
            if (current_ != before) sendActions(ControlEvent::valueChanged);
        }
    }
    Control::touchesEnded(touches);
}

std::shared_ptr<ActivityIndicator> ActivityIndicator::create(Style style) {
    auto indicator = std::make_shared<ActivityIndicator>(style);
    // A wheel made here stays out of sight until startAnimating shows it; the constructor alone
    // leaves it visible.
    indicator->setHidden(true);
    return indicator;
}

ActivityIndicator::ActivityIndicator(Style style) : View(Rect{{0, 0}, style == Style::large ? Size{37, 37} : Size{20, 20}}), style_(style) {
    setUserInteractionEnabled(false);
}

Size ActivityIndicator::intrinsicContentSize() const { return style_ == Style::large ? Size{37, 37} : Size{20, 20}; }

void ActivityIndicator::startAnimating() {
    // A second start changes nothing, so the running spin is not added again and does not jump.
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
        // The spokes grow from a quarter of the colour's alpha at i = 0 to all of it at i = 7,
        // which reads as a trail once the wheel turns.
        context.stroke(spoke, base.withAlphaComponent(base.alpha * (0.25 + 0.75 * i / 7.0)), radius * 0.18);
    }
}

}  // namespace ui
