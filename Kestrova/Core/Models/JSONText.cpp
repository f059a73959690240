/*
 * Keeps a JSON document as text where it can, and finds, reads and redacts members by walking that
 * text instead of building a tree. parse() runs Checker first; accepted text is held by a shared
 * pointer, and members are ranges of it given by offset and length. Text that Checker leaves
 * undecided goes to the JSON library and is held as a parsed value. The walking functions after
 * Checker do not test syntax again, so they depend on that check having passed. json() parses on
 * demand, and later member lookups then use the parsed value.
 */
#include "Kestrova/Core/Models/JSONText.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "Platform/Foundation/JSONParsing.h"
#include "Platform/Text/Text.h"

namespace jsontext {
namespace {

bool isWhitespace(char character) {
    return character == ' ' || character == '\n' || character == '\r' || character == '\t';
}

int hexDigit(char character) {
    if (character >= '0' && character <= '9') return character - '0';
    if (character >= 'a' && character <= 'f') return character - 'a' + 10;
    if (character >= 'A' && character <= 'F') return character - 'A' + 10;
    return -1;
}

// The four hex digits at `at`, or -1.
int hexQuad(std::string_view text, std::size_t at) {
    // Fewer than four characters left counts as malformed, the same as a character that is no hex
    // digit.
    if (at + 4 > text.size()) return -1;
    int value = 0;
    for (std::size_t index = at; index < at + 4; ++index) {
        int digit = hexDigit(text[index]);
        if (digit < 0) return -1;
        // "00e9" goes through 0, 0 and 14 to 14 * 16 + 9 = 233.
        value = value * 16 + digit;
    }
    return value;
}

// A strict check. Every "false" only means "not certainly valid": the JSON library decides then.
class Checker {
public:
    explicit Checker(std::string_view text) : text_(text) {}

    bool document() {
        skipSpace();
        if (!value(0)) return false;
        skipSpace();
        // Anything but whitespace after the one value leaves the document undecided.
        return at_ == text_.size();
    }

private:
    // Deeper documents are left to the library, which recurses without a limit of its own.
    static constexpr int maximumDepth = 200;
    // Longer numbers may overflow the library's floating-point reading.
    static constexpr std::size_t maximumNumberLength = 300;

    void skipSpace() {
        while (at_ < text_.size() && isWhitespace(text_[at_])) ++at_;
    }

    bool literal(std::string_view word) {
        // substr() shortens near the end of the text, so "tru" compares unequal without reading
        // past it. "trues" passes here and is stopped by the caller, which meets the "s" where the
        // value should have ended.
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    // The first character decides the kind, and number() as the default also refuses stray
    // characters. Each container adds one level, so the outermost has depth 1.
    bool value(int depth) {
        if (at_ >= text_.size()) return false;
        switch (text_[at_]) {
        case '{': return object(depth + 1);
        case '[': return array(depth + 1);
        case '"': return string();
        case 't': return literal("true");
        case 'f': return literal("false");
        case 'n': return literal("null");
        default: return number();
        }
    }

    bool object(int depth) {
        // Depth 200 passes and 201 does not. This bounds the recursion through value(), object()
        // and array(), and also that of appendRedacted() over accepted text.
        if (depth > maximumDepth) return false;
        ++at_;
        skipSpace();
        if (at_ < text_.size() && text_[at_] == '}') {
            ++at_;
            return true;
        }
        while (true) {
            // After a comma the loop demands another key, so the trailing comma in {"a":1,} is
            // refused. Repeated keys are not looked for and pass.
            if (at_ >= text_.size() || text_[at_] != '"' || !string()) return false;
            skipSpace();
            if (at_ >= text_.size() || text_[at_] != ':') return false;
            ++at_;
            skipSpace();
            if (!value(depth)) return false;
            skipSpace();
            if (at_ >= text_.size()) return false;
            if (text_[at_] == '}') {
                ++at_;
                return true;
            }
            if (text_[at_] != ',') return false;
            ++at_;
            skipSpace();
        }
    }

    bool array(int depth) {
        if (depth > maximumDepth) return false;
        ++at_;
        skipSpace();
        if (at_ < text_.size() && text_[at_] == ']') {
            ++at_;
            return true;
        }
        while (true) {
            // In [1,] the closing bracket is taken for a value here, ends up in number() and is
            // refused.
            if (!value(depth)) return false;
            skipSpace();
            if (at_ >= text_.size()) return false;
            if (text_[at_] == ']') {
                ++at_;
                return true;
            }
            if (text_[at_] != ',') return false;
            ++at_;
            skipSpace();
        }
    }

    // The bounds can be narrowed because some lead bytes restrict the byte that follows them.
    bool continuation(std::size_t at, unsigned char low = 0x80, unsigned char high = 0xBF) const {
        if (at >= text_.size()) return false;
        auto byte = static_cast<unsigned char>(text_[at]);
        return byte >= low && byte <= high;
    }

    // One UTF-8 sequence as RFC 3629 allows it: no overlong forms, no surrogates, nothing past U+10FFFF.
    bool utf8Sequence() {
        auto lead = static_cast<unsigned char>(text_[at_]);
        std::size_t length = 0;
        bool ok = false;
        // The second byte carries the special limits: after E0 it starts at A0 and after F0 at 90,
        // which shuts out overlong forms; after ED it ends at 9F, before the surrogates, and after
        // F4 at 8F, which is U+10FFFF at most. Leads C0, C1 and F5 upward, and a stray
        // continuation byte, match no branch and leave `ok` false.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            ok = continuation(at_ + 1);
        } else if (lead == 0xE0) {
            length = 3;
            ok = continuation(at_ + 1, 0xA0, 0xBF) && continuation(at_ + 2);
        } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
            length = 3;
            ok = continuation(at_ + 1) && continuation(at_ + 2);
        } else if (lead == 0xED) {
            length = 3;
            ok = continuation(at_ + 1, 0x80, 0x9F) && continuation(at_ + 2);
        } else if (lead == 0xF0) {
            length = 4;
            ok = continuation(at_ + 1, 0x90, 0xBF) && continuation(at_ + 2) && continuation(at_ + 3);
        } else if (lead >= 0xF1 && lead <= 0xF3) {
            length = 4;
            ok = continuation(at_ + 1) && continuation(at_ + 2) && continuation(at_ + 3);
        } else if (lead == 0xF4) {
            length = 4;
            ok = continuation(at_ + 1, 0x80, 0x8F) && continuation(at_ + 2) && continuation(at_ + 3);
        }
        if (!ok) return false;
        at_ += length;
        return true;
    }

    bool escape() {
        // At the backslash.
        if (at_ + 1 >= text_.size()) return false;
        char kind = text_[at_ + 1];
        if (kind != 'u') {
            // strchr() also finds the terminating zero of its list, so a NUL after the backslash
            // needs its own test.
            if (std::strchr("\"\\/bfnrt", kind) == nullptr || kind == '\0') return false;
            at_ += 2;
            return true;
        }
        int unit = hexQuad(text_, at_ + 2);
        if (unit < 0) return false;
        at_ += 6;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return false;  // a low surrogate without its high one
        if (unit < 0xD800 || unit > 0xDBFF) return true;
        if (at_ + 1 >= text_.size() || text_[at_] != '\\' || text_[at_ + 1] != 'u') return false;
        int low = hexQuad(text_, at_ + 2);
        // Malformed digits fail here as well, since hexQuad()'s -1 lies below DC00.
        if (low < 0xDC00 || low > 0xDFFF) return false;
        at_ += 6;
        return true;
    }

    bool string() {
        ++at_;  // the opening quote
        while (at_ < text_.size()) {
            auto byte = static_cast<unsigned char>(text_[at_]);
            if (byte == '"') {
                ++at_;
                return true;
            }
            // JSON allows control characters in a string only in escaped form.
            if (byte < 0x20) return false;
            if (byte == '\\') {
                if (!escape()) return false;
            } else if (byte >= 0x80) {
                if (!utf8Sequence()) return false;
            } else {
                ++at_;
            }
        }
        return false;
    }

    bool digits() {
        std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
        return at_ > start;
    }

    bool number() {
        std::size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        if (at_ >= text_.size()) return false;
        // A leading zero ends the integer part. In 012 the number stops after the 0, and the
        // caller then refuses the 1, which is neither a comma, a closing bracket nor the end.
        if (text_[at_] == '0') {
            ++at_;
        } else if (text_[at_] >= '1' && text_[at_] <= '9') {
            digits();
        } else {
            return false;
        }
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            if (!digits()) return false;
        }
        // An exponent may take the number out of the floating-point range, which the library refuses.
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) return false;
        // The length counts the sign and the decimal point too.
        return at_ - start <= maximumNumberLength;
    }

    std::string_view text_;
    // The next unread character. After a failure it stays wherever the check stopped, so a Checker
    // serves for one document only.
    std::size_t at_ = 0;
};

}  // namespace

bool isCertainlyValid(std::string_view text) { return Checker(text).document(); }

std::size_t skipWhitespace(std::string_view text, std::size_t at) {
    while (at < text.size() && isWhitespace(text[at])) ++at;
    return at;
}

namespace {
// Past the string whose opening quote is at `at`.
std::size_t skipString(std::string_view text, std::size_t at) {
    // `at` must stand on an opening quote in checked text, where a closing quote is sure to follow
    // for memchr() to find.
    ++at;
    while (true) {
        const char* data = text.data();
        const void* quote = std::memchr(data + at, '"', text.size() - at);
        auto end = static_cast<std::size_t>(static_cast<const char*>(quote) - data);
        // The quote is escaped when an odd number of backslashes stands before it.
        std::size_t backslashes = 0;
        while (end - backslashes > at && text[end - backslashes - 1] == '\\') ++backslashes;
        // In "a\"b" the inner quote has one backslash before it, so the search goes on behind it.
        // In "a\\" the two backslashes form one escaped backslash, and the quote closes the
        // string.
        if (backslashes % 2 == 0) return end + 1;
        at = end + 1;
    }
}
}  // namespace

// Gives the position just past the value that starts at `at`, which must be its first character
// and not whitespace. A scalar outside quotes runs up to a delimiter or the end of the text.
std::size_t skipValue(std::string_view text, std::size_t at) {
    char first = text[at];
    if (first == '"') return skipString(text, at);
    if (first != '{' && first != '[') {
        while (at < text.size()) {
            char character = text[at];
            if (character == ',' || character == '}' || character == ']' || isWhitespace(character)) break;
            ++at;
        }
        return at;
    }
    // One counter serves both bracket kinds because checked text nests them correctly. Strings are
    // jumped over whole so that brackets inside them do not count: [{"a":"]"}] goes 1, 2, 1, 0 and
    // ends at position 11.
    int depth = 0;
    while (true) {
        char character = text[at];
        if (character == '"') {
            at = skipString(text, at);
            continue;
        }
        if (character == '{' || character == '[') {
            ++depth;
        } else if (character == '}' || character == ']') {
            if (--depth == 0) return at + 1;
        }
        ++at;
    }
}

// Moves `at` past the closing quote. Without escapes the result is a view into `text`; otherwise
// it is a view into `scratch`, good only until `scratch` is next changed, so compare or copy it
// before another call.
std::string_view readString(std::string_view text, std::size_t& at, std::string& scratch) {
    std::size_t start = at + 1;
    std::size_t end = skipString(text, at);
    at = end;
    std::string_view raw = text.substr(start, end - 1 - start);
    if (raw.find('\\') == std::string_view::npos) return raw;
    scratch.clear();
    for (std::size_t index = 0; index < raw.size(); ++index) {
        if (raw[index] != '\\') {
            scratch += raw[index];
            continue;
        }
        char kind = raw[++index];
        switch (kind) {
        case 'b': scratch += '\b'; break;
        case 'f': scratch += '\f'; break;
        case 'n': scratch += '\n'; break;
        case 'r': scratch += '\r'; break;
        case 't': scratch += '\t'; break;
        case 'u': {
            auto codePoint = static_cast<std::uint32_t>(hexQuad(raw, index + 1));
            // Leaves `index` on the last hex digit, and the loop's own step then moves on. The low
            // half's digits start three further, behind its backslash and "u".
            index += 4;
            if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
                auto low = static_cast<std::uint32_t>(hexQuad(raw, index + 3));
                codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
                index += 6;
            }
            platform::text::appendUTF8(scratch, codePoint);
            break;
        }
        default: scratch += kind; break;  // '"', '\\' and '/'
        }
    }
    return scratch;
}

}  // namespace jsontext

std::optional<JSONText> JSONText::parse(std::string text) {
    if (jsontext::isCertainlyValid(text)) {
        // Taken before the move, since the text is no longer there to measure afterwards.
        auto length = text.size();
        return JSONText(std::make_shared<const std::string>(std::move(text)), 0, length);
    }
    // Valid input also comes this way, for instance a number with an exponent or a document nested
    // deeper than 200 levels.
    auto value = platform::parseJSON(text);
    if (value.is_discarded()) return std::nullopt;
    return JSONText(std::move(value));
}

// A value held this way has no source text, so text() gives nothing and redactedText() an empty
// string.
JSONText::JSONText(nlohmann::json json) : json_(std::make_shared<const nlohmann::json>(std::move(json))) {}

// The offset counts from the start of the whole source, not from an enclosing member. Sharing the
// source keeps the entire document in memory while one of its members is held.
JSONText::JSONText(std::shared_ptr<const std::string> source, std::size_t offset, std::size_t length)
    : source_(std::move(source)), offset_(offset), length_(length) {}

std::optional<std::string_view> JSONText::text() const {
    if (!source_) return std::nullopt;
    return std::string_view(*source_).substr(offset_, length_);
}

const nlohmann::json& JSONText::json() const {
    // Parsed once, on first use, and kept although the method is const; isObject() and member() go
    // by the parsed value from then on.
    if (!json_) json_ = std::make_shared<const nlohmann::json>(nlohmann::json::parse(*text()));
    return *json_;
}

bool JSONText::isObject() const {
    if (json_ || !source_) return json().is_object();
    // A whole document may begin with whitespace, so the first real character has to be sought.
    return (*source_)[jsontext::skipWhitespace(*text(), 0) + offset_] == '{';
}

// No value means that the key is missing or that this is not an object; a member that is null is
// returned as a null value.
std::optional<JSONText> JSONText::member(std::string_view key) const {
    if (json_ || !source_) {
        if (!json().is_object()) return std::nullopt;
        auto found = json().find(key);
        if (found == json().end()) return std::nullopt;
        // Copies the member's subtree, so the result does not depend on this object.
        return JSONText(*found);
    }
    auto text = *this->text();
    std::size_t at = jsontext::skipWhitespace(text, 0);
    if (text[at] != '{') return std::nullopt;
    std::optional<JSONText> found;
    std::string scratch;
    at = jsontext::skipWhitespace(text, at + 1);
    // The walk goes on after a match, so the last of several equal keys wins, as it does in the
    // library's parse.
    while (text[at] != '}') {
        auto name = jsontext::readString(text, at, scratch);
        bool wanted = name == key;
        at = jsontext::skipWhitespace(text, at) + 1;  // past ':'
        at = jsontext::skipWhitespace(text, at);
        std::size_t end = jsontext::skipValue(text, at);
        // For "b" in {"a":1,"b":[2]} the value runs from 11 to 14, a range of length 3. No
        // characters are copied.
        if (wanted) found = JSONText(source_, offset_ + at, end - at);
        at = jsontext::skipWhitespace(text, end);
        if (text[at] == ',') at = jsontext::skipWhitespace(text, at + 1);
    }
    return found;
}

namespace {
// Copies checked text, replacing the value of each secret member.
void appendRedacted(std::string_view text, std::size_t& at, std::string& out, bool (*isSecretKey)(std::string_view)) {
    // Advances `at` past one value and appends it without the whitespace between tokens. Scalars
    // and keys keep their original spelling, escapes included. With "pin" as a secret key, { "pin"
    // : [1, 2], "n": 3 } becomes {"pin":"<hidden>","n":3}.
    char first = text[at];
    if (first != '{' && first != '[') {
        std::size_t end = jsontext::skipValue(text, at);
        out.append(text.substr(at, end - at));
        at = end;
        return;
    }
    bool isObject = first == '{';
    char close = isObject ? '}' : ']';
    out += first;
    at = jsontext::skipWhitespace(text, at + 1);
    std::string scratch;
    bool firstElement = true;
    while (text[at] != close) {
        if (!firstElement) out += ',';
        firstElement = false;
        bool secret = false;
        if (isObject) {
            std::size_t keyStart = at;
            secret = isSecretKey(jsontext::readString(text, at, scratch));
            out.append(text.substr(keyStart, at - keyStart));
            out += ':';
            at = jsontext::skipWhitespace(text, jsontext::skipWhitespace(text, at) + 1);
        }
        if (secret) {
            // Skips the whole value, nested containers included, so nothing below a secret key is
            // copied.
            at = jsontext::skipValue(text, at);
            out += "\"<hidden>\"";
        } else {
            appendRedacted(text, at, out, isSecretKey);
        }
        at = jsontext::skipWhitespace(text, at);
        if (text[at] == ',') at = jsontext::skipWhitespace(text, at + 1);
    }
    out += close;
    ++at;
}
}  // namespace

std::string JSONText::redactedText(bool (*isSecretKey)(std::string_view key)) const {
    std::string out;
    if (!source_) return out;
    auto text = *this->text();
    out.reserve(text.size());
    std::size_t at = jsontext::skipWhitespace(text, 0);
    appendRedacted(text, at, out, isSecretKey);
    return out;
}

std::string JSONText::logText(bool (*isSecretKey)(std::string_view key), std::size_t maximumLength) const {
    // Redaction comes before the cut: the walk needs complete JSON, and cut text would break off
    // in the middle of a value.
    if (source_) return jsontext::cutForLog(redactedText(isSecretKey), maximumLength);
    return jsontext::redactedLogText(json(), isSecretKey, maximumLength);
}

namespace jsontext {

std::string redactedLogText(const nlohmann::json& value, bool (*isSecretKey)(std::string_view key),
                            std::size_t maximumLength) {
    auto dump = [](const nlohmann::json& scalar) {
        // The `replace` handler puts a replacement character where the text is not valid UTF-8;
        // the default handler would throw.
        return scalar.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    // One container being written and its next element. Keeping these in a vector instead of
    // recursing lets deeply nested values be written without using up the call stack.
    struct Open {
        const nlohmann::json* container;
        nlohmann::json::const_iterator next;
    };
    std::vector<Open> open;
    std::string out;
    auto write = [&](const nlohmann::json& item) {
        if (!item.is_structured()) {
            out += dump(item);
            return;
        }
        out += item.is_object() ? '{' : '[';
        open.push_back({&item, item.cbegin()});
    };
    write(value);
    // Stops early only once the output exceeds the limit, so cutForLog() is sure to shorten and
    // mark whatever was left unfinished.
    while (!open.empty() && out.size() <= maximumLength) {
        Open& top = open.back();
        bool isObject = top.container->is_object();
        if (top.next == top.container->cend()) {
            out += isObject ? '}' : ']';
            open.pop_back();
            continue;
        }
        // Has to be tested before the iterator advances, or the first element would get a comma
        // too.
        if (top.next != top.container->cbegin()) out += ',';
        // Advance before calling write(): it may push onto `open`, which can move the vector's
        // elements and leave `top` dangling.
        auto item = top.next++;
        if (isObject) {
            out += dump(nlohmann::json(item.key()));
            out += ':';
            if (isSecretKey(item.key())) {
                out += "\"<hidden>\"";
                continue;
            }
        }
        write(*item);
    }
    return cutForLog(std::move(out), maximumLength);
}

// The limit counts bytes and not the mark, so a shortened result can be longer than
// `maximumLength`.
std::string cutForLog(std::string text, std::size_t maximumLength) {
    if (text.size() <= maximumLength) return text;
    std::size_t cut = maximumLength;
    // Back off continuation bytes so the cut does not split a character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    text += "\u2026 (cut)";
    return text;
}

}  // namespace jsontext
