/*
 * Draws a tree of layers into a graphics context and keeps the links between parent and child in
 * step. drawTree paints the background, calls the virtual drawContent, then takes the sublayers in
 * order, drawing the shadow, tree and border of each, so later sublayers cover earlier ones. The
 * outermost layer's own shadow and border are left to the caller of drawTree. A sublayer's frame
 * is relative to the bounds its parent is drawn in. Children are owned through sublayers_, while
 * superlayer_ is a plain pointer back, so the two must change together.
 */
#include "Platform/UI/Drawing/Layer.h"

#include <algorithm>

#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Private/LayerShadow.h"

namespace ui {

void Layer::addSublayer(std::shared_ptr<Layer> layer) { insertSublayer(std::move(layer), sublayers_.size()); }

void Layer::insertSublayer(std::shared_ptr<Layer> layer, std::size_t index) {
    if (!layer || layer.get() == this) return;
    // Removed from its old parent before the index is clamped, since that parent may be this
    // layer. With sublayers A, B and C, addSublayer(A) passes index 3; the removal leaves two, the
    // clamp gives 2, and A lands last.
    layer->removeFromSuperlayer();
    layer->superlayer_ = this;
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), std::move(layer));
}

void Layer::removeFromSuperlayer() {
    if (!superlayer_) return;
    auto& siblings = superlayer_->sublayers_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& l) { return l.get() == this; });
    superlayer_ = nullptr;
    if (it != siblings.end()) siblings.erase(it);  // may release this layer: nothing after
}

// Searches direct sublayers only; the first match wins when several share a name.
std::shared_ptr<Layer> Layer::sublayerNamed(const std::string& key) const {
    for (auto& l : sublayers_)
        if (l->name == key) return l;
    return nullptr;
}

void Layer::drawContent(GraphicsContext&, const Rect&) const {}

void Layer::drawShadow(GraphicsContext& context, const Rect& bounds) const {
    // Asked of every sublayer every frame: most cast none.
    if (shadowOpacity <= 0 || hidden) return;
    // A sublayer casts the shadow of what it draws (see detail::drawLayerShadow): its background, content,
    // sublayers and border.
    detail::drawLayerShadow(*this, context, bounds, bounds, detail::fillsOpaquely(backgroundColor),
                            [&](GraphicsContext& c) {
                                drawTree(c, bounds);
                                drawBorder(c, bounds);
                            });
}

void Layer::drawTree(GraphicsContext& context, const Rect& bounds) const {
    if (hidden || opacity <= 0) return;
    context.save();
    // Opacity multiplies down the tree: a sublayer at 0.5 inside a layer at 0.5 draws at 0.25.
    context.setAlpha(context.alpha() * opacity);
    if (masksToBounds) context.clip(BezierPath::roundedRect(bounds, cornerRadius));
    if (backgroundColor) {
        if (cornerRadius > 0) context.fill(BezierPath::roundedRect(bounds, cornerRadius), *backgroundColor);
        else context.fill(bounds, *backgroundColor);
    }
    drawContent(context, bounds);
    for (auto& sub : sublayers_) {
        if (sub->hidden) continue;
        // A frame at (10, 5) in bounds starting at (100, 200) is drawn at (110, 205). The
        // sublayer's shadow and border are drawn outside its own drawTree, so its masksToBounds
        // clip does not cut them.
        Rect r = sub->frame.offsetBy(bounds.x(), bounds.y());
        sub->drawShadow(context, r);
        sub->drawTree(context, r);
        sub->drawBorder(context, r);
    }
    context.restore();
}

void Layer::drawBorder(GraphicsContext& context, const Rect& bounds) const {
    if (borderWidth <= 0 || hidden) return;
    // The border sits inside the bounds, as on the phone platform.
    Rect inner = bounds.insetBy(borderWidth / 2, borderWidth / 2);
    // A stroke lies half on each side of its path, so a border 2 wide on a radius of 8 follows a
    // path 1 inside the edge with radius 7.
    context.stroke(BezierPath::roundedRect(inner, std::max(0.0, cornerRadius - borderWidth / 2)), borderColor,
                   borderWidth);
}

void GradientLayer::drawContent(GraphicsContext& context, const Rect& bounds) const {
    if (colors.empty()) return;
    context.save();
    context.clip(cornerRadius > 0 ? BezierPath::roundedRect(bounds, cornerRadius) : BezierPath::rect(bounds));
    // With the default points, bounds at (10, 20) of 200 by 100 give a gradient from (110, 20) to
    // (110, 120).
    Point start{bounds.x() + startPoint.x * bounds.width(), bounds.y() + startPoint.y * bounds.height()};
    Point end{bounds.x() + endPoint.x * bounds.width(), bounds.y() + endPoint.y * bounds.height()};
    context.drawLinearGradient(colors, locations, start, end);
    context.restore();
}

void ShapeLayer::drawContent(GraphicsContext& context, const Rect& bounds) const {
    context.save();
    // The path is in the layer's own coordinates, from its top-left corner; it is neither scaled
    // nor clipped to the bounds.
    context.translate(bounds.x(), bounds.y());
    if (fillColor) context.fill(path, *fillColor);
    if (strokeColor && lineWidth > 0 && strokeEnd > strokeStart) {
        if (strokeStart <= 0 && strokeEnd >= 1) {
            context.stroke(path, *strokeColor, lineWidth);
        } else {
            // Partial strokes keep whole elements by their share of the count,
            // which is exact for arcs split into equal segments.
            auto& elements = path.elements();
            BezierPath part;
            // The count includes moves: after one move, four lines start at 0.2, 0.4, 0.6 and 0.8,
            // so a range of 0 to 0.5 strokes the first two.
            auto n = static_cast<double>(elements.size());
            for (std::size_t i = 0; i < elements.size(); ++i) {
                double at = static_cast<double>(i) / n;
                auto& e = elements[i];
                if (e.kind == BezierPath::Element::Kind::move) continue;
                if (at < strokeStart || at >= strokeEnd) continue;
                // An element does not store its start, so that is read from the end point of the
                // one before.
                Point from =
                    i > 0 ? (elements[i - 1].kind == BezierPath::Element::Kind::cubic  ? elements[i - 1].points[2]
                             : elements[i - 1].kind == BezierPath::Element::Kind::quad ? elements[i - 1].points[1]
                                                                                       : elements[i - 1].points[0])
                          : e.points[0];
                // Moves only where the kept pieces do not meet, so that neighbouring segments stay
                // one joined line.
                if (part.isEmpty() || !(part.currentPoint() == from)) part.moveTo(from);
                if (e.kind == BezierPath::Element::Kind::line) part.lineTo(e.points[0]);
                else if (e.kind == BezierPath::Element::Kind::quad) part.quadCurveTo(e.points[1], e.points[0]);
                else if (e.kind == BezierPath::Element::Kind::cubic)
                    part.curveTo(e.points[2], e.points[0], e.points[1]);
            }
            context.stroke(part, *strokeColor, lineWidth);
        }
    }
    context.restore();
}

}  // namespace ui
