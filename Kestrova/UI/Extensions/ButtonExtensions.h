#pragma once
// Styled titles on buttons, the style name and localization key that layouts assign by name, the restyling a
// button gets once its layout is built, the title's letter spacing, and the two decorations the app's buttons
// share (rounded corners, a drop shadow). Main thread only.

#include <optional>
#include <string>

#include "Kestrova/UI/Appearance.h"
#include "Platform/UI/Views/Button.h"

// Sets the normal-state title to the text in the style and the title label's font to the style's face and
// size. The colour reaches only a named style's definition; no title colour is set. Custom attributes, when
// given, replace the definition's own.
void setStyleAndText(ui::Button& button, Appearance::Style style = Appearance::Style::defaultStyle,
                     const std::optional<std::string>& text = "", double spacing = 0,
                     const ui::Color& color = ui::Color::blackColor(),
                     const std::optional<ui::TextAttributes>& customAttributes = std::nullopt);

// A definition from the title label's face, size, colour and alignment.
Appearance::StyleDefinition createDefaultStyleDefinition(
    const ui::Button& button, const std::optional<ui::TextAttributes>& customAttributes = std::nullopt);

// The style name a layout assigns: restyles the title label's text in its colour (white without one).
void setStyle(ui::Button& button, const std::string& styleName);
std::string style(const ui::Button& button);
// The localization key a layout assigns: the looked-up text becomes the normal-state title.
void setLocalizedString(ui::Button& button, const std::string& key);
std::string localizedString(const ui::Button& button);

// The button's layout has been built: restyles its title with defaultStyle.
void awakeFromNib(ui::Button& button);

// Letter spacing of the normal-state attributed title's last run (0 without one).
double kerning(const ui::Button& button);
// Shows the normal-state attributed title with `spacing` in the title label; the stored title keeps its own
// spacing. A button without an attributed normal-state title is left alone.
void setKerning(ui::Button& button, double spacing);

void cornerRadius(ui::Button& button, double radius = 8);
// A soft shadow 3 points right and down, unclipped.
void addShadowedButtonBorder(ui::Button& button, const ui::Color& shadowColor);
