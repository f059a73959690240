#pragma once
// Builds and takes apart addresses piece by piece: the query as an ordered
// list of name/value items, each percent-encoded on the way in and decoded on
// the way out. Setters take plain text and encode it; `url()` tells whether
// the pieces form an address at all.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Core/Export.h"
#include "Platform/Network/URL.h"
#include "Platform/Network/URLParts.h"

namespace platform {

// One query item: "name=value", or a bare "name" when the value is absent.
struct PLATFORM_CORE_API URLQueryItem {
    std::string name;
    std::optional<std::string> value;

    bool operator==(const URLQueryItem&) const = default;
};

class PLATFORM_CORE_API URLComponents final {
public:
    URLComponents() = default;
    explicit URLComponents(const URL& url) : parts_(url.parts_) {}
    // Nothing when the text is not an address (see URL::fromString).
    static std::optional<URLComponents> fromString(std::string_view text);

    const std::optional<std::string>& scheme() const { return parts_.scheme; }
    void setScheme(std::optional<std::string> scheme) { parts_.scheme = std::move(scheme); }

    // Percent-decoded; nothing when the address has no authority.
    std::optional<std::string> host() const;
    void setHost(const std::optional<std::string>& host);

    const std::optional<int>& port() const { return parts_.port; }
    void setPort(std::optional<int> port);

    // Percent-decoded.
    std::string path() const;
    void setPath(std::string_view path);
    const std::string& percentEncodedPath() const { return parts_.path; }

    const std::optional<std::string>& percentEncodedQuery() const { return parts_.query; }
    // The query split at "&", each piece at its first "=", both halves
    // percent-decoded ("+" stays "+"). Nothing when there is no query; an
    // empty query gives no items.
    std::optional<std::vector<URLQueryItem>> queryItems() const;
    // Nothing removes the query; an empty list leaves an empty one ("?").
    void setQueryItems(const std::optional<std::vector<URLQueryItem>>& items);

    // Percent-decoded.
    std::optional<std::string> fragment() const;
    void setFragment(const std::optional<std::string>& fragment);

    // The address these pieces form, or nothing when they form none.
    std::optional<URL> url() const;
    std::optional<std::string> string() const;

    bool operator==(const URLComponents&) const = default;

private:
    detail::URLParts parts_;
};

}  // namespace platform
