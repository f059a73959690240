/*
 * Keeps the text as given beside its still-encoded parts: absoluteString() and equality use that
 * text, while host() and path() decode their part afresh on each call.
 */
#include "Platform/Network/URL.h"

namespace platform {

std::optional<URL> URL::fromString(std::string_view text) {
    auto parts = detail::parseURLReference(text);
    if (!parts) return std::nullopt;
    return URL(std::string(text), std::move(*parts));
}

std::optional<std::string> URL::host() const {
    if (!parts_.hasAuthority) return std::nullopt;
    const auto& host = parts_.host;
    if (host.size() >= 2 && host.front() == '[') return host.substr(1, host.size() - 2);
    return detail::percentDecode(host);
}

std::string URL::path() const { return detail::percentDecode(parts_.path); }

}  // namespace platform
