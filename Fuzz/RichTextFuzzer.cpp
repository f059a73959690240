// Rich text: any bytes give styled text or nothing, in bounded time and memory.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Platform/UI/App/GuiApplication.h"
#include "Platform/UI/Text/RichTextReader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Fonts need the application object.
    platform::startGuiApplication(*argc, *argv, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto text = platform::RichTextReader::read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (text) (void)text->length();
    return 0;
}
