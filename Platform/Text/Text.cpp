/*
 * Implements text operations on UTF-8 strings, with positions counted in UTF-16 code units or in
 * grapheme clusters. The work is done either on an ICU string made from the bytes or by walking
 * the bytes one code point at a time. Both routes read ill-formed bytes as U+FFFD in the same
 * grouping, which keeps an offset from one valid in the other. Case mapping uses the root locale,
 * so its results do not vary with the device's language. Break iterators are kept between calls,
 * one per thread.
 */
#include "Platform/Text/Text.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/stringoptions.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <memory>

namespace platform::text {

namespace {

icu::UnicodeString toUnicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string fromUnicode(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

// Calls visit(codePoint, byteStart, byteEnd) for each code point; an ill-formed
// sequence arrives as U+FFFD, grouped the way ICU's converters group it, so
// offsets agree with the UTF-16 form that toUnicode gives.
template <typename Visit>
void forEachCodePoint(std::string_view text, Visit visit) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t index = 0;
    while (index < length) {
        const int32_t start = index;
        UChar32 c;
        // U8_NEXT moves `index` past the whole sequence, by at least one byte, so the loop ends;
        // it reports an ill-formed sequence as a negative value.
        U8_NEXT(bytes, index, length, c);
        if (c < 0) c = 0xFFFD;
        // A visitor returns false to end the walk early.
        if (!visit(static_cast<char32_t>(c), static_cast<std::size_t>(start), static_cast<std::size_t>(index))) {
            return;
        }
    }
}

bool isWellFormed(std::string_view text) {
    bool wellFormed = true;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t index = 0; index < length && wellFormed;) {
        UChar32 c;
        U8_NEXT(bytes, index, length, c);
        wellFormed = c >= 0;
    }
    return wellFormed;
}

// Only ill-formed text pays for the round trip through UTF-16, which turns its bad sequences into
// U+FFFD; other text is copied as it is.
std::string wellFormed(std::string_view text) {
    return isWellFormed(text) ? std::string(text) : fromUnicode(toUnicode(text));
}

// Break iterators are costly to create and not thread-safe, so each thread
// keeps its own. Null when ICU's data cannot supply one.
icu::BreakIterator* characterBreaks() {
    // The initializer runs once per thread. A failure is kept as null too, so that thread stays
    // with the code point fallback of characterBoundaries.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return iterator.get();
}

bool isASCII(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// Grapheme boundaries of a UTF-16 text, ends included. Without break data
// every code point stands alone.
std::vector<int32_t> characterBoundaries(const icu::UnicodeString& text) {
    std::vector<int32_t> boundaries;
    if (auto* breaks = characterBreaks()) {
        breaks->setText(text);
        for (int32_t at = breaks->first(); at != icu::BreakIterator::DONE; at = breaks->next()) {
            boundaries.push_back(at);
        }
        breaks->setText(icu::UnicodeString());
        return boundaries;
    }
    for (int32_t at = 0; at < text.length(); at = text.moveIndex32(at, 1)) boundaries.push_back(at);
    boundaries.push_back(text.length());
    return boundaries;
}

// The space separator category includes the no-break space U+00A0 and the ideographic space
// U+3000, but not the tab, which is a control character and is tested by itself.
bool isWhitespace(char32_t c) { return c == U'\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR; }

bool isWhitespaceOrNewline(char32_t c) {
    // LF, VT, FF, CR and NEL (0x85) are control characters to ICU, so the separator categories
    // below would miss them.
    if (isWhitespace(c) || (c >= 0x0A && c <= 0x0D) || c == 0x85) return true;
    const auto type = u_charType(static_cast<UChar32>(c));
    return type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

// Finds the first code point to keep going forward, then the last going backward. For "  ab "
// `begin` becomes 2 and `end` goes from 5 to 4, which leaves "ab". Text between the two is not
// examined, so inner whitespace stays.
template <typename Trim>
std::string trimming(std::string_view text, Trim trim) {
    std::size_t begin = text.size();
    forEachCodePoint(text, [&](char32_t c, std::size_t start, std::size_t) {
        if (trim(c)) return true;
        begin = start;
        return false;
    });
    // `begin` still has its starting value when nothing was kept: the text is empty or is trimmed
    // entirely.
    if (begin == text.size()) return {};
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    auto end = static_cast<int32_t>(text.size());
    while (end > static_cast<int32_t>(begin)) {
        int32_t previous = end;
        UChar32 c;
        U8_PREV(bytes, static_cast<int32_t>(begin), previous, c);
        // An ill-formed sequence counts as content and stops the trimming, as U+FFFD does in the
        // forward walk.
        if (c < 0 || !trim(static_cast<char32_t>(c))) break;
        end = previous;
    }
    return wellFormed(text.substr(begin, static_cast<std::size_t>(end) - begin));
}

// Subtracts instead of adding location and length, whose sum could wrap around. With length 5, a
// range at 3 of length 2 fits and one of length 3 does not.
bool rangeFits(Range range, std::size_t length) {
    return range.location <= length && range.length <= length - range.location;
}

}  // namespace

std::size_t characterCount(std::string_view text) {
    if (isASCII(text)) {
        // Only CR LF joins two ASCII characters into one.
        std::size_t count = text.size();
        // "a\r\nb" has 4 bytes and one CR LF pair, so it counts as 3 characters.
        for (std::size_t i = 1; i < text.size(); ++i) {
            if (text[i - 1] == '\r' && text[i] == '\n') --count;
        }
        return count;
    }
    return characterBoundaries(toUnicode(text)).size() - 1;
}

std::vector<std::string> characters(std::string_view text) {
    const auto unicode = toUnicode(text);
    const auto boundaries = characterBoundaries(unicode);
    std::vector<std::string> result;
    result.reserve(boundaries.size() - 1);
    for (std::size_t i = 1; i < boundaries.size(); ++i) {
        result.push_back(fromUnicode(unicode.tempSubStringBetween(boundaries[i - 1], boundaries[i])));
    }
    return result;
}

std::string prefix(std::string_view text, std::size_t count) {
    const auto unicode = toUnicode(text);
    const auto boundaries = characterBoundaries(unicode);
    // Also covers empty text, where the number of characters is 0, and keeps the index below
    // within the boundaries.
    if (count >= boundaries.size() - 1) return fromUnicode(unicode);
    return fromUnicode(unicode.tempSubStringBetween(0, boundaries[count]));
}

std::string suffix(std::string_view text, std::size_t count) {
    const auto unicode = toUnicode(text);
    const auto boundaries = characterBoundaries(unicode);
    if (count >= boundaries.size() - 1) return fromUnicode(unicode);
    // Counts back from the final boundary. For "abcd" and count 2 the boundaries are 0 to 4, so
    // index 5 - 1 - 2 = 2 and the result starts at offset 2: "cd".
    return fromUnicode(unicode.tempSubString(boundaries[boundaries.size() - 1 - count]));
}

std::size_t utf16Length(std::string_view text) {
    std::size_t length = 0;
    forEachCodePoint(text, [&](char32_t c, std::size_t, std::size_t) {
        // Code points above U+FFFF take two units, a surrogate pair; the others take one.
        length += U16_LENGTH(c);
        return true;
    });
    return length;
}

std::u16string toUTF16(std::string_view text) {
    const auto unicode = toUnicode(text);
    return std::u16string(unicode.getBuffer(), static_cast<std::size_t>(unicode.length()));
}

// Picks the sequence length by size, then puts six bits in each byte after the first. U+20AC takes
// three bytes: E2 from the top four bits, then 82 and AC. The caller must pass a Unicode scalar
// value, since surrogates and values above U+10FFFF are not filtered out here.
void appendUTF8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

std::string fromUTF16(std::u16string_view text) {
    return fromUnicode(icu::UnicodeString(text.data(), static_cast<int32_t>(text.size())));
}

// Gives a result only for an offset on a code point boundary. In "a😀b" the code points start at
// units 0, 1 and 3 and at bytes 0, 1 and 5, so offset 3 gives 5, while offset 2 lies inside the
// surrogate pair and gives none.
std::optional<std::size_t> utf8Offset(std::string_view text, std::size_t utf16Offset) {
    std::size_t units = 0;
    std::optional<std::size_t> found;
    forEachCodePoint(text, [&](char32_t c, std::size_t start, std::size_t) {
        if (units == utf16Offset) found = start;
        if (units >= utf16Offset) return false;
        units += U16_LENGTH(c);
        return true;
    });
    // The walk visits starts of code points only, so the end of the text, also a valid position,
    // is matched here. For empty text this is how offset 0 gives 0.
    if (!found && units == utf16Offset) found = text.size();
    return found;
}

// The inverse of utf8Offset, with the same rule: in "a😀b" byte 5 gives 3, and byte 3, inside the
// emoji, gives none.
std::optional<std::size_t> utf16Offset(std::string_view text, std::size_t utf8Offset) {
    std::size_t units = 0;
    std::optional<std::size_t> found;
    forEachCodePoint(text, [&](char32_t c, std::size_t start, std::size_t) {
        if (start == utf8Offset) found = units;
        if (start >= utf8Offset) return false;
        units += U16_LENGTH(c);
        return true;
    });
    if (!found && utf8Offset == text.size()) found = units;
    return found;
}

std::optional<ByteRange> utf8Range(std::string_view text, Range range) {
    // The length test comes before range.end() is used, so that location plus length cannot
    // overflow.
    if (!range.found() || range.length > NotFound - range.location) return std::nullopt;
    const auto begin = utf8Offset(text, range.location);
    const auto end = utf8Offset(text, range.end());
    if (!begin || !end) return std::nullopt;
    return ByteRange{*begin, *end - *begin};
}

std::optional<Range> utf16Range(std::string_view text, ByteRange range) {
    // Checked by subtraction, so that offset plus length below cannot wrap and stays within the
    // text.
    if (range.length > text.size() || range.offset > text.size() - range.length) return std::nullopt;
    const auto begin = utf16Offset(text, range.offset);
    const auto end = utf16Offset(text, range.offset + range.length);
    if (!begin || !end) return std::nullopt;
    return Range{*begin, *end - *begin};
}

// Unlike utf8Range, this accepts a range that cuts a surrogate pair; the lone half becomes U+FFFD
// when converted back to UTF-8.
std::optional<std::string> substring(std::string_view text, Range range) {
    const auto unicode = toUnicode(text);
    if (!rangeFits(range, static_cast<std::size_t>(unicode.length()))) return std::nullopt;
    return fromUnicode(unicode.tempSubString(static_cast<int32_t>(range.location), static_cast<int32_t>(range.length)));
}

std::optional<std::string> replacingCharacters(std::string_view text, Range range, std::string_view replacement) {
    auto unicode = toUnicode(text);
    if (!rangeFits(range, static_cast<std::size_t>(unicode.length()))) return std::nullopt;
    // A range of length 0 inserts at its location, and an empty replacement deletes the range.
    unicode.replace(static_cast<int32_t>(range.location), static_cast<int32_t>(range.length), toUnicode(replacement));
    return fromUnicode(unicode);
}

std::string lowercased(std::string_view text) {
    // ASCII letters map one to one, so this path needs no conversion to UTF-16 and gives what the
    // root locale would.
    if (isASCII(text)) {
        std::string result(text);
        for (auto& c : result) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return result;
    }
    return fromUnicode(toUnicode(text).toLower(icu::Locale::getRoot()));
}

// Full case mapping can lengthen the text: "ß" becomes "SS".
std::string uppercased(std::string_view text) { return fromUnicode(toUnicode(text).toUpper(icu::Locale::getRoot())); }

std::string capitalized(std::string_view text) {
    // A word starts at a cased letter that follows no cased letter; case-ignorable
    // characters (apostrophes, combining marks) are looked through. Each word, up
    // to the next one, is title-cased as a whole: its first letter in title case
    // (full mapping: "ß" gives "Ss"), all the rest in lower case.
    const auto source = toUnicode(text);
    std::vector<int32_t> wordStarts;
    bool afterCased = false;
    for (int32_t at = 0; at < source.length(); at = source.moveIndex32(at, 1)) {
        const UChar32 c = source.char32At(at);
        // Skipping leaves `afterCased` as it was: in "don't" the "t" still follows a cased letter
        // and starts no word. A digit is uncased and not ignorable, so "1st" has its word start at
        // the "s" and becomes "1St".
        if (u_hasBinaryProperty(c, UCHAR_CASE_IGNORABLE)) continue;
        const bool cased = u_hasBinaryProperty(c, UCHAR_CASED);
        if (cased && !afterCased) wordStarts.push_back(at);
        afterCased = cased;
    }
    if (wordStarts.empty()) return fromUnicode(source);
    // Whatever precedes the first word has no cased letter to change and is copied as it is.
    icu::UnicodeString result = source.tempSubString(0, wordStarts.front());
    for (std::size_t i = 0; i < wordStarts.size(); ++i) {
        // A word's slice runs up to the next start, so it carries the spaces and punctuation after
        // it and the slices together cover the rest of the text.
        const int32_t end = i + 1 < wordStarts.size() ? wordStarts[i + 1] : source.length();
        icu::UnicodeString word = source.tempSubStringBetween(wordStarts[i], end);
        // Without these options ICU would look for word breaks of its own and could move the
        // title-cased position; here the slice is one word and starts at its letter.
        word.toTitle(nullptr, icu::Locale::getRoot(), U_TITLECASE_WHOLE_STRING | U_TITLECASE_NO_BREAK_ADJUSTMENT);
        result += word;
    }
    return fromUnicode(result);
}

std::string normalizedNFC(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const auto* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return wellFormed(text);
    const auto unicode = toUnicode(text);
    if (nfc->isNormalized(unicode, status) && U_SUCCESS(status)) return fromUnicode(unicode);
    // ICU functions do nothing when handed a failed status, so a failure in the check above must
    // be cleared before normalizing.
    status = U_ZERO_ERROR;
    auto normalized = nfc->normalize(unicode, status);
    return U_SUCCESS(status) ? fromUnicode(normalized) : fromUnicode(unicode);
}

// Equal bytes settle it without normalizing. Otherwise "é" as one code point equals "e" followed
// by U+0301, because both have the same NFC form.
bool canonicallyEqual(std::string_view lhs, std::string_view rhs) {
    return lhs == rhs || normalizedNFC(lhs) == normalizedNFC(rhs);
}

int compareCanonically(std::string_view lhs, std::string_view rhs) {
    // UTF-8 bytes order as their code points do.
    const int order = normalizedNFC(lhs).compare(normalizedNFC(rhs));
    // compare() promises only the sign of its result; this reduces it to -1, 0 or 1.
    return (order > 0) - (order < 0);
}

std::string trimmingWhitespace(std::string_view text) { return trimming(text, isWhitespace); }

std::string trimmingWhitespaceAndNewlines(std::string_view text) { return trimming(text, isWhitespaceOrNewline); }

// Accepts decimal digits of every script, such as the Arabic-Indic U+0663, but not superscripts or
// fractions, which are in another category.
bool isDecimalDigit(char32_t codePoint) {
    return u_charType(static_cast<UChar32>(codePoint)) == U_DECIMAL_DIGIT_NUMBER;
}

// Empty text gives true, since no code point is visited; callers that need at least one digit must
// test for that themselves.
bool consistsOfDecimalDigits(std::string_view text) {
    bool allDigits = true;
    // The assignment is also the visitor's answer, so the walk ends at the first code point that
    // is not a digit.
    forEachCodePoint(text, [&](char32_t c, std::size_t, std::size_t) { return allDigits = isDecimalDigit(c); });
    return allDigits;
}

std::string keepingDecimalDigits(std::string_view text) {
    std::string digits;
    forEachCodePoint(text, [&](char32_t c, std::size_t start, std::size_t end) {
        // Copies the original bytes, so digits of other scripts are kept as written and not turned
        // into 0 to 9.
        if (isDecimalDigit(c)) digits.append(text.substr(start, end - start));
        return true;
    });
    return digits;
}

}  // namespace platform::text
