#pragma once
// An address (RFC 3986 URI reference), immutable once made. Made only by
// parsing, so every URL in hand is well formed; text that is not an address
// gives no URL. Relative references parse too: whether a scheme is usable is
// the loader's question (URLSession refuses anything but http and https).

#include <optional>
#include <string>
#include <string_view>

#include "Platform/Core/Export.h"
#include "Platform/Network/URLParts.h"

namespace platform {

class PLATFORM_CORE_API URL final {
public:
    // Nothing for empty text, characters outside the address grammar (spaces,
    // non-ASCII text that is not percent-encoded), malformed percent escapes
    // or a port above 65535.
    static std::optional<URL> fromString(std::string_view text);

    const std::string& absoluteString() const { return text_; }
    const std::optional<std::string>& scheme() const { return parts_.scheme; }
    // Percent-decoded, without the brackets of an IP literal.
    std::optional<std::string> host() const;
    std::optional<int> port() const { return parts_.port; }
    // Percent-decoded.
    std::string path() const;
    // As written, still percent-encoded.
    const std::optional<std::string>& query() const { return parts_.query; }
    const std::optional<std::string>& fragment() const { return parts_.fragment; }

    bool operator==(const URL& other) const { return text_ == other.text_; }

private:
    friend class URLComponents;
    URL(std::string text, detail::URLParts parts) : text_(std::move(text)), parts_(std::move(parts)) {}

    std::string text_;
    detail::URLParts parts_;
};

}  // namespace platform
