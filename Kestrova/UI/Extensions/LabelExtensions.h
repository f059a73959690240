#pragma once
// Styled text on labels: a named style, a text and a colour turned into attributed text through Appearance,
// the style name and localization key that layouts assign by name, the restyling a label gets once its
// layout is built, and the label's letter spacing. Main thread only.

#include <optional>
#include <string>

#include "Kestrova/UI/Appearance.h"
#include "Platform/UI/Views/Label.h"

// Shows the text in the style. `defaultStyle` takes the label's own face, size, colour and alignment (before
// the colour is set); any other style comes from Appearance in the given spacing and colour. The text is
// aligned by `alignment` alone: a style's line spacing and alignment do not reach the label this way. Custom
// attributes, when given, replace the definition's own.
void setStyleAndText(ui::Label& label, Appearance::Style style = Appearance::Style::defaultStyle,
                     const std::optional<std::string>& text = "", double spacing = 0,
                     const ui::Color& color = ui::Color::blackColor(),
                     ui::TextAlignment alignment = ui::TextAlignment::left,
                     const std::optional<ui::TextAttributes>& customAttributes = std::nullopt);

// A definition from the label's face (regular when its font is not of the app's family), size, colour and
// alignment, with no spacing and style defaultStyle.
Appearance::StyleDefinition createDefaultStyleDefinition(
    const ui::Label& label, const std::optional<ui::TextAttributes>& customAttributes = std::nullopt);

// The style name a layout assigns: restyles the label's current text in its current colour, keeping the
// style's paragraph style. A name that is no style counts as defaultStyle.
void setStyle(ui::Label& label, const std::string& styleName);
// The name last assigned to any label ("defaultStyle" before the first).
std::string style(const ui::Label& label);

// The localization key a layout assigns: the looked-up text shows as the label's plain text.
void setLocalizedString(ui::Label& label, const std::string& key);
// The key last assigned to any label (empty before the first).
std::string localizedString(const ui::Label& label);

// The label's layout has been built: restyles its text with defaultStyle, from its own font, colour and
// alignment, with no letter spacing.
void awakeFromNib(ui::Label& label);

// Letter spacing: that of the attributed text's last run (0 without attributed text or kern there).
double kerning(const ui::Label& label);
// Puts `spacing` over the whole attributed text; a label without attributed text is left alone.
void setKerning(ui::Label& label, double spacing);
