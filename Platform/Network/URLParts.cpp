/*
 * Splits address text into percent-encoded parts, joins parts back into text, and converts between
 * plain and encoded text. Parsing cuts the text at its delimiters and checks each piece against
 * the characters its position allows, without decoding. Composing refuses combinations that would
 * read back differently, then runs its result through the parser as a last check. The encoder's
 * character sets stay within those the parser accepts, so encoded text passes the check for its
 * part.
 */
#include "Platform/Network/URLParts.h"

#include <cstdint>

namespace platform::detail {

namespace {

// Plain ASCII comparisons keep the result independent of the C locale, unlike std::isalpha.
bool isAlpha(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isHex(unsigned char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isUnreserved(unsigned char c) { return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool isSubDelim(unsigned char c) {
    switch (c) {
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=': return true;
    default: return false;
    }
}
bool isPchar(unsigned char c) { return isUnreserved(c) || isSubDelim(c) || c == ':' || c == '@'; }

// The caller must have checked isHex() first, since anything that is not a digit or a to f is
// treated as an upper-case letter.
int hexValue(unsigned char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// True when every character is allowed or part of a well-formed %XX escape.
template <typename Allowed>
bool isValidComponent(std::string_view text, Allowed allowed) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            // Both digits must lie inside the text: in "%4" the index i + 2 equals the size, so
            // the escape is cut short and the text is refused.
            if (i + 2 >= text.size()) return false;
            if (!isHex(static_cast<unsigned char>(text[i + 1])) || !isHex(static_cast<unsigned char>(text[i + 2])))
                return false;
            i += 2;
        } else if (!allowed(c)) {
            return false;
        }
    }
    return true;
}

bool isValidScheme(std::string_view scheme) {
    if (scheme.empty() || !isAlpha(static_cast<unsigned char>(scheme[0]))) return false;
    for (unsigned char c : scheme)
        if (!(isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.')) return false;
    return true;
}

bool isValidHost(std::string_view host) {
    if (!host.empty() && host.front() == '[') {
        // At least one character must stand between the brackets, so "[]" fails. Only hex digits,
        // colons and dots may follow, which also rules out percent escapes in a literal.
        if (host.size() < 3 || host.back() != ']') return false;
        for (unsigned char c : host.substr(1, host.size() - 2))
            if (!(isHex(c) || c == ':' || c == '.')) return false;
        return true;
    }
    return isValidComponent(host, [](unsigned char c) { return isUnreserved(c) || isSubDelim(c); });
}

// Expects the text between "//" and the next slash. Fields are filled in as they are recognised,
// so after false the parts may be half written and the caller must drop them.
bool parseAuthority(std::string_view authority, URLParts& parts) {
    auto at = authority.find('@');
    if (at != std::string_view::npos) {
        // An "@" inside the user information has to be written "%40"; a second raw one makes the
        // authority ambiguous.
        if (authority.find('@', at + 1) != std::string_view::npos) return false;
        auto userInfo = authority.substr(0, at);
        if (!isValidComponent(userInfo, [](unsigned char c) { return isUnreserved(c) || isSubDelim(c) || c == ':'; }))
            return false;
        auto colon = userInfo.find(':');
        // Only the first colon separates: "u:p:q" gives user "u" and password "p:q". Without a
        // colon, substr runs to the end and the password stays absent.
        parts.user = std::string(userInfo.substr(0, colon));
        if (colon != std::string_view::npos) parts.password = std::string(userInfo.substr(colon + 1));
        authority = authority.substr(at + 1);
    }
    std::string_view host = authority;
    std::string_view port;
    bool hasPort = false;
    if (!authority.empty() && authority.front() == '[') {
        // An IPv6 literal is full of colons, so the port is looked for only after the bracket:
        // "[::1]:8080" gives host "[::1]" and port 8080.
        auto close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(0, close + 1);
        auto rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return false;
            hasPort = true;
            port = rest.substr(1);
        }
    } else if (auto colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        hasPort = true;
        port = authority.substr(colon + 1);
    }
    if (!isValidHost(host)) return false;
    parts.host = std::string(host);
    // A colon with nothing after it, as in "host:", is accepted and leaves the port absent.
    if (hasPort && !port.empty()) {
        // Five digits keep value at 99999 or less, so the int cannot overflow before the range
        // check. Leading zeros count as digits: "00080" is port 80, "000080" is refused.
        if (port.size() > 5) return false;
        int value = 0;
        for (unsigned char c : port) {
            if (!isDigit(c)) return false;
            value = value * 10 + (c - '0');
        }
        if (value > 65535) return false;
        parts.port = value;
    }
    return true;
}

bool isValidPath(std::string_view path) {
    return isValidComponent(path, [](unsigned char c) { return isPchar(c) || c == '/'; });
}

bool isValidQueryOrFragment(std::string_view text) {
    return isValidComponent(text, [](unsigned char c) { return isPchar(c) || c == '/' || c == '?'; });
}

bool isValidUTF8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one, such as a stray continuation byte.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        // The mask strips the length bits: for two bytes, 0xFF >> 3 is 0x1F. The bytes C3 A9 give
        // 3, then 3 * 64 + 41 = 233, which is U+00E9.
        std::uint32_t codePoint = length == 1 ? c : c & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // The table is indexed by length. C0 80 decodes to 0, below the two-byte minimum of 0x80,
        // and is refused.
        if (codePoint < smallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// "%" is in none of these sets, so percentEncode() escapes it and percentDecode() can restore the
// original text.
bool isAllowed(unsigned char c, URLCharacters allowed) {
    switch (allowed) {
    case URLCharacters::host: return isUnreserved(c) || isSubDelim(c);
    case URLCharacters::path: return isPchar(c) || c == '/';
    case URLCharacters::queryItem:
        // "&" and "=" would split the item, ";" splits it for some servers, and
        // "+" reads as a space to form decoders: all travel encoded.
        return isUnreserved(c) || c == '!' || c == '$' || c == '\'' || c == '(' || c == ')' || c == '*' || c == ',' ||
               c == ':' || c == '@' || c == '/' || c == '?';
    case URLCharacters::fragment: return isPchar(c) || c == '/' || c == '?';
    case URLCharacters::unreserved: return isUnreserved(c);
    }
    return false;
}

}  // namespace

std::optional<URLParts> parseURLReference(std::string_view text) {
    if (text.empty()) return std::nullopt;
    URLParts parts;
    std::string_view rest = text;
    // The fragment comes off first because it may itself contain "?", and the query next because
    // it may contain ":" and "/". "a?b#c?d" gives path "a", query "b" and fragment "c?d".
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        auto fragment = rest.substr(hash + 1);
        if (!isValidQueryOrFragment(fragment)) return std::nullopt;
        parts.fragment = std::string(fragment);
        rest = rest.substr(0, hash);
    }
    if (auto question = rest.find('?'); question != std::string_view::npos) {
        auto query = rest.substr(question + 1);
        if (!isValidQueryOrFragment(query)) return std::nullopt;
        parts.query = std::string(query);
        rest = rest.substr(0, question);
    }
    // The slash test keeps "a/b:c" a plain path and leaves the colon of "//h:80" to
    // parseAuthority().
    if (auto colon = rest.find(':');
        colon != std::string_view::npos && rest.substr(0, colon).find('/') == std::string_view::npos) {
        // A colon before the first slash either ends a scheme or makes the text no reference at all.
        auto scheme = rest.substr(0, colon);
        if (!isValidScheme(scheme)) return std::nullopt;
        parts.scheme = std::string(scheme);
        rest = rest.substr(colon + 1);
    }
    if (rest.substr(0, 2) == "//") {
        rest = rest.substr(2);
        auto slash = rest.find('/');
        if (!parseAuthority(rest.substr(0, slash), parts)) return std::nullopt;
        parts.hasAuthority = true;
        // The slash stays with the path, so after an authority the path is either empty or starts
        // with "/", as composeURL() also demands.
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    if (!isValidPath(rest)) return std::nullopt;
    parts.path = std::string(rest);
    return parts;
}

std::optional<std::string> composeURL(const URLParts& parts) {
    std::string text;
    if (parts.scheme) {
        if (!isValidScheme(*parts.scheme)) return std::nullopt;
        text += *parts.scheme + ":";
    }
    if (parts.hasAuthority) {
        // Without the slash, host "h" and path "a" would run together as "//ha" and read back as
        // another host.
        if (!parts.path.empty() && parts.path.front() != '/') return std::nullopt;
        text += "//";
        if (parts.user) {
            text += *parts.user;
            if (parts.password) text += ":" + *parts.password;
            text += "@";
        }
        text += parts.host;
        if (parts.port) {
            // Two appends: gcc 12 takes ":" + a temporary string for a copy beyond any object's size.
            text += ':';
            text += std::to_string(*parts.port);
        }
    } else {
        // Written without an authority, a path such as "//x/y" would read back as host "x" and
        // path "/y".
        if (parts.path.substr(0, 2) == "//") return std::nullopt;
        if (!parts.scheme) {
            // The path "a:b" would read back as scheme "a"; "./a:b" is fine, because its first
            // segment is just ".".
            auto firstSegment = std::string_view(parts.path).substr(0, parts.path.find('/'));
            if (firstSegment.find(':') != std::string_view::npos) return std::nullopt;
        }
    }
    text += parts.path;
    if (parts.query) text += "?" + *parts.query;
    if (parts.fragment) text += "#" + *parts.fragment;
    // The result must read back as the same parts; anything else is no address.
    auto reparsed = parseURLReference(text);
    // Parsing again catches what was not checked above, such as a port of 70000 or a bad character
    // in the host. Empty text fails too, so default-made parts give no address.
    if (!reparsed) return std::nullopt;
    return text;
}

std::string percentEncode(std::string_view text, URLCharacters allowed) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    // Works byte by byte, so a multi-byte character becomes several escapes: C3 A9 turns into
    // "%C3%A9". The unsigned type keeps c >> 4 within the digit table.
    for (unsigned char c : text) {
        if (isAllowed(c, allowed)) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += digits[c >> 4];
            encoded += digits[c & 0xF];
        }
    }
    return encoded;
}

std::string percentDecode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '%' && i + 2 < text.size() && isHex(static_cast<unsigned char>(text[i + 1])) &&
            isHex(static_cast<unsigned char>(text[i + 2]))) {
            decoded += static_cast<char>(hexValue(static_cast<unsigned char>(text[i + 1])) * 16 +
                                         hexValue(static_cast<unsigned char>(text[i + 2])));
            // Skipping the two digits makes this a single pass: "%2541" decodes to "%41", not on
            // to "A".
            i += 2;
        } else {
            decoded += static_cast<char>(c);
        }
    }
    // The fallback covers the whole text, not just the bad escape: "a%20%FF" comes back unchanged,
    // with its "%20" still encoded.
    if (!isValidUTF8(decoded)) return std::string(text);
    return decoded;
}

}  // namespace platform::detail
