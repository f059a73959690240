#pragma once
// An on/off switch: a tap flips it and fires value-changed; setting it by code fires nothing.

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Views/Control.h"

namespace ui {

class PLATFORM_UI_API Switch final : public Control {
public:
    static std::shared_ptr<Switch> create() { return std::make_shared<Switch>(); }
    Switch() : Control(Rect{0, 0, 51, 31}) {}

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    std::optional<Color> onTintColor;
    std::optional<Color> thumbTintColor;

    Size intrinsicContentSize() const override { return {51, 31}; }
    Size sizeThatFits(Size) const override { return {51, 31}; }
    void draw(GraphicsContext& context, const Rect& rect) override;
    std::string className() const override { return "Switch"; }

protected:
    void didTapInside() override;

private:
    bool on_ = false;
};

}  // namespace ui
