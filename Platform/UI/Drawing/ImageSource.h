#pragma once
// The frames of an image file's bytes, one by one, with the timing a GIF gives each frame, for code that
// builds its own animation from them. ui::Image::fromData decodes the same bytes into one ready animation.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/App/Export.h"

namespace ui {

class PLATFORM_UI_API ImageSource final {
public:
    // A GIF frame's display time in seconds, from its graphic control block. The unclamped time is what
    // the file says; the clamped time reads a delay under 0.011 s as 0.1 s, as browsers show such frames.
    struct GIFProperties {
        std::optional<double> delayTime;
        std::optional<double> unclampedDelayTime;
        bool operator==(const GIFProperties&) const = default;
    };

    // Null when the bytes are no image Qt can read, no frame of them decodes, or the frames together would
    // take more pixels than any picture the app shows (see detail::PixelBudget).
    static std::shared_ptr<ImageSource> create(const std::vector<std::uint8_t>& data);

    std::size_t count() const { return frames_.size(); }
    // The frame at the index, at scale 1; null when it cannot be decoded or the index is out of range.
    std::shared_ptr<Image> imageAtIndex(std::size_t index) const;
    // Nothing for an index out of range or a source that is not a GIF; a GIF frame without a control block
    // has no times.
    std::optional<GIFProperties> gifPropertiesAtIndex(std::size_t index) const;

    ImageSource(std::vector<std::shared_ptr<Image>> frames, std::optional<std::vector<GIFProperties>> gif);

private:
    std::vector<std::shared_ptr<Image>> frames_;
    std::optional<std::vector<GIFProperties>> gif_;
};

}  // namespace ui
