/*
 * Produces new images from existing ones by drawing into a renderer of the wanted size, and wraps
 * an image in a layer that draws it. The source images are only read, and the image functions
 * answer null for a null source, so their calls can be chained without checks in between.
 */
#include "Kestrova/Shared/Viz/MarkerImageDrawing.h"

#include "Platform/UI/BezierPath.h"
#include "Platform/UI/GraphicsContext.h"

namespace markerdrawing {

std::shared_ptr<ui::Image> maskWithColor(const std::shared_ptr<ui::Image>& image, const ui::Color& color) {
    if (!image) return nullptr;
    return image->tinted(color);
}

std::shared_ptr<ui::Image> flipped(const std::shared_ptr<ui::Image>& image) {
    if (!image) return nullptr;
    const auto size = image->size();
    return ui::ImageRenderer(size, image->scale()).image([&](ui::GraphicsContext& context) {
        // The shift must come before the mirroring: together they map x to width - x, while
        // mirroring alone would put the picture left of the canvas.
        context.translate(size.width, 0);
        context.scale(-1, 1);
        context.drawImage(*image, ui::Rect(0, 0, size.width, size.height));
    });
}

std::shared_ptr<ui::Image> mergeWith(const std::shared_ptr<ui::Image>& image, const std::shared_ptr<ui::Image>& top) {
    if (!image || !top) return nullptr;
    const auto size = image->size();
    return ui::ImageRenderer(size, image->scale()).image([&](ui::GraphicsContext& context) {
        const ui::Rect rect(0, 0, size.width, size.height);
        context.drawImage(*image, rect);
        context.drawImage(*top, rect);
    });
}

std::shared_ptr<ui::Image> resizeImage(const std::shared_ptr<ui::Image>& image, double dimension, bool opaque,
                                       double insets, bool rounded) {
    // The height check also guards the division below.
    if (!image || image->size().height <= 0) return nullptr;
    const double aspect = image->size().width / image->size().height;
    // The longer side gets the full dimension. With 50, a 200x100 image has aspect 2 and becomes
    // 50x25, while a 100x200 image becomes 25x50.
    const ui::Size output = aspect > 1 ? ui::Size{dimension, dimension / aspect} : ui::Size{dimension * aspect, dimension};
    const ui::Rect drawing(insets, insets, output.width - 2 * insets, output.height - 2 * insets);
    return ui::ImageRenderer(output, 1.0, opaque).image([&](ui::GraphicsContext& context) {
        // The radius is half the inset width, which makes a circle when the drawing area is
        // square.
        if (rounded) context.clip(ui::BezierPath::roundedRect(drawing, drawing.size.width / 2));
        context.drawImage(*image, drawing);
    });
}

ImageLayer::ImageLayer(std::shared_ptr<ui::Image> image) : contents_(std::move(image)) {
    // Without an image the frame keeps its default and drawContent draws nothing.
    if (contents_) frame = ui::Rect(0, 0, contents_->size().width, contents_->size().height);
}

void ImageLayer::drawContent(ui::GraphicsContext& context, const ui::Rect& bounds) const {
    if (contents_) context.drawImage(*contents_, bounds);
}

std::shared_ptr<ui::Layer> caLayer(const std::shared_ptr<ui::Image>& image) {
    return std::make_shared<ImageLayer>(image);
}

}  // namespace markerdrawing
