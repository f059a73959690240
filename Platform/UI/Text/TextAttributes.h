#pragma once
// Text attributes shared by attributed strings, bar items and navigation bar
// titles: font, colours, kerning, paragraph style, link, underline and
// strike-through (0 none, 1 single, 9 double). Absent members leave
// the owner's own setting in force.

#include <optional>
#include <string>

#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/App/Export.h"
#include "Platform/UI/Text/Font.h"
#include "Platform/UI/Drawing/GraphicsContext.h"

namespace ui {

struct PLATFORM_UI_API ParagraphStyle {
    TextAlignment alignment = TextAlignment::natural;
    double lineSpacing = 0;
    double paragraphSpacing = 0;
    double lineHeightMultiple = 0;
    double minimumLineHeight = 0;
    double maximumLineHeight = 0;
    LineBreakMode lineBreakMode = LineBreakMode::byWordWrapping;
    bool operator==(const ParagraphStyle&) const = default;
};

struct PLATFORM_UI_API TextAttributes {
    std::optional<Font> font;
    std::optional<Color> foregroundColor;
    std::optional<Color> backgroundColor;
    std::optional<double> kern;
    std::optional<ParagraphStyle> paragraphStyle;
    std::optional<std::string> link;
    std::optional<int> underlineStyle;
    std::optional<int> strikethroughStyle;
    bool operator==(const TextAttributes&) const = default;

    // `other`'s members where it has them, ours elsewhere.
    TextAttributes merged(const TextAttributes& other) const {
        TextAttributes out = *this;
        if (other.font) out.font = other.font;
        if (other.foregroundColor) out.foregroundColor = other.foregroundColor;
        if (other.backgroundColor) out.backgroundColor = other.backgroundColor;
        if (other.kern) out.kern = other.kern;
        if (other.paragraphStyle) out.paragraphStyle = other.paragraphStyle;
        if (other.link) out.link = other.link;
        if (other.underlineStyle) out.underlineStyle = other.underlineStyle;
        if (other.strikethroughStyle) out.strikethroughStyle = other.strikethroughStyle;
        return out;
    }
};

// UTF-16 ranges, as the phone platform measures text positions.
struct PLATFORM_UI_API TextRange {
    int location = 0;
    int length = 0;
    int end() const { return location + length; }
    bool operator==(const TextRange&) const = default;
};

namespace text16 {
// The text's length in UTF-16 code units.
PLATFORM_UI_API int length(const std::string& utf8);
// Replaces a UTF-16 range (clamped to the text) with `replacement`.
PLATFORM_UI_API std::string replacing(const std::string& utf8, TextRange range, const std::string& replacement);
// The text of a UTF-16 range (clamped).
PLATFORM_UI_API std::string substring(const std::string& utf8, TextRange range);
// The UTF-16 range of the grapheme cluster that ends at `offset` (for backspace).
PLATFORM_UI_API TextRange previousCharacter(const std::string& utf8, int offset);
// The UTF-16 range of the grapheme cluster that starts at `offset` (for the right arrow).
PLATFORM_UI_API TextRange nextCharacter(const std::string& utf8, int offset);
// The text with every line break (CR, LF, CR LF, line and paragraph separators) turned into one space, as a
// one-line field takes pasted lines.
PLATFORM_UI_API std::string joiningLines(const std::string& utf8);
}  // namespace text16

}  // namespace ui
