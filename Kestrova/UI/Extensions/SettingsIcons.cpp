/*
 * Renders each icon from shapes given in points, with y growing downwards, through one helper that
 * fixes the scale. The chevron is kept per colour and the badge once, both in function-local
 * statics, while the profile field icons are drawn anew on each call. The list of chevrons is
 * changed without a lock, so calls have to stay on one thread.
 */
#include "Kestrova/UI/Extensions/SettingsIcons.h"

#include <utility>
#include <vector>

#include "Platform/UI/Drawing/BezierPath.h"
#include "Platform/UI/Drawing/GraphicsContext.h"

namespace {
// Pixels per point: the 8 by 14 chevron becomes a bitmap of 16 by 28 pixels.
constexpr double settingsIconScale = 2.0;

std::shared_ptr<ui::Image> drawSettingsIcon(ui::Size size, const std::function<void(ui::GraphicsContext&)>& actions) {
    return ui::ImageRenderer(size, settingsIconScale).image(actions);
}
}  // namespace

// Every settings row holds a chevron and a marker (shown or not), and a screen opens with a dozen rows: each icon
// is drawn once and shared by all the rows that show it, as an image never changes once drawn.
std::shared_ptr<ui::Image> chevronIcon(const ui::Color& color) {
    // Searched in order by colour; it holds at most eight entries and lives as long as the
    // process.
    static std::vector<std::pair<ui::Color, std::shared_ptr<ui::Image>>> drawn;
    for (const auto& [drawnColor, image] : drawn)
        if (drawnColor == color) return image;
    auto image = drawSettingsIcon({8, 14}, [&](ui::GraphicsContext& context) {
        ui::BezierPath path;
        // The points keep 1.5 from the edges because the stroke is 2 wide and reaches 1 to either
        // side, so it ends 0.5 inside the image instead of being cut off.
        path.moveTo({1.5, 1.5});
        path.lineTo({6.5, 7});
        path.lineTo({1.5, 12.5});
        context.stroke(path, color, 2);
    });
    // The rows use one or two colours; a caller with many more draws each afresh beyond the few kept.
    if (drawn.size() < 8) drawn.emplace_back(color, image);
    return image;
}

std::shared_ptr<ui::Image> attentionBadgeIcon() {
    // Drawn on the first call; later calls hand out the same image.
    static const auto badge = drawSettingsIcon({18, 18}, [](ui::GraphicsContext& context) {
        context.fillEllipse({0, 0, 18, 18}, ui::Color::rgba(218 / 255.0, 38 / 255.0, 81 / 255.0));
        // Centred on the disc: 7.75 plus half of 2.5 is 9, half of 18. The corner radius of 1.25
        // is half the width, which rounds the ends. The bar ends at 3.5 + 7.5 = 11, leaving a gap
        // of 1.25 above the dot.
        context.fill(ui::BezierPath::roundedRect({7.75, 3.5, 2.5, 7.5}, 1.25), ui::Color::whiteColor());
        context.fillEllipse({7.75, 12.25, 2.5, 2.5}, ui::Color::whiteColor());
    });
    return badge;
}

// The name is compared exactly, case included, and every shape is laid out on a grid of 22 by 22
// points.
std::shared_ptr<ui::Image> profileFieldIcon(const std::string& name, const ui::Color& color) {
    const double w = 1.6;
    if (name == "userIcon") {
        return drawSettingsIcon({22, 22}, [&](ui::GraphicsContext& c) {
            c.strokeEllipse({7, 2.5, 8, 8}, color, w);
            ui::BezierPath body;
            // The shoulders: both control points lie at y 12, so the curve peaks halfway at 0.25 *
            // 20 + 0.75 * 12 = 14, clear of the head, whose circle ends at 10.5.
            body.moveTo({3, 20});
            body.curveTo({19, 20}, {4, 12}, {18, 12});
            c.stroke(body, color, w);
        });
    }
    if (name == "phoneIcon") {
        return drawSettingsIcon({22, 22}, [&](ui::GraphicsContext& c) {
            c.stroke(ui::BezierPath::roundedRect({6, 1.5, 10, 19}, 2), color, w);
            c.fillEllipse({10, 16.5, 2, 2}, color);
        });
    }
    if (name == "emailIcon") {
        return drawSettingsIcon({22, 22}, [&](ui::GraphicsContext& c) {
            c.stroke(ui::BezierPath::roundedRect({2, 5, 18, 13}, 2), color, w);
            ui::BezierPath flap;
            flap.moveTo({2.5, 6});
            flap.lineTo({11, 12.5});
            flap.lineTo({19.5, 6});
            c.stroke(flap, color, w);
        });
    }
    if (name == "usernameIcon") {
        return drawSettingsIcon({22, 22}, [&](ui::GraphicsContext& c) {
            c.stroke(ui::BezierPath::roundedRect({2, 4, 18, 14}, 2), color, w);
            c.strokeEllipse({5, 7.5, 5, 5}, color, w);
            ui::BezierPath lines;
            lines.moveTo({12.5, 9});
            lines.lineTo({17, 9});
            // A second move starts a separate line, so one stroke call draws both without joining
            // them.
            lines.moveTo({12.5, 12.5});
            lines.lineTo({16, 12.5});
            c.stroke(lines, color, w);
        });
    }
    if (name == "lockIcon") {
        return drawSettingsIcon({22, 22}, [&](ui::GraphicsContext& c) {
            c.stroke(ui::BezierPath::roundedRect({4, 10, 14, 10}, 2), color, w);
            ui::BezierPath shackle;
            shackle.moveTo({7, 10});
            shackle.lineTo({7, 7});
            // Half a circle around (11, 7) with radius 4: it starts at (7, 7), where the left side
            // ended, and finishes at (15, 7), from where the right side runs down to the body's
            // top edge at y 10.
            shackle.addArc({11, 7}, 4, 3.14159265, 0, true);
            shackle.lineTo({15, 10});
            c.stroke(shackle, color, w);
        });
    }
    return nullptr;
}
