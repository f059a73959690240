/*
 * Draws the app's gradients and initials-style placeholders in code instead of loading them from
 * files. The named gradients differ only in colours and direction and go through
 * imageWithGradient, which keeps every image it draws in a list guarded by a mutex. Placeholders
 * are drawn anew on each call and put straight into the image view.
 */
#include "Kestrova/UI/Extensions/GeneratedImages.h"

#include <mutex>
#include <vector>

#include "Kestrova/UI/Extensions/ColorExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Text/AttributedString.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Views/Label.h"

namespace {
// Gives the same components for the same input, so a repeated call finds its gradient by exact
// colour comparison.
ui::Color imageRgb255(double red, double green, double blue) {
    return ui::Color::rgba(static_cast<float>(red / 255.0), static_cast<float>(green / 255.0),
                           static_cast<float>(blue / 255.0), 1);
}
}  // namespace

// Screens ask for their gradients every time they appear; each is drawn once for the screen's size and kept.
std::shared_ptr<ui::Image> imageWithGradient(const ui::Color& startColor, const ui::Color& endColor,
                                             bool horizontally) {
    ui::Size size = ui::Application::shared().deviceProfile().screenSize;
    // Without a screen size there is nothing to draw on, so callers must be ready for null.
    if (size.width <= 0 || size.height <= 0) return nullptr;
    struct Drawn {
        ui::Color start, end;
        bool horizontally;
        ui::Size size;
        std::shared_ptr<ui::Image> image;
    };
    // Entries are never removed: each new combination of colours, direction and size adds a
    // full-screen image for the life of the process.
    static std::mutex mutex;
    static std::vector<Drawn> drawn;
    {
        // The lock covers only the search, so drawing does not hold up other callers. Two threads
        // that miss at once both draw and both append; later searches return the entry that was
        // added first.
        std::lock_guard lock(mutex);
        for (const auto& entry : drawn)
            if (entry.start == startColor && entry.end == endColor && entry.horizontally == horizontally &&
                entry.size == size)
                return entry.image;
    }
    // The line runs through the middle of the screen: on 375 by 667 points a horizontal gradient
    // goes from (0, 333.5) to (375, 333.5), a vertical one from (187.5, 0) to (187.5, 667).
    ui::Point start = horizontally ? ui::Point{0, size.height / 2} : ui::Point{size.width / 2, 0};
    ui::Point end = horizontally ? ui::Point{size.width, size.height / 2} : ui::Point{size.width / 2, size.height};
    auto image = ui::ImageRenderer(size, 1.0).image([&](ui::GraphicsContext& context) {
        context.drawLinearGradient({startColor, endColor}, {}, start, end);
    });
    std::lock_guard lock(mutex);
    drawn.push_back({startColor, endColor, horizontally, size, image});
    return image;
}

std::shared_ptr<ui::Image> setBlueNavBarGradient() {
    return imageWithGradient(imageRgb255(41, 60, 149), palette::ui1(), true);
}

std::shared_ptr<ui::Image> setBlueBackgroundGradient() {
    return imageWithGradient(imageRgb255(0, 8, 55), imageRgb255(41, 60, 159), false);
}

std::shared_ptr<ui::Image> setBlueStatusBarOverlayGradient() {
    return imageWithGradient(imageRgb255(24, 35, 88), imageRgb255(0, 5, 35), true);
}

std::shared_ptr<ui::Image> setRedNavBarGradient() {
    return imageWithGradient(imageRgb255(20, 9, 65), imageRgb255(115, 5, 38), true);
}

std::shared_ptr<ui::Image> setRedNavBarGradientForBreachDetails() {
    return imageWithGradient(ui::Color::rgba(0.38892657f, 0.0240696f, 0.16470036f, 1),
                             ui::Color::rgba(0.40463248f, 0.020244911f, 0.16079491f, 1), false);
}

std::shared_ptr<ui::Image> placeHolderImage(const std::string& text, ui::ImageView& imageView) {
    auto label = ui::Label::create();
    // The label is never put on screen; it serves only to lay out and paint the text, so its frame
    // must match the 18 by 18 renderer below.
    label->setFrame({0, 0, 18, 18});
    label->setTextColor(ui::Color::whiteColor());
    label->setTextAlignment(ui::TextAlignment::center);
    label->setBackgroundColor(imageRgb255(69, 187, 229));
    ui::TextAttributes attributes;
    attributes.font = appFont(DefaultFont::medium, 10);
    label->setAttributedText(ui::AttributedString(text, attributes));
    auto image = ui::ImageRenderer({18, 18}, 1.0).image([&](ui::GraphicsContext& context) { label->render(context); });
    imageView.setImage(image);
    makeCircle(imageView);
    return imageView.image();
}

std::shared_ptr<ui::Image> color(const ui::Image& image, const ui::Color& color) { return image.tinted(color); }
