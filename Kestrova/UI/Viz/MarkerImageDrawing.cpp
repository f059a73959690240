/*
 * Checks image pointers before passing the images by reference to the sphere library, so a missing
 * image yields null instead of being dereferenced. Results can therefore be fed straight into the
 * next call.
 */
#include "Kestrova/UI/Viz/MarkerImageDrawing.h"

#include "KestrovaViz/Extensions/ImageExtensions.h"

namespace markerdrawing {

std::shared_ptr<ui::Image> maskWithColor(const std::shared_ptr<ui::Image>& image, const ui::Color& color) {
    return image ? viz::maskWithColor(*image, color) : nullptr;
}

std::shared_ptr<ui::Image> flipped(const std::shared_ptr<ui::Image>& image) {
    return image ? viz::flipped(*image) : nullptr;
}

std::shared_ptr<ui::Image> mergeWith(const std::shared_ptr<ui::Image>& image, const std::shared_ptr<ui::Image>& top) {
    return image && top ? viz::mergeWith(*image, *top) : nullptr;
}

std::shared_ptr<ui::Image> resizeImage(const std::shared_ptr<ui::Image>& image, double dimension, bool opaque,
                                       double insets, bool rounded) {
    // The library's fit divides by the height.
    if (!image || image->size().height <= 0) return nullptr;
    // The content mode is fixed to aspect fit, so callers choose only size, opacity, insets and
    // rounding.
    return viz::resizeImage(*image, dimension, opaque, ui::ContentMode::scaleAspectFit, insets, rounded);
}

// The pointer goes to the library as it is, without a check here.
std::shared_ptr<ui::Layer> caLayer(const std::shared_ptr<ui::Image>& image) { return viz::caLayer(image); }

}  // namespace markerdrawing
