#include "Platform/Scene/Private/SceneRenderer.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "Platform/Scene/Cylinder.h"
#include "Platform/Scene/Material.h"
#include "Platform/Scene/Node.h"
#include "Platform/Scene/Private/NodeAccess.h"
#include "Platform/Scene/Private/SceneChanges.h"
#include "Platform/Scene/Private/SceneIndex.h"
#include "Platform/Scene/Private/TextRaster.h"
#include "Platform/Scene/Private/TransformedBlit.h"
#include "Platform/Scene/Private/Viewport.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/Sphere.h"
#include "Platform/Scene/Text.h"
#include "Platform/UI/Private/QtSupport.h"

namespace scene::detail {

namespace {

enum class ItemKind { sphere, disc, text, triangle, line };

struct Item {
    ItemKind kind = ItemKind::disc;
    int order = 0;
    float depth = 0;
    double alpha = 1;
    // Disc and sphere: centre and the images of the unit axes, in device pixels.
    QPointF centre;
    QPointF axisU;
    QPointF axisV;
    const Material* material = nullptr;
    const Text* text = nullptr;
    double textScaleX = 0;  // device pixels per text unit
    double textScaleY = 0;
    QPointF corners[3];
    QColor colour;
    // Depth test, done once every depth-writing sphere is known.
    bool readsDepth = false;
    Vector3 anchor;
    const Node* node = nullptr;
};

struct SortKey {
    int order;
    float depth;
    std::uint32_t index;
};

struct Occluder {
    Vector3 centre;
    float radius;
    const Node* node;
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

// The smallest rectangle holding every pixel that is not fully transparent,
// grown by one pixel within the image; empty when there is none.
QRect inkedRect(const QImage& image) {
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0;
        while (first < image.width() && qAlpha(row[first]) == 0) ++first;
        if (first == image.width()) continue;
        int last = image.width() - 1;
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
constexpr int redrawsPerFrame = 64;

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
    if (!painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster) return std::nullopt;
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image) return std::nullopt;
    auto* image = static_cast<QImage*>(device);
    if (image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32)
        return std::nullopt;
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

// Asks for the target's pixels in the box round a disc or a label that is
// about to be blended into them directly. Always inlined: a function that only
// prefetches has no effect the compiler can see, and a call to it may be dropped.
[[gnu::always_inline]] inline void prefetchUnder(const PixelTarget& target, const Item& item) {
    double left, top, right, bottom;
    if (item.kind == ItemKind::disc) {
        const double reachX = std::fabs(item.axisU.x()) + std::fabs(item.axisV.x()) + slantedMargin;
        const double reachY = std::fabs(item.axisU.y()) + std::fabs(item.axisV.y()) + slantedMargin;
        left = item.centre.x() - reachX;
        right = item.centre.x() + reachX;
        top = item.centre.y() - reachY;
        bottom = item.centre.y() + reachY;
    } else if (item.kind == ItemKind::text) {
        const auto box = item.text->boundingBox();
        left = item.centre.x() + box.min.x * item.textScaleX - 1;
        right = item.centre.x() + box.max.x * item.textScaleX + 1;
        top = item.centre.y() - box.max.y * item.textScaleY - 1;
        bottom = item.centre.y() - box.min.y * item.textScaleY + 1;
    } else {
        return;
    }
    // Nothing for what lies off the target or is too large to be worth it.
    if (!(left < target.right && right > target.left && top < target.bottom && bottom > target.top)) return;
    if (!((right - left) * (bottom - top) < 65536)) return;
    const int x0 = std::max(target.left, static_cast<int>(left));
    const int x1 = std::min(target.right - 1, static_cast<int>(right));
    const int y0 = std::max(target.top, static_cast<int>(top));
    const int y1 = std::min(target.bottom - 1, static_cast<int>(bottom));
    for (int y = y0; y <= y1; ++y) {
        const std::uint32_t* row = target.bits + static_cast<std::ptrdiff_t>(y) * target.stride;
        for (int x = x0; x <= x1; x += 16) __builtin_prefetch(row + x, 1);
        __builtin_prefetch(row + x1, 1);
    }
}

}  // namespace

struct SceneRenderer::Impl {
    std::unordered_map<ImageKey, CachedImage, ImageKeyHash> images;
    // Room for a coverage picture spelt out as pixels, for the painter.
    std::vector<std::uint32_t> spelt;
    std::vector<Item> items;
    std::vector<Occluder> occluders;
    std::vector<Drawable> drawables;
    std::vector<SortKey> keys;
    // Labels that may be rasterised again this frame because their size drifted.
    int redrawBudget = 0;

    // `margin` transparent pixels are added on every side.
    const QImage* scaledImage(const std::shared_ptr<ui::Image>& image, int width, int height, bool disc,
                              int margin = 0) {
        if (!image || width <= 0 || height <= 0 || width > 4096 || height > 4096) return nullptr;
        ImageKey key{image.get(), width, height, disc, margin};
        auto found = images.find(key);
        if (found != images.end() && found->second.source.lock() == image) return &found->second.image;
        if (images.size() > cacheLimit) images.clear();
        const QImage& source = image->data().image;
        if (source.isNull()) return nullptr;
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
        auto& entry = images[key];
        entry.source = image;
        entry.image = std::move(scaled);
        return &entry.image;
    }

    // Labels change size a little with every turn of the globe; rasterising
    // them all anew each frame would cost more than the rest of the frame. A
    // raster within 3% of the size is blitted as it is. One further off is
    // rasterised again, up to `redrawBudget` labels a frame; past that it is
    // drawn scaled until the size has moved by a quarter. Scaled drawing
    // costs several times a blit, so a slowly turning globe keeps every label
    // crisp and cheap, and a fast spin does not rasterise hundreds a frame.
    const TextRaster* textImage(const Text& text, QRgb colour, double px) {
        const auto box = text.boundingBox();
        const double fontPixels = text.font().pointSize() * px;
        if (fontPixels < 0.5 || fontPixels > 2048) return nullptr;
        auto& slot = TextAccess::raster(text);
        if (slot && slot->colour == colour) {
            const double ratio = px / slot->pixelsPerUnit;
            if (ratio >= 0.8 && ratio <= 1.25) {
                if (std::fabs(ratio - 1) <= blitTolerance || redrawBudget <= 0) return slot.get();
                --redrawBudget;
            }
        }
        const double w = std::ceil((box.max.x - box.min.x) * px) + 2;
        const double h = std::ceil((box.max.y - box.min.y) * px) + 2;
        // Text larger than any screen is not drawn rather than allocated.
        if (!(w * h < 16e6)) return nullptr;
        const int width = std::max(1, static_cast<int>(w));
        const int height = std::max(1, static_cast<int>(h));
        QImage image = ui::detail::makeCanvas(width, height);
        QFont font = ui::detail::qt(text.font());
        font.setPointSizeF(fontPixels);
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(font);
        p.setPen(QColor::fromRgba(colour));
        const double lineHeight = text.font().lineHeight() * px;
        double baseline = box.max.y * px + 1;
        std::istringstream lines(text.string());
        std::string line;
        while (std::getline(lines, line)) {
            p.drawText(QPointF(1 - box.min.x * px, baseline), ui::detail::qs(line));
            baseline += lineHeight;
        }
        p.end();
        if (!slot) slot = std::make_unique<TextRaster>();
        TextRaster& raster = *slot;
        raster.colour = colour;
        raster.pixelsPerUnit = px;
        const QRect inked = inkedRect(image);
        raster.offsetX = inked.x();
        raster.offsetY = inked.y();
        raster.width = inked.width();
        raster.height = inked.height();
        keepInked(image, inked, raster);
        return &raster;
    }

    // The inked part of a drawn text as coverage when every pixel is the
    // text's colour times its alpha, else as its pixels.
    static void keepInked(const QImage& image, const QRect& inked, TextRaster& raster) {
        const std::size_t count = static_cast<std::size_t>(inked.width()) * static_cast<std::size_t>(inked.height());
        raster.coverage.clear();
        raster.pixels.clear();
        // Coverage rows are padded with nothing to whole groups of eight, which
        // the blending takes at once; the blank columns change no pixel.
        raster.coverageStride = (inked.width() + 7) & ~7;
        raster.coverage.reserve(static_cast<std::size_t>(raster.coverageStride) * static_cast<std::size_t>(inked.height()));
        bool uniform = true;
        for (int y = inked.top(); y <= inked.bottom() && uniform; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = inked.left(); x <= inked.right(); ++x) {
                const std::uint32_t alpha = qAlpha(row[x]);
                if (row[x] != pixelTimes(raster.colour, alpha)) {
                    uniform = false;
                    break;
                }
                raster.coverage.push_back(static_cast<std::uint8_t>(alpha));
            }
            raster.coverage.resize(raster.coverage.size() + static_cast<std::size_t>(raster.coverageStride - inked.width()));
        }
        if (uniform) return;
        raster.coverage = {};
        raster.pixels.reserve(count);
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
        spelt.resize(raster.coverage.size());
        for (std::size_t i = 0; i < spelt.size(); ++i) spelt[i] = pixelTimes(raster.colour, raster.coverage[i]);
        return QImage(reinterpret_cast<const uchar*>(spelt.data()), raster.width, raster.height,
                      raster.coverageStride * 4, QImage::Format_ARGB32_Premultiplied);
    }

    static QColor colourOf(const Material& material) {
        if (auto* colour = std::get_if<ui::Color>(&material.diffuseContents())) return ui::detail::qt(*colour);
        return Qt::white;
    }

    static double contentsAlpha(const Material& material) {
        if (auto* colour = std::get_if<ui::Color>(&material.diffuseContents())) return std::clamp(colour->alpha, 0.0, 1.0);
        if (std::holds_alternative<std::monostate>(material.diffuseContents())) return 0;
        return 1;
    }

    bool occluded(const Vector3& point, const Vector3& camera, const Node* self) const {
        const Vector3 toPoint = point - camera;
        const float distance = toPoint.length();
        if (distance <= 0) return false;
        const Vector3 direction = toPoint / distance;
        for (const auto& o : occluders) {
            if (o.node == self) continue;
            const Vector3 oc = camera - o.centre;
            const float b = oc.dot(direction);
            const float c = oc.dot(oc) - o.radius * o.radius;
            // From inside, a sphere shows only culled back faces, which write no depth.
            if (c < 0) continue;
            const float disc = b * b - c;
            if (disc <= 0) continue;
            const float entry = -b - std::sqrt(disc);
            // Things on the surface itself stay visible.
            if (entry > 0 && entry < distance - 1e-3f * o.radius) return true;
        }
        return false;
    }
};

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::render(QPainter& painter, Scene& scene, const std::shared_ptr<Node>& pointOfView,
                           const RenderRequest& request) {
    auto& impl = *impl_;
    // The drawables are plain pointers: nodes that constraint blocks detach
    // stay alive until the frame is painted.
    beginEvaluation();
    SceneIndexAccess::update(scene, impl.drawables);
    const Viewport viewport(pointOfView, request.width, request.height);

    // Everything is drawn in device pixels, so pre-scaled images blit 1:1.
    const QTransform toDevice = painter.combinedTransform();
    const double deviceScale = std::sqrt(std::fabs(toDevice.determinant()));
    painter.save();
    painter.resetTransform();
    const std::optional<PixelTarget> pixels = directTarget(painter);
    painter.setRenderHint(QPainter::Antialiasing, request.antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, request.antialiasing);
    if (request.background) {
        painter.fillRect(toDevice.mapRect(QRectF(0, 0, request.width, request.height)),
                         ui::detail::qt(*request.background));
    }
    // The painter's transform is affine but for exotic uses; mapped by hand it
    // costs a few multiplications instead of a call per point.
    const bool affine = toDevice.type() <= QTransform::TxShear;
    const double d11 = toDevice.m11(), d12 = toDevice.m12(), d21 = toDevice.m21(), d22 = toDevice.m22();
    const double ddx = toDevice.dx(), ddy = toDevice.dy();
    auto device = [&](const Vector3& viewPoint) {
        if (!affine) return toDevice.map(toPoint(viewPoint));
        const double x = viewPoint.x, y = viewPoint.y;
        return QPointF(d11 * x + d21 * y + ddx, d12 * x + d22 * y + ddy);
    };

    const double zNearDepth = 0;
    impl.items.clear();
    impl.occluders.clear();
    impl.redrawBudget = redrawsPerFrame;
    const Vector3 camera = viewport.cameraPosition();

    auto addDisc = [&](const Node& node, int order, double opacity, const Matrix4& world, const Vector3& centre,
                       const Vector3& normal, const Vector3& u, const Vector3& v, const std::shared_ptr<Material>& m) {
        if (!m) return;
        // Invisible discs (the touch targets) are dropped before any transform.
        const double alpha = opacity * std::clamp(m->transparency(), 0.0, 1.0) * Impl::contentsAlpha(*m);
        if (alpha <= 0.001) return;
        const Vector3 c = world.transformPoint(centre);
        const float depth = viewport.depthOf(c);
        if (depth <= zNearDepth) return;
        const Vector3 n = world.transformVector(normal);
        const bool front = n.dot(camera - c) > 0;
        const bool cullsFront = m->cullMode() == Material::CullMode::front;
        if (!m->isDoubleSided() && (front == cullsFront)) return;
        Item item;
        item.kind = ItemKind::disc;
        item.order = order;
        item.depth = depth;
        item.alpha = alpha;
        item.material = m.get();
        const QPointF p0 = device(viewport.project(c));
        item.centre = p0;
        item.axisU = device(viewport.project(world.transformPoint(centre + u))) - p0;
        item.axisV = device(viewport.project(world.transformPoint(centre + v))) - p0;
        item.colour = Impl::colourOf(*m);
        item.readsDepth = m->readsFromDepthBuffer();
        item.anchor = c;
        item.node = &node;
        impl.items.push_back(item);
    };

    // Geometries and materials lie scattered in memory and the walk
    // that listed them has long pushed them out of the cache: each is asked
    // for well ahead, one level deeper as the levels before arrive. A memory
    // load takes as long as handling several drawables.
    const std::size_t drawableCount = impl.drawables.size();
    for (std::size_t i = 0; i < drawableCount; ++i) {
        if (i + 16 < drawableCount) {
            // Two lines of it: what is read spans more than one.
            const auto* geometry = reinterpret_cast<const char*>(impl.drawables[i + 16].geometry);
            __builtin_prefetch(geometry);
            __builtin_prefetch(geometry + 64);
        }
        if (i + 8 < drawableCount) __builtin_prefetch(impl.drawables[i + 8].geometry->materials().data());
        if (i + 4 < drawableCount) {
            const Geometry* ahead = impl.drawables[i + 4].geometry;
            // A material's contents and transparency lie on two lines; a
            // cylinder's side wall is never drawn.
            const auto& materials = ahead->materials();
            const bool cylinder = ahead->shape_ == Geometry::Shape::cylinder;
            for (std::size_t slot = 0; slot < materials.size(); ++slot) {
                if (cylinder && slot == 0 && materials.size() > 1) continue;
                const auto* bytes = reinterpret_cast<const char*>(materials[slot].get());
                __builtin_prefetch(bytes);
                __builtin_prefetch(bytes + 64);
            }
        }
        // Named references, not a structured binding: the lambdas below capture them, which clang 14 (the
        // fuzzing build's compiler) refuses for bindings.
        const Drawable& drawable = impl.drawables[i];
        const Node* const& node = drawable.node;
        const double& opacity = drawable.opacity;
        const Matrix4& world = drawable.world;
        const Geometry* const& listedGeometry = drawable.geometry;
        const int& order = drawable.renderingOrder;
        const Geometry& geometry = *listedGeometry;
        if (geometry.shape_ == Geometry::Shape::cylinder) {
            const auto* cylinder = static_cast<const Cylinder*>(&geometry);
            const float r = cylinder->radius(), h = cylinder->height() / 2;
            // Material slots: side wall, top cap, bottom cap.
            addDisc(*node, order, opacity, world, {0, h, 0}, {0, 1, 0}, {0, 0, r}, {-r, 0, 0}, geometry.materialAt(1));
            addDisc(*node, order, opacity, world, {0, -h, 0}, {0, -1, 0}, {0, 0, -r}, {-r, 0, 0}, geometry.materialAt(2));
        } else if (geometry.shape_ == Geometry::Shape::sphere) {
            const auto* sphere = static_cast<const Sphere*>(&geometry);
            const auto& m = geometry.firstMaterial();
            if (!m || m->writesToDepthBuffer()) {
                const Vector3 s = world.scalePart();
                impl.occluders.push_back({world.translationPart(), sphere->radius() * std::max({s.x, s.y, s.z}), node});
            }
            if (!m) continue;
            const Vector3 c = world.translationPart();
            const float depth = viewport.depthOf(c);
            const double alpha = opacity * std::clamp(m->transparency(), 0.0, 1.0) * Impl::contentsAlpha(*m);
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
            item.centre = device(viewport.project(c));
            item.axisU = device(viewport.project(c + right * r)) - item.centre;
            item.axisV = device(viewport.project(c - up * r)) - item.centre;
            item.colour = Impl::colourOf(*m);
            impl.items.push_back(item);
        } else if (geometry.shape_ == Geometry::Shape::text) {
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
            const double alpha = opacity * std::clamp(m->transparency(), 0.0, 1.0) * Impl::contentsAlpha(*m);
            if (depth <= zNearDepth || alpha <= 0.001) continue;
            const QPointF p0 = device(viewport.project(origin));
            const double sx = QLineF(p0, device(viewport.project(world.transformPoint({1, 0, 0})))).length();
            const double sy = QLineF(p0, device(viewport.project(world.transformPoint({0, 1, 0})))).length();
            if (sx < 1e-6 || sy < 1e-6) continue;
            Item item;
            item.kind = ItemKind::text;
            item.order = order;
            item.depth = depth;
            item.alpha = alpha;
            item.text = text;
            item.centre = p0;
            item.textScaleX = sx;
            item.textScaleY = sy;
            item.colour = Impl::colourOf(*m);
            item.colour.setAlpha(255);
            item.readsDepth = m->readsFromDepthBuffer();
            item.anchor = origin;
            item.node = node;
            impl.items.push_back(item);
        } else {
            auto vertices = geometry.source(GeometrySource::Semantic::vertex);
            if (!vertices) continue;
            const auto& points = vertices->vectors();
            std::size_t elementIndex = 0;
            for (const auto& element : geometry.elements()) {
                const auto& m = geometry.materialAt(elementIndex++);
                if (!element || !m) continue;
                const double alpha = opacity * std::clamp(m->transparency(), 0.0, 1.0) * Impl::contentsAlpha(*m);
                if (alpha <= 0.001) continue;
                const QColor base = Impl::colourOf(*m);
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
                    const double shade = request.defaultLighting ? 0.35 + 0.65 * facing : 1.0;
                    Item item;
                    item.kind = ItemKind::triangle;
                    item.order = order;
                    item.depth = depth;
                    item.alpha = alpha;
                    item.corners[0] = device(viewport.project(a));
                    item.corners[1] = device(viewport.project(b));
                    item.corners[2] = device(viewport.project(c));
                    item.colour = QColor::fromRgbF(base.redF() * shade, base.greenF() * shade, base.blueF() * shade);
                    item.readsDepth = m->readsFromDepthBuffer();
                    item.anchor = centroid;
                    item.node = node;
                    impl.items.push_back(item);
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
                            item.order = order;
                            item.depth = depth;
                            item.alpha = alpha;
                            item.corners[0] = device(viewport.project(a));
                            item.corners[1] = device(viewport.project(b));
                            item.colour = base;
                            item.readsDepth = m->readsFromDepthBuffer();
                            item.anchor = (a + b) * 0.5f;
                            item.node = node;
                            impl.items.push_back(item);
                        }
                        break;
                    case GeometryElement::PrimitiveType::point: break;
                }
            }
        }
    }

    impl.keys.clear();
    for (std::size_t i = 0; i < impl.items.size(); ++i) {
        const Item& item = impl.items[i];
        if (item.readsDepth && impl.occluded(item.anchor, camera, item.node)) continue;
        impl.keys.push_back({item.order, item.depth, static_cast<std::uint32_t>(i)});
    }
    // Rendering order first, then far to near; ties keep the tree order.
    std::sort(impl.keys.begin(), impl.keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.index < b.index;
    });

    // Every opacity change is a state change of the engine; most items share one.
    double opacity = -1;
    for (std::size_t k = 0; k < impl.keys.size(); ++k) {
        const SortKey& key = impl.keys[k];
        // Items are visited in depth order, all over the list, and what they
        // point at was last read while the list was built.
        if (k + 8 < impl.keys.size()) __builtin_prefetch(&impl.items[impl.keys[k + 8].index]);
        if (k + 4 < impl.keys.size()) {
            const Item& ahead = impl.items[impl.keys[k + 4].index];
            if (ahead.material) __builtin_prefetch(&ahead.material->diffuseContents());
            if (ahead.text) {
                __builtin_prefetch(ahead.text);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead.text) + 64);
                __builtin_prefetch(&TextAccess::raster(*ahead.text));
            }
        }
        // A label's picture hangs off its text, and its coverage off the picture:
        // each asked for once the step before has had time to arrive.
        if (k + 2 < impl.keys.size()) {
            const Item& ahead = impl.items[impl.keys[k + 2].index];
            if (ahead.text) {
                if (const TextRaster* raster = TextAccess::raster(*ahead.text).get()) __builtin_prefetch(raster);
            }
        }
        if (k + 1 < impl.keys.size()) {
            const Item& ahead = impl.items[impl.keys[k + 1].index];
            if (ahead.text) {
                if (const TextRaster* raster = TextAccess::raster(*ahead.text).get()) {
                    __builtin_prefetch(raster->coverage.data());
                    __builtin_prefetch(raster->pixels.data());
                }
            }
            // The frame's pixels under the next item, while this one is drawn:
            // blending waits on them otherwise, a frame being far larger than
            // the cache.
            if (pixels) prefetchUnder(*pixels, ahead);
        }
        const Item& item = impl.items[key.index];
        if (const double alpha = std::clamp(item.alpha, 0.0, 1.0); alpha != opacity) {
            painter.setOpacity(alpha);
            opacity = alpha;
        }
        switch (item.kind) {
            case ItemKind::disc:
            case ItemKind::sphere: {
                const auto* image = std::get_if<std::shared_ptr<ui::Image>>(&item.material->diffuseContents());
                const double w = std::hypot(item.axisU.x(), item.axisU.y());
                const double h = std::hypot(item.axisV.x(), item.axisV.y());
                const bool upright = std::fabs(item.axisU.y()) < 0.01 && std::fabs(item.axisV.x()) < 0.01 &&
                                     item.axisU.x() > 0 && item.axisV.y() > 0;
                if (image && *image) {
                    if (upright) {
                        // The usual case (markers facing the camera): a cached blit.
                        const int pw = std::max(1, static_cast<int>(std::lround(2 * w)));
                        const int ph = std::max(1, static_cast<int>(std::lround(2 * h)));
                        if (const QImage* scaled = impl.scaledImage(*image, pw, ph, true)) {
                            painter.drawImage(QPointF(std::round(item.centre.x() - pw / 2.0),
                                                      std::round(item.centre.y() - ph / 2.0)),
                                              *scaled);
                        }
                    } else {
                        // Any other orientation: the unit square mapped onto the cap's axes.
                        const int size = std::clamp(static_cast<int>(std::lround(2 * std::max(w, h))), 1, 2048);
                        // Seen nearly edge on, a disc is a sliver a pixel or two wide whose look
                        // depends on the antialiased coverage: the painter draws it as it stands.
                        // Drawn directly, its rim is sampled like any other disc's: the sliver's
                        // long sides are the disc's own rim, which the painter samples the same
                        // way, and only the two ends differ, by antialiasing.
                        const double across = std::fabs(item.axisU.x() * item.axisV.y() - item.axisU.y() * item.axisV.x()) /
                                              std::max({w, h, 1e-9});
                        const int margin = pixels || across >= minimumUnframedWidth ? slantedMargin : 0;
                        if (const QImage* framed = impl.scaledImage(*image, size, size, true, margin)) {
                            // The margin in unit-square units, so the disc lands where it did unframed.
                            const double m = 2.0 * margin / size;
                            if (pixels) {
                                // Picture pixels to device pixels: the unit square's axes scaled
                                // by its size over the picture's, from its corner (−1 − m, −1 − m).
                                const double k = (2 + 2 * m) / framed->width();
                                const double o = -1 - m;
                                const PixelSource source{reinterpret_cast<const std::uint32_t*>(framed->constBits()),
                                                         framed->bytesPerLine() / 4, framed->width(), framed->height()};
                                drawTransformed(*pixels, source, item.axisU.x() * k, item.axisU.y() * k,
                                                item.axisV.x() * k, item.axisV.y() * k,
                                                item.centre.x() + o * (item.axisU.x() + item.axisV.x()),
                                                item.centre.y() + o * (item.axisU.y() + item.axisV.y()),
                                                static_cast<int>(std::lround(opacity * 256)),
                                                // The disc's antialiased rim plus the reach of the sampling.
                                                size / 2.0 + 1.5);
                                break;
                            }
                            // Set and undone by hand: a saved painter state costs more than this draw.
                            if (margin > 0) painter.setRenderHint(QPainter::Antialiasing, false);
                            painter.setTransform(QTransform(item.axisU.x(), item.axisU.y(), item.axisV.x(),
                                                            item.axisV.y(), item.centre.x(), item.centre.y()));
                            painter.drawImage(QRectF(-1 - m, -1 - m, 2 + 2 * m, 2 + 2 * m), *framed);
                            painter.resetTransform();
                            if (margin > 0) painter.setRenderHint(QPainter::Antialiasing, request.antialiasing);
                        }
                    }
                    break;
                }
                painter.save();
                painter.setTransform(QTransform(item.axisU.x(), item.axisU.y(), item.axisV.x(), item.axisV.y(),
                                                item.centre.x(), item.centre.y()));
                painter.setPen(Qt::NoPen);
                if (item.kind == ItemKind::sphere && request.defaultLighting) {
                    // A light from the upper left, as the default lighting gives.
                    QRadialGradient gradient(QPointF(0, 0), 1.0, QPointF(-0.4, -0.4));
                    QColor base = item.colour;
                    base.setAlpha(255);
                    gradient.setColorAt(0, base.lighter(140));
                    gradient.setColorAt(0.7, base);
                    gradient.setColorAt(1, base.darker(160));
                    painter.setBrush(gradient);
                } else {
                    QColor base = item.colour;
                    base.setAlpha(255);
                    painter.setBrush(base);
                }
                painter.drawEllipse(QRectF(-1, -1, 2, 2));
                painter.restore();
                break;
            }
            case ItemKind::text: {
                const TextRaster* cached = impl.textImage(*item.text, item.colour.rgba(), item.textScaleY);
                if (!cached || cached->width <= 0 || cached->height <= 0) break;
                const auto box = item.text->boundingBox();
                const double stretch = item.textScaleX / item.textScaleY;
                // Raster pixels to device pixels; the raster has one pixel of margin.
                const double k = item.textScaleY / cached->pixelsPerUnit;
                const QPointF topLeft(item.centre.x() + box.min.x * item.textScaleX - k * stretch,
                                      item.centre.y() - box.max.y * item.textScaleY - k);
                if (std::fabs(k - 1) <= blitTolerance && sameish(stretch, 1.0)) {
                    const QPointF corner(std::round(topLeft.x()) + cached->offsetX,
                                         std::round(topLeft.y()) + cached->offsetY);
                    // Far off the target (or not a number) only the painter knows what to do with it.
                    if (pixels && std::fabs(corner.x()) < 1e8 && std::fabs(corner.y()) < 1e8) {
                        const int x = static_cast<int>(corner.x()), y = static_cast<int>(corner.y());
                        const int alpha = static_cast<int>(std::lround(opacity * 256));
                        if (!cached->coverage.empty()) {
                            const CoverageSource source{cached->coverage.data(), cached->coverageStride,
                                                        cached->coverageStride, cached->height, cached->colour};
                            drawCoverage(*pixels, source, x, y, alpha);
                        } else {
                            const PixelSource source{cached->pixels.data(), cached->width, cached->width,
                                                     cached->height};
                            drawImage(*pixels, source, x, y, alpha);
                        }
                    } else {
                        painter.drawImage(corner, impl.paintable(*cached));
                    }
                } else {
                    painter.drawImage(QRectF(topLeft.x() + cached->offsetX * k * stretch, topLeft.y() + cached->offsetY * k,
                                             cached->width * k * stretch, cached->height * k),
                                      impl.paintable(*cached));
                }
                break;
            }
            case ItemKind::triangle: {
                painter.setPen(Qt::NoPen);
                painter.setBrush(item.colour);
                painter.drawPolygon(item.corners, 3);
                break;
            }
            case ItemKind::line: {
                painter.setPen(QPen(item.colour, std::max(1.0, deviceScale)));
                painter.drawLine(item.corners[0], item.corners[1]);
                break;
            }
        }
    }
    painter.restore();
    endEvaluation();
}

}  // namespace scene::detail
