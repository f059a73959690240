// Fills the UI layer blends itself (drop shadows, large rectangles) against the same fills made by a plain QPainter,
// pixel for pixel: this source sees Qt's headers (see Tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Private/LayerShadow.h"
#include "Platform/UI/Private/QtSupport.h"
#include "Platform/UI/Views/View.h"

using ui::BezierPath;
using ui::Color;
using ui::Rect;

namespace {
QPainterPath plainPath(const BezierPath& path) {
    QPainterPath out;
    for (const auto& e : path.elements()) {
        auto at = [&](int i) { return QPointF(e.points[i].x, e.points[i].y); };
        switch (e.kind) {
        case BezierPath::Element::Kind::move: out.moveTo(at(0)); break;
        case BezierPath::Element::Kind::line: out.lineTo(at(0)); break;
        case BezierPath::Element::Kind::quad: out.quadTo(at(0), at(1)); break;
        case BezierPath::Element::Kind::cubic: out.cubicTo(at(0), at(1), at(2)); break;
        case BezierPath::Element::Kind::close: out.closeSubpath(); break;
        }
    }
    return out;
}

// The shadow as the painter draws it fill by fill: the shape grown by each whole step of the radius, widest first,
// in a share of the colour's alpha, then the shape itself.
void plainShadow(QPainter& p, const BezierPath& path, const Color& color, QPointF offset, double radius) {
    const QPainterPath shape = plainPath(path);
    const int steps = std::max(1, static_cast<int>(std::ceil(radius)));
    const QColor base = ui::detail::qt(color);
    QColor ring = base;
    ring.setAlphaF(base.alphaF() / static_cast<float>(steps + 1));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(offset);
    for (int i = steps; i >= 1; --i) {
        QPainterPathStroker stroker;
        stroker.setWidth(2.0 * i);
        stroker.setJoinStyle(Qt::RoundJoin);
        p.fillPath(stroker.createStroke(shape).united(shape), ring);
    }
    p.fillPath(shape, base);
    p.restore();
}

// The shadow of a mask's alpha as three box blurs make it, each along every row and then down every column, one
// value after another, the values beyond an edge counting as zero; then tinted and rounded to a level of alpha.
QImage plainShadowOfAlpha(const QImage& mask, double scale, double radius, const Color& color) {
    const double sigma = std::max(0.0, radius) * scale / 2;
    std::array<int, 3> widths{1, 1, 1};
    if (sigma >= 0.5) {
        const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
        int lower = std::max(1, static_cast<int>(std::floor(ideal)));
        if (lower % 2 == 0) --lower;
        const double m = (12 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4);
        const int atLower = std::clamp(static_cast<int>(std::lround(m)), 0, 3);
        for (int i = 0; i < 3; ++i) widths[static_cast<std::size_t>(i)] = i < atLower ? lower : lower + 2;
    }
    int pad = 0;
    for (const int w : widths) pad += (w - 1) / 2;
    const int width = mask.width() + 2 * pad, height = mask.height() + 2 * pad;
    std::vector<float> values(static_cast<std::size_t>(width * height), 0.0f);
    auto at = [&](int x, int y) -> float& { return values[static_cast<std::size_t>(y * width + x)]; };
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            at(x + pad, y + pad) = static_cast<float>(qAlpha(mask.pixel(x, y))) / 255.0f;
    // One pass over `count` values that `get` reads and `put` writes.
    auto pass = [](int count, int reach, auto get, auto put) {
        const float boxWidth = static_cast<float>(2 * reach + 1);
        auto value = [&](int i) { return i < 0 || i >= count ? 0.0f : get(i); };
        std::vector<float> blurred(static_cast<std::size_t>(count));
        float sum = 0;
        for (int i = -reach; i <= reach; ++i) sum += value(i);
        for (int i = 0; i < count; ++i) {
            blurred[static_cast<std::size_t>(i)] = sum / boxWidth;
            sum += value(i + reach + 1) - value(i - reach);
        }
        for (int i = 0; i < count; ++i) put(i, blurred[static_cast<std::size_t>(i)]);
    };
    for (const int w : widths) {
        const int reach = (w - 1) / 2;
        if (reach == 0) continue;
        for (int y = 0; y < height; ++y)
            pass(
                width, reach, [&](int x) { return at(x, y); }, [&](int x, float v) { at(x, y) = v; });
        for (int x = 0; x < width; ++x)
            pass(
                height, reach, [&](int y) { return at(x, y); }, [&](int y, float v) { at(x, y) = v; });
    }
    const QColor tint = ui::detail::qt(color);
    const float tintAlpha = std::clamp(static_cast<float>(tint.alphaF()), 0.0f, 1.0f);
    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int a = static_cast<int>(std::lround(std::clamp(at(x, y) * tintAlpha, 0.0f, 1.0f) * 255.0f));
            out.setPixel(x, y, qPremultiply(qRgba(tint.red(), tint.green(), tint.blue(), a)));
        }
    return out;
}

// The pixels with their colour not multiplied by their alpha, as an image's encoding keeps them.
QImage unpremultiplied(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }
QImage unpremultiplied(const ui::Image& image) {
    const auto png = image.pngData();
    return unpremultiplied(QImage::fromData(png.data(), static_cast<int>(png.size())));
}

int differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}
// How a pixel test sets up its painter before it draws: faded, clipped, turned, scaled or without antialiasing.
enum class CanvasState { plain, faded, clipped, clippedAtAFraction, roundClip, circleClip, turned, scaled, aliased };

const char* described(CanvasState state) {
    switch (state) {
    case CanvasState::plain: return "plain";
    case CanvasState::faded: return "faded";
    case CanvasState::clipped: return "clipped to whole points";
    case CanvasState::clippedAtAFraction: return "clipped at a fraction of a point";
    case CanvasState::roundClip: return "in a rounded clip";
    case CanvasState::circleClip: return "in a circle";
    case CanvasState::turned: return "turned";
    case CanvasState::scaled: return "moved and scaled";
    case CanvasState::aliased: return "without antialiasing";
    }
    return "";
}

// Where a test's clips lie: a rectangle of whole points, one at fractions of a point, a rounded rectangle with its
// corners' radius, and a circle's box.
struct CanvasClips {
    QRectF whole, fractional, rounded;
    double cornerRadius = 0;
    QRectF circle;
};

// A canvas of 100 × 100 points at `scale` pixels a point over a light ground, its painter set up as `state` asks,
// with what `paint` draws.
template <typename Paint>
QImage paintedCanvas(QImage::Format format, double scale, CanvasState state, const CanvasClips& clips, Paint&& paint) {
    QImage canvas(static_cast<int>(100 * scale), static_cast<int>(100 * scale), format);
    canvas.fill(QColor(200, 220, 240, format == QImage::Format_RGB32 ? 255 : 120));
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, state != CanvasState::aliased);
    p.scale(scale, scale);
    switch (state) {
    case CanvasState::plain:
    case CanvasState::aliased: break;
    case CanvasState::faded: p.setOpacity(0.6); break;
    case CanvasState::clipped: p.setClipRect(clips.whole); break;
    case CanvasState::clippedAtAFraction: p.setClipRect(clips.fractional); break;
    case CanvasState::roundClip: {
        QPainterPath clip;
        clip.addRoundedRect(clips.rounded, clips.cornerRadius, clips.cornerRadius);
        p.setClipPath(clip);
        break;
    }
    case CanvasState::circleClip: {
        QPainterPath clip;
        clip.addEllipse(clips.circle);
        p.setClipPath(clip);
        break;
    }
    case CanvasState::turned: p.rotate(10); break;
    case CanvasState::scaled:
        p.translate(3, 4);
        p.scale(1.25, 0.8);
        break;
    }
    paint(p);
    p.end();
    return canvas;
}

}  // namespace

// Shapes, radii, colours, offsets, canvas scales, transforms, clips and canvases of both kinds, each drawn by the
// context twice (the second time from what the first kept) against the plain painter's fills.
TEST(GraphicsContext, FillShadowGivesThePixelsOfItsFillsOneAfterAnother) {
    struct Shape {
        const char* what;
        BezierPath path;
    };
    const Shape shapes[] = {
        {"rect", BezierPath::rect({10, 12, 40, 20})},
        {"rounded rect", BezierPath::roundedRect({10.3, 12.6, 40, 20}, 6)},
        {"oval", BezierPath::oval({12, 8, 24, 24})},
        {"path",
         [] {
             BezierPath p;
             p.moveTo({10, 10});
             p.lineTo({50, 14});
             p.curveTo({12, 35}, {60, 30}, {30, 40});
             p.close();
             return p;
         }()},
        {"across the canvas's edge", BezierPath::roundedRect({-5, 40, 80, 30}, 8)},
        {"a thin bar at fractions of a point", BezierPath::rect({3.3, 20.7, 50.2, 0.6})},
        {"a bar across the canvas", BezierPath::rect({-10, 5.5, 90, 30})},
    };
    enum class State { plain, fractional, faded, clipped, transformed, roundClip, turned };
    const std::pair<State, const char*> states[] = {
        {State::plain, "plain"},
        {State::fractional, "at a fraction of a pixel, offset sideways"},
        {State::faded, "faded, in another colour"},
        {State::clipped, "clipped to a rectangle"},
        {State::transformed, "moved and scaled"},
        {State::roundClip, "in a rounded clip"},
        {State::turned, "turned"},
    };
    for (const auto format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
        for (const auto& shape : shapes)
            for (const double radius : {0.0, 1.0, 3.0, 8.0, 16.0})
                for (const double scale : {1.0, 2.0, 3.0})
                    for (const auto& [state, what] : states) {
                        SCOPED_TRACE(std::string(shape.what) + ", " + what + ", radius " + std::to_string(radius) +
                                     ", scale " + std::to_string(scale) +
                                     (format == QImage::Format_RGB32 ? ", opaque canvas" : ""));
                        auto draw = [&](auto&& shadow) {
                            QImage canvas(static_cast<int>(64 * scale), static_cast<int>(64 * scale), format);
                            canvas.fill(QColor(200, 220, 240, format == QImage::Format_RGB32 ? 255 : 120));
                            QPainter p(&canvas);
                            p.setRenderHint(QPainter::Antialiasing, true);
                            p.scale(scale, scale);
                            Color color = Color::rgba(0.04, 0.08, 0.12, 0.45);
                            QPointF offset(0, 3);
                            switch (state) {
                            case State::plain: break;
                            case State::fractional:
                                p.translate(0.37, 0.61);
                                offset = {2.5, -1.25};
                                break;
                            case State::faded:
                                p.setOpacity(0.6);
                                color = Color::rgba(0.8, 0, 0.2, 0.8);
                                break;
                            case State::clipped: p.setClipRect(QRectF(8, 9, 30.5, 40)); break;
                            case State::transformed:
                                p.translate(3, 4);
                                p.scale(1.25, 0.8);
                                break;
                            case State::roundClip: {
                                QPainterPath clip;
                                clip.addRoundedRect(QRectF(5, 5, 40, 40), 5, 5);
                                p.setClipPath(clip);
                                break;
                            }
                            case State::turned:
                                p.translate(0.5, 0);
                                p.rotate(10);
                                break;
                            }
                            shadow(p, color, offset);
                            p.end();
                            return canvas;
                        };
                        const QImage expected = draw([&](QPainter& p, const Color& color, QPointF offset) {
                            plainShadow(p, shape.path, color, offset, radius);
                        });
                        for (int frame = 0; frame < 2; ++frame) {
                            const QImage ours = draw([&](QPainter& p, const Color& color, QPointF offset) {
                                auto impl = std::make_unique<ui::GraphicsContext::Impl>();
                                impl->painter = &p;
                                ui::GraphicsContext context(std::move(impl));
                                context.fillShadow(shape.path, color, {offset.x(), offset.y()}, radius);
                            });
                            EXPECT_EQ(differing(ours, expected), 0) << "frame " << frame;
                        }
                    }
}

// A card with an opaque background hides the middle of its own shadow: what shows of the shadow around it, and of
// a see-through card over it, is what the shadow's every fill followed by the card's gives.
TEST(LayerShadow, ACardOverItsShadowShowsWhatAllTheShadowsFillsGive) {
    struct Case {
        const char* what;
        Rect frame;
        double cornerRadius;
        double alpha;
        double scale;
        bool inClippingParent;
    };
    // Frames of binary fractions, so the views' transforms come out exactly as the plain painter's.
    const Case cases[] = {
        {"rounded", {20, 20, 60, 40}, 10, 1, 1, false},
        {"square, at fractions of a point", {20.25, 19.625, 60.5, 40.25}, 0, 1, 2, false},
        {"rounded, three pixels a point", {20.5, 20, 60, 40}, 12, 1, 3, false},
        {"a pill", {10, 30.375, 80, 30}, 15, 1, 2, false},
        {"see-through", {20, 20, 60, 40}, 10, 0.5, 2, false},
        {"in a clipping parent", {20, 20, 60, 40}, 10, 1, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto root = ui::View::create({0, 0, 100, 100});
        root->setBackgroundColor(Color::whiteColor());
        auto parent = ui::View::create({0, 0, 100, 100});
        if (c.inClippingParent) parent->setFrame({0, 10, 100, 60});
        parent->setClipsToBounds(c.inClippingParent);
        root->addSubview(parent);
        auto card = ui::View::create(c.frame);
        card->setBackgroundColor(Color::redColor());
        card->setAlpha(c.alpha);
        card->layer().cornerRadius = c.cornerRadius;
        card->layer().shadowColor = Color::blackColor();
        card->layer().shadowOpacity = 0.5;
        card->layer().shadowOffset = {0, 6};
        card->layer().shadowRadius = 4;
        parent->addSubview(card);
        const auto image =
            ui::ImageRenderer({100, 100}, c.scale).image([&](ui::GraphicsContext& context) { root->render(context); });

        const auto pixels = [&](const ui::Image& drawn) {
            const auto png = drawn.pngData();
            return QImage::fromData(png.data(), static_cast<int>(png.size()))
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        const auto plain = ui::ImageRenderer({100, 100}, c.scale).image([&](ui::GraphicsContext& context) {
            // The same fills, on the painter the renderer made, without the context.
            QPainter& p = *context.impl().painter;
            p.fillRect(QRectF(0, 0, 100, 100), ui::detail::qt(Color::whiteColor()));
            if (c.inClippingParent) {
                p.translate(0, 10);
                p.setClipPath(plainPath(BezierPath::roundedRect({0, 0, 100, 60}, 0)), Qt::IntersectClip);
            }
            p.translate(c.frame.x(), c.frame.y());
            p.setOpacity(c.alpha);
            const Rect bounds{0, 0, c.frame.width(), c.frame.height()};
            const auto shape = BezierPath::roundedRect(bounds, c.cornerRadius);
            plainShadow(p, shape, Color::blackColor().withAlphaComponent(0.5), {0, 6}, 4);
            const QColor red = ui::detail::qt(Color::redColor());
            if (c.cornerRadius > 0) p.fillPath(plainPath(shape), red);
            else p.fillRect(ui::detail::qt(bounds), red);
        });
        EXPECT_EQ(differing(pixels(*image), pixels(*plain)), 0);
    }
}

// Masks of every kind of alpha (soft edges, see-through fills, a single pixel, nothing at all) at the radii and
// scales shadows take, against the blur made plainly value by value: the very same pixels.
TEST(LayerShadow, ShadowOfAlphaGivesThePixelsOfPlainBoxBlurs) {
    struct Mask {
        const char* what;
        ui::Size size;
        std::function<void(QPainter&)> draw;
    };
    const Mask masks[] = {
        {"a bar", {120, 44}, [](QPainter& p) { p.fillRect(QRectF(0, 0, 120, 44), Qt::black); }},
        {"soft shapes",
         {61, 37},
         [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(10, 20, 30, 200));
             p.drawEllipse(QRectF(3.3, 4.6, 30.2, 20.7));
             p.setBrush(QColor(200, 0, 0, 90));
             p.drawRoundedRect(QRectF(20.5, 10.25, 38, 24), 7, 7);
         }},
        {"one pixel", {1, 1}, [](QPainter& p) { p.fillRect(QRectF(0, 0, 1, 1), QColor(0, 0, 0, 128)); }},
        {"nothing", {9, 5}, [](QPainter&) {}},
    };
    for (const auto& mask : masks)
        for (const double scale : {1.0, 2.0, 3.0})
            for (const double radius : {0.0, 0.4, 1.0, 3.0, 7.5, 12.0})
                for (const auto& color : {Color::rgba(0, 0.2, 0.627451, 0.4), Color::blackColor()}) {
                    SCOPED_TRACE(std::string(mask.what) + ", scale " + std::to_string(scale) + ", radius " +
                                 std::to_string(radius) + ", alpha " + std::to_string(color.alpha));
                    const auto image = ui::ImageRenderer(mask.size, scale).image([&](ui::GraphicsContext& context) {
                        mask.draw(*context.impl().painter);
                    });
                    const auto shadow = ui::testing::shadowOfAlpha(*image, radius, color);
                    EXPECT_EQ(shadow->scale(), scale);
                    // Both read back unpremultiplied, as the encoding gives them; it keeps each alpha as it is.
                    const QImage expected =
                        unpremultiplied(plainShadowOfAlpha(unpremultiplied(*image), scale, radius, color));
                    EXPECT_EQ(differing(unpremultiplied(*shadow), expected), 0);
                }
}

// Rectangles over whole device pixels and at fractions of them, faded, clipped, turned, across the canvas's edge,
// too short for the engine's pool, and a few pixels wide or of widths that leave pixels over from the blending's
// groups of eight and four, on canvases of both kinds, against the plain painter's fill of each.
TEST(GraphicsContext, FillOfARectangleGivesThePlainPaintersPixels) {
    const std::pair<Rect, const char*> rects[] = {
        {{10, 5, 40, 80}, "whole points"},
        {{10.5, 5.25, 40.25, 80.5}, "fractions of a point"},
        {{-10, -5, 50, 120}, "across the canvas's edges"},
        {{20, 30, 50, 20}, "short"},
        {{13, 6, 3, 80}, "a few pixels wide"},
        {{7, 2, 21, 90}, "of a width not a multiple of eight pixels"},
        {{0, 0, 100, 100}, "the whole canvas"},
    };
    using State = CanvasState;
    const State states[] = {State::plain,     State::faded,  State::clipped, State::clippedAtAFraction,
                            State::roundClip, State::turned, State::scaled,  State::aliased};
    const Color colours[] = {Color::rgba(0.1, 0.2, 0.3, 1), Color::rgba(0, 0, 0, 0.4), Color::rgba(0.9, 0.5, 0.1, 0.73),
                             Color::rgba(0, 0, 0, 0)};
    for (const auto format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
        for (const auto& [rect, where] : rects)
            for (const auto state : states)
                for (const double scale : {1.0, 2.0, 3.0})
                    for (std::size_t colour = 0; colour < std::size(colours); ++colour) {
                        SCOPED_TRACE(std::string(where) + ", " + described(state) + ", scale " + std::to_string(scale) +
                                     ", colour " + std::to_string(colour) +
                                     (format == QImage::Format_RGB32 ? ", opaque canvas" : ""));
                        const CanvasClips clips{
                            QRectF(8, 9, 30, 70), QRectF(8.3, 9, 30.5, 70.2), QRectF(5, 5, 60, 80), 5, {}};
                        auto draw = [&](auto&& fill) { return paintedCanvas(format, scale, state, clips, fill); };
                        const QImage expected = draw(
                            [&](QPainter& p) { p.fillRect(ui::detail::qt(rect), ui::detail::qt(colours[colour])); });
                        const QImage ours = draw([&](QPainter& p) {
                            auto impl = std::make_unique<ui::GraphicsContext::Impl>();
                            impl->painter = &p;
                            ui::GraphicsContext context(std::move(impl));
                            context.fill(rect, colours[colour]);
                        });
                        EXPECT_EQ(differing(ours, expected), 0);
                    }
}

// Paths filled and stroked through the UI layer, which blends see-through ones itself: a card, a disc, a pull handle's
// open chevron (whose stroke folds over itself at the turn) and a thin bar, at fractions of a point, in see-through,
// opaque and clear colours and pens from thinner than a pixel up, plain, faded, clipped to whole points, at fractions
// of one, to a rounded shape and to a circle, turned and scaled, on canvases of both kinds at one to three pixels a point, each
// drawn twice over itself (the second time from the coverage the first kept) against the plain painter's.
TEST(GraphicsContext, FillOrStrokeOfAPathGivesThePlainPaintersPixels) {
    BezierPath handle;
    handle.moveTo({30.5, 70});
    handle.lineTo({49.25, 76.5});
    handle.lineTo({68.5, 70});
    const std::pair<BezierPath, const char*> paths[] = {
        {BezierPath::roundedRect({8.5, 6.25, 70, 55.5}, 9), "a card"},
        {BezierPath::oval({30.3, 40.6, 45, 45}), "a disc"},
        {handle, "a chevron"},
        {BezierPath::roundedRect({90.5, 10.2, 3, 80}, 1.5), "a thin bar"},
    };
    // 0: a fill.
    const double lineWidths[] = {0, 0.5, 1.5, 2.5};
    using State = CanvasState;
    const State states[] = {State::plain,     State::faded,      State::clipped, State::clippedAtAFraction,
                            State::roundClip, State::circleClip, State::turned,  State::scaled};
    const Color colours[] = {Color::rgba(0.9, 0.5, 0.1, 0.35), Color::rgba(0.1, 0.2, 0.3, 1), Color::rgba(0, 0, 0, 0)};
    for (const auto format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
        for (const auto& [path, what] : paths)
            for (const double lineWidth : lineWidths)
                for (const auto state : states)
                    for (const double scale : {1.0, 2.0, 3.0})
                        for (std::size_t colour = 0; colour < std::size(colours); ++colour) {
                            SCOPED_TRACE(std::string(what) +
                                         (lineWidth > 0 ? ", stroked " + std::to_string(lineWidth) : ", filled") +
                                         ", " + described(state) + ", scale " + std::to_string(scale) + ", colour " +
                                         std::to_string(colour) +
                                         (format == QImage::Format_RGB32 ? ", opaque canvas" : ""));
                            const CanvasClips clips{QRectF(8, 9, 60, 70), QRectF(8.3, 9, 60.5, 70.2),
                                                    QRectF(5, 5, 80, 80), 12, QRectF(20.5, 30.25, 60, 60)};
                            auto draw = [&](auto&& paint) {
                                return paintedCanvas(format, scale, state, clips, [&](QPainter& p) {
                                    for (int time = 0; time < 2; ++time) paint(p);
                                });
                            };
                            const QColor plainColour = ui::detail::qt(colours[colour]);
                            const QImage expected = draw([&](QPainter& p) {
                                if (lineWidth > 0) p.strokePath(plainPath(path), QPen(QBrush(plainColour), lineWidth));
                                else p.fillPath(plainPath(path), plainColour);
                            });
                            const QImage ours = draw([&](QPainter& p) {
                                auto impl = std::make_unique<ui::GraphicsContext::Impl>();
                                impl->painter = &p;
                                ui::GraphicsContext context(std::move(impl));
                                if (lineWidth > 0) context.stroke(path, colours[colour], lineWidth);
                                else context.fill(path, colours[colour]);
                            });
                            EXPECT_EQ(differing(ours, expected), 0);
                        }
}
