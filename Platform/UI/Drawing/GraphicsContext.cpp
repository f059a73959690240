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
// The rings of a shadow, widest first: each the shape grown by a whole step. Growing a shape (a stroke joined to
// it) is far dearer than filling it, and the same card or button casts the same rings frame after frame, so each
// thread keeps the rings of the shapes it drew last.
const std::vector<QPainterPath>& shadowRings(const QPainterPath& shape, int steps) {
    struct Rings {
        QPainterPath shape;
        int steps = 0;
        std::vector<QPainterPath> rings;
    };
    constexpr std::size_t kept = 64;
    thread_local std::vector<Rings> cache;  // the most recently used last
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->steps != steps || it->shape != shape) continue;
        std::rotate(it, it + 1, cache.end());
        return cache.back().rings;
    }
    Rings made{shape, steps, {}};
    made.rings.reserve(static_cast<std::size_t>(steps));
    for (int i = steps; i >= 1; --i) {
        QPainterPathStroker stroker;
        stroker.setWidth(2.0 * i);
        stroker.setJoinStyle(Qt::RoundJoin);
        made.rings.push_back(stroker.createStroke(shape).united(shape));
    }
    if (cache.size() >= kept) cache.erase(cache.begin());
    cache.push_back(std::move(made));
    return cache.back().rings;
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

void GraphicsContext::drawImage(const Image& image, const Rect& rect, const Color* tint) {
    QPainter& p = *impl_->painter;
    // An image the clip or the canvas's edge hides whole is not drawn: an asset not yet shown (a page beside
    // the one in view) is then not decoded, nor a template image tinted, for nothing.
    const QRectF target = qt(rect);
    if (p.hasClipping() && !p.clipBoundingRect().intersects(target)) return;
    if (const QPaintDevice* device = p.device();
        device && !p.combinedTransform().mapRect(target).intersects(QRectF(0, 0, device->width(), device->height())))
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (tint && image.renderingMode() == Image::RenderingMode::alwaysTemplate) {
        auto tinted = image.tinted(*tint);
        p.drawImage(qt(rect), detail::pixels(*tinted));
        return;
    }
    p.drawImage(qt(rect), detail::pixels(image));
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
