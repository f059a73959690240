#pragma once
// A vector path in points (lines, curves, arcs, closed subpaths) for filling,
// stroking and clipping. A plain value; the drawing is done by GraphicsContext.

#include <vector>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Layout/Geometry.h"

namespace ui {

class PLATFORM_UI_API BezierPath {
public:
    struct Element {
        enum class Kind { move, line, quad, cubic, close } kind;
        Point points[3];
        bool operator==(const Element&) const = default;
    };

    static BezierPath rect(const Rect& rect);
    static BezierPath oval(const Rect& rect);
    static BezierPath roundedRect(const Rect& rect, double cornerRadius);

    void moveTo(Point p);
    void lineTo(Point p);
    void quadCurveTo(Point end, Point control);
    void curveTo(Point end, Point control1, Point control2);
    // Angles in radians from the positive x axis; with y down, clockwise means
    // increasing angle on screen, as on the phone platform.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void close();
    void append(const BezierPath& other);

    const std::vector<Element>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }
    Rect bounds() const;
    Point currentPoint() const { return current_; }

    double lineWidth = 1.0;

    bool operator==(const BezierPath&) const = default;

private:
    std::vector<Element> elements_;
    Point current_;
};

}  // namespace ui
