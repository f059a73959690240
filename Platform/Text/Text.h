#pragma once
// Unicode text operations on UTF-8 strings, with the phone platform's meaning of
// "character" (an extended grapheme cluster) and of text ranges (UTF-16 code
// units). Not a string class: every operation takes and gives std::string.
//
// Ill-formed UTF-8 never fails: each ill-formed sequence reads as one U+FFFD
// (one UTF-16 unit), and text produced here is always well-formed UTF-8.
// Case mapping is the locale-independent Unicode mapping. All functions are
// safe to call from any thread.

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Core/Export.h"

namespace platform::text {

// The location of a range that was not found, as the platform's ranges carry it.
inline constexpr std::size_t NotFound = std::numeric_limits<std::size_t>::max();

// A location and a length in UTF-16 code units.
struct PLATFORM_CORE_API Range {
    std::size_t location = NotFound;
    std::size_t length = 0;

    constexpr std::size_t end() const { return location + length; }
    constexpr bool found() const { return location != NotFound; }
    bool operator==(const Range&) const = default;
};

// A byte offset and length into a UTF-8 string.
struct PLATFORM_CORE_API ByteRange {
    std::size_t offset = 0;
    std::size_t length = 0;
    bool operator==(const ByteRange&) const = default;
};

// Characters: extended grapheme clusters (a letter with its combining marks, a
// flag, an emoji with its modifiers and joiners count as one).
PLATFORM_CORE_API std::size_t characterCount(std::string_view text);
PLATFORM_CORE_API std::vector<std::string> characters(std::string_view text);
// The first (last) `count` characters; the whole text when it has fewer.
PLATFORM_CORE_API std::string prefix(std::string_view text, std::size_t count);
PLATFORM_CORE_API std::string suffix(std::string_view text, std::size_t count);

// UTF-16 lengths and conversions between UTF-16 and UTF-8 positions. An offset
// that falls inside a character's encoding (between the halves of a surrogate
// pair, inside a multi-byte sequence) or beyond the end has no counterpart.
PLATFORM_CORE_API std::size_t utf16Length(std::string_view text);
PLATFORM_CORE_API std::u16string toUTF16(std::string_view text);
PLATFORM_CORE_API std::string fromUTF16(std::u16string_view text);  // unpaired surrogates become U+FFFD
// Appends one Unicode scalar value (the caller has ruled out surrogates and values past U+10FFFF) as UTF-8.
PLATFORM_CORE_API void appendUTF8(std::string& out, char32_t codePoint);
PLATFORM_CORE_API std::optional<std::size_t> utf8Offset(std::string_view text, std::size_t utf16Offset);
PLATFORM_CORE_API std::optional<std::size_t> utf16Offset(std::string_view text, std::size_t utf8Offset);
PLATFORM_CORE_API std::optional<ByteRange> utf8Range(std::string_view text, Range range);
PLATFORM_CORE_API std::optional<Range> utf16Range(std::string_view text, ByteRange range);

// The text of a UTF-16 range; absent when the range does not lie within the text.
PLATFORM_CORE_API std::optional<std::string> substring(std::string_view text, Range range);
// The text with a UTF-16 range replaced, as a text field applies an edit; absent
// when the range does not lie within the text. A range that splits a surrogate
// pair leaves the orphaned half as U+FFFD.
PLATFORM_CORE_API std::optional<std::string> replacingCharacters(std::string_view text, Range range,
                                                                 std::string_view replacement);

// Unicode default case mappings (no locale: "I" lowers to "i" also for Turkish
// users, "ß" uppers to "SS").
PLATFORM_CORE_API std::string lowercased(std::string_view text);
PLATFORM_CORE_API std::string uppercased(std::string_view text);
// Each word's first letter in title case and its other letters in lower case,
// as the platform capitalises: a word is a run of cased letters, so "1st"
// becomes "1St" and "jean-luc" "Jean-Luc", while case-ignorable marks such as
// the apostrophe do not start a word ("o'neil" becomes "O'neil").
PLATFORM_CORE_API std::string capitalized(std::string_view text);

// Canonical equivalence: "é" as one code point equals "e" + combining acute.
PLATFORM_CORE_API std::string normalizedNFC(std::string_view text);
PLATFORM_CORE_API bool canonicallyEqual(std::string_view lhs, std::string_view rhs);
// The platform's locale-independent ordering: canonically equivalent texts are
// equal, others order by their code points (upper-case ASCII before lower-case).
// Negative, zero or positive.
PLATFORM_CORE_API int compareCanonically(std::string_view lhs, std::string_view rhs);

// Trimming at both ends. Whitespace is the space separators (general category
// Zs) and tab; newlines add U+000A to U+000D, U+0085 and the line and paragraph
// separators.
PLATFORM_CORE_API std::string trimmingWhitespace(std::string_view text);
PLATFORM_CORE_API std::string trimmingWhitespaceAndNewlines(std::string_view text);

// Decimal digits are general category Nd: digits of every script, not only 0-9.
PLATFORM_CORE_API bool isDecimalDigit(char32_t codePoint);
// True when no code point of the text lies outside the decimal digits; the empty
// text holds none, so it is true as well.
PLATFORM_CORE_API bool consistsOfDecimalDigits(std::string_view text);
// The decimal digits of the text in their order, every other code point dropped.
PLATFORM_CORE_API std::string keepingDecimalDigits(std::string_view text);

}  // namespace platform::text
