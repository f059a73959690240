#pragma once
// The pieces of an address as RFC 3986 splits them, kept percent-encoded as
// they appear in the text. Internal to URL and URLComponents.

#include <optional>
#include <string>
#include <string_view>

namespace platform::detail {

struct URLParts {
    std::optional<std::string> scheme;
    bool hasAuthority = false;
    std::optional<std::string> user;      // percent-encoded
    std::optional<std::string> password;  // percent-encoded
    std::string host;                     // percent-encoded; an IP literal keeps its brackets
    std::optional<int> port;
    std::string path;                     // percent-encoded
    std::optional<std::string> query;     // percent-encoded
    std::optional<std::string> fragment;  // percent-encoded

    bool operator==(const URLParts&) const = default;
};

// Parses a URI reference (absolute or relative). Any character outside the
// grammar, a malformed percent escape or a port above 65535 gives nullopt.
std::optional<URLParts> parseURLReference(std::string_view text);
// The text of the parts, or nullopt when they cannot form an address (an
// invalid scheme, a relative path after an authority, "//" opening a path
// without one, or a colon in the first segment of a scheme-less path).
std::optional<std::string> composeURL(const URLParts& parts);

// `unreserved` keeps only letters, digits and "-._~": the form encoding of request bodies.
enum class URLCharacters { host, path, queryItem, fragment, unreserved };
// Percent-encodes every byte that may not stand as itself in that part.
std::string percentEncode(std::string_view text, URLCharacters allowed);
// Decodes %XX escapes. A malformed escape stays as written; when the decoded
// bytes are not valid UTF-8 the text is returned still encoded, so callers
// always get valid UTF-8 text.
std::string percentDecode(std::string_view text);

}  // namespace platform::detail
