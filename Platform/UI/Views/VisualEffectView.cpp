#include "Platform/UI/Views/VisualEffectView.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Private/AnimationState.h"
#include "Platform/UI/Private/QtSupport.h"

namespace ui {

namespace {

// One pass of a running-sum box filter along rows (or columns), clamping at
// the edges. Three passes come close to a Gaussian at a fraction of its cost.
void boxPass(QImage& image, int radius, bool horizontal) {
    const int width = image.width();
    const int height = image.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const int window = 2 * radius + 1;
    // The pixels are reached through one pointer: asking the image for a line at each pixel checks each time
    // whether it must be detached, and that cost more than the filter itself.
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    // A window's sum over its size, looked up: four divisions a pixel were most of the rest.
    std::vector<int> mean(static_cast<std::size_t>(255 * window + 1));
    for (std::size_t sum = 0; sum < mean.size(); ++sum) mean[sum] = static_cast<int>(sum) / window;
    std::vector<QRgb> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> QRgb& {
            return horizontal ? reinterpret_cast<QRgb*>(bits + l * stride)[i]
                              : reinterpret_cast<QRgb*>(bits + i * stride)[l];
        };
        for (int i = 0; i < length; ++i) line[static_cast<std::size_t>(i)] = at(i);
        auto sample = [&](int i) { return line[static_cast<std::size_t>(std::clamp(i, 0, length - 1))]; };
        long sums[4] = {0, 0, 0, 0};
        for (int i = -radius; i <= radius; ++i) {
            QRgb p = sample(i);
            sums[0] += qAlpha(p), sums[1] += qRed(p), sums[2] += qGreen(p), sums[3] += qBlue(p);
        }
        for (int i = 0; i < length; ++i) {
            at(i) = qRgba(mean[static_cast<std::size_t>(sums[1])], mean[static_cast<std::size_t>(sums[2])],
                          mean[static_cast<std::size_t>(sums[3])], mean[static_cast<std::size_t>(sums[0])]);
            QRgb in = sample(i + radius + 1);
            QRgb out = sample(i - radius);
            sums[0] += qAlpha(in) - qAlpha(out);
            sums[1] += qRed(in) - qRed(out);
            sums[2] += qGreen(in) - qGreen(out);
            sums[3] += qBlue(in) - qBlue(out);
        }
    }
}

// Blurs the canvas under `rect` (in the painter's current coordinates) in
// place. Only a bitmap canvas can be read back; anything else is left as is.
// `lastUnder`, `lastBlurred` and `lastRadius` are the view's last blur, taken
// again while what lies under the view is as it was.
void blurUnder(QPainter& painter, const Rect& rect, double radiusInPoints, QImage& lastUnder, QImage& lastBlurred,
               int& lastRadius) {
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
    QImage under = canvas.copy(source).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (lastRadius != boxRadius || lastUnder.size() != under.size() || lastUnder != under) {
        QImage blurred = under;
        for (int pass = 0; pass < 3; ++pass) {
            boxPass(blurred, boxRadius, true);
            boxPass(blurred, boxRadius, false);
        }
        lastUnder = std::move(under);
        lastBlurred = std::move(blurred);
        lastRadius = boxRadius;
    }
    const QImage& blurred = lastBlurred;
    painter.save();
    // The clip set in point coordinates keeps rotated or rounded frames exact.
    painter.setClipRect(detail::qt(rect), Qt::IntersectClip);
    painter.resetTransform();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(source.topLeft(), blurred);
    painter.restore();
}

}  // namespace

// The last blur the view drew: what lay under it and what that became. A screen repainted for a highlight or a
// caret leaves the backdrop as it was, and its blur, the dearest thing a frame draws, need not be worked out again.
struct VisualEffectView::Backdrop {
    QImage under;
    QImage blurred;
    int boxRadius = 0;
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
    blurUnder(*context.impl().painter, rect, blurRadius(strength), backdrop_->under, backdrop_->blurred,
              backdrop_->boxRadius);
    Color wash = tint(lastStyle_);
    context.fill(rect, wash.withAlphaComponent(wash.alpha * strength));
}

}  // namespace ui
