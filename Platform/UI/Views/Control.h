#pragma once
// The base of controls: enabled, selected and highlighted state, and event
// callbacks. Events fire for user actions only (touches, typing), never when
// code changes a value.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Views/View.h"

namespace ui {

// A bit set; `normal` is the empty set.
enum class ControlState : unsigned { normal = 0, highlighted = 1, disabled = 2, selected = 4 };
inline ControlState operator|(ControlState a, ControlState b) {
    return static_cast<ControlState>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
inline bool has(ControlState set, ControlState flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

enum class ControlEvent {
    touchDown,
    touchDragInside,
    touchDragOutside,
    touchUpInside,
    touchUpOutside,
    touchCancel,
    valueChanged,
    primaryActionTriggered,
    editingDidBegin,
    editingChanged,
    editingDidEnd,
    editingDidEndOnExit
};

class PLATFORM_UI_API Control : public View {
public:
    using Action = std::function<void(Control&)>;
    using View::View;

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    ControlState state() const;

    std::uint64_t addAction(ControlEvent event, Action action);
    void removeAction(std::uint64_t id);
    void removeActions(ControlEvent event);
    bool hasActions(ControlEvent event) const;
    // Runs the event's actions in the order they were added.
    void sendActions(ControlEvent event);

    // Touch tracking: highlight while the finger is down inside, touch-up inside
    // or outside on release. A disabled control passes touches on.
    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void touchesCancelled(const std::vector<Touch>& touches) override;

    std::string className() const override { return "Control"; }

protected:
    // Whether a touch at `point` (own coordinates) still counts as inside: the
    // platform allows a margin around the bounds.
    virtual bool isTouchInside(Point point) const;
    virtual void didTapInside() {}

private:
    struct Entry {
        std::uint64_t id;
        ControlEvent event;
        Action action;
    };
    std::vector<Entry> actions_;
    std::uint64_t nextId_ = 1;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
};

}  // namespace ui
