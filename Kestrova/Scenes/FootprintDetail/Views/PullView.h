#pragma once
// The chevron drawn in the account-list panel's drag handle: its arms point down at level 0 (the panel can be
// pulled open), lie flat at 0.5 and point up at 1 (it can be pushed closed). The level is not clamped. Main thread.

#include <memory>

#include "Platform/UI/Views/View.h"

class PullView : public ui::View {
public:
    static std::shared_ptr<PullView> create(const ui::Rect& frame = {});
    explicit PullView(const ui::Rect& frame = {});

    double level() const { return level_; }
    // Redraws the chevron.
    void setLevel(double level);
    const ui::Color& color() const { return color_; }
    // Shows at the next redraw.
    void setColor(const ui::Color& color) { color_ = color; }

    virtual void setup();
    void draw(ui::GraphicsContext& context, const ui::Rect& rect) override;
    std::string className() const override { return "PullView"; }

    static constexpr double lineWidth = 2.5;

private:
    double level_ = 0;
    ui::Color color_ = ui::Color::whiteColor();
};
