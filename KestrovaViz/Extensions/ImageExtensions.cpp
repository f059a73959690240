/*
 * Each drawing operation here renders into a new image and leaves its inputs untouched. The two
 * logo builders chain these operations: they first compose a picture, then mirror it, and finally
 * fit and clip it through resizeImage. A null from a composing or mirroring step ends the chain,
 * so callers must expect null. The download shares no state with the drawing code and hands its
 * result to a callback.
 */
#include "KestrovaViz/Extensions/ImageExtensions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Platform/Core/Console.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Network/URL.h"
#include "Platform/Network/URLSession.h"
#include "Platform/UI/Drawing/GraphicsContext.h"

namespace viz {

namespace {

// Tests the pixel counts rather than the point size, which is a separate measure.
bool hasPixels(const ui::Image& image) { return image.pixelWidth() > 0 && image.pixelHeight() > 0; }

// The scale of images the library renders, as the platform renderer's default format gives it.
constexpr double rendererScale = 1.0;

}  // namespace

std::shared_ptr<ui::Image> maskWithColor(const ui::Image& image, const ui::Color& color) {
    if (!hasPixels(image)) return nullptr;
    // Whole points only: a source of 10.6 by 4.2 points gives a 10 by 4 canvas, and a side shorter
    // than one point floors to 0 and is refused below.
    const double width = std::floor(image.size().width);
    const double height = std::floor(image.size().height);
    if (width <= 0 || height <= 0) return nullptr;
    auto tinted = image.tinted(color);
    if (!tinted) return nullptr;
    return ui::ImageRenderer({width, height}, 1.0).image([&](ui::GraphicsContext& context) {
        context.drawImage(*tinted, {0, 0, width, height});
    });
}

std::shared_ptr<ui::Image> flipped(const ui::Image& image) {
    const auto size = image.size();
    return ui::ImageRenderer(size, image.scale()).image([&](ui::GraphicsContext& context) {
        // The shift and the flip together send x to width - x, so at width 100 a point at 30 lands
        // at 70. Without the shift the mirrored picture would fall left of the canvas.
        context.translate(size.width, 0);
        context.scale(-1, 1);
        context.drawImage(image, {0, 0, size.width, size.height});
    });
}

std::shared_ptr<ui::Image> mergeWith(const ui::Image& image, const ui::Image& topImage) {
    const auto size = image.size();
    return ui::ImageRenderer(size, image.scale()).image([&](ui::GraphicsContext& context) {
        // The base goes down first so that the top image covers it. Both fill the same rectangle,
        // so a top image of other proportions is stretched.
        context.drawImage(image, {0, 0, size.width, size.height});
        context.drawImage(topImage, {0, 0, size.width, size.height});
    });
}

std::shared_ptr<ui::Image> resizeImage(const ui::Image& image, double dimension, bool opaque,
                                       ui::ContentMode contentMode, double insets, bool rounded) {
    // An unsupported mode ends the process instead of returning null, so callers cannot recover
    // from it.
    if (contentMode != ui::ContentMode::scaleAspectFit) {
        std::fprintf(stderr, "UIIMage.resizeToFit(): FATAL: Unimplemented ContentMode\n");
        std::fflush(stderr);
        std::abort();
    }
    const auto size = image.size();
    const double aspect = size.width / size.height;
    // The longer side becomes `dimension`. With 50, a 200 by 100 image has aspect 2 and gives 50
    // by 25, while 100 by 200 gives 25 by 50; a square takes the second branch and gives 50 by 50.
    ui::Size output = aspect > 1 ? ui::Size{dimension, dimension / aspect} : ui::Size{dimension * aspect, dimension};
    // The inset is taken off at both ends: a 100 by 100 output with insets of 20 draws into 60 by
    // 60 at (20, 20). It must stay below half the shorter side for any area to remain.
    const ui::Rect drawing{insets, insets, output.width - 2 * insets, output.height - 2 * insets};
    return ui::ImageRenderer(output, rendererScale, opaque).image([&](ui::GraphicsContext& context) {
        // The clip has to be set before drawing, since it only limits what is drawn afterwards. A
        // radius of half the width makes a square rectangle a circle.
        if (rounded) context.clip(ui::BezierPath::roundedRect(drawing, drawing.width() / 2));
        context.drawImage(image, drawing);
    });
}

std::shared_ptr<ui::Image> logoImage(const ui::Image& image, ui::Size targetSize,
                                     const std::shared_ptr<ui::Image>& backgroundImage, double insets, bool grayScale) {
    if (image.size().width <= 0) return nullptr;
    std::shared_ptr<ui::Image> gray;
    if (grayScale) gray = grayscale(image);
    // `working` owns nothing; `gray` and `merged` keep their images alive until the function
    // returns. If no grey version could be made, the original image is used.
    const ui::Image* working = gray ? gray.get() : &image;
    std::shared_ptr<ui::Image> merged;
    if (backgroundImage) {
        // The background is the base here, so the merged picture takes its size and scale and the
        // logo is stretched to fit.
        merged = mergeWith(*backgroundImage, *working);
        if (!merged) return nullptr;
        working = merged.get();
    }
    auto mirrored = flipped(*working);
    if (!mirrored) return nullptr;
    return resizeImage(*mirrored, targetSize.width, false, ui::ContentMode::scaleAspectFit, insets, true);
}

std::shared_ptr<ui::Image> grayscale(const ui::Image& image) {
    if (!hasPixels(image)) return nullptr;
    const int width = image.pixelWidth();
    const int height = image.pixelHeight();
    // One point per source pixel: an image of 20 points at scale 2 comes out 40 points wide.
    return ui::ImageRenderer({static_cast<double>(width), static_cast<double>(height)}, 1.0)
        .image([&](ui::GraphicsContext& context) {
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const auto pixel = image.pixelColor(x, y);
                    if (pixel.alpha <= 0) continue;
                    // Luminance, then a gentle contrast curve: a toned black and white.
                    const double luminance = 0.2126 * pixel.red + 0.7152 * pixel.green + 0.0722 * pixel.blue;
                    // The curve keeps 0, 0.5 and 1 in place, darkens values below the middle and
                    // lightens those above. The fill averages it with the plain luminance, which
                    // halves the effect: 0.25 is toned to about 0.156 and drawn as about 0.203.
                    const double toned = luminance * luminance * (3 - 2 * luminance);
                    context.fill({static_cast<double>(x), static_cast<double>(y), 1, 1},
                                 ui::Color::white(0.5 * (luminance + toned), pixel.alpha));
                }
            }
        });
}

void ImageContentsLayer::drawContent(ui::GraphicsContext& context, const ui::Rect& bounds) const {
    if (contents) context.drawImage(*contents, bounds);
}

// The result is a layer even for a null image, which then keeps its default frame. An image
// without pixels sets the frame but leaves the contents empty.
std::shared_ptr<ImageContentsLayer> caLayer(const std::shared_ptr<ui::Image>& image) {
    auto layer = ImageContentsLayer::create();
    if (!image) return layer;
    layer->frame = {0, 0, image->size().width, image->size().height};
    if (hasPixels(*image)) layer->contents = image;
    return layer;
}

std::shared_ptr<ui::Image> imageWithLetter(const std::string& letter, ui::Size size, const ui::Color& bgColor,
                                           const ui::Color& textColor, const ui::EdgeInsets& insets,
                                           const ui::Font& font, bool opaque) {
    ui::Rect textRect{insets.left, insets.top, size.width - insets.left - insets.right,
                      size.height - insets.top - insets.bottom};
    // Insets that use up a whole side, such as 20 left and 20 right of a width of 40, fall back to
    // a 10 by 10 rectangle at the origin.
    if (textRect.width() <= 0 || textRect.height() <= 0) textRect = {0, 0, 10, 10};
    // Measured by laying the text out in a throwaway context of the rectangle's width.
    double textHeight = 0;
    // Only the returned height matters, so a one-point canvas is enough and its image is dropped.
    // The height limit of 1e6 leaves room for wrapped lines.
    ui::ImageRenderer({1, 1}).image([&](ui::GraphicsContext& context) {
        textHeight =
            context.drawText(letter, {0, 0, textRect.width(), 1e6}, font, textColor, ui::TextAlignment::center).height;
    });
    return ui::ImageRenderer(size, rendererScale, opaque).image([&](ui::GraphicsContext& context) {
        context.fillEllipse({0, 0, size.width, size.height}, bgColor);
        // Half the spare height goes above the text: a rectangle at y 10, 60 high, with text 20
        // high starts it at 30. Text taller than the rectangle sticks out equally at both ends.
        context.drawText(
            letter, {textRect.x(), textRect.y() + (textRect.height() - textHeight) / 2, textRect.width(), textHeight},
            font, textColor, ui::TextAlignment::center);
    });
}

std::shared_ptr<ui::Image> createLetterLogoImage(const std::string& letter, ui::Size size, const ui::Font& font,
                                                 double insets, const ui::Color& backgroundColor,
                                                 const ui::Color& textColor, bool rounded) {
    // The letter is drawn without insets; `insets` applies only in the final fit, where it shrinks
    // disc and letter together.
    auto letterImage = imageWithLetter(letter, size, backgroundColor, textColor, {}, font, false);
    if (!letterImage) return nullptr;
    auto mirrored = flipped(*letterImage);
    if (!mirrored) return nullptr;
    return resizeImage(*mirrored, size.width, false, ui::ContentMode::scaleAspectFit, insets, rounded);
}

void imageFromServerURL(const std::string& urlString,
                        std::function<void(std::shared_ptr<ui::Image>)> completionHandler) {
    auto url = platform::URL::fromString(urlString);
    if (!url) {
        // A text that is no address fails like a download that found nothing.
        platform::consoleLine("Error download " + urlString + " is not a valid address");
        // Queued rather than called directly, so the handler does not run inside this call.
        platform::DispatchQueue::main().async([completionHandler] {
            if (completionHandler) completionHandler(nullptr);
        });
        return;
    }
    // The handler is captured by value because the request can outlive this call.
    auto task = platform::URLSession::shared().dataTask(
        *url, [completionHandler](std::string body, const std::optional<platform::HTTPURLResponse>&,
                                  std::optional<platform::Error> error) {
            if (error) {
                platform::consoleLine("Error download " + error->localizedDescription);
                if (completionHandler) completionHandler(nullptr);
                return;
            }
            std::vector<std::uint8_t> bytes(body.begin(), body.end());
            if (completionHandler) completionHandler(ui::Image::fromData(bytes));
        });
    task->resume();
}

}  // namespace viz
