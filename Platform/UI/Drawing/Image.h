#pragma once
// An immutable bitmap image with a scale (pixels per point), decoded from PNG,
// JPEG or GIF bytes, a file or a named asset of the app's resources; animated
// GIFs keep their frames and delays. Images are shared and never change after
// creation: tinting or a new rendering mode gives a new image over the same
// pixels. Not for drawing into: use an ImageRenderer.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/App/Export.h"
#include "Platform/UI/Layout/Geometry.h"

namespace ui {

namespace detail {
struct ImageData;
}

class PLATFORM_UI_API Image final {
public:
    // Template images draw only their alpha, in the tint colour of whoever shows them.
    enum class RenderingMode { automatic, alwaysOriginal, alwaysTemplate };

    // A named asset from the resource folder beside the executable: "<name>@2x.png",
    // "<name>@3x.png", "<name>.png", ".jpg", ".jpeg", ".gif", also in its "Images"
    // subfolder. Decoded once and shared; null when there is no such asset.
    static std::shared_ptr<Image> named(const std::string& name);
    // Null when the bytes are no image Qt can decode.
    static std::shared_ptr<Image> fromData(const std::vector<std::uint8_t>& bytes, double scale = 1.0);
    static std::shared_ptr<Image> fromFile(const std::filesystem::path& path);
    // An animated image showing `frames` in turn over `duration` seconds.
    static std::shared_ptr<Image> animated(std::vector<std::shared_ptr<Image>> frames, double duration);
    // A blank (transparent or filled) image, mostly for tests and placeholders.
    static std::shared_ptr<Image> filled(Size size, const Color& color, double scale = 1.0);

    // The folder named assets are read from (`<exe dir>/Resources` unless set).
    static std::filesystem::path resourceFolder();
    static void setResourceFolder(const std::filesystem::path& folder);

    Size size() const;  // points
    double scale() const;
    int pixelWidth() const;
    int pixelHeight() const;
    RenderingMode renderingMode() const;
    std::shared_ptr<Image> withRenderingMode(RenderingMode mode) const;
    // The image's alpha filled with `color` (what a template image looks like when tinted).
    std::shared_ptr<Image> tinted(const Color& color) const;
    // The colour of one pixel (pixel coordinates); clear outside the image.
    Color pixelColor(int x, int y) const;

    // Animated images: the frames (empty for a still image) and the total duration.
    const std::vector<std::shared_ptr<Image>>& frames() const;
    double duration() const;

    // The asset a named image was read from (kept by its tinted and re-moded copies); empty for any other.
    const std::string& assetName() const;

    // PNG bytes of the pixels; empty on failure.
    std::vector<std::uint8_t> pngData() const;
    std::vector<std::uint8_t> jpegData(double quality) const;
    bool writePNG(const std::filesystem::path& path) const;

    explicit Image(std::shared_ptr<detail::ImageData> data);
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    ~Image();

    const detail::ImageData& data() const { return *data_; }

private:
    std::shared_ptr<detail::ImageData> data_;
};

}  // namespace ui
