#pragma once
// Reads rich text (RTF), as word processors and the phone platform's text editor write it, into an attributed
// string: the text with its fonts, sizes, bold and italic traits, underline and strike-through, colours,
// paragraph alignment and spacing, and the addresses of hyperlink fields. Not a layout engine: tables become
// tab-separated lines, pictures, embedded objects, page headers and footers are left out, and list numbers
// appear as the text the document gives for them.
//
// Fonts are the process's registered faces: a document font with no registered face of that name or family
// falls back to the system font, keeping the weight and slant its name implies ("…-BoldItalic").

#include <optional>
#include <string_view>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Text/AttributedString.h"

namespace platform {

class PLATFORM_UI_API RichTextReader {
public:
    // The styled text of an RTF document, or nothing when the text is not RTF ("{\rtf" first, after any white
    // space), ends before its outermost group closes, nests groups deeper than any real document does, or changes
    // its formatting far more often than one does (past a few thousand runs or fields, more than one for each 16
    // bytes; past a thousand fonts, colours or distinct formats, more than one for each 256 bytes). What it holds
    // stays within a small multiple of the document. Anything after the outermost group is ignored. Never throws
    // for bad input.
    static std::optional<ui::AttributedString> read(std::string_view rtf);
};

}  // namespace platform
