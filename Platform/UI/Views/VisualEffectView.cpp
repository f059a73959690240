#include "Platform/UI/Views/VisualEffectView.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Private/BoxBlur.h"
#include "Platform/UI/Private/AnimationState.h"
#include "Platform/UI/Private/KeptPixels.h"
#include "Platform/UI/Private/PainterState.h"
#include "Platform/UI/Private/QtSupport.h"

namespace ui {

namespace detail {
// What a blur drawn now depends on besides what lies under it: where it reads and draws in device pixels, its
// frame, radius and wash, and the painter's state that decides which pixels it covers and how.
struct BlurSetting {
    int boxRadius = 0;
    QRect source;
    QRect area;
    // Exact: Qt compares its own rectangles of reals within a tolerance.
    Rect rect;
    PainterState painter;
    Color wash;
    bool operator==(const BlurSetting&) const = default;
};

// The last blur a view drew: what lay under it and what that became. A screen repainted for a highlight or a caret
// leaves the backdrop as it was, and its blur, the dearest thing a frame draws, need not be worked out again; where
// only part of the backdrop changed (a sphere turning behind an alert), only the blur near that part is. Where the
// backdrop and the setting stay as they were from one draw to the next, the pixels the draw left are kept too, and
// the draws after it put them back, which is cheaper still than laying the blur and its wash over the canvas.
struct BlurredBackdrop {
    QImage under;
    QImage blurred;
    int boxRadius = 0;
    // The blur of the part that changed, before its edges are left out.
    std::vector<std::uint32_t> part;
    BlurScratch scratch;
    // The last draw's setting.
    BlurSetting last;
    // The pixels a draw left on its area, while they hold: drawn in `shownSetting` over `under`.
    bool shownHeld = false;
    BlurSetting shownSetting;
    std::vector<std::uint32_t> shown;
    std::size_t worked = 0;
    std::size_t putBack = 0;
};
}  // namespace detail

namespace {

detail::BlurPixels backdropPixels(QImage& image, const QRect& area = {}) {
    const QRect within = area.isNull() ? image.rect() : area;
    const auto stride = static_cast<std::ptrdiff_t>(image.bytesPerLine() / 4);
    return {reinterpret_cast<std::uint32_t*>(image.bits()) + within.y() * stride + within.x(), stride, within.width(),
            within.height()};
}

bool plainCanvas(const QImage& canvas) {
    return canvas.format() == QImage::Format_RGB32 || canvas.format() == QImage::Format_ARGB32_Premultiplied;
}

// An opaque canvas's pixels are its premultiplied ones with the alpha made whole, as a conversion makes them.
std::uint32_t opaqueBits(const QImage& canvas) { return canvas.format() == QImage::Format_RGB32 ? 0xff000000u : 0; }

// `source` of the canvas as premultiplied pixels, into `into` (made again only when its size changes).
void copyUnder(const QImage& canvas, const QRect& source, QImage& into) {
    if (!plainCanvas(canvas)) {
        into = canvas.copy(source).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        return;
    }
    // A picture still shared would be copied whole at its first write.
    if (into.size() != source.size() || into.format() != QImage::Format_ARGB32_Premultiplied || !into.isDetached())
        into = QImage(source.size(), QImage::Format_ARGB32_Premultiplied);
    const std::uint32_t opaque = opaqueBits(canvas);
    for (int y = 0; y < source.height(); ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(canvas.constScanLine(source.y() + y)) + source.x();
        auto* to = reinterpret_cast<std::uint32_t*>(into.scanLine(y));
        if (opaque == 0) std::memcpy(to, from, static_cast<std::size_t>(source.width()) * 4);
        else
            for (int x = 0; x < source.width(); ++x) to[x] = from[x] | opaque;
    }
}

// The smallest rectangle of `under` holding every pixel where it differs from `source` of the canvas, read as
// copyUnder reads it; empty if none. Read in place: a copy first would cost as much as the comparison.
QRect changedArea(const QImage& canvas, const QRect& source, const QImage& under) {
    const int width = source.width();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const std::uint32_t opaque = opaqueBits(canvas);
    int top = -1, bottom = -1, left = width, right = -1;
    for (int y = 0; y < source.height(); ++y) {
        const auto* p = reinterpret_cast<const std::uint32_t*>(canvas.constScanLine(source.y() + y)) + source.x();
        const auto* q = reinterpret_cast<const std::uint32_t*>(under.constScanLine(y));
        // An opaque canvas's pixels nearly always hold their whole alpha already: the rows are compared as they lie
        // first, and pixel by pixel only where that finds a difference.
        if (std::memcmp(p, q, rowBytes) == 0) continue;
        const auto differs = [&](int x) { return (p[x] | opaque) != q[x]; };
        int x = 0;
        while (x < width && !differs(x)) ++x;
        if (x == width) continue;
        if (top < 0) top = y;
        bottom = y;
        left = std::min(left, x);
        int r = width - 1;
        while (r > right && !differs(r)) --r;
        right = std::max(right, r);
    }
    if (top < 0) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Brings `under` up to `source` of the canvas where `changed` says they differ.
void copyChanged(const QImage& canvas, const QRect& source, const QRect& changed, QImage& under) {
    const std::uint32_t opaque = opaqueBits(canvas);
    for (int y = changed.top(); y <= changed.bottom(); ++y) {
        const auto* from =
            reinterpret_cast<const std::uint32_t*>(canvas.constScanLine(source.y() + y)) + source.x() + changed.x();
        auto* to = reinterpret_cast<std::uint32_t*>(under.scanLine(y)) + changed.x();
        for (int x = 0; x < changed.width(); ++x) to[x] = from[x] | opaque;
    }
}

// Blurs `backdrop.under` into `backdrop.blurred`, anew, or where `changed` (a part of the pictures' rectangle)
// says the picture under the view differs from the one `blurred` was made of. Three box passes of radius r along
// each axis reach 3r pixels: a blurred pixel farther than that from every changed one is as it was, and one within
// it needs the picture 3r pixels farther out again, so only those are blurred, and only the former kept.
void blurBackdrop(detail::BlurredBackdrop& backdrop, int boxRadius, std::optional<QRect> changed) {
    ++backdrop.worked;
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

// The canvas's pixels, written in place while the painter draws on them: constBits does not detach the image.

void takeArea(const QImage& canvas, const QRect& area, std::vector<std::uint32_t>& into) {
    into.resize(static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(area.height()));
    for (int y = 0; y < area.height(); ++y) {
        std::memcpy(into.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(area.width()),
                    canvas.constScanLine(area.y() + y) + static_cast<std::ptrdiff_t>(area.x()) * 4,
                    static_cast<std::size_t>(area.width()) * 4);
    }
}

void putArea(QImage& canvas, const QRect& area, const std::vector<std::uint32_t>& from) {
    for (int y = 0; y < area.height(); ++y) {
        std::memcpy(detail::canvasRowInPlace(canvas, area.y() + y) + area.x(),
                    from.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(area.width()),
                    static_cast<std::size_t>(area.width()) * 4);
    }
}

detail::BlurSetting blurSetting(QPainter& painter, const QImage& canvas, const Rect& rect, int boxRadius,
                                const QRect& source, const QRect& area, const Color& wash) {
    detail::BlurSetting setting;
    setting.boxRadius = boxRadius;
    setting.source = source;
    setting.area = area;
    setting.rect = rect;
    setting.painter = detail::painterState(painter, canvas);
    setting.wash = wash;
    return setting;
}

// Blurs the canvas under `rect` (in the painter's current coordinates) and lays `wash` over it. Only a bitmap
// canvas can be read back; on anything else only the wash is drawn. `kept` is the view's last blur, taken again
// while what lies under the view is as it was.
void drawBlurred(GraphicsContext& context, const Rect& rect, double radiusInPoints, const Color& wash,
                 detail::BlurredBackdrop& kept) {
    QPainter& painter = *context.impl().painter;
    QPaintDevice* device = painter.device();
    QImage* canvas = device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    const QTransform toDevice = painter.combinedTransform();
    const double pixelsPerPoint = std::sqrt(std::abs(toDevice.determinant()));
    // A Gaussian of this standard deviation is what the three box passes approximate.
    const int boxRadius = static_cast<int>(std::lround(radiusInPoints * pixelsPerPoint / 2));
    const QRect area = canvas ? toDevice.mapRect(detail::qt(rect)).toAlignedRect() & canvas->rect() : QRect();
    if (!canvas || boxRadius < 1 || area.isEmpty()) {
        context.fill(rect, wash);
        return;
    }
    // Pixels just outside the frame bleed in, as they would under a real blur.
    const int margin = 3 * boxRadius;
    const QRect source = area.adjusted(-margin, -margin, margin, margin) & canvas->rect();
    // A paint of the whole tree afresh blurs as if nothing had been kept, and leaves what was kept alone.
    detail::BlurredBackdrop fresh;
    detail::BlurredBackdrop& backdrop = detail::reusesKeptPixels() ? kept : fresh;
    // Only a canvas of premultiplied or opaque pixels is read in place; another is read through a converted copy,
    // and what its draws leave is not kept.
    const bool plain = plainCanvas(*canvas);
    QImage converted;
    if (!plain) converted = canvas->copy(source).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage& readFrom = plain ? *canvas : converted;
    const QRect readRect = plain ? source : converted.rect();
    const bool comparable = backdrop.boxRadius == boxRadius && backdrop.under.size() == source.size() &&
                            backdrop.under.format() == QImage::Format_ARGB32_Premultiplied &&
                            backdrop.blurred.size() == source.size();
    const QRect changed = comparable ? changedArea(readFrom, readRect, backdrop.under) : QRect();
    const bool asBefore = comparable && changed.isEmpty();
    const detail::BlurSetting setting =
        plain ? blurSetting(painter, *canvas, rect, boxRadius, source, area, wash) : detail::BlurSetting{};
    if (plain && asBefore && backdrop.shownHeld && setting == backdrop.shownSetting) {
        putArea(*canvas, area, backdrop.shown);
        ++backdrop.putBack;
        backdrop.last = setting;
        return;
    }
    if (!comparable) {
        copyUnder(readFrom, readRect, backdrop.under);
        blurBackdrop(backdrop, boxRadius, std::nullopt);
        backdrop.boxRadius = boxRadius;
    } else if (!changed.isEmpty()) {
        copyChanged(readFrom, readRect, changed, backdrop.under);
        blurBackdrop(backdrop, boxRadius, changed);
    }
    painter.save();
    // The clip set in point coordinates keeps rotated or rounded frames exact.
    painter.setClipRect(detail::qt(rect), Qt::IntersectClip);
    painter.resetTransform();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(source.topLeft(), backdrop.blurred);
    painter.restore();
    context.fill(rect, wash);
    // What the draw left is kept when the backdrop and the setting stood still since the last draw, so the next
    // paint is likely to find them so again; behind a moving backdrop (a sphere turning behind an alert) or a
    // moving frame nothing is kept that would not be used.
    backdrop.shownHeld = plain && asBefore && setting == backdrop.last;
    if (backdrop.shownHeld) {
        takeArea(*canvas, area, backdrop.shown);
        backdrop.shownSetting = setting;
    }
    backdrop.last = setting;
}

}  // namespace

// The window's frames and copies of the screen each keep their own blur.
struct VisualEffectView::Backdrop {
    detail::BlurredBackdrop frames;
    detail::BlurredBackdrop copies;
    detail::BlurredBackdrop& kept() { return detail::keptFor() == detail::KeptFor::frames ? frames : copies; }
};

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
    const Color wash = tint(lastStyle_);
    drawBlurred(context, rect, blurRadius(strength), wash.withAlphaComponent(wash.alpha * strength), backdrop_->kept());
}

namespace testing {
std::size_t blursWorkedOut(const VisualEffectView& view) {
    return view.backdrop_ ? view.backdrop_->frames.worked + view.backdrop_->copies.worked : 0;
}
std::size_t blursPutBack(const VisualEffectView& view) {
    return view.backdrop_ ? view.backdrop_->frames.putBack + view.backdrop_->copies.putBack : 0;
}
}  // namespace testing

}  // namespace ui
