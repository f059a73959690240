#include "Platform/UI/Views/VisualEffectView.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Private/BoxBlur.h"
#include "Platform/UI/Private/AnimationState.h"
#include "Platform/UI/Private/QtSupport.h"

namespace ui {

namespace detail {
// The last blur a view drew: what lay under it and what that became. A screen repainted for a highlight or a caret
// leaves the backdrop as it was, and its blur, the dearest thing a frame draws, need not be worked out again; where
// only part of the backdrop changed (a sphere turning behind an alert), only the blur near that part is.
struct BlurredBackdrop {
    QImage under;
    // The picture under the view this frame, compared with `under` and then taking its place.
    QImage next;
    QImage blurred;
    int boxRadius = 0;
    // The blur of the part that changed, before its edges are left out.
    std::vector<std::uint32_t> part;
    BlurScratch scratch;
};
}  // namespace detail

namespace {

detail::BlurPixels backdropPixels(QImage& image, const QRect& area = {}) {
    const QRect within = area.isNull() ? image.rect() : area;
    const auto stride = static_cast<std::ptrdiff_t>(image.bytesPerLine() / 4);
    return {reinterpret_cast<std::uint32_t*>(image.bits()) + within.y() * stride + within.x(), stride, within.width(),
            within.height()};
}

// `source` of the canvas as premultiplied pixels, into `into` (made again only when its size changes).
void copyUnder(const QImage& canvas, const QRect& source, QImage& into) {
    const auto format = canvas.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) {
        into = canvas.copy(source).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        return;
    }
    // A picture still shared would be copied whole at its first write.
    if (into.size() != source.size() || into.format() != QImage::Format_ARGB32_Premultiplied || !into.isDetached())
        into = QImage(source.size(), QImage::Format_ARGB32_Premultiplied);
    // An opaque canvas's pixels are its premultiplied ones with the alpha made whole, as a conversion makes them.
    const std::uint32_t opaque = format == QImage::Format_RGB32 ? 0xff000000u : 0;
    for (int y = 0; y < source.height(); ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(canvas.constScanLine(source.y() + y)) + source.x();
        auto* to = reinterpret_cast<std::uint32_t*>(into.scanLine(y));
        if (opaque == 0) std::memcpy(to, from, static_cast<std::size_t>(source.width()) * 4);
        else
            for (int x = 0; x < source.width(); ++x) to[x] = from[x] | opaque;
    }
}

// The smallest rectangle holding every pixel where `a` and `b`, of one size and format, differ; empty if none.
QRect changedArea(const QImage& a, const QImage& b) {
    const int width = a.width();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    int top = -1, bottom = -1, left = width, right = -1;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const std::uint32_t*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const std::uint32_t*>(b.constScanLine(y));
        if (std::memcmp(p, q, rowBytes) == 0) continue;
        if (top < 0) top = y;
        bottom = y;
        int x = 0;
        while (x < left && p[x] == q[x]) ++x;
        left = std::min(left, x);
        int r = width - 1;
        while (r > right && p[r] == q[r]) --r;
        right = std::max(right, r);
    }
    if (top < 0) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Blurs `backdrop.under` into `backdrop.blurred`, anew, or where `changed` (a part of the pictures' rectangle)
// says the picture under the view differs from the one `blurred` was made of. Three box passes of radius r along
// each axis reach 3r pixels: a blurred pixel farther than that from every changed one is as it was, and one within
// it needs the picture 3r pixels farther out again, so only those are blurred, and only the former kept.
void blurBackdrop(detail::BlurredBackdrop& backdrop, int boxRadius, std::optional<QRect> changed) {
    QImage& under = backdrop.under;
    const QRect whole = under.rect();
    const int reach = 3 * boxRadius;
    QRect kept = whole, read = whole;
    if (changed) {
        kept = changed->adjusted(-reach, -reach, reach, reach) & whole;
        read = kept.adjusted(-reach, -reach, reach, reach) & whole;
    }
    if (read == whole) {
        if (backdrop.blurred.size() != under.size() || !backdrop.blurred.isDetached())
            backdrop.blurred = QImage(under.size(), QImage::Format_ARGB32_Premultiplied);
        detail::boxBlur(backdropPixels(under), backdropPixels(backdrop.blurred), boxRadius, backdrop.scratch);
        return;
    }
    backdrop.part.resize(static_cast<std::size_t>(read.width()) * static_cast<std::size_t>(read.height()));
    detail::BlurPixels part{backdrop.part.data(), read.width(), read.width(), read.height()};
    detail::boxBlur(backdropPixels(under, read), part, boxRadius, backdrop.scratch);
    for (int y = kept.top(); y <= kept.bottom(); ++y) {
        const std::uint32_t* from = part.bits + (y - read.y()) * part.stride + (kept.x() - read.x());
        auto* to = reinterpret_cast<std::uint32_t*>(backdrop.blurred.scanLine(y)) + kept.x();
        std::memcpy(to, from, static_cast<std::size_t>(kept.width()) * 4);
    }
}

// Blurs the canvas under `rect` (in the painter's current coordinates) in
// place. Only a bitmap canvas can be read back; anything else is left as is.
// `backdrop` is the view's last blur, taken again while what lies under the view is as it was.
void blurUnder(QPainter& painter, const Rect& rect, double radiusInPoints, detail::BlurredBackdrop& backdrop) {
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image) return;
    auto& canvas = *static_cast<QImage*>(device);
    QTransform toDevice = painter.combinedTransform();
    double pixelsPerPoint = std::sqrt(std::abs(toDevice.determinant()));
    // A Gaussian of this standard deviation is what the three box passes approximate.
    int boxRadius = static_cast<int>(std::lround(radiusInPoints * pixelsPerPoint / 2));
    if (boxRadius < 1) return;
    QRect area = toDevice.mapRect(detail::qt(rect)).toAlignedRect() & canvas.rect();
    if (area.isEmpty()) return;
    // Pixels just outside the frame bleed in, as they would under a real blur.
    int margin = 3 * boxRadius;
    QRect source = area.adjusted(-margin, -margin, margin, margin) & canvas.rect();
    copyUnder(canvas, source, backdrop.next);
    const bool comparable = backdrop.boxRadius == boxRadius && backdrop.under.size() == backdrop.next.size() &&
                            backdrop.under.format() == backdrop.next.format() &&
                            backdrop.blurred.size() == backdrop.next.size();
    const QRect changed = comparable ? changedArea(backdrop.under, backdrop.next) : QRect();
    if (!comparable || !changed.isEmpty()) {
        std::swap(backdrop.under, backdrop.next);
        blurBackdrop(backdrop, boxRadius, comparable ? std::optional<QRect>(changed) : std::nullopt);
        backdrop.boxRadius = boxRadius;
    }
    const QImage& blurred = backdrop.blurred;
    painter.save();
    // The clip set in point coordinates keeps rotated or rounded frames exact.
    painter.setClipRect(detail::qt(rect), Qt::IntersectClip);
    painter.resetTransform();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(source.topLeft(), blurred);
    painter.restore();
}

}  // namespace

struct VisualEffectView::Backdrop : detail::BlurredBackdrop {};

std::shared_ptr<VisualEffectView> VisualEffectView::create(std::optional<BlurEffect> effect, const Rect& frame) {
    auto view = std::make_shared<VisualEffectView>(effect, frame);
    view->setup();
    return view;
}

VisualEffectView::VisualEffectView(std::optional<BlurEffect> effect, const Rect& frame) : View(frame), effect_(effect) {
    if (effect_) lastStyle_ = effect_->style;
}

VisualEffectView::~VisualEffectView() = default;

void VisualEffectView::setup() {
    contentView_ = View::create(bounds());
    addSubview(contentView_);
}

void VisualEffectView::layoutSubviews() {
    View::layoutSubviews();
    if (contentView_) contentView_->setFrame(bounds());
}

void VisualEffectView::changeStrength(double after) {
    // Recorded before the model changes: an animation starts from what shows now.
    detail::recordChange(*this, detail::AnimatedProperty::effectStrength, shownStrength(), after);
    setNeedsDisplay();
}

void VisualEffectView::setEffect(std::optional<BlurEffect> effect) {
    changeStrength(effect ? intensity_ : 0.0);
    effect_ = effect;
    if (effect_) lastStyle_ = effect_->style;
}

void VisualEffectView::setIntensity(double intensity) {
    double clamped = std::clamp(std::isfinite(intensity) ? intensity : 0.0, 0.0, 1.0);
    changeStrength(effect_ ? clamped : 0.0);
    intensity_ = clamped;
}

double VisualEffectView::blurRadius(double strength) {
    return fullBlurRadius * std::cbrt(std::clamp(strength, 0.0, 1.0));
}

double VisualEffectView::presentationIntensity() const {
    return std::get<double>(AnimationAccess::presentation(*this, detail::AnimatedProperty::effectStrength));
}

Color VisualEffectView::tint(BlurEffect::Style style) {
    switch (style) {
    case BlurEffect::Style::extraLight: return Color::white(0.97, 0.8);
    case BlurEffect::Style::light: return Color::white(1.0, 0.3);
    case BlurEffect::Style::dark: return Color::white(0.11, 0.73);
    }
    return Color::clearColor();
}

void VisualEffectView::draw(GraphicsContext& context, const Rect& rect) {
    double strength = presentationIntensity();
    if (strength <= 0) return;
    // Part-way blurs are the full effect scaled down: a smaller radius and a thinner wash. The phone's blur gains
    // most of its radius early in its way from none to full (a tenth of the way already smears text and small
    // shapes beyond reading) while its wash deepens evenly; a radius in step with the strength would leave a
    // panel held at a few percent as clear as glass.
    if (!backdrop_) backdrop_ = std::make_unique<Backdrop>();
    blurUnder(*context.impl().painter, rect, blurRadius(strength), *backdrop_);
    Color wash = tint(lastStyle_);
    context.fill(rect, wash.withAlphaComponent(wash.alpha * strength));
}

}  // namespace ui
