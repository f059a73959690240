#pragma once
// The state of a painter that decides which pixels a view's drawing covers and how, beside what the view itself
// draws: pixels kept from an earlier draw (a scene view's still frame, a blur behind an unchanged backdrop) stand
// for a new draw only where it is the same. Private to the platform's libraries.

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <cstddef>
#include <cstdint>

#include "Platform/UI/Layout/Geometry.h"

namespace ui::detail {

// What a painter adds to a view's own drawing: kept pixels stand for a new draw only where each of these is the
// same, as is what the view itself draws.
struct PainterState {
    QSize canvas;
    QImage::Format format = QImage::Format_Invalid;
    qreal devicePixelRatio = 1;
    QTransform toDevice;
    bool clipped = false;
    // In device pixels.
    QRegion clip;
    // Exact: Qt compares its own rectangles of reals within a tolerance.
    Rect clipBounds;
    qreal opacity = 1;
    QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
    QPainter::RenderHints hints;
    QPoint brushOrigin;
    bool operator==(const PainterState&) const = default;
};

inline PainterState painterState(QPainter& painter, const QImage& canvas) {
    PainterState state;
    state.canvas = canvas.size();
    state.format = canvas.format();
    state.devicePixelRatio = canvas.devicePixelRatio();
    state.toDevice = painter.combinedTransform();
    state.opacity = painter.opacity();
    state.composition = painter.compositionMode();
    state.hints = painter.renderHints();
    state.brushOrigin = painter.brushOrigin();
    state.clipped = painter.hasClipping();
    if (state.clipped) {
        painter.save();
        painter.resetTransform();
        state.clip = painter.clipRegion();
        const QRectF bounds = painter.clipBoundingRect();
        state.clipBounds = {bounds.x(), bounds.y(), bounds.width(), bounds.height()};
        painter.restore();
    }
    return state;
}

// The 32-bit image (premultiplied or opaque) a raster painter draws into, whose pixels may be read and written in
// place; null for any other device (a widget, a picture, another format).
inline QImage* rasterCanvasOf(QPainter& painter) {
    if (!painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster) return nullptr;
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(device);
    if (image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32)
        return nullptr;
    return image;
}

// A row of the canvas's pixels, written in place while a painter draws on them: constBits does not detach the image.
inline std::uint32_t* canvasRowInPlace(QImage& canvas, int y) {
    return reinterpret_cast<std::uint32_t*>(const_cast<uchar*>(canvas.constBits()) +
                                            static_cast<std::ptrdiff_t>(y) * canvas.bytesPerLine());
}

}  // namespace ui::detail
