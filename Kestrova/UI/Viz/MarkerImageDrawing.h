#pragma once
// The sphere library's image helpers as the marker image creator uses them:
// on images that may be missing (an asset that failed to load), where a
// missing input gives a missing result that the creator then declines to
// cache, instead of a picture drawn from nothing.

#include <memory>

#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Drawing/Layer.h"

namespace markerdrawing {

// The shape's alpha filled with the colour (its alpha included).
std::shared_ptr<ui::Image> maskWithColor(const std::shared_ptr<ui::Image>& image, const ui::Color& color);
// Mirrored left to right.
std::shared_ptr<ui::Image> flipped(const std::shared_ptr<ui::Image>& image);
// `top` stretched over the receiver, at the receiver's size; null when either is null.
std::shared_ptr<ui::Image> mergeWith(const std::shared_ptr<ui::Image>& image, const std::shared_ptr<ui::Image>& top);
// Aspect fit into a `dimension` square on the longer side, drawn inset by
// `insets` on every side, clipped to a circle when `rounded`; null as well for
// an image of no height.
std::shared_ptr<ui::Image> resizeImage(const std::shared_ptr<ui::Image>& image, double dimension, bool opaque,
                                       double insets, bool rounded);
// A new layer of the image's point size showing it.
std::shared_ptr<ui::Layer> caLayer(const std::shared_ptr<ui::Image>& image);

}  // namespace markerdrawing
