/*
 * Builds vector paths as a list of elements that bounds() reads back and drawing code can walk.
 * The shape factories go through the same moveTo, lineTo, curveTo and addArc calls that callers
 * use. Each of these appends an element and moves current_ to its end point. A drawing call on an
 * empty path first puts in a move, so the element list begins with one.
 */
#include "Platform/UI/Drawing/BezierPath.h"

#include <cmath>
#include <numbers>

namespace ui {

// The corners run from top left to the right, then down and back, the order isUprightRectangle in
// GraphicsContext.cpp tests for.
BezierPath BezierPath::rect(const Rect& r) {
    BezierPath p;
    p.moveTo({r.minX(), r.minY()});
    p.lineTo({r.maxX(), r.minY()});
    p.lineTo({r.maxX(), r.maxY()});
    p.lineTo({r.minX(), r.maxY()});
    p.close();
    return p;
}

BezierPath BezierPath::oval(const Rect& r) {
    // Four cubic quarter arcs; the standard kappa keeps the error below 0.03 %.
    constexpr double k = 0.5522847498307936;
    double cx = r.midX(), cy = r.midY(), rx = r.width() / 2, ry = r.height() / 2;
    BezierPath p;
    p.moveTo({cx + rx, cy});
    p.curveTo({cx, cy + ry}, {cx + rx, cy + k * ry}, {cx + k * rx, cy + ry});
    p.curveTo({cx - rx, cy}, {cx - k * rx, cy + ry}, {cx - rx, cy + k * ry});
    p.curveTo({cx, cy - ry}, {cx - rx, cy - k * ry}, {cx - k * rx, cy - ry});
    p.curveTo({cx + rx, cy}, {cx + k * rx, cy - ry}, {cx + rx, cy - k * ry});
    p.close();
    return p;
}

BezierPath BezierPath::roundedRect(const Rect& r, double radius) {
    // Limits the radius to half the shorter side, so that opposite arcs cannot overlap: a 40 by 20
    // rectangle asked for 15 gets 10.
    radius = std::max(0.0, std::min({radius, r.width() / 2, r.height() / 2}));
    if (radius == 0) return rect(r);
    constexpr double pi = std::numbers::pi;
    BezierPath p;
    p.moveTo({r.minX() + radius, r.minY()});
    // Only the arcs are spelled out: addArc draws a line from the current point to each arc's
    // start, which makes the straight sides.
    p.addArc({r.maxX() - radius, r.minY() + radius}, radius, -pi / 2, 0, true);
    p.addArc({r.maxX() - radius, r.maxY() - radius}, radius, 0, pi / 2, true);
    p.addArc({r.minX() + radius, r.maxY() - radius}, radius, pi / 2, pi, true);
    p.addArc({r.minX() + radius, r.minY() + radius}, radius, pi, 3 * pi / 2, true);
    p.close();
    return p;
}

void BezierPath::moveTo(Point p) {
    elements_.push_back({Element::Kind::move, {p, {}, {}}});
    current_ = p;
}

void BezierPath::lineTo(Point p) {
    if (elements_.empty()) return moveTo(p);
    elements_.push_back({Element::Kind::line, {p, {}, {}}});
    current_ = p;
}

void BezierPath::quadCurveTo(Point end, Point control) {
    if (elements_.empty()) moveTo(end);
    // The control point is stored before the end point, the reverse of the parameters; curveTo
    // likewise stores its end last.
    elements_.push_back({Element::Kind::quad, {control, end, {}}});
    current_ = end;
}

void BezierPath::curveTo(Point end, Point c1, Point c2) {
    if (elements_.empty()) moveTo(end);
    elements_.push_back({Element::Kind::cubic, {c1, c2, end}});
    current_ = end;
}

void BezierPath::addArc(Point center, double radius, double start, double end, bool clockwise) {
    constexpr double twoPi = 2 * std::numbers::pi;
    double sweep = end - start;
    if (clockwise) {
        while (sweep < 0) sweep += twoPi;
        // A sweep of exactly one turn is kept, so 0 to 2π draws a full circle.
        if (sweep > twoPi) sweep = std::fmod(sweep, twoPi);
    } else {
        while (sweep > 0) sweep -= twoPi;
        if (sweep < -twoPi) sweep = std::fmod(sweep, twoPi);
    }
    Point first{center.x + radius * std::cos(start), center.y + radius * std::sin(start)};
    if (elements_.empty()) moveTo(first);
    else lineTo(first);
    // Cubic segments of at most a quarter turn each.
    int segments = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    // A sweep of 3π/2 gives three steps of π/2. The 1e-9 above stops rounding noise from adding a
    // segment.
    double step = sweep / segments;
    // Handle length for a unit circle: a step of π/2 gives about 0.5523, the constant oval uses. A
    // negative step makes k negative, which turns the handles the other way.
    double k = 4.0 / 3.0 * std::tan(step / 4);
    double angle = start;
    for (int i = 0; i < segments; ++i) {
        double a0 = angle, a1 = angle + step;
        Point p0{center.x + radius * std::cos(a0), center.y + radius * std::sin(a0)};
        Point p1{center.x + radius * std::cos(a1), center.y + radius * std::sin(a1)};
        Point c1{p0.x - k * radius * std::sin(a0), p0.y + k * radius * std::cos(a0)};
        Point c2{p1.x + k * radius * std::sin(a1), p1.y - k * radius * std::cos(a1)};
        curveTo(p1, c1, c2);
        angle = a1;
    }
}

void BezierPath::close() {
    if (!elements_.empty()) elements_.push_back({Element::Kind::close, {}});
}

void BezierPath::append(const BezierPath& other) {
    elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
    current_ = other.current_;
}

// Boxes the control points as well as the end points, so the result can be larger than the curve
// itself.
Rect BezierPath::bounds() const {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    auto add = [&](Point p) {
        if (!any) x0 = x1 = p.x, y0 = y1 = p.y, any = true;
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    };
    for (auto& e : elements_) {
        // Counts the slots in use; the unused ones hold default points, which must not stretch the
        // box.
        int count = e.kind == Element::Kind::close   ? 0
                    : e.kind == Element::Kind::quad  ? 2
                    : e.kind == Element::Kind::cubic ? 3
                                                     : 1;
        for (int i = 0; i < count; ++i) add(e.points[i]);
    }
    return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

}  // namespace ui
