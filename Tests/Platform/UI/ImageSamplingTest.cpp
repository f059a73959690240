// Images drawn through the UI layer against the same drawn by a plain QPainter, pixel for pixel: this source sees
// Qt's headers (see Tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <memory>
#include <string>

#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Private/QtSupport.h"

using ui::Color;
using ui::Image;
using ui::ImageRenderer;

namespace {
// The pixels of an image as Qt reads them back: opaque and wholly clear pixels come back each as it was.
QImage pixelsOf(const Image& image) {
    const auto png = image.pngData();
    return QImage::fromData(png.data(), static_cast<int>(png.size()))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
}  // namespace

// An image drawn at another size than its own is sampled as a plain painter samples it, frame after frame, wherever
// it lies: a table of sizes, places, canvas scales, alphas and clips, on a window's opaque canvas and an image's,
// against one QPainter drawing the same.
TEST(Image, DrawingAnImageGivesThePixelsAPlainPainterGives) {
    // Opaque stripes with clear holes, so the samples between them mix colour and alpha.
    auto source = [](double scale) {
        return ImageRenderer({12, 8}, scale).image([](ui::GraphicsContext& c) {
            c.drawLinearGradient({Color::redColor(), Color::blueColor(), Color::greenColor()}, {}, {0, 0}, {12, 8});
            c.clear({3, 2, 2, 3});
            c.clear({8, 5, 3, 2});
        });
    };
    struct Case {
        const char* what;
        double sourceScale;
        double canvasScale;
        ui::Rect target;
        double alpha;
        enum class Clip { none, rect, round } clip = Clip::none;
    };
    using Clip = Case::Clip;
    const Case cases[] = {
        {"three pixels a point on a canvas of one", 3, 1, {5, 7, 12, 8}, 1},
        {"two a point, halved", 2, 1, {11, 3, 12, 8}, 1},
        {"stretched across a bar", 1, 1, {0, 2, 36, 8}, 1},
        {"its own size", 1, 1, {4, 4, 12, 8}, 1},
        {"its own size on a canvas of two", 2, 2, {4, 4, 12, 8}, 1},
        {"three a point on a canvas of two", 3, 2, {3, 5, 12, 8}, 1},
        {"faded", 3, 1, {5, 7, 12, 8}, 0.45},
        {"inside a rounded clip", 3, 1, {2, 2, 30, 20}, 1, Clip::round},
        {"inside a clip", 3, 1, {5, 6, 9, 6}, 1, Clip::rect},
        {"across a clip's edge", 3, 1, {10, 6, 12, 8}, 1, Clip::rect},
        {"at a fraction of a point", 3, 1, {5.3, 7.6, 12, 8}, 1},
        {"of a fractional size", 3, 1, {5, 7, 12.5, 8}, 0.7},
        {"partly beyond the canvas", 3, 1, {30, 30, 12, 8}, 1},
    };
    for (const auto format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (format == QImage::Format_RGB32 ? ", opaque canvas" : ""));
            auto image = source(c.sourceScale);
            const QImage sourcePixels = pixelsOf(*image);
            // A canvas with a backdrop of two colours, painted as the window paints: antialiased.
            auto draw = [&](auto&& drawImage) {
                QImage canvas(static_cast<int>(36 * c.canvasScale), static_cast<int>(36 * c.canvasScale), format);
                canvas.fill(QColor(230, 204, 26));
                QPainter painter(&canvas);
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.scale(c.canvasScale, c.canvasScale);
                painter.fillRect(QRectF(0, 0, 18, 36), QColor(26, 77, 153));
                painter.setOpacity(c.alpha);
                if (c.clip == Clip::round) {
                    QPainterPath clip;
                    clip.addRoundedRect(QRectF(4, 4, 20, 14), 6, 6);
                    painter.setClipPath(clip);
                } else if (c.clip == Clip::rect) {
                    painter.setClipRect(QRectF(4, 4, 11, 14));
                }
                drawImage(painter);
                painter.end();
                return canvas;
            };
            const QImage expected = draw([&](QPainter& painter) {
                painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
                painter.drawImage(QRectF(c.target.x(), c.target.y(), c.target.width(), c.target.height()),
                                  sourcePixels);
            });
            auto ours = [&] {
                return draw([&](QPainter& painter) {
                    auto impl = std::make_unique<ui::GraphicsContext::Impl>();
                    impl->painter = &painter;
                    ui::GraphicsContext context(std::move(impl));
                    context.drawImage(*image, c.target);
                });
            };
            // The first frame samples, the second keeps what it sampled, the third draws from what was kept.
            for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(ours() == expected) << "frame " << frame;
        }
    }
}

// An image over more rows than the engine blends on the painting thread, which the UI layer draws in bands of rows:
// at whole points and fractions of them, stretched, shrunk, past the canvas's edges, tall and narrow; plain, faded,
// clipped to whole points, at fractions of one, to a rounded shape and to a circle, scaled and turned; on canvases of
// both kinds at one to three pixels a point, against one QPainter drawing it in one piece.
TEST(Image, DrawingAnImageOverManyRowsGivesThePixelsAPlainPainterGives) {
    const auto image = ImageRenderer({45, 35}, 2).image([](ui::GraphicsContext& c) {
        c.drawLinearGradient({Color::redColor(), Color::blueColor(), Color::greenColor()}, {}, {0, 0}, {45, 35});
        c.clear({10, 6, 7, 9});
        c.clear({30, 20, 9, 5});
        c.fill(ui::Rect{20, 2, 12, 30}, Color::rgba(1, 1, 1, 0.4));
    });
    const QImage sourcePixels = pixelsOf(*image);
    const std::pair<ui::Rect, const char*> targets[] = {
        {{5, 4, 45, 35}, "its own size at whole points"},
        {{15, 12, 45, 35}, "at whole points inside the clips"},
        {{5.3, 4.6, 45, 35}, "at fractions of a point"},
        {{5.3, 4, 45, 35}, "at a fraction of a point across"},
        {{5, 4.6, 45, 35}, "at a fraction of a point down"},
        {{2.25, 3.5, 80.5, 60}, "stretched"},
        {{10.5, 7.7, 30, 25}, "shrunk"},
        {{-10.5, 50.3, 120, 70}, "past the canvas's edges"},
        {{40.5, 0.5, 6, 99}, "tall and narrow"},
    };
    enum class State { plain, faded, clipped, clippedAtAFraction, roundClip, circleClip, scaled, turned };
    const std::pair<State, const char*> states[] = {
        {State::plain, "plain"},
        {State::faded, "faded"},
        {State::clipped, "clipped to whole points"},
        {State::clippedAtAFraction, "clipped at fractions of a point"},
        {State::roundClip, "in a rounded clip"},
        {State::circleClip, "faded, in a circle"},
        {State::scaled, "moved and scaled"},
        {State::turned, "turned"},
    };
    for (const auto format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
        for (const auto& [target, where] : targets)
            for (const auto& [state, how] : states)
                for (const double scale : {1.0, 2.0, 3.0}) {
                    SCOPED_TRACE(std::string(where) + ", " + how + ", scale " + std::to_string(scale) +
                                 (format == QImage::Format_RGB32 ? ", opaque canvas" : ""));
                    auto draw = [&](auto&& drawImage) {
                        QImage canvas(static_cast<int>(100 * scale), static_cast<int>(100 * scale), format);
                        canvas.fill(QColor(230, 204, 26));
                        QPainter painter(&canvas);
                        painter.setRenderHint(QPainter::Antialiasing, true);
                        painter.scale(scale, scale);
                        painter.fillRect(QRectF(0, 0, 50, 100), QColor(26, 77, 153));
                        switch (state) {
                        case State::plain: break;
                        case State::faded: painter.setOpacity(0.6); break;
                        case State::clipped: painter.setClipRect(QRectF(8, 9, 60, 70)); break;
                        case State::clippedAtAFraction: painter.setClipRect(QRectF(8.3, 9.4, 60.5, 70.2)); break;
                        case State::roundClip: {
                            QPainterPath clip;
                            clip.addRoundedRect(QRectF(5, 5, 80, 80), 12, 12);
                            painter.setClipPath(clip);
                            break;
                        }
                        case State::circleClip: {
                            QPainterPath clip;
                            clip.addEllipse(QRectF(12.5, 8.25, 60, 60));
                            painter.setClipPath(clip);
                            painter.setOpacity(0.8);
                            break;
                        }
                        case State::scaled:
                            painter.translate(3, 4);
                            painter.scale(1.25, 0.8);
                            break;
                        case State::turned: painter.rotate(10); break;
                        }
                        drawImage(painter);
                        painter.end();
                        return canvas;
                    };
                    const QImage expected = draw([&](QPainter& painter) {
                        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
                        painter.drawImage(QRectF(target.x(), target.y(), target.width(), target.height()),
                                          sourcePixels);
                    });
                    for (int frame = 0; frame < 3; ++frame) {
                        const QImage ours = draw([&](QPainter& painter) {
                            auto impl = std::make_unique<ui::GraphicsContext::Impl>();
                            impl->painter = &painter;
                            ui::GraphicsContext context(std::move(impl));
                            context.drawImage(*image, target);
                        });
                        EXPECT_TRUE(ours == expected) << "frame " << frame;
                    }
                }
}
