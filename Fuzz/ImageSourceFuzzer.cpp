// Images: any bytes give an image (or a source of frames) or null, in bounded time and memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Platform/UI/App/GuiApplication.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Drawing/ImageSource.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    platform::startGuiApplication(*argc, *argv, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    if (auto source = ui::ImageSource::create(bytes)) {
        // A source holds at least one frame; null is the answer for bytes without one.
        if (source->count() == 0) std::abort();
        for (std::size_t index = 0; index < source->count(); ++index) {
            if (auto frame = source->imageAtIndex(index)) (void)frame->pixelColor(0, 0);
            (void)source->gifPropertiesAtIndex(index);
        }
    }
    if (auto image = ui::Image::fromData(bytes)) (void)image->pixelColor(0, 0);
    return 0;
}
