#pragma once
// The app's text helpers: the plain ones, attributed-text builders and text measurement. Free functions on
// UTF-8 text; none keeps state, all may run on any thread.

#include <string>
#include <vector>

#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Platform/UI/Text/AttributedString.h"
#include "Platform/UI/Text/Font.h"

// The text without attributes.
ui::AttributedString toAttributedString(const std::string& text);
// The text in `font` over its whole length.
ui::AttributedString attributedString(const std::string& text, const ui::Font& font);
// The text in `font`, with the first occurrence of each listed sub-text in the bold system font of the same
// size; a sub-text that does not occur is skipped.
ui::AttributedString attributedBoldText(const std::string& text, const std::vector<std::string>& boldTexts,
                                        const ui::Font& font);

// Whole points the text needs in `font`: its height when wrapped at `width`, its width on one line.
double height(const std::string& text, double constrainedWidth, const ui::Font& font);
double width(const std::string& text, double constrainedHeight, const ui::Font& font);
