/*
 * Measures, cuts and edits UTF-8 strings by UTF-16 positions. Most functions convert the whole
 * string to a QString, work there and convert any resulting text back, so a call costs time in
 * proportion to the text. Positions from callers are clamped first, so one past the end is pulled
 * back into the text instead of reading out of bounds. No state is kept between calls.
 */
#include "Platform/UI/Text/TextAttributes.h"

#include <QTextBoundaryFinder>
#include <algorithm>

#include "Platform/UI/Private/QtSupport.h"

namespace ui::text16 {

// Counted without converting, for a long text's conversion would cost twice its size: valid UTF-8 has one unit a
// code point, two above the Basic Multilingual Plane, and the decoder drops a byte order mark that opens the
// text. Anything else is left to the decoder's own replacement rules.
int length(const std::string& utf8) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    std::size_t at = size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
    long long units = 0;
    // Counts the whole text again through the decoder, dropping the units counted so far, so the
    // result matches the QString that the other functions index.
    auto decoded = [&] { return static_cast<int>(detail::qs(utf8).size()); };
    while (at < size) {
        const unsigned char lead = bytes[at];
        if (lead < 0x80) {
            ++units;
            ++at;
            continue;
        }
        int following;
        char32_t code;
        if ((lead & 0xE0) == 0xC0) {
            following = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            following = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            following = 3;
            code = lead & 0x07;
        } else {
            return decoded();
        }
        // `size - at` includes the lead byte, hence `<=`: a sequence cut off by the end goes to
        // the decoder before the loop could read past it.
        if (size - at <= static_cast<std::size_t>(following)) return decoded();
        for (int k = 1; k <= following; ++k) {
            if ((bytes[at + k] & 0xC0) != 0x80) return decoded();
            code = (code << 6) | (bytes[at + k] & 0x3F);
        }
        // Indexed by the count of following bytes; a smaller code point is an overlong form, as C0
        // 80 gives 0, below 0x80. F0 9F 98 80 builds up to 0x1F600, which passes and counts two
        // units.
        static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (code < least[following] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return decoded();
        units += code >= 0x10000 ? 2 : 1;
        at += static_cast<std::size_t>(following) + 1;
    }
    return static_cast<int>(units);
}

namespace {
// The length is cut against what remains after the location: in 10 units, {8, 5} becomes {8, 2}
// and {12, 3} becomes {10, 0}.
TextRange clamped(const QString& s, TextRange r) {
    int size = static_cast<int>(s.size());
    int location = std::clamp(r.location, 0, size);
    int length = std::clamp(r.length, 0, size - location);
    return {location, length};
}
}  // namespace

std::string replacing(const std::string& utf8, TextRange range, const std::string& replacement) {
    QString s = detail::qs(utf8);
    auto r = clamped(s, range);
    s.replace(r.location, r.length, detail::qs(replacement));
    return detail::ss(s);
}

std::string substring(const std::string& utf8, TextRange range) {
    QString s = detail::qs(utf8);
    auto r = clamped(s, range);
    return detail::ss(s.mid(r.location, r.length));
}

TextRange previousCharacter(const std::string& utf8, int offset) {
    QString s = detail::qs(utf8);
    offset = std::clamp(offset, 0, static_cast<int>(s.size()));
    if (offset == 0) return {0, 0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    finder.setPosition(offset);
    auto start = finder.toPreviousBoundary();
    if (start < 0) start = offset - 1;
    // The range stops at `offset`, even inside a cluster. For an "e" with a combining accent,
    // offset 2 gives {0, 2}, so both go together.
    return {static_cast<int>(start), offset - static_cast<int>(start)};
}

TextRange nextCharacter(const std::string& utf8, int offset) {
    QString s = detail::qs(utf8);
    offset = std::clamp(offset, 0, static_cast<int>(s.size()));
    if (offset == s.size()) return {offset, 0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    finder.setPosition(offset);
    auto end = finder.toNextBoundary();
    if (end < 0) end = offset + 1;
    return {offset, static_cast<int>(end) - offset};
}

std::string joiningLines(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        char c = utf8[i];
        if (c == '\r') {
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
            out += ' ';
        } else if (c == '\n') {
            out += ' ';
        } else if (utf8.compare(i, 3, "\xE2\x80\xA8") == 0 || utf8.compare(i, 3, "\xE2\x80\xA9") == 0) {
            out += ' ';
            // With the loop's own step this passes all three bytes of the separator.
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace ui::text16
