#pragma once
// Image operations that turn logos, letters and shapes into the round,
// mirrored, tinted pictures on the sphere's markers: tint a shape, mirror it,
// lay one picture over another, fit it into a (round) square, wrap it in a
// layer, and prepare downloaded or letter logos the same way. Pure functions
// of their inputs (the download aside), safe on any queue.

#include <functional>
#include <memory>
#include <string>

#include "KestrovaViz/Export.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Text/Font.h"
#include "Platform/UI/Layout/Geometry.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Drawing/Layer.h"
#include "Platform/UI/Views/View.h"

namespace viz {

// The shape of the image (its alpha) filled with the colour; one pixel per
// point of the source at scale 1. None for an image without pixels.
KESTROVA_VIZ_API std::shared_ptr<ui::Image> maskWithColor(const ui::Image& image, const ui::Color& color);
// Mirrored left to right, at the source's scale.
KESTROVA_VIZ_API std::shared_ptr<ui::Image> flipped(const ui::Image& image);
// The top image stretched over the receiver, at the receiver's size and scale.
KESTROVA_VIZ_API std::shared_ptr<ui::Image> mergeWith(const ui::Image& image, const ui::Image& topImage);
// The image fitted so that its longer side is `dimension`, drawn inside
// `insets` and, when `rounded`, clipped to a circle. Only aspect fit is
// implemented; any other mode is a programming error.
KESTROVA_VIZ_API std::shared_ptr<ui::Image> resizeImage(const ui::Image& image, double dimension, bool opaque,
                                                        ui::ContentMode contentMode = ui::ContentMode::scaleAspectFit,
                                                        double insets = 0, bool rounded = false);
// A logo over an optional background, mirrored and fitted into a round square
// of the target width. None for an image of no width.
KESTROVA_VIZ_API std::shared_ptr<ui::Image> logoImage(const ui::Image& image, ui::Size targetSize,
                                                      const std::shared_ptr<ui::Image>& backgroundImage = nullptr,
                                                      double insets = 20.0, bool grayScale = false);
// A toned black-and-white version at scale 1; none for an image without pixels.
KESTROVA_VIZ_API std::shared_ptr<ui::Image> grayscale(const ui::Image& image);

// A layer that shows an image over its frame.
class KESTROVA_VIZ_API ImageContentsLayer final : public ui::Layer {
public:
    static std::shared_ptr<ImageContentsLayer> create() { return std::make_shared<ImageContentsLayer>(); }
    std::shared_ptr<ui::Image> contents;
    void drawContent(ui::GraphicsContext& context, const ui::Rect& bounds) const override;
};
// A layer of the image's point size showing it.
KESTROVA_VIZ_API std::shared_ptr<ImageContentsLayer> caLayer(const std::shared_ptr<ui::Image>& image);

// The text centred in the inset rectangle over a filled oval of the size.
KESTROVA_VIZ_API std::shared_ptr<ui::Image> imageWithLetter(const std::string& letter, ui::Size size,
                                                            const ui::Color& bgColor, const ui::Color& textColor,
                                                            const ui::EdgeInsets& insets, const ui::Font& font,
                                                            bool opaque = true);
// A letter on a disc, mirrored and fitted into a round square of the width.
KESTROVA_VIZ_API std::shared_ptr<ui::Image> createLetterLogoImage(
    const std::string& letter, ui::Size size, const ui::Font& font, double insets = 20.0,
    const ui::Color& backgroundColor = ui::Color::whiteColor(), const ui::Color& textColor = ui::Color::blackColor(),
    bool rounded = true);
// Downloads and decodes an image; the completion runs once, on the main queue,
// with none on any failure ("Error download …" on the console for transport errors).
KESTROVA_VIZ_API void imageFromServerURL(const std::string& urlString,
                                         std::function<void(std::shared_ptr<ui::Image>)> completionHandler);

}  // namespace viz
