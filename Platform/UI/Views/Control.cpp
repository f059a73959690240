/*
 * Turns touches into state flags and control events. `touchesBegan` sets `tracking_` when it
 * accepts a touch, and the later handlers act only while it is set, handing touches to View
 * otherwise. Sending an event runs the callbacks registered for it.
 */
#include "Platform/UI/Views/Control.h"

#include <algorithm>

namespace ui {

void Control::setEnabled(bool enabled) {
    enabled_ = enabled;
    setNeedsDisplay();
}
void Control::setSelected(bool selected) {
    selected_ = selected;
    setNeedsLayout();
}
void Control::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    // A highlight changes how a control looks, never its size: it needs a paint, not a layout pass of the screen.
    setNeedsDisplay();
}

ControlState Control::state() const {
    // The flags combine as bits: highlighted and selected together give 1 | 4 = 5, and an enabled
    // control with neither stays `normal`.
    unsigned s = 0;
    if (highlighted_) s |= static_cast<unsigned>(ControlState::highlighted);
    if (!enabled_) s |= static_cast<unsigned>(ControlState::disabled);
    if (selected_) s |= static_cast<unsigned>(ControlState::selected);
    return static_cast<ControlState>(s);
}

std::uint64_t Control::addAction(ControlEvent event, Action action) {
    // Ids count up and are not reused after a removal, so an old id cannot remove a newer action.
    auto id = nextId_++;
    actions_.push_back({id, event, std::move(action)});
    return id;
}

void Control::removeAction(std::uint64_t id) {
    std::erase_if(actions_, [&](auto& e) { return e.id == id; });
}
void Control::removeActions(ControlEvent event) {
    std::erase_if(actions_, [&](auto& e) { return e.event == event; });
}
bool Control::hasActions(ControlEvent event) const {
    return std::any_of(actions_.begin(), actions_.end(), [&](auto& e) { return e.event == event; });
}

void Control::sendActions(ControlEvent event) {
    auto keep = platform::strongSelf(this);  // an action may remove this control
    // Matching actions are copied out first, because one that adds or removes actions would
    // invalidate a loop over `actions_`. An action removed by an earlier one still runs this time.
    std::vector<Action> toRun;
    for (auto& e : actions_)
        if (e.event == event) toRun.push_back(e.action);
    for (auto& action : toRun)
        if (action) action(*this);
}

// Negative insets grow the bounds: a control 100 wide accepts x from -70 to 170.
bool Control::isTouchInside(Point point) const { return bounds().insetBy(-70, -70).contains(point); }

void Control::touchesBegan(const std::vector<Touch>& touches) {
    if (!enabled_ || touches.empty()) return View::touchesBegan(touches);
    tracking_ = true;
    setHighlighted(true);
    sendActions(ControlEvent::touchDown);
}

void Control::touchesMoved(const std::vector<Touch>& touches) {
    if (!tracking_ || touches.empty()) return View::touchesMoved(touches);
    bool inside = isTouchInside(touches.front().location(this));
    // Only a crossing of the margin changes the highlight, so moves on one side cause no extra
    // repaint.
    if (inside != highlighted_) setHighlighted(inside);
    sendActions(inside ? ControlEvent::touchDragInside : ControlEvent::touchDragOutside);
}

void Control::touchesEnded(const std::vector<Touch>& touches) {
    if (!tracking_ || touches.empty()) return View::touchesEnded(touches);
    tracking_ = false;
    // Holds the control across both events below, since `sendActions` keeps it alive only during
    // its own run.
    auto keep = platform::strongSelf(this);
    setHighlighted(false);
    if (isTouchInside(touches.front().location(this))) {
        didTapInside();
        sendActions(ControlEvent::touchUpInside);
        sendActions(ControlEvent::primaryActionTriggered);
    } else {
        sendActions(ControlEvent::touchUpOutside);
    }
}

void Control::touchesCancelled(const std::vector<Touch>& touches) {
    if (!tracking_) return View::touchesCancelled(touches);
    tracking_ = false;
    setHighlighted(false);
    sendActions(ControlEvent::touchCancel);
}

}  // namespace ui
