#pragma once
// Styled text on text fields (text and placeholder), the style name and placeholder key that layouts assign
// by name, the restyling a field gets once its layout is built, and the field behaviours the app shares:
// clearing a password field, re-entering trimmed text, and the edit-menu actions every field allows. Main
// thread only.

#include <optional>
#include <string>

#include "Kestrova/UI/Appearance.h"
#include "Platform/UI/Text/TextField.h"

// Shows the text in the style and makes the style's face and size the field's font, so typed text keeps it.
// `defaultStyle` takes the field's own face, size, colour and alignment, with `customAttributes`.
void setStyleAndText(ui::TextField& field, Appearance::Style style = Appearance::Style::defaultStyle,
                     const std::optional<std::string>& text = "", double spacing = 0,
                     const ui::Color& color = ui::Color::blackColor(),
                     const std::optional<ui::TextAttributes>& customAttributes = std::nullopt);
// Shows the text as the field's placeholder in the style; the field's font and colour stay.
void setStyleAndTextForPlaceHolder(ui::TextField& field, Appearance::Style style = Appearance::Style::defaultStyle,
                                   const std::optional<std::string>& text = "",
                                   const ui::Color& color = ui::Color::blackColor(), double spacing = 0,
                                   const std::optional<ui::TextAttributes>& customAttributes = std::nullopt);

Appearance::StyleDefinition createDefaultStyleDefinition(
    const ui::TextField& field, const std::optional<ui::TextAttributes>& customAttributes = std::nullopt);

// The style name a layout assigns: restyles the field's text in black. A name that is no style counts as
// defaultStyle.
void setStyle(ui::TextField& field, const std::string& styleName);
std::string style(const ui::TextField& field);
// The localization key a layout assigns: the looked-up text shows as the placeholder.
void setLocalizedPlaceHolder(ui::TextField& field, const std::string& key);
std::string localizedPlaceHolder(const ui::TextField& field);

// The field's layout has been built: restyles its text with defaultStyle.
void awakeFromNib(ui::TextField& field);

// Hides the characters and leaves the field without text.
void clearAndSecure(ui::TextField& field);
// Puts the text back trimmed of white space and line breaks, with the caret after it, and keeps the keyboard
// up (after a secure field has switched between hidden and shown characters).
void trimCursorWhiteSpace(ui::TextField& field);

// The edit menu of every field of the app (installed as ui::TextField::canPerformAction at launch): select,
// select all and paste are allowed; copy too, except on a secure field, whose text must not reach the
// pasteboard; everything else, cut included, is refused.
bool canPerformAction(const ui::TextField& field, ui::EditAction action);
