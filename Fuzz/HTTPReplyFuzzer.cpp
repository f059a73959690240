// The HTTP reply reader: header lines and body bytes as curl hands them over. Any reply is read or refused
// within the limits, and every field read can be looked up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Platform/Network/ReplyReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::size_t maximumBody = 4096;
    platform::detail::ReplyReader reader(maximumBody);
    // Lines up to the first empty one are the head; the rest is the body, in the pieces curl might use.
    std::size_t at = 0;
    bool reading = true;
    while (reading && at < input.size()) {
        auto end = input.find('\n', at);
        std::string_view line = input.substr(at, end == std::string_view::npos ? end : end + 1 - at);
        at = end == std::string_view::npos ? input.size() : end + 1;
        reading = reader.headerLine(line) && line != "\r\n" && line != "\n";
    }
    for (std::size_t piece = 1; at < input.size() && reader.bodyBytes(input.substr(at, piece)); piece *= 2) {
        at += piece;
    }
    if (reader.body().size() > maximumBody) std::abort();
    if (reader.headers().fields().size() > platform::detail::ReplyReader::maximumHeaderLines) std::abort();
    for (const auto& [name, value] : reader.headers().fields()) {
        if (!reader.headers().value(name)) std::abort();
    }
    (void)reader.headers().value("Content-Type");
    return 0;
}
