#include "Platform/Scene/Private/SceneRenderer.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <climits>
#include <cstddef>
#include <cmath>
#include <cstring>
#include <mutex>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Scene/Cylinder.h"
#include "Platform/Scene/Material.h"
#include "Platform/Scene/Node.h"
#include "Platform/Scene/Private/FrameWorkers.h"
#include "Platform/Scene/Private/HiddenSubtrees.h"
#include "Platform/Scene/Private/NodeAccess.h"
#include "Platform/Scene/Private/SceneChanges.h"
#include "Platform/Scene/Private/SceneIndex.h"
#include "Platform/Scene/Private/TextRaster.h"
#include "Platform/Scene/Private/TransformedBlit.h"
#include "Platform/Scene/Private/Viewport.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/Sphere.h"
#include "Platform/Scene/Text.h"
#include "Platform/UI/Private/PainterState.h"
#include "Platform/UI/Private/QtSupport.h"

namespace scene::detail {

namespace {

enum class ItemKind : std::uint8_t { sphere, disc, text, triangle, line };

// One is listed for every disc, label and element a frame may draw, twice over
// while the parts of a walk are gathered: its fields share room where kinds
// differ, and are laid out without padding.
struct Item {
    // In device pixels. Disc and sphere: the centre, then the images of the
    // unit axes. Text: the origin, then in `points[1]` the device pixels per
    // text unit across (x) and up (y). Triangle and line: the corners.
    QPointF points[3];
    // Disc and sphere: the material; text: the text.
    union {
        const Material* material = nullptr;
        const Text* text;
    };
    const Node* node = nullptr;
    double alpha = 1;
    // Depth test, done once every depth-writing sphere is known.
    Vector3 anchor;
    float depth = 0;
    int order = 0;
    // The colour as the painter takes it: colours are made from components
    // in [0, 1], which sixteen bits a channel hold exactly.
    std::uint16_t rgba64[4] = {0, 0, 0, 0};
    ItemKind kind = ItemKind::disc;
    bool readsDepth = false;

    QPointF& centre() { return points[0]; }
    const QPointF& centre() const { return points[0]; }
    QPointF& axisU() { return points[1]; }
    const QPointF& axisU() const { return points[1]; }
    QPointF& axisV() { return points[2]; }
    const QPointF& axisV() const { return points[2]; }
    double textScaleX() const { return points[1].x(); }
    double textScaleY() const { return points[1].y(); }
    void setColour(const QColor& colour) {
        const QRgba64 c = colour.rgba64();
        rgba64[0] = c.red();
        rgba64[1] = c.green();
        rgba64[2] = c.blue();
        rgba64[3] = c.alpha();
    }
    QColor colour() const { return QColor::fromRgba64(rgba64[0], rgba64[1], rgba64[2], rgba64[3]); }
};
static_assert(sizeof(Item) <= 104, "an item's fields share room and leave no padding");

struct SortKey {
    int order;
    float depth;
    std::uint32_t index;
};

// Image cache entries are checked against a weak reference, so a freed image
// whose address is reused never shows up under the new image.
struct ImageKey {
    const void* image;
    int width;
    int height;
    bool disc;
    int margin;
    bool operator==(const ImageKey&) const = default;
};
struct ImageKeyHash {
    std::size_t operator()(const ImageKey& k) const {
        return std::hash<const void*>()(k.image) ^ (static_cast<std::size_t>(k.width) * 73856093u) ^
               (static_cast<std::size_t>(k.height) * 19349663u) ^ (k.disc ? 0x9e3779b9u : 0u) ^
               (static_cast<std::size_t>(k.margin) * 83492791u);
    }
};
struct CachedImage {
    std::weak_ptr<ui::Image> source;
    QImage image;
};
bool sameOwner(const std::weak_ptr<ui::Image>& kept, const std::shared_ptr<ui::Image>& image) {
    return !kept.owner_before(image) && !image.owner_before(kept);
}

// The picture a disc of `width` × `height` device pixels is drawn from, with `margin` transparent pixels added on
// every side. Made the same on any thread: it reads nothing but the source's pixels.
QImage discPicture(const QImage& source, int width, int height, bool disc, int margin) {
    QImage scaled = source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (disc) {
        // Caps and spheres are round: the corners of square pictures fall away.
        QImage masked(width, height, QImage::Format_ARGB32_Premultiplied);
        masked.fill(Qt::transparent);
        QPainter p(&masked);
        p.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath circle;
        circle.addEllipse(QRectF(0, 0, width, height));
        p.setClipPath(circle);
        p.drawImage(0, 0, scaled);
        p.end();
        scaled = std::move(masked);
    }
    if (margin > 0) {
        QImage framed(width + 2 * margin, height + 2 * margin, QImage::Format_ARGB32_Premultiplied);
        framed.fill(Qt::transparent);
        QPainter p(&framed);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(margin, margin, scaled);
        p.end();
        scaled = std::move(framed);
    }
    return scaled;
}

// A globe that turns or zooms takes each marker through the sizes next to the one it shows, a pixel at a time:
// a frame that had to scale a picture to a new size gets the sizes it is likely to reach next scaled on a
// background queue, in the time before the next frame, which then finds most of its new sizes scaled. A picture
// kept a pixel smaller (or larger) says the marker is growing (or shrinking): the next two sizes that way; with
// neither, one either side; with both, none. Two steps ahead catch a marker that grows two pixels in a frame and
// cost twice the pictures: a wider guess scales more than a frame saves.
constexpr int sizesScaledAhead = 2;
// Pictures scaled ahead in one pass at most, a few milliseconds of work: a globe's first frame scales every
// marker's picture, and where the background queue runs in the frames' turns (the virtual run loop of tests and
// benchmarks) a pass for each of them would be one long turn.
constexpr std::size_t mostScaledAhead = 16;

// The smallest rectangle holding every pixel that is not fully transparent,
// grown by one pixel within the image; empty when there is none.
QRect inkedRect(const QImage& image) {
    const int width = image.width(), height = image.height();
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0;
        while (first < width && qAlpha(row[first]) == 0) ++first;
        if (first == width) continue;
        int last = width - 1;
        while (qAlpha(row[last]) == 0) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0) return {};
    return QRect(QPoint(left - 1, top - 1), QPoint(right + 1, bottom + 1)) & image.rect();
}

constexpr std::size_t cacheLimit = 8192;
// How far off its raster's size a label may be and still be blitted unscaled.
constexpr double blitTolerance = 0.03;
// Whether a picture drawn at `ratio` times the size it was rasterised at is blitted as it is.
bool blitsAt(double ratio) { return std::fabs(ratio - 1) <= blitTolerance; }
// Labels are rasterised at font sizes on a grid of steps of 5%, the size
// nearest the one asked for: that is always within the blit tolerance, a
// label that grows or shrinks steadily (a turning globe's) is drawn anew
// about half as often as when drawn at each size it reaches, and the font
// engines of so few sizes stay in the font cache instead of being built
// afresh for every label drawn.
constexpr double rasterStep = 1.05;

// Pixels per text unit at which the text is rasterised to be shown at `px`.
double rasterScale(const Text& text, double px) {
    const double pointSize = text.font().pointSize();
    const double fontPixels = pointSize * px;
    if (!(fontPixels > 0) || !std::isfinite(fontPixels)) return px;
    static const double logStep = std::log(rasterStep);
    return std::exp(std::round(std::log(fontPixels) / logStep) * logStep) / pointSize;
}
constexpr int redrawsPerFrame = 64;
// Pictures kept of each text: the one shown and those of the sizes shown just
// before it. A label swinging across two or three steps is then drawn at each
// once; each picture is a kilobyte or two.
constexpr int picturesPerText = 3;

// Transparent pixels round a disc picture that is drawn slanted: the quad's
// edge then runs through them, so the quad needs no antialiasing of its own
// (the disc's rim is antialiased in the picture). An antialiased quad breaks
// every row into many coverage spans, which the raster engine hands to its
// thread pool: for the hundreds of small markers of a frame that costs far
// more than the drawing.
constexpr int slantedMargin = 2;
// Half the narrow extent, in device pixels, from which a slanted disc is framed.
constexpr double minimumUnframedWidth = 3;

QPointF toPoint(const Vector3& v) { return {v.x, v.y}; }

// The painter's pixels, when slanted discs and labels may be drawn into them directly:
// a plain 32-bit image under source-over blending, clipped to a rectangle at
// most. Anything else (a widget, a path clip, scaled pixels) goes through the
// painter.
std::optional<PixelTarget> directTarget(QPainter& painter) {
    QImage* image = ui::detail::rasterCanvasOf(painter);
    if (!image) return std::nullopt;
    if (image->devicePixelRatio() != 1 || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    QRect allowed = image->rect();
    if (painter.hasClipping()) {
        const QRegion clip = painter.clipRegion();
        if (clip.rectCount() != 1) return std::nullopt;
        allowed &= clip.boundingRect();
    }
    PixelTarget target;
    // The painter draws into these very pixels; constBits does not detach the image from them.
    target.bits = reinterpret_cast<std::uint32_t*>(const_cast<uchar*>(image->constBits()));
    target.stride = image->bytesPerLine() / 4;
    target.left = allowed.left();
    target.top = allowed.top();
    target.right = allowed.right() + 1;
    target.bottom = allowed.bottom() + 1;
    return target;
}

bool sameish(double a, double b) { return std::fabs(a - b) < 0.01; }

QColor colourOf(const Material& material) {
    if (auto* colour = std::get_if<ui::Color>(&material.diffuseContents())) return ui::detail::qt(*colour);
    return Qt::white;
}

double contentsAlpha(const Material& material) {
    if (auto* colour = std::get_if<ui::Color>(&material.diffuseContents())) return std::clamp(colour->alpha, 0.0, 1.0);
    if (std::holds_alternative<std::monostate>(material.diffuseContents())) return 0;
    return 1;
}

// Geometries and materials lie scattered in memory and the walk that listed
// them has long pushed them out of the cache: each is asked for well ahead,
// one level deeper as the levels before arrive. A memory load takes as long as
// handling several drawables. Always inlined: a function that only prefetches
// has no effect the compiler can see, and a call to it may be dropped.
[[gnu::always_inline]] inline void prefetchAhead(const Drawable* drawable, const Drawable* end) {
    if (end - drawable > 16) {
        // Two lines of it: what is read spans more than one.
        const auto* geometry = reinterpret_cast<const char*>(drawable[16].geometry);
        __builtin_prefetch(geometry);
        __builtin_prefetch(geometry + 64);
    }
    if (end - drawable > 8) __builtin_prefetch(drawable[8].geometry->materials().data());
    if (end - drawable > 4) {
        const Geometry* ahead = drawable[4].geometry;
        // A material's contents and transparency lie on two lines; a
        // cylinder's side wall is never drawn.
        const auto& materials = ahead->materials();
        const bool cylinder = GeometryShape::cylinder(*ahead);
        for (std::size_t slot = 0; slot < materials.size(); ++slot) {
            if (cylinder && slot == 0 && materials.size() > 1) continue;
            const auto* bytes = reinterpret_cast<const char*>(materials[slot].get());
            __builtin_prefetch(bytes);
            __builtin_prefetch(bytes + 64);
        }
    }
}

// An item made ready to draw: the picture the caches hold for it and where it
// lands. Blends need neither the caches nor the painter, so bands of the frame
// can take them at the same time; the painter's drawings are made one by one.
// What blending reads comes first, in the first line for blits and the first
// two for slanted pictures: the bands' workers read each blend from the
// main thread's cache. A frame keeps one for each item it draws: what only
// slanted blits read and what only the painter reads share room.
struct alignas(64) Blend {
    enum class Kind : std::uint8_t { transformed, pixels, coverage, painter };
    Kind kind = Kind::painter;
    // 0–256.
    std::int16_t opacity = 256;
    std::uint32_t item = 0;
    // The target pixels it may touch: [left, right) × [top, bottom).
    int left = INT_MIN;
    int top = INT_MIN;
    int right = INT_MAX;
    int bottom = INT_MAX;
    // Blits: the picture's top-left corner.
    int x = 0;
    int y = 0;
    // The picture: pixels, or coverage in `colour`.
    const void* bits = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;
    std::uint32_t colour = 0;
    // Coverage: how many groups it keeps.
    int kept = 0;
    // Slanted pictures: where the picture's corner lands; the painter's
    // upright disc pictures: their corner.
    double dx = 0, dy = 0;
    // Slanted pictures: picture pixels to target pixels, and the disc's radius in the picture.
    struct Slant {
        double m11, m12, m21, m22, radius;
    };
    // For the painter: the disc's picture, upright at (dx, dy) or slanted with
    // a frame of `margin` pixels (`frame` in unit-square units; no picture:
    // a plain or shaded disc) ...
    struct PaintedDisc {
        const QImage* image;
        double frame;
        int margin;
        bool upright;
    };
    // ... or the label's picture, at the corner of `rect` or stretched over it.
    struct PaintedLabel {
        const TextRaster* raster;
        // Kept as plain numbers: members of the union below are made without a constructor.
        double rectX, rectY, rectWidth, rectHeight;
        bool stretched;
        QRectF rect() const { return {rectX, rectY, rectWidth, rectHeight}; }
        void setRect(const QRectF& r) {
            rectX = r.x();
            rectY = r.y();
            rectWidth = r.width();
            rectHeight = r.height();
        }
    };
    // Which one the kind and the item's kind tell.
    union {
        Slant slant = {};
        PaintedDisc disc;
        PaintedLabel label;
    };

    void setPixels(const PixelSource& source) { setPicture(source); }
    // Coverage keeps the number of its masks a row where pixels keep their stride.
    void setCoverage(const CoverageSource& source) {
        bits = source.words;
        stride = source.masksPerRow;
        width = source.width;
        height = source.height;
        colour = source.colour;
        kept = source.kept;
    }
    PixelSource pixels() const { return {static_cast<const std::uint32_t*>(bits), stride, width, height}; }
    CoverageSource coverage() const {
        return {static_cast<const std::uint64_t*>(bits), static_cast<int>(stride), width, height, colour, kept};
    }

    // Draws nothing: it touches no pixel and is none of the painter's.
    static Blend nothing() {
        Blend blend;
        blend.kind = Kind::pixels;
        blend.setBox(0, 0, 0, 0);
        return blend;
    }

    template <class Source>
    void setPicture(const Source& source) {
        bits = source.bits;
        stride = source.stride;
        width = source.width;
        height = source.height;
    }

    void setBox(double l, double t, double r, double b) {
        // What is not a number could land anywhere: the drawing itself finds out.
        const auto bound = [](double value, int fallback) {
            return std::isfinite(value) ? static_cast<int>(std::clamp(value, -1e9, 1e9)) : fallback;
        };
        left = bound(std::floor(l), INT_MIN);
        top = bound(std::floor(t), INT_MIN);
        right = bound(std::ceil(r), INT_MAX);
        bottom = bound(std::ceil(b), INT_MAX);
    }
};

static_assert(offsetof(Blend, colour) < 64 && offsetof(Blend, dx) == 64 && sizeof(Blend) == 128,
              "what blending reads spans two cache lines, and a blend no more");

PixelSource pixelsOf(const QImage& image) {
    return {reinterpret_cast<const std::uint32_t*>(image.constBits()), image.bytesPerLine() / 4, image.width(),
            image.height()};
}

// Asks for the target's pixels under a drawing that is about to be blended,
// and for the first row of its picture. Always inlined (see prefetchAhead).
[[gnu::always_inline]] inline void prefetchUnder(const PixelTarget& target, const Blend& blend) {
    const int x0 = std::max(target.left, blend.left);
    const int x1 = std::min(target.right, blend.right) - 1;
    const int y0 = std::max(target.top, blend.top);
    const int y1 = std::min(target.bottom, blend.bottom) - 1;
    // Nothing for what lies off the target or is too large to be worth it.
    if (x0 > x1 || y0 > y1) return;
    if (std::int64_t{x1 - x0 + 1} * (y1 - y0 + 1) >= 65536) return;
    __builtin_prefetch(blend.bits);
    for (int y = y0; y <= y1; ++y) {
        const std::uint32_t* row = target.bits + static_cast<std::ptrdiff_t>(y) * target.stride;
        for (int x = x0; x <= x1; x += 16) __builtin_prefetch(row + x, 1);
        __builtin_prefetch(row + x1, 1);
    }
}

void blendOne(const PixelTarget& target, const Blend& blend) {
    switch (blend.kind) {
    case Blend::Kind::transformed:
        drawTransformed(target, blend.pixels(), blend.slant.m11, blend.slant.m12, blend.slant.m21, blend.slant.m22,
                        blend.dx, blend.dy, blend.opacity, blend.slant.radius);
        break;
    case Blend::Kind::pixels: drawImage(target, blend.pixels(), blend.x, blend.y, blend.opacity); break;
    case Blend::Kind::coverage: drawCoverage(target, blend.coverage(), blend.x, blend.y, blend.opacity); break;
    case Blend::Kind::painter: break;
    }
}

// The blends listed in `order` (indices into `blends`, in drawing order), each
// of which touches the target. Each row of a picture is blended on its own, so
// a band of the frame gets exactly the pixels the whole frame would.
void blendBand(const PixelTarget& target, const Blend* blends, const std::uint32_t* order, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        // The blends a band takes were made ready on the main thread: asked
        // for a few drawings ahead, they come from its cache while these are drawn.
        if (k + 8 < count) {
            const auto* ahead = reinterpret_cast<const char*>(blends + order[k + 8]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        // The pixels under the next drawing, while this one is drawn: blending
        // waits on them otherwise, a frame being far larger than the cache.
        if (k + 1 < count) prefetchUnder(target, blends[order[k + 1]]);
        blendOne(target, blends[order[k]]);
    }
}

// What a frame's passes share: the painter, the camera and the mapping from
// view points to device pixels.
struct Frame {
    QPainter* painter = nullptr;
    const Viewport* viewport = nullptr;
    const RenderRequest* request = nullptr;
    // The painter's pixels, when discs and labels may be blended into them directly.
    std::optional<PixelTarget> pixels;
    Vector3 camera;
    QTransform toDevice;
    double deviceScale = 1;
    // The painter's transform is affine but for exotic uses; mapped by hand it
    // costs a few multiplications instead of a call per point.
    bool affine = true;
    double d11 = 1, d12 = 0, d21 = 0, d22 = 1, ddx = 0, ddy = 0;
    // The painter's opacity; every change is a state change of the engine, and most items share one.
    double opacity = -1;
    // Spheres known to hide what lies behind them before the listing starts:
    // a disc one of them hides is left out before it is projected. What they
    // do not hide is tested against every sphere of the frame afterwards.
    const std::vector<Occluder>* hiders = nullptr;

    QPointF device(const Vector3& viewPoint) const {
        if (!affine) return toDevice.map(toPoint(viewPoint));
        const double x = viewPoint.x, y = viewPoint.y;
        return QPointF(d11 * x + d21 * y + ddx, d12 * x + d22 * y + ddy);
    }
};

constexpr float zNearDepth = 0;

void addDisc(const Frame& frame, std::vector<Item>& items, const Node& node, int order, double opacity,
             const Matrix4& world, const Vector3& centre, const Vector3& normal, const Vector3& u, const Vector3& v,
             const std::shared_ptr<Material>& m) {
    if (!m) return;
    // Invisible discs (the touch targets) are dropped before any transform.
    const double alpha = opacity * std::clamp(m->transparency(), 0.0, 1.0) * contentsAlpha(*m);
    if (alpha <= 0.001) return;
    const Viewport& viewport = *frame.viewport;
    const Vector3 c = world.transformPoint(centre);
    const float depth = viewport.depthOf(c);
    if (depth <= zNearDepth) return;
    const Vector3 n = world.transformVector(normal);
    const bool front = n.dot(frame.camera - c) > 0;
    const bool cullsFront = m->cullMode() == Material::CullMode::front;
    if (!m->isDoubleSided() && (front == cullsFront)) return;
    // Hidden behind a sphere: the culling would drop it once listed.
    if (frame.hiders && m->readsFromDepthBuffer() && occluded(*frame.hiders, c, frame.camera, &node)) return;
    Item item;
    item.kind = ItemKind::disc;
    item.order = order;
    item.depth = depth;
    item.alpha = alpha;
    item.material = m.get();
    const QPointF p0 = frame.device(viewport.project(c));
    item.centre() = p0;
    item.axisU() = frame.device(viewport.project(world.transformPoint(centre + u))) - p0;
    item.axisV() = frame.device(viewport.project(world.transformPoint(centre + v))) - p0;
    item.setColour(colourOf(*m));
    item.readsDepth = m->readsFromDepthBuffer();
    item.anchor = c;
    item.node = &node;
    items.push_back(item);
}

// Triangles and line segments of a custom geometry.
void addElements(const Frame& frame, std::vector<Item>& items, const Drawable& drawable) {
    const Geometry& geometry = *drawable.geometry;
    auto vertices = geometry.source(GeometrySource::Semantic::vertex);
    if (!vertices) return;
    const Viewport& viewport = *frame.viewport;
    const Vector3& camera = frame.camera;
    const Matrix4& world = drawable.world;
    const auto& points = vertices->vectors();
    std::size_t elementIndex = 0;
    for (const auto& element : geometry.elements()) {
        const auto& m = geometry.materialAt(elementIndex++);
        if (!element || !m) continue;
        const double alpha = drawable.opacity * std::clamp(m->transparency(), 0.0, 1.0) * contentsAlpha(*m);
        if (alpha <= 0.001) continue;
        const QColor base = colourOf(*m);
        const auto& idx = element->indices();
        auto inRange = [&](std::uint32_t i) { return i < points.size(); };
        auto triangle = [&](std::uint32_t i, std::uint32_t j, std::uint32_t k) {
            if (!inRange(i) || !inRange(j) || !inRange(k)) return;
            const Vector3 a = world.transformPoint(points[i]);
            const Vector3 b = world.transformPoint(points[j]);
            const Vector3 c = world.transformPoint(points[k]);
            const Vector3 centroid = (a + b + c) / 3.0f;
            const float depth = viewport.depthOf(centroid);
            if (depth <= zNearDepth) return;
            const Vector3 normal = (b - a).cross(c - a);
            const bool front = normal.dot(camera - centroid) > 0;
            const bool cullsFront = m->cullMode() == Material::CullMode::front;
            if (!m->isDoubleSided() && front == cullsFront) return;
            // Flat shading under a light at the camera.
            const float facing = std::fabs(normal.normalizedOrZero().dot((camera - centroid).normalizedOrZero()));
            const double shade = frame.request->defaultLighting ? 0.35 + 0.65 * facing : 1.0;
            Item item;
            item.kind = ItemKind::triangle;
            item.order = drawable.renderingOrder;
            item.depth = depth;
            item.alpha = alpha;
            item.points[0] = frame.device(viewport.project(a));
            item.points[1] = frame.device(viewport.project(b));
            item.points[2] = frame.device(viewport.project(c));
            item.setColour(QColor::fromRgbF(base.redF() * shade, base.greenF() * shade, base.blueF() * shade));
            item.readsDepth = m->readsFromDepthBuffer();
            item.anchor = centroid;
            item.node = drawable.node;
            items.push_back(item);
        };
        switch (element->primitiveType()) {
        case GeometryElement::PrimitiveType::triangles:
            for (std::size_t n = 0; n + 2 < idx.size(); n += 3) triangle(idx[n], idx[n + 1], idx[n + 2]);
            break;
        case GeometryElement::PrimitiveType::triangleStrip:
            for (std::size_t n = 0; n + 2 < idx.size(); ++n) {
                if (n % 2 == 0) {
                    triangle(idx[n], idx[n + 1], idx[n + 2]);
                } else {
                    triangle(idx[n + 1], idx[n], idx[n + 2]);
                }
            }
            break;
        case GeometryElement::PrimitiveType::line:
            for (std::size_t n = 0; n + 1 < idx.size(); n += 2) {
                if (!inRange(idx[n]) || !inRange(idx[n + 1])) continue;
                const Vector3 a = world.transformPoint(points[idx[n]]);
                const Vector3 b = world.transformPoint(points[idx[n + 1]]);
                const float depth = viewport.depthOf((a + b) * 0.5f);
                if (viewport.depthOf(a) <= zNearDepth || viewport.depthOf(b) <= zNearDepth) continue;
                Item item;
                item.kind = ItemKind::line;
                item.order = drawable.renderingOrder;
                item.depth = depth;
                item.alpha = alpha;
                item.points[0] = frame.device(viewport.project(a));
                item.points[1] = frame.device(viewport.project(b));
                item.setColour(base);
                item.readsDepth = m->readsFromDepthBuffer();
                item.anchor = (a + b) * 0.5f;
                item.node = drawable.node;
                items.push_back(item);
            }
            break;
        case GeometryElement::PrimitiveType::point: break;
        }
    }
}

// The items of one run of drawables, in their order, and the spheres among them that hide what lies behind.
void collectItems(const Frame& frame, const Drawable* begin, const Drawable* end, std::vector<Item>& items,
                  std::vector<Occluder>& occluders) {
    const Viewport& viewport = *frame.viewport;
    for (const Drawable* drawable = begin; drawable != end; ++drawable) {
        prefetchAhead(drawable, end);
        const Node* node = drawable->node;
        const double opacity = drawable->opacity;
        const Matrix4& world = drawable->world;
        const int order = drawable->renderingOrder;
        const Geometry& geometry = *drawable->geometry;
        if (GeometryShape::cylinder(geometry)) {
            const auto* cylinder = static_cast<const Cylinder*>(&geometry);
            const float r = cylinder->radius(), h = cylinder->height() / 2;
            // Material slots: side wall, top cap, bottom cap.
            addDisc(frame, items, *node, order, opacity, world, {0, h, 0}, {0, 1, 0}, {0, 0, r}, {-r, 0, 0},
                    geometry.materialAt(1));
            addDisc(frame, items, *node, order, opacity, world, {0, -h, 0}, {0, -1, 0}, {0, 0, -r}, {-r, 0, 0},
                    geometry.materialAt(2));
        } else if (GeometryShape::sphere(geometry)) {
            const auto* sphere = static_cast<const Sphere*>(&geometry);
            const auto& m = geometry.firstMaterial();
            if (hidesBehind(*drawable)) occluders.push_back(occluderOf(*drawable));
            if (!m) continue;
            const Vector3 c = world.translationPart();
            const float depth = viewport.depthOf(c);
            const double alpha = opacity * std::clamp(m->transparency(), 0.0, 1.0) * contentsAlpha(*m);
            if (depth <= zNearDepth || alpha <= 0.001) continue;
            const Vector3 s = world.scalePart();
            const float r = sphere->radius() * std::max({s.x, s.y, s.z});
            // Screen radius from a point beside the centre, across the line of sight.
            const Matrix4 cameraWorld = viewport.viewTransform().inverted();
            const Vector3 right = cameraWorld.transformVector({1, 0, 0}).normalized();
            const Vector3 up = cameraWorld.transformVector({0, 1, 0}).normalized();
            Item item;
            item.kind = ItemKind::sphere;
            item.order = order;
            item.depth = depth;
            item.alpha = alpha;
            item.material = m.get();
            item.centre() = frame.device(viewport.project(c));
            item.axisU() = frame.device(viewport.project(c + right * r)) - item.centre();
            item.axisV() = frame.device(viewport.project(c - up * r)) - item.centre();
            item.setColour(colourOf(*m));
            items.push_back(item);
        } else if (GeometryShape::text(geometry)) {
            const auto* text = static_cast<const Text*>(&geometry);
            const auto& m = geometry.firstMaterial();
            if (!m || text->string().empty()) continue;
            // Labels folded to nothing (zero scale) are skipped before any projection.
            if ((world.m11 == 0 && world.m12 == 0 && world.m13 == 0) ||
                (world.m21 == 0 && world.m22 == 0 && world.m23 == 0)) {
                continue;
            }
            const Vector3 origin = world.translationPart();
            const float depth = viewport.depthOf(origin);
            const double alpha = opacity * std::clamp(m->transparency(), 0.0, 1.0) * contentsAlpha(*m);
            if (depth <= zNearDepth || alpha <= 0.001) continue;
            const QPointF p0 = frame.device(viewport.project(origin));
            const double sx = QLineF(p0, frame.device(viewport.project(world.transformPoint({1, 0, 0})))).length();
            const double sy = QLineF(p0, frame.device(viewport.project(world.transformPoint({0, 1, 0})))).length();
            if (sx < 1e-6 || sy < 1e-6) continue;
            Item item;
            item.kind = ItemKind::text;
            item.order = order;
            item.depth = depth;
            item.alpha = alpha;
            item.text = text;
            item.centre() = p0;
            item.points[1] = QPointF(sx, sy);
            QColor colour = colourOf(*m);
            colour.setAlpha(255);
            item.setColour(colour);
            item.readsDepth = m->readsFromDepthBuffer();
            item.anchor = origin;
            item.node = node;
            items.push_back(item);
        } else {
            addElements(frame, items, *drawable);
        }
    }
}

// How many parts a pass over `count` elements is split into: none below
// `least` elements a part, and a few a worker so that one worker held up by
// the loaded machine does not hold up the pass.
std::size_t partsFor(std::size_t count, std::size_t least) {
    const auto workers = static_cast<std::size_t>(frameThreads());
    if (workers <= 1) return 1;
    return std::clamp<std::size_t>(count / least, 1, workers * 3);
}

}  // namespace

struct SceneRenderer::Impl {
    std::unordered_map<ImageKey, CachedImage, ImageKeyHash> images;
    // The pictures this frame scaled, for the sizes beside them to be scaled ahead of the next.
    struct Scaled {
        std::shared_ptr<ui::Image> image;
        int width;
        int height;
        bool disc;
        int margin;
    };
    std::vector<Scaled> scaledThisFrame;
    std::size_t picturesScaled = 0;
    // Pictures scaled on the background queue, handed over at the start of a frame. A picture is the same
    // whoever scaled it, so what a frame draws does not depend on what was scaled ahead.
    struct ScaledAhead {
        std::mutex mutex;
        std::vector<std::pair<ImageKey, CachedImage>> done;
        // Whether a pass is under way or its pictures wait to be handed over: one at a time.
        std::atomic<bool> busy{false};
    };
    std::shared_ptr<ScaledAhead> ahead = std::make_shared<ScaledAhead>();
    // Room for a coverage picture spelt out as pixels, for the painter.
    std::vector<std::uint32_t> spelt;
    std::vector<Drawable> drawables;
    std::vector<Occluder> occluders;
    // The texts this renderer gave pictures to, checked, not held: a text
    // lets go of its pictures with itself.
    std::vector<std::pair<std::weak_ptr<const platform::Object>, const Text*>> pictured;
    // The spheres that hid things in the last frame, and those of them that
    // this frame draws again, known before its listing.
    std::vector<const Node*> lastOccluders;
    // Subtrees the last walk passed over, proven to draw nothing.
    std::size_t passedOver = 0;
    std::vector<Occluder> hiders;
    bool drawnBefore = false;
    std::vector<SortKey> keys;
    std::vector<SortKey> sortedKeys;
    // Each part's share of a pass run in parts, kept to keep their room. A
    // part's lists lie on cache lines of their own: a list's end moves with
    // every item added, and two workers adding to lists that shared a line
    // would take it from each other at every item.
    struct alignas(64) Part {
        std::vector<Item> items;
        std::vector<Occluder> occluders;
        std::vector<SortKey> keys;
    };
    std::vector<Part> partLists;
    // The frame's items stay in the lists of the parts that listed them, read
    // where they lie rather than copied into one list beside them: an item's
    // index is its part in the top bits and its place in the part's list in
    // as many bits as the longest list needs.
    unsigned placeBits = 0;
    std::uint32_t placeMask = 0;
    // The first item of each part's list, and how many parts listed this frame.
    std::vector<const Item*> partItems;
    std::size_t itemParts = 0;
    std::uint32_t itemIndex(std::size_t part, std::size_t place) const {
        return static_cast<std::uint32_t>((part << placeBits) | place);
    }
    [[gnu::always_inline]] const Item& item(std::uint32_t index) const {
        return partItems[index >> placeBits][index & placeMask];
    }
    // Appends one list of each of the first `parts` parts to `to`, in part order.
    template <class T>
    void gather(std::vector<T>& to, std::size_t parts, std::vector<T> Part::*list) const {
        for (std::size_t p = 0; p < parts; ++p) {
            const std::vector<T>& part = partLists[p].*list;
            to.insert(to.end(), part.begin(), part.end());
        }
    }
    // Drawings made ready but not yet drawn, and the frame they go into.
    std::vector<Blend> pending;
    // The pending drawings each band of the frame blends, band after band, and where each band's begin.
    std::vector<std::uint32_t> bandOrder;
    std::vector<std::uint32_t> bandStarts;
    std::vector<std::uint32_t> bandFill;
    Frame* frame = nullptr;
    // Marks the text pictures that pending drawings read; moves on once they are drawn.
    std::uint64_t pendingStamp = 1;
    // Labels that may be rasterised again this frame because their size drifted.
    int redrawBudget = 0;
    // Whether a label was drawn from a picture of another size because the budget had run out.
    bool redrawsPutOff = false;
    // Labels the frame has rasterised so far.
    std::size_t rasterised = 0;
    // A label drawn anew ahead of the frame's drawings.
    struct TextJob {
        const Text* text;
        QRgb colour;
        double px;
        BoundingBox box;
        double lineHeight;
        // The key of the showing it is drawn for.
        std::size_t key;
        std::unique_ptr<TextRaster> raster;
    };
    std::vector<TextJob> textJobs;
    std::unordered_set<const Text*> jobTexts;
    // Whether labels are being drawn beside the making ready, and for each
    // key then, whether its item is made ready once they are in (`defer`,
    // the showings they are drawn for) or waits for them (`join`).
    bool drawingAhead = false;
    enum class KeyWait : std::uint8_t { none, defer, join };
    std::vector<KeyWait> keyWaits;
    // Items put off until the labels are in, and their places in `pending`.
    struct Deferred {
        std::size_t at;
        std::uint32_t index;
    };
    std::vector<Deferred> deferred;

    // Once the frame is drawn, the texts it did not draw (a globe's labels
    // behind it) let go of their pictures: the pictures kept grow with the
    // labels in sight, not with every label ever seen. What a frame draws, and
    // so what is let go of, is the same however its walk went. The frame
    // marked each picture it read with a stamp from `drawnFrom` on.
    void letGoOfPicturesNotDrawn(std::uint64_t drawnFrom) {
        std::erase_if(pictured, [drawnFrom](const auto& entry) {
            if (entry.first.expired()) return true;
            auto& slot = TextAccess::raster(*entry.second);
            if (!slot) return true;
            if (slot->pendingStamp >= drawnFrom) return false;
            slot.reset();
            return true;
        });
    }

    // The lists keep room for about what this frame listed, not for the most
    // any frame did: a globe's first frame lists every marker, later ones
    // only those the globe did not hide in the frame before.
    void keepRoomForTheseFrames() {
        keepRoomFor(drawables, drawables.size());
        keepRoomFor(keys, keys.size());
        keepRoomFor(sortedKeys, keys.size());
        keepRoomFor(pending, keys.size());
        for (Part& part : partLists) {
            keepRoomFor(part.items, part.items.size());
            keepRoomFor(part.keys, part.keys.size());
        }
    }

    // `margin` transparent pixels are added on every side.
    const QImage* scaledImage(const std::shared_ptr<ui::Image>& image, int width, int height, bool disc,
                              int margin = 0) {
        if (!image || width <= 0 || height <= 0 || width > 4096 || height > 4096) return nullptr;
        ImageKey key{image.get(), width, height, disc, margin};
        auto found = images.find(key);
        // The entry is this image's if its weak reference shares the image's
        // owner: the image is alive, so its address is its own. Compared
        // without locking, which would cost two atomic operations a disc a frame.
        if (found != images.end() && sameOwner(found->second.source, image)) return &found->second.image;
        if (images.size() > cacheLimit) {
            // Drawings still to be blended read pictures of the cache.
            flush();
            images.clear();
        }
        const QImage& source = ui::detail::pixels(*image);
        if (source.isNull()) return nullptr;
        auto& entry = images[key];
        entry.source = image;
        entry.image = discPicture(source, width, height, disc, margin);
        scaledThisFrame.push_back({image, width, height, disc, margin});
        return &entry.image;
    }

    // Whether the cache holds the image's picture of that size.
    bool holds(const ImageKey& key, const std::shared_ptr<ui::Image>& image) const {
        auto found = images.find(key);
        return found != images.end() && sameOwner(found->second.source, image);
    }

    // Takes in the pictures scaled ahead since the last frame, before anything of this frame reads the cache.
    void takeScaledAhead() {
        ScaledAhead& shared = *ahead;
        if (!shared.busy.load(std::memory_order_acquire)) return;
        // A pass still at work is not waited for: its pictures come with a later frame.
        std::unique_lock lock(shared.mutex, std::try_to_lock);
        if (!lock.owns_lock() || shared.done.empty()) return;
        std::vector<std::pair<ImageKey, CachedImage>> done = std::move(shared.done);
        shared.done.clear();
        shared.busy.store(false, std::memory_order_release);
        lock.unlock();
        if (images.size() + done.size() > cacheLimit) images.clear();
        for (auto& [key, picture] : done) {
            if (picture.source.expired()) continue;
            auto [at, added] = images.try_emplace(key, std::move(picture));
            // An entry of an image since freed, whose address the picture's image took, is replaced.
            if (!added && at->second.source.expired()) at->second = std::move(picture);
        }
    }

    // Has the sizes beside those this frame scaled anew scaled on a background queue, unless a pass is still
    // under way; the cache is left as it is until the pictures are taken in.
    void scaleAhead() {
        picturesScaled = scaledThisFrame.size();
        if (scaledThisFrame.empty()) return;
        struct Wanted {
            ImageKey key;
            std::weak_ptr<ui::Image> owner;
            QImage source;
        };
        std::vector<Wanted> wanted;
        if (!ahead->busy.load(std::memory_order_acquire)) {
            std::unordered_set<ImageKey, ImageKeyHash> listed;
            const auto keyOf = [](const Scaled& scaled, int step) {
                return ImageKey{scaled.image.get(), scaled.width + step, scaled.height + step, scaled.disc,
                                scaled.margin};
            };
            for (const Scaled& scaled : scaledThisFrame) {
                const bool smaller = holds(keyOf(scaled, -1), scaled.image);
                const bool larger = holds(keyOf(scaled, 1), scaled.image);
                int from = -1, to = 1;
                if (smaller && larger) continue;
                if (smaller) from = 1, to = sizesScaledAhead;
                if (larger) from = -sizesScaledAhead, to = -1;
                for (int step = from; step <= to && wanted.size() < mostScaledAhead; ++step) {
                    const ImageKey key = keyOf(scaled, step);
                    if (step == 0 || key.width <= 0 || key.height <= 0 || key.width > 4096 || key.height > 4096)
                        continue;
                    if (holds(key, scaled.image) || !listed.insert(key).second) continue;
                    wanted.push_back({key, scaled.image, ui::detail::pixels(*scaled.image)});
                }
            }
        }
        scaledThisFrame.clear();
        if (wanted.empty()) return;
        ahead->busy.store(true, std::memory_order_release);
        platform::DispatchQueue::global(platform::DispatchQueue::QoS::utility)
            .async([shared = ahead, wanted = std::move(wanted)] {
                std::vector<std::pair<ImageKey, CachedImage>> done;
                done.reserve(wanted.size());
                for (const Wanted& each : wanted) {
                    const ImageKey& key = each.key;
                    done.push_back(
                        {key, {each.owner, discPicture(each.source, key.width, key.height, key.disc, key.margin)}});
                }
                std::lock_guard lock(shared->mutex);
                shared->done = std::move(done);
            });
    }

    // Labels change size a little with every turn of the globe; rasterising
    // them all anew each frame would cost more than the rest of the frame. A
    // raster within 3% of the size is blitted as it is. One further off is
    // rasterised again, up to `redrawBudget` labels a frame; past that it is
    // drawn scaled until the size has moved by a quarter. Scaled drawing
    // costs several times a blit, so a slowly turning globe keeps every label
    // crisp and cheap, and a fast spin does not rasterise hundreds a frame.
    // Whether the text's picture is drawn anew at this size and colour,
    // counted against the frame's budget; false too for sizes never drawn.
    // A picture kept from before at a size within the blit tolerance is put
    // back in front and counts as no redraw.
    bool redraws(const Text& text, QRgb colour, double px) {
        const double fontPixels = text.font().pointSize() * px;
        if (fontPixels < 0.5 || fontPixels > 2048) return false;
        auto& slot = TextAccess::raster(text);
        if (!slot) return true;
        const auto blits = [colour, px](const TextRaster& raster) {
            return raster.colour == colour && blitsAt(px / raster.pixelsPerUnit);
        };
        if (blits(*slot)) return false;
        // The kept pictures are a short list hanging off the one in front.
        for (std::unique_ptr<TextRaster>* link = &slot->earlier; *link; link = &(*link)->earlier) {
            if (!blits(**link)) continue;
            std::unique_ptr<TextRaster> found = std::move(*link);
            *link = std::move(found->earlier);
            found->earlier = std::move(slot);
            slot = std::move(found);
            return false;
        }
        if (slot->colour == colour) {
            const double ratio = px / slot->pixelsPerUnit;
            if (ratio >= 0.8 && ratio <= 1.25) {
                if (redrawBudget <= 0) {
                    redrawsPutOff = true;
                    return false;
                }
                --redrawBudget;
            }
        }
        return true;
    }

    // Puts the text's new picture in front of those kept and lets go of the
    // oldest past the few kept. Drawings still to be blended may read that
    // one (a text shown at several sizes in a frame) unless `unread`: they
    // are drawn first.
    void keepPicture(const Text& text, std::unique_ptr<TextRaster> raster, bool unread) {
        auto& slot = TextAccess::raster(text);
        if (!slot) pictured.emplace_back(text.weak_from_this(), &text);
        raster->earlier = std::move(slot);
        slot = std::move(raster);
        // Each picture put in lets go of one at most, so the list is never longer.
        std::unique_ptr<TextRaster>* link = &slot->earlier;
        for (int kept = 1; kept < picturesPerText && *link; ++kept) link = &(*link)->earlier;
        if (!*link) return;
        if (!unread && (*link)->pendingStamp == pendingStamp) flush();
        link->reset();
    }

    const TextRaster* textImage(const Text& text, QRgb colour, double px) {
        const double fontPixels = text.font().pointSize() * px;
        if (fontPixels < 0.5 || fontPixels > 2048) return nullptr;
        auto& slot = TextAccess::raster(text);
        if (!redraws(text, colour, px)) {
            slot->pendingStamp = pendingStamp;
            return slot.get();
        }
        auto raster = rasterise(text, text.boundingBox(), text.font().lineHeight(), colour, rasterScale(text, px));
        if (!raster) return nullptr;
        ++rasterised;
        keepPicture(text, std::move(raster), false);
        slot->pendingStamp = pendingStamp;
        return slot.get();
    }

    // The text drawn in the colour at `px` pixels per unit, or null when it is
    // larger than any screen. Reads nothing shared but the text's string and
    // font (what the caller measured is handed in), so the frame workers draw
    // several texts at once.
    static std::unique_ptr<TextRaster> rasterise(const Text& text, const BoundingBox& box, double lineHeight,
                                                 QRgb colour, double px) {
        const double w = std::ceil((box.max.x - box.min.x) * px) + 2;
        const double h = std::ceil((box.max.y - box.min.y) * px) + 2;
        if (!(w * h < 16e6)) return nullptr;
        const int width = std::max(1, static_cast<int>(w));
        const int height = std::max(1, static_cast<int>(h));
        QImage image = ui::detail::makeCanvas(width, height);
        QFont font = ui::detail::qt(text.font());
        font.setPointSizeF(text.font().pointSize() * px);
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(font);
        p.setPen(QColor::fromRgba(colour));
        double baseline = box.max.y * px + 1;
        std::istringstream lines(text.string());
        std::string line;
        while (std::getline(lines, line)) {
            p.drawText(QPointF(1 - box.min.x * px, baseline), ui::detail::qs(line));
            baseline += lineHeight * px;
        }
        p.end();
        auto raster = std::make_unique<TextRaster>();
        raster->colour = colour;
        raster->pixelsPerUnit = px;
        const QRect inked = inkedRect(image);
        raster->offsetX = inked.x();
        raster->offsetY = inked.y();
        raster->width = inked.width();
        raster->height = inked.height();
        keepInked(image, inked, *raster);
        return raster;
    }

    // The labels of the frame whose pictures are drawn anew are drawn on the
    // frame workers while the caller makes the other items ready: a fast spin
    // redraws dozens a frame, each a text layout and a raster of its own, and
    // even a slow turn a few, each as long as making a few hundred items
    // ready. A text shown twice is drawn here once, at the size of the
    // showing that asked for it; that showing is made ready once the
    // pictures are in, and the text's other showings wait for them, so each
    // is made ready as if every picture had been drawn before the first item.
    void rasteriseAhead() {
        textJobs.clear();
        jobTexts.clear();
        for (std::size_t k = 0; k < keys.size(); ++k) {
            prefetchKeys(k);
            const Item& item = this->item(keys[k].index);
            if (item.kind != ItemKind::text) continue;
            const Text& text = *item.text;
            const QRgb colour = item.colour().rgba();
            if (jobTexts.contains(&text) || !redraws(text, colour, item.textScaleY())) continue;
            jobTexts.insert(&text);
            textJobs.push_back({&text, colour, rasterScale(text, item.textScaleY()), text.boundingBox(),
                                text.font().lineHeight(), k, nullptr});
        }
        if (textJobs.empty()) return;
        keyWaits.assign(keys.size(), KeyWait::none);
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const Item& item = this->item(keys[k].index);
            if (item.kind == ItemKind::text && jobTexts.contains(item.text)) keyWaits[k] = KeyWait::join;
        }
        for (const TextJob& job : textJobs) keyWaits[job.key] = KeyWait::defer;
        drawingAhead = true;
        startInBackground(static_cast<int>(textJobs.size()), [this](int i) {
            TextJob& job = textJobs[static_cast<std::size_t>(i)];
            job.raster = rasterise(*job.text, job.box, job.lineHeight, job.colour, job.px);
        });
    }

    // Waits for the labels drawn ahead, puts their pictures in place and
    // makes ready the items that waited for them, in their places.
    void joinRasters() {
        if (!drawingAhead) return;
        drawingAhead = false;
        finishBackground();
        // The items that read the pictures replaced are yet to be made ready.
        // No drawing still to be blended reads a picture of their texts: all
        // their showings waited.
        for (TextJob& job : textJobs) {
            if (!job.raster) continue;
            keepPicture(*job.text, std::move(job.raster), true);
            ++rasterised;
        }
        textJobs.clear();
        // Their pictures are in place at the size asked for, so making them
        // ready draws nothing anew and flushes nothing before their places.
        for (const Deferred& wait : deferred) {
            Blend blend;
            if (prepare(wait.index, blend) && wait.at < pending.size()) pending[wait.at] = blend;
        }
        deferred.clear();
    }

    // The inked part of a drawn text as coverage when every pixel is the
    // text's colour times its alpha, else as its pixels.
    static void keepInked(const QImage& image, const QRect& inked, TextRaster& raster) {
        const int width = inked.width(), height = inked.height();
        raster.coverage = {};
        raster.pixels.clear();
        std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        // The pixel the colour gives at each coverage.
        std::array<std::uint32_t, 256> shades;
        for (std::uint32_t alpha = 0; alpha < 256; ++alpha) shades[alpha] = pixelTimes(raster.colour, alpha);
        bool uniform = true;
        for (int y = 0; y < height && uniform; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(inked.top() + y)) + inked.left();
            std::uint8_t* out = coverage.data() + static_cast<std::ptrdiff_t>(y) * width;
            for (int x = 0; x < width; ++x) {
                const std::uint32_t alpha = qAlpha(row[x]);
                if (row[x] != shades[alpha]) {
                    uniform = false;
                    break;
                }
                out[x] = static_cast<std::uint8_t>(alpha);
            }
        }
        if (uniform) {
            raster.coverage = PackedCoverage::pack(coverage.data(), width, width, height);
            return;
        }
        raster.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = inked.top(); y <= inked.bottom(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            raster.pixels.insert(raster.pixels.end(), row + inked.left(), row + inked.right() + 1);
        }
    }

    // The text's picture as premultiplied pixels the painter can draw; a
    // coverage picture is spelt out into `spelt`, valid until the next call.
    QImage paintable(const TextRaster& raster) {
        if (raster.coverage.empty()) {
            return QImage(reinterpret_cast<const uchar*>(raster.pixels.data()), raster.width, raster.height,
                          raster.width * 4, QImage::Format_ARGB32_Premultiplied);
        }
        const std::vector<std::uint8_t> coverage = raster.coverage.unpack();
        spelt.resize(coverage.size());
        for (std::size_t i = 0; i < spelt.size(); ++i) spelt[i] = pixelTimes(raster.colour, coverage[i]);
        return QImage(reinterpret_cast<const uchar*>(spelt.data()), raster.width, raster.height,
                      raster.coverage.width * 4, QImage::Format_ARGB32_Premultiplied);
    }

    // Lists what is drawn, passing over the subtrees that the last frame's
    // spheres (a first frame's: those it lists) provably hide from the point
    // of view, if given; false when something passed over might have been
    // drawn after all, and the frame must walk every node. A first frame that
    // walked every node would hold a whole globe's markers in its lists, and
    // it is the one that sets how much room they keep.
    bool walk(Scene& scene, const Node* pointOfView) {
        passedOver = 0;
        const bool first = !drawnBefore && lastOccluders.empty();
        if (!pointOfView || !HiddenSubtrees::enabled() ||
            (!first && (lastOccluders.empty() || lastOccluders.size() > 8))) {
            SceneIndexAccess::update(scene, drawables);
            return true;
        }
        HiddenSubtrees hidden(pointOfView, lastOccluders, first);
        SceneIndexAccess::update(scene, drawables, &hidden);
        passedOver = hidden.passedOver();
        return hidden.exact(NodeAccess::world(*pointOfView).translationPart());
    }

    // The last frame's spheres that this frame draws again hide the same
    // things they would once listed: the listing leaves out at once what
    // they hide, a good half of a globe's markers, and culls the rest as ever.
    void findHiders(Frame& frame) {
        hiders.clear();
        frame.hiders = nullptr;
        // The first frame has no last one: the spheres it lists stand in, so
        // that its lists too hold only what they leave in sight, not a whole
        // globe's markers.
        const bool first = !drawnBefore;
        drawnBefore = true;
        if (first && lastOccluders.empty()) {
            for (const Drawable& drawable : drawables) {
                if (hidesBehind(drawable)) hiders.push_back(occluderOf(drawable));
            }
            if (hiders.size() > 8) hiders.clear();
            if (!hiders.empty()) frame.hiders = &hiders;
            return;
        }
        // A scene of many spheres would test each disc twice against them all.
        if (lastOccluders.empty() || lastOccluders.size() > 8) return;
        for (const Drawable& drawable : drawables) {
            if (std::find(lastOccluders.begin(), lastOccluders.end(), drawable.node) == lastOccluders.end()) continue;
            if (hidesBehind(drawable)) hiders.push_back(occluderOf(drawable));
        }
        if (!hiders.empty()) frame.hiders = &hiders;
    }

    // Lists what the drawables show, in their order, a few runs of them at a time.
    void collect(const Frame& frame) {
        occluders.clear();
        const std::size_t count = drawables.size();
        const std::size_t parts = partsFor(count, 512);
        if (partLists.size() < parts) partLists.resize(parts);
        const auto list = [&](std::size_t p) {
            Part& lists = partLists[p];
            lists.items.clear();
            lists.occluders.clear();
            collectItems(frame, drawables.data() + count * p / parts, drawables.data() + count * (p + 1) / parts,
                         lists.items, lists.occluders);
        };
        if (parts == 1) {
            list(0);
        } else {
            parallelFor(static_cast<int>(parts), [&](int part) { list(static_cast<std::size_t>(part)); });
        }
        itemParts = parts;
        partItems.resize(parts);
        std::size_t longest = 0;
        for (std::size_t p = 0; p < parts; ++p) {
            partItems[p] = partLists[p].items.data();
            longest = std::max(longest, partLists[p].items.size());
        }
        placeBits = static_cast<unsigned>(std::bit_width(longest));
        placeMask = static_cast<std::uint32_t>((std::uint64_t{1} << placeBits) - 1);
        gather(occluders, parts, &Part::occluders);
    }

    // Keys of the items no sphere hides, in item order.
    void cull(const Frame& frame) {
        keys.clear();
        const auto keepPart = [&](std::size_t p, std::vector<SortKey>& out) {
            const std::vector<Item>& listed = partLists[p].items;
            for (std::size_t i = 0; i < listed.size(); ++i) {
                const Item& item = listed[i];
                if (item.readsDepth && occluded(occluders, item.anchor, frame.camera, item.node)) continue;
                out.push_back({item.order, item.depth, itemIndex(p, i)});
            }
        };
        const std::size_t parts = itemParts;
        if (occluders.empty() || parts == 1) {
            for (std::size_t p = 0; p < parts; ++p) keepPart(p, keys);
            return;
        }
        parallelFor(static_cast<int>(parts), [&](int part) {
            const auto p = static_cast<std::size_t>(part);
            std::vector<SortKey>& kept = partLists[p].keys;
            kept.clear();
            keepPart(p, kept);
        });
        gather(keys, parts, &Part::keys);
    }

    // Rendering order first, then far to near; ties keep the tree order, in
    // which the keys come. A radix sort, byte by byte from the last: stable,
    // and a frame's two thousand keys need only the few bytes that differ
    // among them (most items share one rendering order).
    void sortKeys() {
        const std::size_t count = keys.size();
        if (count < 2) return;
        std::array<std::array<std::uint32_t, 256>, 8> counts{};
        for (const SortKey& key : keys) {
            const std::uint64_t code = sortCode(key);
            for (int digit = 0; digit < 8; ++digit) ++counts[digit][(code >> (8 * digit)) & 0xff];
        }
        sortedKeys.resize(count);
        for (int digit = 0; digit < 8; ++digit) {
            auto& slots = counts[digit];
            // A byte every key shares orders nothing.
            if (std::find(slots.begin(), slots.end(), count) != slots.end()) continue;
            std::uint32_t next = 0;
            for (auto& slot : slots) next += std::exchange(slot, next);
            for (const SortKey& key : keys) sortedKeys[slots[(sortCode(key) >> (8 * digit)) & 0xff]++] = key;
            keys.swap(sortedKeys);
        }
    }

    // Rises with the rendering order, then as the depth falls.
    static std::uint64_t sortCode(const SortKey& key) {
        std::uint32_t depth;
        std::memcpy(&depth, &key.depth, sizeof depth);
        // The float's bits as a number that rises with its value, then turned round.
        depth = (depth & 0x80000000u) ? ~depth : (depth | 0x80000000u);
        const std::uint32_t order = static_cast<std::uint32_t>(key.order) ^ 0x80000000u;
        return (std::uint64_t{order} << 32) | static_cast<std::uint32_t>(~depth);
    }

    // Items are visited in depth order, all over the list, and what they point
    // at was last read while the list was built. A label's picture hangs off
    // its text: each asked for once the step before has had time to arrive.
    [[gnu::always_inline]] void prefetchKeys(std::size_t k) const {
        if (k + 8 < keys.size()) __builtin_prefetch(&item(keys[k + 8].index));
        if (k + 4 < keys.size()) {
            const Item& ahead = item(keys[k + 4].index);
            if (ahead.kind == ItemKind::text) {
                __builtin_prefetch(ahead.text);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead.text) + 64);
                __builtin_prefetch(&TextAccess::raster(*ahead.text));
            } else if (ahead.material) {
                __builtin_prefetch(&ahead.material->diffuseContents());
            }
        }
        if (k + 2 < keys.size()) {
            const Item& ahead = item(keys[k + 2].index);
            if (ahead.kind == ItemKind::text) {
                if (const TextRaster* raster = TextAccess::raster(*ahead.text).get()) __builtin_prefetch(raster);
            }
        }
    }

    // Makes every visible item ready to draw, in drawing order, and draws them.
    void prepareAndDraw() {
        pending.clear();
        rasteriseAhead();
        for (std::size_t k = 0; k < keys.size(); ++k) {
            prefetchKeys(k);
            if (drawingAhead) {
                if (keyWaits[k] == KeyWait::defer) {
                    deferred.push_back({pending.size(), keys[k].index});
                    pending.push_back(Blend::nothing());
                    continue;
                }
                if (keyWaits[k] == KeyWait::join) joinRasters();
            }
            Blend blend;
            if (prepare(keys[k].index, blend)) pending.push_back(blend);
        }
        flush();
    }

    // The picture of an item and where it lands; false when nothing is drawn.
    bool prepare(std::uint32_t index, Blend& blend) {
        const Item& item = this->item(index);
        const auto& pixels = frame->pixels;
        const double opacity = std::clamp(item.alpha, 0.0, 1.0);
        blend.item = index;
        blend.opacity = static_cast<std::int16_t>(std::lround(opacity * 256));
        switch (item.kind) {
        case ItemKind::disc:
        case ItemKind::sphere: {
            const auto* image = std::get_if<std::shared_ptr<ui::Image>>(&item.material->diffuseContents());
            blend.disc = {};
            // Without a picture the painter draws a plain or shaded disc.
            if (!image || !*image) return true;
            const double w = std::hypot(item.axisU().x(), item.axisU().y());
            const double h = std::hypot(item.axisV().x(), item.axisV().y());
            const bool upright = std::fabs(item.axisU().y()) < 0.01 && std::fabs(item.axisV().x()) < 0.01 &&
                                 item.axisU().x() > 0 && item.axisV().y() > 0;
            if (upright) {
                // The usual case (markers facing the camera): a cached blit.
                const int pw = std::max(1, static_cast<int>(std::lround(2 * w)));
                const int ph = std::max(1, static_cast<int>(std::lround(2 * h)));
                const QImage* scaled = scaledImage(*image, pw, ph, true);
                if (!scaled) return false;
                blend.disc.image = scaled;
                blend.disc.upright = true;
                blend.dx = std::round(item.centre().x() - pw / 2.0);
                blend.dy = std::round(item.centre().y() - ph / 2.0);
                if (pixels && std::fabs(blend.dx) < 1e8 && std::fabs(blend.dy) < 1e8) {
                    blend.kind = Blend::Kind::pixels;
                    blend.setPixels(pixelsOf(*scaled));
                    blend.x = static_cast<int>(blend.dx);
                    blend.y = static_cast<int>(blend.dy);
                    blend.setBox(blend.x, blend.y, blend.x + scaled->width(), blend.y + scaled->height());
                }
                return true;
            }
            // Any other orientation: the unit square mapped onto the cap's axes.
            const int size = std::clamp(static_cast<int>(std::lround(2 * std::max(w, h))), 1, 2048);
            // Seen nearly edge on, a disc is a sliver a pixel or two wide whose look
            // depends on the antialiased coverage: the painter draws it as it stands.
            // Drawn directly, its rim is sampled like any other disc's: the sliver's
            // long sides are the disc's own rim, which the painter samples the same
            // way, and only the two ends differ, by antialiasing.
            const double across = std::fabs(item.axisU().x() * item.axisV().y() - item.axisU().y() * item.axisV().x()) /
                                  std::max({w, h, 1e-9});
            const int margin = pixels || across >= minimumUnframedWidth ? slantedMargin : 0;
            const QImage* framed = scaledImage(*image, size, size, true, margin);
            if (!framed) return false;
            // The margin in unit-square units, so the disc lands where it did unframed.
            const double frameWidth = 2.0 * margin / size;
            blend.disc.image = framed;
            blend.disc.margin = margin;
            blend.disc.frame = frameWidth;
            if (pixels) {
                // Picture pixels to device pixels: the unit square's axes scaled
                // by its size over the picture's, from its corner (−1 − m, −1 − m).
                const double k = (2 + 2 * frameWidth) / framed->width();
                const double o = -1 - frameWidth;
                blend.kind = Blend::Kind::transformed;
                blend.setPixels(pixelsOf(*framed));
                Blend::Slant& slant = blend.slant;
                slant.m11 = item.axisU().x() * k;
                slant.m12 = item.axisU().y() * k;
                slant.m21 = item.axisV().x() * k;
                slant.m22 = item.axisV().y() * k;
                blend.dx = item.centre().x() + o * (item.axisU().x() + item.axisV().x());
                blend.dy = item.centre().y() + o * (item.axisU().y() + item.axisV().y());
                // The disc's antialiased rim plus the reach of the sampling.
                slant.radius = size / 2.0 + 1.5;
                const double fw = framed->width(), fh = framed->height();
                const double xs[4] = {blend.dx, blend.dx + slant.m11 * fw, blend.dx + slant.m21 * fh,
                                      blend.dx + slant.m11 * fw + slant.m21 * fh};
                const double ys[4] = {blend.dy, blend.dy + slant.m12 * fw, blend.dy + slant.m22 * fh,
                                      blend.dy + slant.m12 * fw + slant.m22 * fh};
                blend.setBox(*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
                             *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4));
            }
            return true;
        }
        case ItemKind::text: {
            const TextRaster* cached = textImage(*item.text, item.colour().rgba(), item.textScaleY());
            if (!cached || cached->width <= 0 || cached->height <= 0) return false;
            const auto box = item.text->boundingBox();
            const double stretch = item.textScaleX() / item.textScaleY();
            // Raster pixels to device pixels; the raster has one pixel of margin.
            const double k = item.textScaleY() / cached->pixelsPerUnit;
            const QPointF topLeft(item.centre().x() + box.min.x * item.textScaleX() - k * stretch,
                                  item.centre().y() - box.max.y * item.textScaleY() - k);
            blend.label = {cached, 0, 0, 0, 0, false};
            if (!(blitsAt(k) && sameish(stretch, 1.0))) {
                blend.label.stretched = true;
                blend.label.setRect(QRectF(topLeft.x() + cached->offsetX * k * stretch,
                                           topLeft.y() + cached->offsetY * k, cached->width * k * stretch,
                                           cached->height * k));
                return true;
            }
            const QPointF corner(std::round(topLeft.x()) + cached->offsetX, std::round(topLeft.y()) + cached->offsetY);
            blend.label.setRect(QRectF(corner, QSizeF()));
            // Far off the target (or not a number) only the painter knows what to do with it.
            if (!pixels || !(std::fabs(corner.x()) < 1e8 && std::fabs(corner.y()) < 1e8)) return true;
            blend.x = static_cast<int>(corner.x());
            blend.y = static_cast<int>(corner.y());
            if (!cached->coverage.empty()) {
                blend.kind = Blend::Kind::coverage;
                blend.setCoverage(cached->coverage.source(cached->colour));
                blend.setBox(blend.x, blend.y, blend.x + cached->coverage.width, blend.y + cached->height);
            } else {
                blend.kind = Blend::Kind::pixels;
                blend.setPixels(PixelSource{cached->pixels.data(), cached->width, cached->width, cached->height});
                blend.setBox(blend.x, blend.y, blend.x + cached->width, blend.y + cached->height);
            }
            return true;
        }
        case ItemKind::triangle:
        case ItemKind::line: return true;
        }
        return false;
    }

    // Draws the pending drawings in order: runs of blends a band of the frame
    // at a time on every worker, the painter's drawings one by one between them.
    void flush() {
        joinRasters();
        if (!frame) {
            pending.clear();
            return;
        }
        const std::size_t count = pending.size();
        for (std::size_t i = 0; i < count;) {
            if (pending[i].kind == Blend::Kind::painter) {
                paint(pending[i++]);
                continue;
            }
            std::size_t end = i;
            while (end < count && pending[end].kind != Blend::Kind::painter) ++end;
            blendRun(pending.data() + i, pending.data() + end);
            i = end;
        }
        pending.clear();
        ++pendingStamp;
    }

    void blendRun(const Blend* begin, const Blend* end) {
        const PixelTarget& target = *frame->pixels;
        // Split for the threads that run the pass: a limit of more workers
        // than the process has cores would only cut the frame into more bands.
        const int workers = frameThreads();
        const int rows = target.bottom - target.top;
        if (rows <= 0) return;
        // A run of fewer than a few hundred drawings (labels the painter
        // stretches split a turning globe's frame into many) is not worth
        // waking the workers for, waking one can take longer: it is one band.
        // Otherwise bands short enough that what a worker blends stays in its
        // cache, and several a worker: a globe's drawings crowd the middle rows
        // of the frame, and bands of empty sky above and below take no time at all.
        const bool oneBand = workers <= 1 || end - begin < 256 || rows < 64;
        if (oneBand) {
            // One band is the whole target: every drawing that touches it, in
            // order, with no sort to find them (on one core, every frame).
            blendAll(target, begin, end);
            return;
        }
        const int bandRows = std::clamp(rows / (8 * workers), 24, 64);
        const int bands = (rows + bandRows - 1) / bandRows;
        // Each band's drawings, in order, found once instead of by every band
        // looking through all of them: a counting sort by the bands each
        // touches. Drawings off the target are in no band.
        const auto bandsOf = [&](const Blend& blend, int& first, int& last) {
            const std::int64_t top = std::max<std::int64_t>(blend.top, target.top) - target.top;
            const std::int64_t bottom = std::min<std::int64_t>(blend.bottom, target.bottom) - target.top;
            if (top >= bottom || blend.left >= target.right || blend.right <= target.left) return false;
            first = static_cast<int>(top / bandRows);
            last = static_cast<int>((bottom - 1) / bandRows);
            return true;
        };
        bandStarts.assign(static_cast<std::size_t>(bands) + 1, 0);
        int first = 0, last = 0;
        for (const Blend* blend = begin; blend != end; ++blend) {
            if (!bandsOf(*blend, first, last)) continue;
            for (int band = first; band <= last; ++band) ++bandStarts[static_cast<std::size_t>(band) + 1];
        }
        for (int band = 0; band < bands; ++band) bandStarts[band + 1] += bandStarts[band];
        bandOrder.resize(bandStarts[bands]);
        bandFill.assign(bandStarts.begin(), bandStarts.end() - 1);
        for (const Blend* blend = begin; blend != end; ++blend) {
            if (!bandsOf(*blend, first, last)) continue;
            for (int band = first; band <= last; ++band)
                bandOrder[bandFill[band]++] = static_cast<std::uint32_t>(blend - begin);
        }
        parallelFor(bands, [&](int band) {
            PixelTarget part = target;
            part.top = target.top + band * bandRows;
            part.bottom = std::min(target.bottom, part.top + bandRows);
            blendBand(part, begin, bandOrder.data() + bandStarts[band], bandStarts[band + 1] - bandStarts[band]);
        });
    }

    // The drawings of [begin, end) that touch the target, in order.
    void blendAll(const PixelTarget& target, const Blend* begin, const Blend* end) {
        const auto touches = [&target](const Blend& blend) {
            return blend.top < target.bottom && blend.bottom > target.top && blend.left < target.right &&
                   blend.right > target.left;
        };
        bandOrder.clear();
        for (const Blend* blend = begin; blend != end; ++blend) {
            if (touches(*blend)) bandOrder.push_back(static_cast<std::uint32_t>(blend - begin));
        }
        blendBand(target, begin, bandOrder.data(), bandOrder.size());
    }

    // What only the painter draws: pictures it must sample or clip, spheres, triangles and lines.
    void paint(const Blend& blend) {
        QPainter& painter = *frame->painter;
        const RenderRequest& request = *frame->request;
        const Item& item = this->item(blend.item);
        if (const double alpha = std::clamp(item.alpha, 0.0, 1.0); alpha != frame->opacity) {
            painter.setOpacity(alpha);
            frame->opacity = alpha;
        }
        switch (item.kind) {
        case ItemKind::disc:
        case ItemKind::sphere: {
            const Blend::PaintedDisc& disc = blend.disc;
            if (disc.image && disc.upright) {
                painter.drawImage(QPointF(blend.dx, blend.dy), *disc.image);
                return;
            }
            if (disc.image) {
                const double m = disc.frame;
                // Set and undone by hand: a saved painter state costs more than this draw.
                if (disc.margin > 0) painter.setRenderHint(QPainter::Antialiasing, false);
                painter.setTransform(QTransform(item.axisU().x(), item.axisU().y(), item.axisV().x(), item.axisV().y(),
                                                item.centre().x(), item.centre().y()));
                painter.drawImage(QRectF(-1 - m, -1 - m, 2 + 2 * m, 2 + 2 * m), *disc.image);
                painter.resetTransform();
                if (disc.margin > 0) painter.setRenderHint(QPainter::Antialiasing, request.antialiasing);
                return;
            }
            painter.save();
            painter.setTransform(QTransform(item.axisU().x(), item.axisU().y(), item.axisV().x(), item.axisV().y(),
                                            item.centre().x(), item.centre().y()));
            painter.setPen(Qt::NoPen);
            QColor base = item.colour();
            base.setAlpha(255);
            if (item.kind == ItemKind::sphere && request.defaultLighting) {
                // A light from the upper left, as the default lighting gives.
                QRadialGradient gradient(QPointF(0, 0), 1.0, QPointF(-0.4, -0.4));
                gradient.setColorAt(0, base.lighter(140));
                gradient.setColorAt(0.7, base);
                gradient.setColorAt(1, base.darker(160));
                painter.setBrush(gradient);
            } else {
                painter.setBrush(base);
            }
            painter.drawEllipse(QRectF(-1, -1, 2, 2));
            painter.restore();
            return;
        }
        case ItemKind::text:
            if (blend.label.stretched) {
                painter.drawImage(blend.label.rect(), paintable(*blend.label.raster));
            } else {
                painter.drawImage(blend.label.rect().topLeft(), paintable(*blend.label.raster));
            }
            return;
        case ItemKind::triangle:
            painter.setPen(Qt::NoPen);
            painter.setBrush(item.colour());
            painter.drawPolygon(item.points, 3);
            return;
        case ItemKind::line:
            painter.setPen(QPen(item.colour(), std::max(1.0, frame->deviceScale)));
            painter.drawLine(item.points[0], item.points[1]);
            return;
        }
    }
};

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::render(QPainter& painter, Scene& scene, const std::shared_ptr<Node>& pointOfView,
                           const RenderRequest& request) {
    auto& impl = *impl_;
    impl.takeScaledAhead();
    // The drawables are plain pointers: nodes that constraint blocks detach
    // stay alive until the frame is painted.
    beginEvaluation();
    if (!impl.walk(scene, pointOfView.get())) impl.walk(scene, nullptr);
    const Viewport viewport(pointOfView, request.width, request.height);

    Frame frame;
    frame.painter = &painter;
    frame.viewport = &viewport;
    frame.request = &request;
    frame.camera = viewport.cameraPosition();
    // Everything is drawn in device pixels, so pre-scaled images blit 1:1.
    frame.toDevice = painter.combinedTransform();
    frame.deviceScale = std::sqrt(std::fabs(frame.toDevice.determinant()));
    frame.affine = frame.toDevice.type() <= QTransform::TxShear;
    frame.d11 = frame.toDevice.m11();
    frame.d12 = frame.toDevice.m12();
    frame.d21 = frame.toDevice.m21();
    frame.d22 = frame.toDevice.m22();
    frame.ddx = frame.toDevice.dx();
    frame.ddy = frame.toDevice.dy();
    painter.save();
    painter.resetTransform();
    frame.pixels = directTarget(painter);
    painter.setRenderHint(QPainter::Antialiasing, request.antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, request.antialiasing);
    if (request.background) {
        painter.fillRect(frame.toDevice.mapRect(QRectF(0, 0, request.width, request.height)),
                         ui::detail::qt(*request.background));
    }

    impl.redrawBudget = redrawsPerFrame;
    impl.redrawsPutOff = false;
    impl.rasterised = 0;
    impl.findHiders(frame);
    impl.collect(frame);
    impl.lastOccluders.clear();
    for (const Occluder& occluder : impl.occluders) impl.lastOccluders.push_back(occluder.node);
    impl.cull(frame);
    impl.sortKeys();
    impl.frame = &frame;
    const std::uint64_t drawnFrom = impl.pendingStamp;
    impl.prepareAndDraw();
    impl.letGoOfPicturesNotDrawn(drawnFrom);
    impl.frame = nullptr;
    painter.restore();
    endEvaluation();
    impl.keepRoomForTheseFrames();
    impl.scaleAhead();
}

std::size_t SceneRenderer::labelsRasterised() const { return impl_->rasterised; }

std::size_t SceneRenderer::picturesScaled() const { return impl_->picturesScaled; }

std::size_t SceneRenderer::subtreesPassedOver() const { return impl_->passedOver; }

bool SceneRenderer::lastFrameComplete() const { return !impl_->redrawsPutOff; }

std::vector<DrawnItem> SceneRenderer::lastFrame() const {
    std::vector<DrawnItem> drawn;
    drawn.reserve(impl_->keys.size());
    for (const SortKey& key : impl_->keys) {
        const Item& item = impl_->item(key.index);
        DrawnItem out;
        if (item.kind != ItemKind::triangle && item.kind != ItemKind::line) {
            out.x = item.centre().x();
            out.y = item.centre().y();
        }
        out.alpha = std::clamp(item.alpha, 0.0, 1.0);
        const QColor colour = item.colour();
        out.colour = ui::Color::rgba(colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF());
        if (item.kind == ItemKind::disc || item.kind == ItemKind::sphere) {
            out.ux = item.axisU().x();
            out.uy = item.axisU().y();
            out.vx = item.axisV().x();
            out.vy = item.axisV().y();
            if (const auto* image = std::get_if<std::shared_ptr<ui::Image>>(&item.material->diffuseContents())) {
                out.kind = DrawnItem::Kind::disc;
                out.picture = *image;
            }
        } else if (item.kind == ItemKind::text) {
            out.kind = DrawnItem::Kind::label;
            out.text = item.text;
            out.textScaleX = item.textScaleX();
            out.textScaleY = item.textScaleY();
        }
        drawn.push_back(std::move(out));
    }
    return drawn;
}

}  // namespace scene::detail
