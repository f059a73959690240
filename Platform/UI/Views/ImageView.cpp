#include "Platform/UI/Views/ImageView.h"

#include <algorithm>

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/App/Window.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Private/QtSupport.h"

namespace ui {

Rect contentRect(ContentMode mode, Size s, const Rect& b) {
    if (s.width <= 0 || s.height <= 0) return b;
    auto at = [&](double x, double y) { return Rect{x, y, s.width, s.height}; };
    switch (mode) {
    case ContentMode::scaleToFill:
    case ContentMode::redraw: return b;
    case ContentMode::scaleAspectFit:
    case ContentMode::scaleAspectFill: {
        double sx = b.width() / s.width, sy = b.height() / s.height;
        double k = mode == ContentMode::scaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        double w = s.width * k, h = s.height * k;
        return {b.x() + (b.width() - w) / 2, b.y() + (b.height() - h) / 2, w, h};
    }
    case ContentMode::center: return at(b.midX() - s.width / 2, b.midY() - s.height / 2);
    case ContentMode::top: return at(b.midX() - s.width / 2, b.y());
    case ContentMode::bottom: return at(b.midX() - s.width / 2, b.maxY() - s.height);
    case ContentMode::left: return at(b.x(), b.midY() - s.height / 2);
    case ContentMode::right: return at(b.maxX() - s.width, b.midY() - s.height / 2);
    case ContentMode::topLeft: return at(b.x(), b.y());
    case ContentMode::topRight: return at(b.maxX() - s.width, b.y());
    case ContentMode::bottomLeft: return at(b.x(), b.maxY() - s.height);
    case ContentMode::bottomRight: return at(b.maxX() - s.width, b.maxY() - s.height);
    }
    return b;
}

std::shared_ptr<ImageView> ImageView::create(std::shared_ptr<Image> image) {
    auto view = std::make_shared<ImageView>();
    if (image) {
        view->setFrame({0, 0, image->size().width, image->size().height});
        view->setImage(std::move(image));
    }
    return view;
}

ImageView::ImageView(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }
ImageView::~ImageView() = default;

void ImageView::setImage(std::shared_ptr<Image> image) {
    image_ = std::move(image);
    frameIndex_ = 0;
    invalidateIntrinsicContentSize();
    // Animated images play by themselves, as on the phone platform.
    if (image_ && !image_->frames().empty()) startAnimating();
    else if (animationImages_.empty()) stopAnimating();
    if (onImageChange) onImageChange(*this);
}

void ImageView::setAnimationImages(std::vector<std::shared_ptr<Image>> images) {
    animationImages_ = std::move(images);
    frameIndex_ = 0;
}

const std::vector<std::shared_ptr<Image>>& ImageView::frames() const {
    if (!animationImages_.empty()) return animationImages_;
    static const std::vector<std::shared_ptr<Image>> none;
    return image_ ? image_->frames() : none;
}

double ImageView::frameDuration() const {
    auto& f = frames();
    if (f.empty()) return 0;
    double total = !animationImages_.empty() ? (animationDuration_ > 0 ? animationDuration_ : f.size() / 30.0)
                                             : image_->duration();
    return total / static_cast<double>(f.size());
}

void ImageView::startAnimating() {
    if (frames().empty()) return;
    animating_ = true;
    ++generation_;
    if (window()) scheduleNextFrame();
}

void ImageView::stopAnimating() {
    animating_ = false;
    ++generation_;
    frameIndex_ = 0;
    setNeedsDisplay();
}

void ImageView::scheduleNextFrame() {
    double delay = frameDuration();
    if (delay <= 0) return;
    auto weak = platform::weakSelf(this);
    auto generation = generation_;
    platform::DispatchQueue::main().asyncAfter(delay, [weak, generation] {
        auto self = weak.lock();
        if (!self || self->generation_ != generation || !self->animating_ || !self->window()) return;
        self->frameIndex_ = (self->frameIndex_ + 1) % std::max<std::size_t>(1, self->frames().size());
        self->setNeedsDisplay();
        self->scheduleNextFrame();
    });
}

void ImageView::didMoveToWindow() {
    auto shownIn = window();
    if (animating_ && shownIn) {
        ++generation_;
        scheduleNextFrame();
    }
    if (shownIn && image_ && image_->data().encoded) {
        // An asset still to be decoded, in a view the window shows (its place is enough: a screen's views join
        // the window before their first layout gives them a size), begins to decode on a background thread:
        // the first frame finds its pixels ready, or waits only for the rest, instead of decoding them on the
        // main thread as it draws. One placed outside the window, as a carousel's later pages are, is decoded
        // when first drawn. Decoded already, the block does nothing.
        const Point origin = convertPointTo({0, 0}, shownIn.get());
        const Rect shown = shownIn->bounds();
        if (shown.contains(origin)) {
            platform::DispatchQueue::global(platform::DispatchQueue::QoS::userInitiated).async([image = image_] {
                detail::pixels(*image);
            });
        }
    }
}

std::shared_ptr<Image> ImageView::displayedImage() const {
    auto& f = frames();
    if (animating_ && !f.empty()) return f[frameIndex_ % f.size()];
    return image_;
}

Size ImageView::intrinsicContentSize() const {
    if (!image_) return {ViewNoIntrinsicMetric, ViewNoIntrinsicMetric};
    return image_->size();
}

Size ImageView::sizeThatFits(Size) const { return image_ ? image_->size() : bounds().size; }

Rect ImageView::drawingReach(const Rect& bounds) const {
    auto shown = displayedImage();
    return shown ? bounds.united(contentRect(contentMode(), shown->size(), bounds)) : bounds;
}

void ImageView::draw(GraphicsContext& context, const Rect& rect) {
    auto shown = displayedImage();
    if (!shown) return;
    // Aspect-fill overflows the bounds unless the view clips, as on the phone platform.
    Color tint = tintColor();
    context.drawImage(*shown, contentRect(contentMode(), shown->size(), rect), &tint);
}

}  // namespace ui
