#include "Platform/UI/Drawing/GraphicsContext.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Private/QtSupport.h"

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

void GraphicsContext::fill(const Rect& rect, const Color& color) {
    impl_->painter->fillRect(qt(rect), brushFor(color));
}

void GraphicsContext::fill(const BezierPath& path, const Color& color) {
    impl_->painter->setRenderHint(QPainter::Antialiasing, true);
    impl_->painter->fillPath(qt(path), brushFor(color));
}

void GraphicsContext::stroke(const BezierPath& path, const Color& color, double lineWidth) {
    impl_->painter->setRenderHint(QPainter::Antialiasing, true);
    impl_->painter->strokePath(qt(path), QPen(brushFor(color), lineWidth));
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
    for (int i = steps; i >= 1; --i) {
        QPainterPathStroker stroker;
        stroker.setWidth(2.0 * i);
        stroker.setJoinStyle(Qt::RoundJoin);
        rings.push_back(stroker.createStroke(shape).united(shape));
    }
    return kept.keep(std::move(key), std::move(rings));
}
}  // namespace

void GraphicsContext::fillShadow(const BezierPath& path, const Color& color, Size offset, double radius) {
    // A cheap blur: concentric fills of falling alpha; good enough for the
    // soft drop shadows of cards and buttons.
    QPainter& p = *impl_->painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(offset.width, offset.height);
    QPainterPath shape = qt(path);
    int steps = std::max(1, static_cast<int>(std::ceil(radius)));
    QColor base = qt(color);
    QColor ring = base;
    ring.setAlphaF(base.alphaF() / static_cast<float>(steps + 1));
    for (const auto& grown : shadowRings(shape, steps)) p.fillPath(grown, ring);
    p.fillPath(shape, base);
    p.restore();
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
