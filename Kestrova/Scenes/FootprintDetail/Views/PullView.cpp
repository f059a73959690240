#include "Kestrova/Scenes/FootprintDetail/Views/PullView.h"

#include "Platform/UI/Drawing/BezierPath.h"
#include "Platform/UI/Drawing/GraphicsContext.h"

std::shared_ptr<PullView> PullView::create(const ui::Rect& frame) {
    auto view = std::make_shared<PullView>(frame);
    view->setup();
    return view;
}

PullView::PullView(const ui::Rect& frame) : ui::View(frame) {}

void PullView::setup() { setBackgroundColor(ui::Color::clearColor()); }

void PullView::setLevel(double level) {
    level_ = level;
    setNeedsDisplay();
}

void PullView::draw(ui::GraphicsContext& context, const ui::Rect& rect) {
    ui::View::draw(context, rect);
    const double width = bounds().size.width;
    const double height = bounds().size.height;
    // The arms' ends move from 2 points under the top edge (level 0) to 2 points over the bottom edge (level 1).
    const double y = level_ * (height - 4) + 2;
    ui::BezierPath path;
    path.moveTo({2, y});
    path.lineTo({width / 2, height / 2});
    path.lineTo({width - 2, y});
    context.stroke(path, color_, lineWidth);
    // Round caps: a dot of the line's width on each open end.
    const double radius = lineWidth / 2;
    context.fillEllipse({2 - radius, y - radius, lineWidth, lineWidth}, color_);
    context.fillEllipse({width - 2 - radius, y - radius, lineWidth, lineWidth}, color_);
}
