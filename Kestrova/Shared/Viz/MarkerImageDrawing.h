#pragma once
// The image operations the marker image creator draws with: tint a shape, fit
// it round into a square, mirror it, stack two pictures, and wrap a finished
// picture in a layer. They mirror the sphere library's image helpers, which
// the library does not offer yet; the creator moves to those once it does.

#include <memory>

#include "Platform/UI/Color.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layer.h"

namespace markerdrawing {

// The shape's alpha filled with the colour (its alpha included); null for null.
std::shared_ptr<ui::Image> maskWithColor(const std::shared_ptr<ui::Image>& image, const ui::Color& color);
// Mirrored left to right.
std::shared_ptr<ui::Image> flipped(const std::shared_ptr<ui::Image>& image);
// `top` stretched over the receiver, at the receiver's size; null when either is null.
std::shared_ptr<ui::Image> mergeWith(const std::shared_ptr<ui::Image>& image, const std::shared_ptr<ui::Image>& top);
// Aspect fit into a `dimension` square on the longer side, drawn inset by
// `insets` on every side, clipped to a circle when `rounded`; null for null.
std::shared_ptr<ui::Image> resizeImage(const std::shared_ptr<ui::Image>& image, double dimension, bool opaque,
                                       double insets, bool rounded);

// A layer that shows an image over its frame.
class ImageLayer final : public ui::Layer {
public:
    explicit ImageLayer(std::shared_ptr<ui::Image> image);
    const std::shared_ptr<ui::Image>& contents() const { return contents_; }
    void drawContent(ui::GraphicsContext& context, const ui::Rect& bounds) const override;

private:
    std::shared_ptr<ui::Image> contents_;
};

// A new layer of the image's point size showing it.
std::shared_ptr<ui::Layer> caLayer(const std::shared_ptr<ui::Image>& image);

}  // namespace markerdrawing
