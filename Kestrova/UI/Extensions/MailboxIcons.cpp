/*
 * Picks a drawing function by icon name and renders its shapes into a new image. Nothing is cached
 * here, so each call draws again and a caller that shows an icon often should keep it. Coordinates
 * are fixed points on canvases of 32, 24 or 64, so changing a canvas size means moving the shapes
 * too.
 */
#include "Kestrova/UI/Extensions/MailboxIcons.h"

#include <cmath>
#include <numbers>

#include "Platform/UI/Drawing/BezierPath.h"
#include "Platform/UI/Text/Font.h"
#include "Platform/UI/Drawing/GraphicsContext.h"

namespace {
constexpr double iconScale = 2.0;

// The drawings capture local variables by reference, so the renderer has to run them before
// image() returns.
std::shared_ptr<ui::Image> draw(ui::Size size, const std::function<void(ui::GraphicsContext&)>& actions) {
    return ui::ImageRenderer(size, iconScale).image(actions);
}

std::shared_ptr<ui::Image> envelope(const ui::Color& color) {
    return draw({32, 32}, [&](ui::GraphicsContext& c) {
        c.fillEllipse({0, 0, 32, 32}, color.withAlphaComponent(0.12));
        // The body spans 7 to 25 across, leaving 7 points on both sides of the 32-point disc. The
        // flap's tip at 16 is its middle.
        c.stroke(ui::BezierPath::roundedRect({7, 10, 18, 13}, 2), color, 1.8);
        ui::BezierPath flap;
        flap.moveTo({7.8, 11});
        flap.lineTo({16, 17.5});
        flap.lineTo({24.2, 11});
        c.stroke(flap, color, 1.8);
    });
}

std::shared_ptr<ui::Image> syncing() {
    const auto color = ui::Color::rgba(0, 0.2, 0.627451, 1);
    return draw({32, 32}, [&](ui::GraphicsContext& c) {
        c.fillEllipse({0, 0, 32, 32}, color.withAlphaComponent(0.12));
        const double pi = std::numbers::pi;
        for (int half = 0; half < 2; ++half) {
            // The first arc runs from 0.35 to about 2.79 radians and the second from about 3.49 to
            // 5.93, which leaves a gap of 0.7 between them at either side.
            double start = half * pi + 0.35;
            double end = start + pi - 0.7;
            ui::BezierPath arc;
            arc.addArc({16, 16}, 8, start, end, true);
            c.stroke(arc, color, 2);
            // The arrow head at the arc's end, pointing along the turn.
            double x = 16 + 8 * std::cos(end), y = 16 + 8 * std::sin(end);
            ui::BezierPath head;
            head.moveTo({x + 3.2 * std::cos(end - pi / 4), y + 3.2 * std::sin(end - pi / 4)});
            head.lineTo({x, y});
            head.lineTo({x + 3.2 * std::cos(end + pi * 0.75), y + 3.2 * std::sin(end + pi * 0.75)});
            c.stroke(head, color, 2);
        }
    });
}

std::shared_ptr<ui::Image> ellipsis() {
    const auto color = ui::Color::rgba(0.2901961, 0.2901961, 0.2901961, 1);
    return draw({24, 24}, [&](ui::GraphicsContext& c) {
        // The numbers are the dots' centres. Subtracting the radius of 2 gives left edges 3, 10
        // and 17, with 3 points between dots and at both ends.
        for (double x : {5.0, 12.0, 19.0}) c.fillEllipse({x - 2, 10, 4, 4}, color);
    });
}

std::shared_ptr<ui::Image> providerLogo(const std::string& letters, const ui::Color& background) {
    return draw({64, 64}, [&](ui::GraphicsContext& c) {
        c.fill(ui::BezierPath::roundedRect({0, 0, 64, 64}, 16), background);
        // The size goes by bytes, not characters: "Y!" and "Aol." get 22, a single byte 30. The
        // text box runs from 17 to 47, so its middle is the square's, 32.
        c.drawText(letters, {0, 17, 64, 30}, ui::Font::systemFont(letters.size() > 1 ? 22 : 30, ui::Font::Weight::bold),
                   ui::Color::whiteColor(), ui::TextAlignment::center, 1);
    });
}

std::shared_ptr<ui::Image> eye(bool open) {
    const auto color = ui::Color::whiteColor();
    return draw({24, 24}, [&](ui::GraphicsContext& c) {
        ui::BezierPath lid;
        lid.moveTo({2, 12});
        // Two curves, over the top to the right corner and back underneath. Their control points
        // lie 7.5 from the middle line, but the curve reaches only three quarters of that, about
        // 5.6.
        lid.curveTo({22, 12}, {7, 4.5}, {17, 4.5});
        lid.curveTo({2, 12}, {17, 19.5}, {7, 19.5});
        c.stroke(lid, color, 1.6);
        c.strokeEllipse({9, 9, 6, 6}, color, 1.6);
        if (!open) {
            ui::BezierPath slash;
            slash.moveTo({4, 20});
            slash.lineTo({20, 4});
            c.stroke(slash, color, 1.6);
        }
    });
}
}  // namespace

std::shared_ptr<ui::Image> mailboxIcon(const std::string& name) {
    // The .0 keeps this from being an integer division, which would give 0.
    if (name == "mailRed") return envelope(ui::Color::rgba(218 / 255.0, 38 / 255.0, 81 / 255.0, 1));
    if (name == "mailBlue") return envelope(ui::Color::rgba(0, 0.2, 0.627451, 1));
    if (name == "syncing") return syncing();
    if (name == "ellipsis") return ellipsis();
    if (name == "imap_yahoo") return providerLogo("Y!", ui::Color::rgba(96 / 255.0, 1 / 255.0, 210 / 255.0, 1));
    if (name == "imap_aol") return providerLogo("Aol.", ui::Color::rgba(0.1, 0.1, 0.1, 1));
    if (name == "hidePassword") return eye(false);
    if (name == "showPassword") return eye(true);
    return nullptr;
}
