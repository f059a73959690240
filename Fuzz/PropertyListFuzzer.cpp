// Property lists, XML and binary: any bytes give a value or the corrupt-data error, in bounded time and
// memory, and a value is always one that can be written out as JSON text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Platform/Foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto reading = platform::readPropertyList(std::span<const std::uint8_t>(data, size));
    if (reading.value.has_value() == reading.error.has_value()) std::abort();
    if (reading.value) {
        // Throws (and so fails the run) on text that is not UTF-8.
        (void)reading.value->dump();
    } else if (reading.error->code != platform::PropertyListReadCorruptError) {
        std::abort();
    }
    return 0;
}
