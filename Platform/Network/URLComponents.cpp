/*
 * Edits an address held as percent-encoded parts. The setters encode plain text into parts_ and
 * the getters decode it again, without judging whether the pieces fit together, so a half-built
 * state between two setters is fine. That judgement waits for string(), which composes the parts
 * and may give nothing; url() then parses the composed text into a URL.
 */
#include "Platform/Network/URLComponents.h"

namespace platform {

using detail::percentDecode;
using detail::percentEncode;
using detail::URLCharacters;

std::optional<URLComponents> URLComponents::fromString(std::string_view text) {
    auto url = URL::fromString(text);
    if (!url) return std::nullopt;
    return URLComponents(*url);
}

std::optional<std::string> URLComponents::host() const {
    if (!parts_.hasAuthority) return std::nullopt;
    const auto& host = parts_.host;
    if (host.size() >= 2 && host.front() == '[') return host.substr(1, host.size() - 2);
    return percentDecode(host);
}

void URLComponents::setHost(const std::optional<std::string>& host) {
    if (!host) {
        parts_.host.clear();
        parts_.hasAuthority = parts_.port || parts_.user;
        return;
    }
    parts_.hasAuthority = true;
    // A colon only appears in an IPv6 literal, which travels in brackets.
    parts_.host = host->find(':') != std::string::npos ? "[" + *host + "]" : percentEncode(*host, URLCharacters::host);
}

void URLComponents::setPort(std::optional<int> port) {
    parts_.port = port;
    // A port can only be written inside an authority, so setting one creates it; clearing the port
    // leaves the flag as it was.
    if (port) parts_.hasAuthority = true;
}

std::string URLComponents::path() const { return percentDecode(parts_.path); }

// The input counts as plain text, so "%" is encoded too: "a%20b" is stored as "a%2520b" and path()
// gives "a%20b" back.
void URLComponents::setPath(std::string_view path) { parts_.path = percentEncode(path, URLCharacters::path); }

std::optional<std::vector<URLQueryItem>> URLComponents::queryItems() const {
    if (!parts_.query) return std::nullopt;
    std::vector<URLQueryItem> items;
    const std::string& query = *parts_.query;
    // Without this return the loop would add one item with an empty name.
    if (query.empty()) return items;
    std::size_t start = 0;
    for (;;) {
        auto end = query.find('&', start);
        std::string_view piece =
            std::string_view(query).substr(start, end == std::string::npos ? std::string::npos : end - start);
        auto equals = piece.find('=');
        if (equals == std::string_view::npos) {
            items.push_back({percentDecode(piece), std::nullopt});
        } else {
            // Splitting comes before decoding, so an encoded delimiter stays inside its half:
            // "a%3Db=c=d" gives the name "a=b" and the value "c=d".
            items.push_back({percentDecode(piece.substr(0, equals)), percentDecode(piece.substr(equals + 1))});
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return items;
}

void URLComponents::setQueryItems(const std::optional<std::vector<URLQueryItem>>& items) {
    if (!items) {
        parts_.query.reset();
        return;
    }
    std::string query;
    for (std::size_t i = 0; i < items->size(); ++i) {
        const auto& item = (*items)[i];
        if (i > 0) query += '&';
        query += percentEncode(item.name, URLCharacters::queryItem);
        // An absent value writes just "name", an empty one "name=", and queryItems() keeps the two
        // apart.
        if (!item.value) continue;
        // Appended in two steps: gcc 12 takes "=" + a temporary string for a copy beyond any object's size.
        query += '=';
        query += percentEncode(*item.value, URLCharacters::queryItem);
    }
    parts_.query = std::move(query);
}

std::optional<std::string> URLComponents::fragment() const {
    if (!parts_.fragment) return std::nullopt;
    return percentDecode(*parts_.fragment);
}

void URLComponents::setFragment(const std::optional<std::string>& fragment) {
    if (!fragment) {
        parts_.fragment.reset();
        return;
    }
    parts_.fragment = percentEncode(*fragment, URLCharacters::fragment);
}

std::optional<URL> URLComponents::url() const {
    auto text = string();
    if (!text) return std::nullopt;
    return URL::fromString(*text);
}

std::optional<std::string> URLComponents::string() const { return detail::composeURL(parts_); }

}  // namespace platform
