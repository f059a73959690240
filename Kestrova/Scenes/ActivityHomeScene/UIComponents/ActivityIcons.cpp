/*
 * Turns an icon name into an image. Three names are matched exactly and drawn with vector paths
 * through one shared helper; the rest go to a lookup of packaged images. Nothing is kept here
 * between calls, so a drawn icon is rendered anew each time it is asked for.
 */
#include "Kestrova/Scenes/ActivityHomeScene/UIComponents/ActivityIcons.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "Platform/UI/Drawing/BezierPath.h"
#include "Platform/UI/Drawing/GraphicsContext.h"

namespace {
constexpr double side = 24;
const ui::Color blue = ui::Color::rgba(65 / 255.0, 94 / 255.0, 1);
const ui::Color red = ui::Color::rgba(218 / 255.0, 38 / 255.0, 81 / 255.0);

// The coordinates used by the drawing functions below are points on the 24 by 24 square; the scale
// of 2 is applied by the renderer, so they need no scaling of their own.
std::shared_ptr<ui::Image> draw(const std::function<void(ui::GraphicsContext&)>& actions) {
    return ui::ImageRenderer({side, side}, 2.0).image(actions);
}

std::shared_ptr<ui::Image> addIcon() {
    return draw([](ui::GraphicsContext& c) {
        c.fillEllipse({0, 0, side, side}, blue);
        // Both bars are centred on (12, 12): this one spans x 11 to 13 and y 6 to 18, the next the
        // same turned sideways.
        c.fill(ui::BezierPath::roundedRect({11, 6, 2, 12}, 1), ui::Color::whiteColor());
        c.fill(ui::BezierPath::roundedRect({6, 11, 12, 2}, 1), ui::Color::whiteColor());
    });
}

std::shared_ptr<ui::Image> breachIcon() {
    return draw([](ui::GraphicsContext& c) {
        ui::BezierPath triangle;
        triangle.moveTo({12, 1.5});
        triangle.lineTo({23, 21.5});
        triangle.lineTo({1, 21.5});
        triangle.close();
        c.fill(triangle, red);
        // The stroke ends at y 15.5 and the dot starts at 17, both centred on the triangle's axis
        // at x 12.
        c.fill(ui::BezierPath::roundedRect({10.75, 8, 2.5, 7.5}, 1.25), ui::Color::whiteColor());
        c.fillEllipse({10.75, 17, 2.5, 2.5}, ui::Color::whiteColor());
    });
}

// Two arrows chasing each other round a circle.
std::shared_ptr<ui::Image> syncIcon() {
    return draw([](ui::GraphicsContext& c) {
        const ui::Point centre{12, 12};
        const double radius = 8;
        const double pi = std::numbers::pi;
        // Each arc is a half turn less 0.7 radians. The first runs from about -1.22 to 1.22, the
        // second from about 1.92 to 4.36, which leaves a gap of 0.7 radians, about 5.6 points at
        // radius 8, for each arrowhead.
        for (double start : {-pi / 2 + 0.35, pi / 2 + 0.35}) {
            ui::BezierPath arc;
            double end = start + pi - 0.7;
            arc.addArc(centre, radius, start, end, true);
            c.stroke(arc, blue, 2.2);
            ui::Point tip{centre.x + radius * std::cos(end), centre.y + radius * std::sin(end)};
            // The head points along the circle's direction of travel at the arc's end.
            ui::Point along{-std::sin(end), std::cos(end)};
            // At right angles to the direction of travel, so the head's base is 7 points wide
            // across the 2.2 point line.
            ui::Point outward{std::cos(end), std::sin(end)};
            ui::BezierPath head;
            head.moveTo({tip.x + along.x * 4, tip.y + along.y * 4});
            head.lineTo({tip.x + outward.x * 3.5, tip.y + outward.y * 3.5});
            head.lineTo({tip.x - outward.x * 3.5, tip.y - outward.y * 3.5});
            head.close();
            c.fill(head, blue);
        }
    });
}
}  // namespace

std::shared_ptr<ui::Image> activityIcon(const std::string& name) {
    if (name == "add") return addIcon();
    if (name == "breachIcon") return breachIcon();
    if (name == "accountSyncMini") return syncIcon();
    return ui::Image::named(name);
}
