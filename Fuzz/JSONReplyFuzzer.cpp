// Service replies: any bytes are a JSON value or nothing; a value is read, searched and written to a
// redacted log line without recursion limits being hit, and the log line stays short.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "Kestrova/Core/Models/JSONText.h"

namespace {
bool isSecret(std::string_view key) { return key.size() == 1 && key[0] == 'p'; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto reply = JSONText::parse(text);
    if (!reply) return 0;
    // A NUL byte is never part of JSON text.
    if (std::memchr(data, 0, size) != nullptr) std::abort();
    (void)reply->isObject();
    (void)reply->member("p");
    constexpr std::size_t limit = 512;
    auto line = reply->logText(isSecret, limit);
    if (line.size() > limit + 64) std::abort();
    (void)reply->json();
    return 0;
}
