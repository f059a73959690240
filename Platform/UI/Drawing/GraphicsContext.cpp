#include "Platform/UI/Drawing/GraphicsContext.h"

#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QRadialGradient>
#include <QRegion>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Private/LayerShadow.h"
#include "Platform/UI/Private/PainterState.h"
#include "Platform/UI/Private/ProcessorFeatures.h"
#include "Platform/UI/Private/QtSupport.h"

#if defined(KESTROVA_HAS_AVX2)
#include <immintrin.h>
#endif

namespace ui {

using detail::qt;

namespace {
template <typename Gradient>
void setStops(Gradient& gradient, const std::vector<Color>& colors, const std::vector<double>& locations) {
    for (std::size_t i = 0; i < colors.size(); ++i) {
        double at = i < locations.size() ? locations[i]
                    : colors.size() > 1  ? static_cast<double>(i) / static_cast<double>(colors.size() - 1)
                                         : 0.0;
        gradient.setColorAt(std::clamp(at, 0.0, 1.0), qt(colors[i]));
    }
}

QBrush brushFor(const Color& color) {
    if (color.patternImage) {
        const auto& image = detail::pixels(*color.patternImage);
        QBrush brush(image);
        double s = color.patternImage->scale();
        brush.setTransform(QTransform::fromScale(1 / s, 1 / s));
        return brush;
    }
    return QBrush(qt(color));
}
}  // namespace

GraphicsContext::GraphicsContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GraphicsContext::~GraphicsContext() = default;

void GraphicsContext::save() { impl_->painter->save(); }
void GraphicsContext::restore() { impl_->painter->restore(); }
void GraphicsContext::translate(double x, double y) { impl_->painter->translate(x, y); }
void GraphicsContext::scale(double sx, double sy) { impl_->painter->scale(sx, sy); }
void GraphicsContext::rotate(double radians) { impl_->painter->rotate(radians * 180.0 / M_PI); }
void GraphicsContext::concatenate(const AffineTransform& t) { impl_->painter->setTransform(qt(t), true); }
AffineTransform GraphicsContext::currentTransform() const { return detail::fromQt(impl_->painter->transform()); }
void GraphicsContext::setAlpha(double alpha) { impl_->painter->setOpacity(std::clamp(alpha, 0.0, 1.0)); }
double GraphicsContext::alpha() const { return impl_->painter->opacity(); }
void GraphicsContext::clip(const Rect& rect) { impl_->painter->setClipRect(qt(rect), Qt::IntersectClip); }
void GraphicsContext::clip(const BezierPath& path) { impl_->painter->setClipPath(qt(path), Qt::IntersectClip); }

namespace {
bool blendRect(QPainter& p, const QRectF& rect, const QColor& colour);
enum class Sampling { none, sampled };
bool drawInBands(QPainter& p, const QRectF& rect, Sampling sampling, const std::function<void()>& draw);
bool blendShape(QPainter& p, const QPainterPath& shape, const QColor& colour, double lineWidth);
bool fillPathInBands(QPainter& p, const QPainterPath& shape, const std::function<void()>& draw);
}  // namespace

void GraphicsContext::fill(const Rect& rect, const Color& color) {
    QPainter& p = *impl_->painter;
    const QRectF area = qt(rect);
    if (!color.patternImage && blendRect(p, area, qt(color))) return;
    const QBrush brush = brushFor(color);
    // The engine writes an opaque colour on this thread.
    if ((color.patternImage || color.alpha < 1 || p.opacity() < 1) &&
        drawInBands(p, area, color.patternImage ? Sampling::sampled : Sampling::none, [&] { p.fillRect(area, brush); }))
        return;
    p.fillRect(area, brush);
}

void GraphicsContext::fill(const BezierPath& path, const Color& color) {
    QPainter& p = *impl_->painter;
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPainterPath shape = qt(path);
    if (!color.patternImage && blendShape(p, shape, qt(color), 0)) return;
    const QBrush brush = brushFor(color);
    if (!color.patternImage && (color.alpha < 1 || p.opacity() < 1) &&
        fillPathInBands(p, shape, [&] { p.fillPath(shape, brush); }))
        return;
    p.fillPath(shape, brush);
}

void GraphicsContext::stroke(const BezierPath& path, const Color& color, double lineWidth) {
    QPainter& p = *impl_->painter;
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPainterPath shape = qt(path);
    if (!color.patternImage && lineWidth > 0 && blendShape(p, shape, qt(color), lineWidth)) return;
    p.strokePath(shape, QPen(brushFor(color), lineWidth));
}

void GraphicsContext::stroke(const Rect& rect, const Color& color, double lineWidth) {
    // The line is centred on the edge, as on the phone platform.
    stroke(BezierPath::rect(rect), color, lineWidth);
}

void GraphicsContext::fillEllipse(const Rect& rect, const Color& color) { fill(BezierPath::oval(rect), color); }
void GraphicsContext::strokeEllipse(const Rect& rect, const Color& color, double lineWidth) {
    stroke(BezierPath::oval(rect), color, lineWidth);
}

void GraphicsContext::clear(const Rect& rect) {
    auto mode = impl_->painter->compositionMode();
    impl_->painter->setCompositionMode(QPainter::CompositionMode_Clear);
    impl_->painter->fillRect(qt(rect), Qt::transparent);
    impl_->painter->setCompositionMode(mode);
}

namespace {
// Values a thread's paints keep for the next ones, the most recently used last: once what they cost passes the
// budget, the least recently used go (the newest always stays). Each thread keeps its own, as the painters that use
// them are the thread's.
template <typename Key, typename Value>
class RecentlyUsed {
public:
    explicit RecentlyUsed(qsizetype budget) : budget_(budget) {}

    Value* find(const Key& key) {
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if (!(it->key == key)) continue;
            std::rotate(it, it + 1, kept_.end());
            return &kept_.back().value;
        }
        return nullptr;
    }
    Value& keep(Key key, Value value, qsizetype cost = 1) {
        spent_ += cost;
        kept_.push_back({std::move(key), std::move(value), cost});
        while (spent_ > budget_ && kept_.size() > 1) {
            spent_ -= kept_.front().cost;
            kept_.erase(kept_.begin());
        }
        return kept_.back().value;
    }

private:
    struct Entry {
        Key key;
        Value value;
        qsizetype cost;
    };
    qsizetype budget_;
    qsizetype spent_ = 0;
    std::vector<Entry> kept_;
};

// Whether `shape` is an upright rectangle as a rectangle's path draws it: from its top left, rightwards, down, back
// and up to where it started.
bool isUprightRectangle(const QPainterPath& shape) {
    if (shape.elementCount() != 5 || shape.elementAt(0).type != QPainterPath::MoveToElement) return false;
    for (int i = 1; i < 5; ++i)
        if (shape.elementAt(i).type != QPainterPath::LineToElement) return false;
    const QPointF a = shape.elementAt(0), b = shape.elementAt(1), c = shape.elementAt(2), d = shape.elementAt(3);
    return QPointF(shape.elementAt(4)) == a && b.y() == a.y() && b.x() > a.x() && c.x() == b.x() && c.y() > b.y() &&
           d.y() == c.y() && d.x() == a.x();
}

// De Casteljau's point of a cubic at `t`, in the order of sums Qt's path operations take.
QPointF cubicPointAt(const std::array<QPointF, 4>& p, double t) {
    const double m = 1 - t;
    auto along = [&](double p0, double p1, double p2, double p3) {
        double a = p0 * m + p1 * t;
        double b = p1 * m + p2 * t;
        const double c = p2 * m + p3 * t;
        a = a * m + b * t;
        b = b * m + c * t;
        return a * m + b * t;
    };
    return {along(p[0].x(), p[1].x(), p[2].x(), p[3].x()), along(p[0].y(), p[1].y(), p[2].y(), p[3].y())};
}

// An upright rectangle grown by a stroke with round joins, from that stroke: what uniting the stroke with the
// rectangle gives, without the union's search for crossings. The stroke's first outline runs along the grown sides
// and around each corner in a quarter circle (at the first corner it goes on around the corner's point and back);
// the union keeps the sides and the quarter circles, each cut at even steps of its curve into as many pieces as the
// curve's reach asks for. Null where the stroke is not laid out so.
std::optional<QPainterPath> grownRectangle(const QPainterPath& stroke) {
    QPainterPath outline;
    QPointF last;
    bool afterCurve = false, leftOut = false;
    for (int i = 0; i < stroke.elementCount(); ++i) {
        const QPainterPath::Element e = stroke.elementAt(i);
        if (e.type == QPainterPath::MoveToElement) {
            if (i > 0) break;
            outline.moveTo(e);
            last = e;
        } else if (e.type == QPainterPath::LineToElement) {
            // The line back out after the turn around the first corner's point.
            if (!leftOut) outline.lineTo(e);
            leftOut = false;
            afterCurve = false;
            last = e;
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < stroke.elementCount()) {
            const std::array<QPointF, 4> curve{last, stroke.elementAt(i), stroke.elementAt(i + 1),
                                               stroke.elementAt(i + 2)};
            i += 2;
            last = curve[3];
            if (afterCurve || leftOut) {
                leftOut = true;
                continue;
            }
            afterCurve = true;
            double left = curve[0].x(), right = left, top = curve[0].y(), bottom = top;
            for (std::size_t k = 1; k < 4; ++k) {
                if (curve[k].x() < left) left = curve[k].x();
                else if (curve[k].x() > right) right = curve[k].x();
                if (curve[k].y() < top) top = curve[k].y();
                else if (curve[k].y() > bottom) bottom = curve[k].y();
            }
            int pieces = static_cast<int>(
                std::min<float>(64, static_cast<float>(std::max(right - left, bottom - top) * (2 * 3.14 / 6))));
            pieces = std::max(pieces, 3);
            const double step = 1.0 / (pieces - 1);
            for (int t = 1; t < pieces - 1; ++t) outline.lineTo(cubicPointAt(curve, t * step));
            outline.lineTo(curve[3]);
        } else {
            return std::nullopt;
        }
    }
    if (outline.elementCount() < 5 || QPointF(outline.elementAt(0)) != QPointF(outline.currentPosition()))
        return std::nullopt;
    return outline;
}

// The rings of a shadow, widest first: each the shape grown by a whole step. Growing a shape (a stroke joined to
// it) is far dearer than filling it, and the same card or button casts the same rings frame after frame, so each
// thread keeps the rings of the shapes it drew last.
const std::vector<QPainterPath>& shadowRings(const QPainterPath& shape, int steps) {
    struct Key {
        QPainterPath shape;
        int steps = 0;
        bool operator==(const Key& other) const { return steps == other.steps && shape == other.shape; }
    };
    thread_local RecentlyUsed<Key, std::vector<QPainterPath>> kept(64);
    Key key{shape, steps};
    if (const auto* found = kept.find(key)) return *found;
    std::vector<QPainterPath> rings;
    rings.reserve(static_cast<std::size_t>(steps));
    const bool rectangle = isUprightRectangle(shape);
    for (int i = steps; i >= 1; --i) {
        QPainterPathStroker stroker;
        stroker.setWidth(2.0 * i);
        stroker.setJoinStyle(Qt::RoundJoin);
        const QPainterPath stroke = stroker.createStroke(shape);
        if (auto grown = rectangle ? grownRectangle(stroke) : std::nullopt) rings.push_back(std::move(*grown));
        else rings.push_back(stroke.united(shape));
    }
    return kept.keep(std::move(key), std::move(rings));
}

// Qt's raster engine hands a translucent fill of more than about a hundred spans to its thread pool in pieces of
// 64 and waits on a semaphore while the pool works: a drop shadow's ten fills woke the pool some thirty times a
// paint, and on a busy host each wait lasts a scheduler slice, for far less work than the waits themselves. Where
// the painter draws into a plain 32-bit image, such fills are blended here, on the painting thread, with the
// engine's own arithmetic and its own coverage, so each pixel comes out as Qt makes it.

// Each channel of `x` times `a` / 255, rounded as the raster engine rounds it (two channels at a time).
quint32 timesAlpha(quint32 x, quint32 a) {
    quint32 redBlue = (x & 0xff00ffu) * a;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    quint32 alphaGreen = ((x >> 8) & 0xff00ffu) * a;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return alphaGreen | redBlue;
}

// `colour` over `count` pixels from `i` on, four at a time while four are left: each channel in a 16-bit lane, none of
// which the sums overflow; `kept` is what is left of the pixel below (255 less the colour's alpha). Returns where the
// pixels it left begin.
[[gnu::always_inline]] inline int blendFours(quint32* pixels, int i, int count, quint32 colour, quint32 kept) {
#if defined(__SSE2__)
    const __m128i add = _mm_set1_epi32(static_cast<int>(colour));
    const __m128i keep = _mm_set1_epi16(static_cast<short>(kept));
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i zero = _mm_setzero_si128();
    auto scale = [&](__m128i lanes) {
        lanes = _mm_mullo_epi16(lanes, keep);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(lanes, _mm_srli_epi16(lanes, 8)), half), 8);
    };
    for (; i + 4 <= count; i += 4) {
        auto* at = reinterpret_cast<__m128i*>(pixels + i);
        const __m128i v = _mm_loadu_si128(at);
        const __m128i scaled = _mm_packus_epi16(scale(_mm_unpacklo_epi8(v, zero)), scale(_mm_unpackhi_epi8(v, zero)));
        _mm_storeu_si128(at, _mm_add_epi8(scaled, add));
    }
#endif
    return i;
}

#if defined(KESTROVA_HAS_AVX2)
// The same sums eight pixels at a time. The unpacking and packing keep to each 128-bit half, so the pixels come back
// in their order.
KESTROVA_AVX2_INLINE __m256i scaleLanes(__m256i lanes, __m256i keep) {
    lanes = _mm256_mullo_epi16(lanes, keep);
    const __m256i half = _mm256_set1_epi16(0x80);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(lanes, _mm256_srli_epi16(lanes, 8)), half), 8);
}

KESTROVA_AVX2 void blendSpanAvx2(quint32* pixels, int count, quint32 colour, quint32 kept) {
    const __m256i add = _mm256_set1_epi32(static_cast<int>(colour));
    const __m256i keep = _mm256_set1_epi16(static_cast<short>(kept));
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        auto* at = reinterpret_cast<__m256i*>(pixels + i);
        const __m256i v = _mm256_loadu_si256(at);
        const __m256i scaled = _mm256_packus_epi16(scaleLanes(_mm256_unpacklo_epi8(v, zero), keep),
                                                   scaleLanes(_mm256_unpackhi_epi8(v, zero), keep));
        _mm256_storeu_si256(at, _mm256_add_epi8(scaled, add));
    }
    i = blendFours(pixels, i, count, colour, kept);
    for (; i < count; ++i) pixels[i] = colour + timesAlpha(pixels[i], kept);
}
#endif

// A premultiplied colour over `count` pixels, source over.
void blendSpan(quint32* pixels, int count, quint32 colour) {
    const quint32 kept = 255 - (colour >> 24);
    if (kept == 0) {
        std::fill(pixels, pixels + count, colour);
        return;
    }
#if defined(KESTROVA_HAS_AVX2)
    if (count >= 8 && detail::avx2Supported()) {
        blendSpanAvx2(pixels, count, colour, kept);
        return;
    }
#endif
    int i = blendFours(pixels, 0, count, colour, kept);
    for (; i < count; ++i) pixels[i] = colour + timesAlpha(pixels[i], kept);
}

// The pixels a painter draws into, and those of them its clip lets through, where fills may be blended into them
// directly: a 32-bit image under source-over blending, clipped to a rectangle of whole pixels at most.
struct CanvasPixels {
    QImage* image = nullptr;
    quint32* bits = nullptr;
    qsizetype stride = 0;
    QRect allowed;
    quint32* line(int y) const { return bits + static_cast<qsizetype>(y) * stride; }
};

// The pixels a rectangular clip lets through, exactly as the engine rounds its edges, found by asking the engine:
// an opaque line drawn across the clip's middle each way shows where it starts and ends. Null where the clip is
// not one rectangle of whole pixels (a rounded clip, an edge at a fraction of a pixel).
std::optional<QRect> clipInPixels(QPainter& p, const CanvasPixels& canvas) {
    const QRegion region = p.clipRegion();
    if (region.rectCount() != 1) return std::nullopt;
    const QRect device = canvas.image->rect();
    const QRectF near = p.combinedTransform().mapRect(QRectF(region.boundingRect())) & QRectF(device);
    if (near.isEmpty()) return std::nullopt;
    const int width = device.width(), height = device.height();
    const int y = std::clamp(static_cast<int>(std::floor(near.center().y())), 0, height - 1);
    const int x = std::clamp(static_cast<int>(std::floor(near.center().x())), 0, width - 1);
    quint32* row = canvas.line(y);
    const std::vector<quint32> savedRow(row, row + width);
    std::vector<quint32> savedColumn(static_cast<std::size_t>(height));
    for (int i = 0; i < height; ++i) savedColumn[static_cast<std::size_t>(i)] = canvas.line(i)[x];
    std::fill(row, row + width, 0u);
    for (int i = 0; i < height; ++i) canvas.line(i)[x] = 0;
    p.save();
    p.resetTransform();
    p.setOpacity(1);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(0, y, width, 1), Qt::white);
    p.fillRect(QRect(x, 0, 1, height), Qt::white);
    p.restore();
    // [first, end) of the pixels the line lit, when they are whole and in one piece.
    auto lit = [](auto pixelAt, int count) -> std::optional<std::pair<int, int>> {
        int first = -1, end = -1;
        for (int i = 0; i < count; ++i) {
            const quint32 v = pixelAt(i);
            if (v == 0) continue;
            if (v != 0xffffffffu || (end >= 0 && end != i)) return std::nullopt;
            if (first < 0) first = i;
            end = i + 1;
        }
        return std::pair{std::max(first, 0), std::max(end, 0)};
    };
    const auto across = lit([&](int i) { return row[i]; }, width);
    const auto down = lit([&](int i) { return canvas.line(i)[x]; }, height);
    std::copy(savedRow.begin(), savedRow.end(), row);
    for (int i = 0; i < height; ++i) canvas.line(i)[x] = savedColumn[static_cast<std::size_t>(i)];
    if (!across || !down) return std::nullopt;
    if (across->first == across->second || down->first == down->second) return QRect();
    return QRect(QPoint(across->first, down->first), QPoint(across->second - 1, down->second - 1));
}

std::optional<CanvasPixels> canvasPixels(QPainter& p) {
    QImage* image = detail::rasterCanvasOf(p);
    if (!image) return std::nullopt;
    if (image->devicePixelRatio() != 1 || p.compositionMode() != QPainter::CompositionMode_SourceOver ||
        p.viewTransformEnabled())
        return std::nullopt;
    CanvasPixels canvas;
    canvas.image = image;
    // The painter draws into these very pixels; constBits does not detach the image from them.
    canvas.bits = reinterpret_cast<quint32*>(const_cast<uchar*>(image->constBits()));
    canvas.stride = image->bytesPerLine() / 4;
    canvas.allowed = image->rect();
    if (p.hasClipping()) {
        const auto clip = clipInPixels(p, canvas);
        if (!clip) return std::nullopt;
        canvas.allowed &= *clip;
    }
    return canvas;
}

// The premultiplied colour the engine blends for `colour` at the painter's `opacity`, as it rounds it: one pixel
// filled by the engine itself.
quint32 rasterColour(const QColor& colour, double opacity) {
    struct Key {
        QRgba64 colour;
        double opacity;
        bool operator==(const Key& other) const { return colour == other.colour && opacity == other.opacity; }
    };
    thread_local RecentlyUsed<Key, quint32> kept(16);
    const Key key{colour.rgba64(), opacity};
    if (const quint32* found = kept.find(key)) return *found;
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(0);
    {
        QPainter painter(&pixel);
        painter.setOpacity(opacity);
        painter.fillRect(QRect(0, 0, 1, 1), colour);
    }
    return kept.keep(key, reinterpret_cast<const quint32*>(pixel.constBits())[0]);
}

// A stretch of one row of device pixels that a fill covers alike.
struct CoverRun {
    int x = 0;
    int y = 0;
    int length = 0;
    quint32 coverage = 0;
};

// Where each of `count` draws puts its colour and how much of it, as the engine rasterises it under `transform` on
// a device of `size`, within `reach` (in device pixels): each is drawn opaquely by `drawOpaque` (which the engine
// does on the calling thread) into a scratch image of the same size, whose pixels then hold the coverage.
std::vector<std::vector<CoverRun>> coverRuns(std::size_t count, const QRectF& reach, const QTransform& transform,
                                             QSize size,
                                             const std::function<void(QPainter&, std::size_t)>& drawOpaque) {
    // One a size of canvas: a window's and the images drawn between its paints take turns.
    thread_local RecentlyUsed<QSize, QImage> scratches(32 << 20);
    QImage* found = scratches.find(size);
    QImage& scratch = found ? *found
                            : scratches.keep(size, QImage(size, QImage::Format_ARGB32_Premultiplied),
                                             static_cast<qsizetype>(size.width()) * size.height() * 4);
    const QRect box = reach.toAlignedRect().adjusted(-1, -1, 1, 1) & scratch.rect();
    std::vector<std::vector<CoverRun>> runs(count);
    if (box.isEmpty()) return runs;
    auto* bits = reinterpret_cast<quint32*>(scratch.bits());
    const qsizetype stride = scratch.bytesPerLine() / 4;
    QPainter painter(&scratch);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setTransform(transform);
    for (std::size_t k = 0; k < count; ++k) {
        for (int y = box.top(); y <= box.bottom(); ++y)
            std::fill(bits + y * stride + box.left(), bits + y * stride + box.right() + 1, 0u);
        drawOpaque(painter, k);
        for (int y = box.top(); y <= box.bottom(); ++y) {
            const quint32* line = bits + y * stride;
            const int end = box.right() + 1;
            for (int x = box.left(); x < end;) {
                const quint32 value = line[x];
                const int start = x++;
#if defined(__SSE2__)
                const __m128i same = _mm_set1_epi32(static_cast<int>(value));
                while (x + 4 <= end &&
                       _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x)),
                                                         same)) == 0xffff)
                    x += 4;
#endif
                while (x < end && line[x] == value) ++x;
                if (value != 0) runs[k].push_back({start, y, x - start, value & 0xffu});
            }
        }
    }
    return runs;
}

// The device pixels an opaque fill drawn right after covers wholly, which a fill before it need not touch: of a
// rounded rectangle, the two bars that cross it clear of its corners, each pixel well inside the shape's edge.
struct Overwritten {
    QRect tall;  // the rectangle narrowed by the corner radius
    QRect wide;  // and lowered by it
    // [first, end) of row `y`'s pixels left alone.
    std::pair<int, int> within(int y) const {
        // Where both bars cross a row, the wide one holds the tall one's pixels.
        if (!wide.isEmpty() && y >= wide.top() && y <= wide.bottom()) return {wide.left(), wide.right() + 1};
        if (!tall.isEmpty() && y >= tall.top() && y <= tall.bottom()) return {tall.left(), tall.right() + 1};
        return {0, 0};
    }
};

// Blends `colour` over the runs of one fill, within what the clip lets through and outside what `overwritten`
// leaves alone.
void blendRuns(const CanvasPixels& canvas, const std::vector<CoverRun>& runs, quint32 colour,
               const Overwritten* overwritten) {
    const QRect& allowed = canvas.allowed;
    auto blend = [&](int y, int from, int to, quint32 covered) {
        from = std::max(from, allowed.left());
        to = std::min(to, allowed.right() + 1);
        if (from < to) blendSpan(canvas.line(y) + from, to - from, covered);
    };
    for (const CoverRun& run : runs) {
        if (run.y < allowed.top() || run.y > allowed.bottom()) continue;
        const quint32 covered = run.coverage == 255 ? colour : timesAlpha(colour, run.coverage);
        const auto [first, end] = overwritten ? overwritten->within(run.y) : std::pair{0, 0};
        const int runEnd = run.x + run.length;
        if (first >= end || first >= runEnd || end <= run.x) {
            blend(run.y, run.x, runEnd, covered);
        } else {
            blend(run.y, run.x, first, covered);
            blend(run.y, end, runEnd, covered);
        }
    }
}

// A rectangle whose edges fall on whole device pixels covers each pixel inside it wholly and none outside, so the
// engine's fill of it is its colour blended over every pixel of those rows (see blendSpan). A fill of fewer rows
// than the engine hands to its pool is left to the engine, which does it on this thread as cheaply.
bool blendRect(QPainter& p, const QRectF& rect, const QColor& colour) {
    constexpr int leastRows = 64;
    if (!(rect.width() > 0) || !(rect.height() > 0)) return false;
    const QTransform transform = p.combinedTransform();
    if (transform.type() > QTransform::TxScale) return false;
    const QRectF shown = transform.mapRect(rect);
    const auto exact = [](double v) { return std::abs(v) < (1 << 24) && v == std::round(v); };
    if (!exact(shown.left()) || !exact(shown.top()) || !exact(shown.right()) || !exact(shown.bottom())) return false;
    if (shown.height() < leastRows) return false;
    const auto canvas = canvasPixels(p);
    if (!canvas) return false;
    const QRect pixels(QPoint(static_cast<int>(shown.left()), static_cast<int>(shown.top())),
                       QPoint(static_cast<int>(shown.right()) - 1, static_cast<int>(shown.bottom()) - 1));
    const QRect area = pixels & canvas->allowed;
    if (area.isEmpty()) return true;
    const quint32 covered = rasterColour(colour, p.opacity());
    if (covered == 0) return true;
    for (int y = area.top(); y <= area.bottom(); ++y) blendSpan(canvas->line(y) + area.left(), area.width(), covered);
    return true;
}

constexpr int spansABand = 64;

// The spans each of `rows`'s rows (device rows) has at most where an antialiased fill or clip of `region`'s shape (the
// whole pixels it takes in) edges it: in each row, a span for each stretch of the region, and at each end of one, as
// many as that end moves from the row above or below (where an edge runs aslant across a row, each pixel it crosses
// has a coverage of its own), and two more for the pixels the edge covers in part. A row beside the region's first or
// last counts as wide as that row.
std::vector<int> spansOfRows(const QRegion& shape, const QRect& rows) {
    const QRegion region = shape & rows.adjusted(0, -1, 0, 1);
    const int top = rows.top() - 1, count = rows.height() + 2;
    std::vector<int> first(static_cast<std::size_t>(count), 0), last(first), stretches(first);
    for (const QRect& r : region) {
        for (int y = std::max(r.top(), top); y <= std::min(r.bottom(), top + count - 1); ++y) {
            const auto i = static_cast<std::size_t>(y - top);
            first[i] = stretches[i] ? std::min(first[i], r.left()) : r.left();
            last[i] = stretches[i] ? std::max(last[i], r.right() + 1) : r.right() + 1;
            ++stretches[i];
        }
    }
    std::vector<int> spans(static_cast<std::size_t>(rows.height()), 0);
    for (std::size_t i = 1; i + 1 < first.size(); ++i) {
        auto& n = spans[i - 1];
        if (stretches[i] == 0) {
            for (const std::size_t j : {i - 1, i + 1})
                if (stretches[j]) n = std::max(n, last[j] - first[j] + 2);
        } else if (stretches[i] > 1) {
            n = last[i] - first[i] + 2 * stretches[i];
        } else {
            auto end = [&](const std::vector<int>& x) {
                int moved = 0;
                for (const std::size_t j : {i - 1, i + 1})
                    moved = std::max(moved, stretches[j] == 1 ? std::abs(x[i] - x[j]) : last[i] - first[i]);
                return moved + 2;
            };
            n = 1 + end(first) + end(last);
        }
    }
    return spans;
}

// The painter's clip in device pixels, as a region.
QRegion deviceClipRegion(QPainter& p) {
    p.save();
    p.resetTransform();
    QRegion region = p.clipRegion();
    p.restore();
    return region;
}

// Draws `draw` in bands of `covered`'s rows, each as many rows as keep within a band's spans by `spans` (one count
// a row), each cut from the clip by a rectangle of whole rows.
void drawInRowBands(QPainter& p, const QRect& covered, const std::vector<int>& spans,
                    const std::function<void()>& draw) {
    const QTransform world = p.worldTransform();
    for (std::size_t y = 0; y < spans.size();) {
        std::size_t end = y;
        for (int sum = 0; end < spans.size() && (end == y || sum + spans[end] <= spansABand); ++end) sum += spans[end];
        p.save();
        p.setWorldTransform(QTransform());
        p.setClipRect(
            QRect(covered.left(), covered.top() + static_cast<int>(y), covered.width(), static_cast<int>(end - y)),
            Qt::IntersectClip);
        p.setWorldTransform(world);
        draw();
        p.restore();
        y = end;
    }
}

// The spans an upright rectangle shown over `shown` covers each row with within `reach`: one, and one more for each
// edge at a fraction of a pixel inside it.
int spansOfRectangle(const QRectF& shown, const QRect& reach) {
    auto partEdge = [&](double x) { return x != std::floor(x) && x > reach.left() && x < reach.right() + 1; };
    return 1 + (partEdge(shown.left()) ? 1 : 0) + (partEdge(shown.right()) ? 1 : 0);
}

// drawInBands under a clip of another shape (a card's rounded corners, a circle), whose edges add spans of their own:
// the spans of a row the rectangle and the clip cut each other in are at most theirs together, less one.
bool drawInBandsOfAShapedClip(QPainter& p, const QRectF& shown, const QRect& covered,
                              const std::function<void()>& draw) {
    if (covered.isEmpty()) return false;
    const int ownSpans = spansOfRectangle(shown, covered) - 1;
    std::vector<int> spans = spansOfRows(deviceClipRegion(p), covered);
    int all = 0;
    for (int& n : spans) all += (n += ownSpans);
    if (all <= spansABand) return false;
    drawInRowBands(p, covered, spans, draw);
    return true;
}

// A path filled in a see-through colour under a clip of another shape than a rectangle of whole pixels, which
// blendShape leaves: drawn in bands as drawInBands draws a rectangle, counting the
// spans of the path's edges as those of the clip's.
bool fillPathInBands(QPainter& p, const QPainterPath& shape, const std::function<void()>& draw) {
    QImage* image = detail::rasterCanvasOf(p);
    if (!image || !p.hasClipping() || image->devicePixelRatio() != 1 || p.viewTransformEnabled()) return false;
    const QTransform transform = p.combinedTransform();
    const QRegion clip = deviceClipRegion(p);
    const QRect covered = transform.mapRect(shape.controlPointRect()).toAlignedRect().adjusted(-1, -1, 1, 1) &
                          image->rect() & clip.boundingRect().adjusted(-1, -1, 1, 1);
    if (covered.isEmpty()) return false;
    std::vector<int> spans = spansOfRows(clip, covered);
    const std::vector<int> own =
        spansOfRows(QRegion(transform.map(shape).toFillPolygon().toPolygon(), shape.fillRule()), covered);
    int all = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) all += (spans[i] = std::max(0, spans[i] + own[i] - 1));
    if (all <= spansABand) return false;
    drawInRowBands(p, covered, spans, draw);
    return true;
}

// The engine blends what it draws a batch of spans at a time (a span: a run of one row's pixels alike in coverage),
// and hands a batch of more than about a hundred to its pool as blendRect says. An upright rectangle, filled or an
// image drawn over it, covers each row in one span, or three where its left and right edges fall at fractions of a
// pixel, and a clip of another shape adds its own (see spansOfRows); drawn in bands of rows few enough, each cut
// from the clip by a rectangle of whole device rows, each band's blend stays on the painting thread. Each pixel inside
// a band is covered, sampled and blended as in the draw in one piece, since a clip of whole pixels only cuts the spans
// and leaves the coverage of the pixels it keeps as it was; false where the painter turns the rectangle, or where the
// draw is small enough for the engine to keep it on this thread.
// What a row's pixels sample from an image (scaled, or at a fraction of a pixel) can depend on where the engine's
// fetch of them starts: it fetches a row's adjacent spans together, and its pool's pieces of a batch can part a row
// between two of them, which the bands never do. So a `sampled` draw is drawn in bands only where each row is one
// span, which no piece parts.
bool drawInBands(QPainter& p, const QRectF& rect, Sampling sampling, const std::function<void()>& draw) {
    const QTransform transform = p.combinedTransform();
    if (transform.type() > QTransform::TxScale || !(rect.width() > 0) || !(rect.height() > 0)) return false;
    const QRectF shown = transform.mapRect(rect);
    if (!(std::abs(shown.left()) < (1 << 24) && std::abs(shown.right()) < (1 << 24) &&
          std::abs(shown.top()) < (1 << 24) && std::abs(shown.bottom()) < (1 << 24)))
        return false;
    const QRect covered = shown.toAlignedRect();
    // Few enough rows for the rectangle's edges to keep its spans under a band's, unless a clip of another shape adds
    // its own (a cheap test before the clip's).
    if (covered.height() <= spansABand / 3 && (!p.hasClipping() || p.clipRegion().rectCount() <= 1)) return false;
    const auto canvas = canvasPixels(p);
    if (!canvas) {
        QImage* image = detail::rasterCanvasOf(p);
        if (sampling == Sampling::sampled || !image || !p.hasClipping() || image->devicePixelRatio() != 1 ||
            p.viewTransformEnabled())
            return false;
        return drawInBandsOfAShapedClip(p, shown, covered & image->rect(), draw);
    }
    const QRect reach = covered & canvas->allowed;
    if (reach.isEmpty()) return false;
    const int spansARow = spansOfRectangle(shown, reach);
    if (sampling == Sampling::sampled && spansARow > 1) return false;
    if (reach.height() * spansARow <= spansABand) return false;
    const int rows = spansABand / spansARow;
    const QTransform world = p.worldTransform();
    p.save();
    for (int top = reach.top(); top <= reach.bottom(); top += rows) {
        p.setWorldTransform(QTransform());
        // What the clip let through, cut to this band: the clip is a rectangle of whole pixels.
        p.setClipRect(QRect(reach.left(), top, reach.width(), std::min(rows, reach.bottom() + 1 - top)),
                      Qt::ReplaceClip);
        p.setWorldTransform(world);
        draw();
    }
    p.restore();
    return true;
}

// What the coverage of a shape drawn on a device depends on: the shape, a number of its drawing (a shadow's steps,
// a pen's width), the painter's transform and the device's size.
struct CoverageKey {
    QPainterPath shape;
    double parameter = 0;
    std::array<qreal, 9> transform{};
    QSize device;
    bool operator==(const CoverageKey& other) const {
        return parameter == other.parameter && transform == other.transform && device == other.device &&
               shape == other.shape;
    }
};

CoverageKey coverageKey(const QPainterPath& shape, double parameter, const QTransform& t, QSize device) {
    return {
        shape, parameter, {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()}, device};
}

// The fills of a shadow's rings and shape, blended here where the painter's canvas allows it (see blendSpan).
// Where the shape is filled opaquely right after, the pixels that fill overwrites wholly are left alone.
bool blendShadow(QPainter& p, const QPainterPath& shape, int steps, const QColor& ring, const QColor& base, Size offset,
                 const std::optional<Overwritten>& overwritten) {
    const auto canvas = canvasPixels(p);
    if (!canvas) return false;
    // As the painter's own translate makes it, so the engine rasterises the very same outline.
    QTransform transform = p.worldTransform();
    transform.translate(offset.width, offset.height);
    thread_local RecentlyUsed<CoverageKey, std::vector<std::vector<CoverRun>>> kept(8 << 20);
    const CoverageKey key = coverageKey(shape, steps, transform, canvas->image->size());
    const std::vector<std::vector<CoverRun>>* runs = kept.find(key);
    if (!runs) {
        const auto& rings = shadowRings(shape, steps);
        std::vector<const QPainterPath*> paths;
        for (const auto& grown : rings) paths.push_back(&grown);
        paths.push_back(&shape);
        QRectF reach;
        for (const QPainterPath* path : paths) reach |= transform.mapRect(path->controlPointRect());
        auto made = coverRuns(paths.size(), reach, transform, canvas->image->size(),
                              [&](QPainter& painter, std::size_t k) { painter.fillPath(*paths[k], Qt::white); });
        qsizetype bytes = 0;
        for (const auto& fill : made) bytes += static_cast<qsizetype>(fill.size() * sizeof(CoverRun));
        runs = &kept.keep(key, std::move(made), bytes);
    }
    const quint32 ringColour = rasterColour(ring, p.opacity()), baseColour = rasterColour(base, p.opacity());
    const Overwritten* left = overwritten ? &*overwritten : nullptr;
    for (std::size_t k = 0; k < runs->size(); ++k) {
        const quint32 colour = k + 1 < runs->size() ? ringColour : baseColour;
        // A clear colour draws nothing, as the engine skips it.
        if (colour != 0) blendRuns(*canvas, (*runs)[k], colour, left);
    }
    return true;
}

// A path filled or stroked in a see-through colour, blended here where the painter's canvas allows it (see blendSpan):
// a card's translucent background, a pull handle's stroke, a border, which cover a few spans in each of many rows and
// so go to the engine's pool however few their pixels. The coverage is the engine's own, from the same fill or stroke
// drawn opaquely, and kept for the next paint, which draws the same shape in the same place. A `lineWidth` of 0 is a
// fill. False where the engine draws it on this thread anyway (an opaque colour), or where its stroker marks pixels
// one by one (a line a pixel wide or less, whose crossings it blends twice).
bool blendShape(QPainter& p, const QPainterPath& shape, const QColor& colour, double lineWidth) {
    if (colour.alpha() == 255 && p.opacity() >= 1) return false;
    const QTransform& world = p.worldTransform();
    // The engine's test for such a line, taken with room to spare: the pen's width on the device at most a pixel.
    const double leastScale = std::sqrt(std::min(world.m11() * world.m11() + world.m21() * world.m21(),
                                                 world.m12() * world.m12() + world.m22() * world.m22()));
    if (lineWidth > 0 && lineWidth * leastScale <= 1.01) return false;
    const auto canvas = canvasPixels(p);
    if (!canvas) return false;
    const quint32 covered = rasterColour(colour, p.opacity());
    if (covered == 0) return true;
    thread_local RecentlyUsed<CoverageKey, std::vector<CoverRun>> kept(4 << 20);
    const CoverageKey key = coverageKey(shape, lineWidth, world, canvas->image->size());
    const std::vector<CoverRun>* runs = kept.find(key);
    if (!runs) {
        // A stroke reaches past the path by its caps and joins: the pen's width on each side holds them.
        const QRectF reach =
            world.mapRect(shape.controlPointRect().adjusted(-lineWidth, -lineWidth, lineWidth, lineWidth));
        auto made = coverRuns(1, reach, world, canvas->image->size(), [&](QPainter& painter, std::size_t) {
            if (lineWidth > 0) painter.strokePath(shape, QPen(Qt::white, lineWidth));
            else painter.fillPath(shape, Qt::white);
        });
        const qsizetype bytes = static_cast<qsizetype>(made[0].size()) * static_cast<qsizetype>(sizeof(CoverRun));
        runs = &kept.keep(key, std::move(made[0]), bytes);
    }
    blendRuns(*canvas, *runs, covered, nullptr);
    return true;
}

// What an opaque fill of `rect` rounded by `cornerRadius` overwrites, in device pixels; none where the painter
// would not draw it opaquely or turns it.
std::optional<Overwritten> overwrittenBy(const QPainter& p, const Rect& rect, double cornerRadius) {
    const QTransform& transform = p.worldTransform();
    if (p.opacity() < 1 || transform.type() > QTransform::TxScale || !(rect.width() > 0) || !(rect.height() > 0))
        return std::nullopt;
    // As the rounded rectangle's path limits it.
    const double radius = std::clamp(cornerRadius, 0.0, std::min(rect.width(), rect.height()) / 2);
    auto inside = [&](const QRectF& area) {
        // Clear of the engine's rounding of the edge to its fixed-point grid.
        constexpr double margin = 1.0 / 64;
        const QRectF shown = transform.mapRect(area);
        const int left = static_cast<int>(std::ceil(shown.left() + margin));
        const int top = static_cast<int>(std::ceil(shown.top() + margin));
        const int right = static_cast<int>(std::floor(shown.right() - margin));
        const int bottom = static_cast<int>(std::floor(shown.bottom() - margin));
        return QRect(left, top, right - left, bottom - top);
    };
    const QRectF area = qt(rect);
    return Overwritten{inside(area.adjusted(radius, 0, -radius, 0)), inside(area.adjusted(0, radius, 0, -radius))};
}

void drawShadow(QPainter& p, const BezierPath& path, const Color& color, Size offset, double radius,
                const std::optional<Overwritten>& overwritten) {
    // A cheap blur: concentric fills of falling alpha; good enough for the
    // soft drop shadows of cards and buttons.
    QPainterPath shape = qt(path);
    int steps = std::max(1, static_cast<int>(std::ceil(radius)));
    QColor base = qt(color);
    QColor ring = base;
    ring.setAlphaF(base.alphaF() / static_cast<float>(steps + 1));
    if (blendShadow(p, shape, steps, ring, base, offset, overwritten)) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(offset.width, offset.height);
    for (const auto& grown : shadowRings(shape, steps)) p.fillPath(grown, ring);
    p.fillPath(shape, base);
    p.restore();
}
}  // namespace

void GraphicsContext::fillShadow(const BezierPath& path, const Color& color, Size offset, double radius) {
    drawShadow(*impl_->painter, path, color, offset, radius, std::nullopt);
}

void detail::fillShadowUnder(GraphicsContext& context, const BezierPath& path, const Color& color, Size offset,
                             double radius, const Rect& covered, double cornerRadius) {
    QPainter& p = *context.impl().painter;
    drawShadow(p, path, color, offset, radius, overwrittenBy(p, covered, cornerRadius));
}

namespace {
// A template image is drawn in its tint colour: a tab bar's items, a button's glyph, frame after frame in the same
// colour, so the tinted pixels are kept rather than made again at each paint.
struct TintKey {
    qint64 source = 0;
    // All the precision the fill takes the colour with.
    quint64 tint = 0;
    bool operator==(const TintKey&) const = default;
};

const QImage& tintedPixels(const Image& image, const Color& tint) {
    thread_local RecentlyUsed<TintKey, QImage> kept(4 << 20);
    const QImage& source = detail::pixels(image);
    const TintKey key{source.cacheKey(), static_cast<quint64>(qt(tint).rgba64())};
    if (const QImage* found = kept.find(key)) return *found;
    QImage tinted = detail::pixels(*image.tinted(tint));
    const qsizetype bytes = tinted.sizeInBytes();
    return kept.keep(key, std::move(tinted), bytes);
}

// An image drawn at another size than its pixels (an asset of two or three pixels a point on a canvas of one, a
// bar's background stretched to its width) is sampled anew at every paint, and a large one is handed in pieces to
// Qt's thread pool, which the paint then waits for. Where the image covers whole device pixels, the sampled pixels
// depend only on the image and the size it covers, not on where it lies, so they are sampled once, into an image of
// that size, and copied from there: the same pixels, without the sampling or the wait.
struct ScaledKey {
    qint64 source = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScaledKey&) const = default;
};

// The sampled pixels, or null where this is the first time the image is drawn at that size: an image whose size
// changes from frame to frame (one growing as it shows) would only pay twice, so the pixels are kept from the
// second time on.
const QImage* scaledPixels(const QImage& source, QSize size, QPainter::RenderHints hints) {
    thread_local RecentlyUsed<ScaledKey, QImage> kept(24 << 20);
    thread_local std::vector<ScaledKey> seenOnce;
    const ScaledKey key{source.cacheKey(), size.width(), size.height()};
    if (const QImage* found = kept.find(key)) return found;
    if (auto seen = std::find(seenOnce.begin(), seenOnce.end(), key); seen == seenOnce.end()) {
        constexpr std::size_t remembered = 256;
        if (seenOnce.size() >= remembered) seenOnce.erase(seenOnce.begin());
        seenOnce.push_back(key);
        return nullptr;
    } else {
        seenOnce.erase(seen);
    }
    QImage scaled(size, QImage::Format_ARGB32_Premultiplied);
    scaled.fill(Qt::transparent);
    {
        QPainter painter(&scaled);
        painter.setRenderHints(hints);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), source);
    }
    const qsizetype bytes = scaled.sizeInBytes();
    return &kept.keep(key, std::move(scaled), bytes);
}

bool whole(double value) { return std::abs(value - std::round(value)) < 1e-6; }

// Draws `source` over `target` from pixels kept at the size it covers, when that gives what drawing it there gives;
// false where it would not (a rotation, a fraction of a pixel at an edge, another blend or canvas).
bool drawFromWholePixels(QPainter& p, const QImage& source, const QRectF& target) {
    const QTransform transform = p.combinedTransform();
    if (transform.type() > QTransform::TxScale || transform.m11() <= 0 || transform.m22() <= 0) return false;
    if (p.compositionMode() != QPainter::CompositionMode_SourceOver || p.viewTransformEnabled()) return false;
    const QPaintDevice* device = p.device();
    if (!device || device->devType() != QInternal::Image || source.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    // A window's opaque canvas or an image's: Qt blends onto both alike.
    if (const auto format = static_cast<const QImage*>(device)->format();
        format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_RGB32)
        return false;
    const QRectF shown = transform.mapRect(target);
    if (!whole(shown.left()) || !whole(shown.top()) || !whole(shown.right()) || !whole(shown.bottom())) return false;
    const QRect pixels(static_cast<int>(std::round(shown.left())), static_cast<int>(std::round(shown.top())),
                       static_cast<int>(std::round(shown.width())), static_cast<int>(std::round(shown.height())));
    // Qt samples an image that reaches beyond the canvas or the clip from the part inside them only, which moves
    // the pixels at that edge: such an image is drawn as it always was.
    if (!QRect(0, 0, device->width(), device->height()).contains(pixels)) return false;
    if (p.hasClipping() && !transform.mapRect(p.clipBoundingRect()).contains(QRectF(pixels))) return false;
    const QImage* drawn = pixels.size() == source.size()
                              ? &source
                              : scaledPixels(source, pixels.size(), p.renderHints() | QPainter::SmoothPixmapTransform);
    if (!drawn) return false;
    p.save();
    p.setWorldTransform(QTransform());
    // At whole pixels and the image's own size there is nothing to sample between: the plain copy is the same.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // A plain copy of pixels reads each where it is, however its rows are parted.
    if (!drawInBands(p, QRectF(pixels), Sampling::none, [&] { p.drawImage(pixels.topLeft(), *drawn); }))
        p.drawImage(pixels.topLeft(), *drawn);
    p.restore();
    return true;
}
}  // namespace

void GraphicsContext::drawImage(const Image& image, const Rect& rect, const Color* tint) {
    QPainter& p = *impl_->painter;
    // An image the clip or the canvas's edge hides whole is not drawn: an asset not yet shown (a page beside
    // the one in view) is then not decoded, nor a template image tinted, for nothing.
    const QRectF target = qt(rect);
    if (p.hasClipping() && !p.clipBoundingRect().intersects(target)) return;
    if (const QPaintDevice* device = p.device();
        device && !p.combinedTransform().mapRect(target).intersects(QRectF(0, 0, device->width(), device->height())))
        return;
    const QImage& source = tint && image.renderingMode() == Image::RenderingMode::alwaysTemplate
                               ? tintedPixels(image, *tint)
                               : detail::pixels(image);
    if (drawFromWholePixels(p, source, target)) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (drawInBands(p, target, Sampling::sampled, [&] { p.drawImage(target, source); })) return;
    p.drawImage(target, source);
}

void GraphicsContext::drawLinearGradient(const std::vector<Color>& colors, const std::vector<double>& locations,
                                         Point start, Point end) {
    QLinearGradient gradient(qt(start), qt(end));
    setStops(gradient, colors, locations);
    QPainter& p = *impl_->painter;
    // Fill the whole clip: the gradient extends its end colours, as the phone's does.
    QRectF area = p.clipBoundingRect();
    if (area.isEmpty())
        area = p.transform().inverted().mapRect(QRectF(0, 0, p.device()->width(), p.device()->height()));
    p.fillRect(area, gradient);
}

void GraphicsContext::drawRadialGradient(const std::vector<Color>& colors, const std::vector<double>& locations,
                                         Point center, double radius) {
    QRadialGradient gradient(qt(center), radius);
    setStops(gradient, colors, locations);
    QPainter& p = *impl_->painter;
    QRectF area = p.clipBoundingRect();
    if (area.isEmpty())
        area = p.transform().inverted().mapRect(QRectF(0, 0, p.device()->width(), p.device()->height()));
    p.fillRect(area, gradient);
}

Size GraphicsContext::drawText(const std::string& text, const Rect& rect, const Font& font, const Color& color,
                               TextAlignment alignment, int numberOfLines, LineBreakMode lineBreakMode) {
    QFont qfont = qt(font);
    auto laidOut = detail::layoutText(detail::qs(text), qfont, rect.width(), numberOfLines, lineBreakMode, alignment);
    impl_->painter->save();
    impl_->painter->setRenderHint(QPainter::TextAntialiasing, true);
    detail::drawLaidOutText(*impl_->painter, laidOut, qfont, qt(color), rect.origin);
    impl_->painter->restore();
    return laidOut.size;
}

ImageRenderer::ImageRenderer(Size size, double scale, bool opaque)
    : size_(size), scale_(scale > 0 ? scale : 1), opaque_(opaque) {}

std::shared_ptr<Image> ImageRenderer::image(const std::function<void(GraphicsContext&)>& actions) const {
    QImage canvas = detail::makeCanvas(static_cast<int>(std::ceil(size_.width * scale_)),
                                       static_cast<int>(std::ceil(size_.height * scale_)));
    if (opaque_) canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.scale(scale_, scale_);
        auto impl = std::make_unique<GraphicsContext::Impl>();
        impl->painter = &painter;
        GraphicsContext context(std::move(impl));
        if (actions) actions(context);
    }
    auto data = std::make_shared<detail::ImageData>();
    data->image = std::move(canvas);
    data->scale = scale_;
    return std::make_shared<Image>(std::move(data));
}

}  // namespace ui
