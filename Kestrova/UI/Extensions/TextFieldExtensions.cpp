/*
 * Styles text fields by first resolving a style to a definition, then applying its font and styled
 * text to the field. For defaultStyle the definition is read from the field itself; other styles
 * come from the shared Appearance. The last assigned style name and placeholder key are held once
 * for the whole process.
 */
#include "Kestrova/UI/Extensions/TextFieldExtensions.h"

#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Platform/Text/Text.h"

namespace {
std::string& lastFieldStyleName() {
    static std::string name = "defaultStyle";
    return name;
}
std::string& lastPlaceHolderKey() {
    static std::string key;
    return key;
}

// For defaultStyle the spacing and colour are ignored; for the other styles the custom attributes
// are.
Appearance::StyleDefinition resolve(const ui::TextField& field, Appearance::Style style, double spacing,
                                    const ui::Color& color, const std::optional<ui::TextAttributes>& customAttributes) {
    if (style == Appearance::Style::defaultStyle) return createDefaultStyleDefinition(field, customAttributes);
    return Appearance::shared().styleDefinitionFromStyle(style, spacing, color);
}

// The face itself, not the app font's fallback: a face that cannot be loaded leaves the platform's default.
void applyFont(ui::TextField& field, const Appearance::StyleDefinition& definition) {
    auto font = ui::Font::named(toString(definition.font), definition.textSize);
    field.setFont(font ? *font : ui::Font::systemFont(17));
}
}  // namespace

void setStyleAndText(ui::TextField& field, Appearance::Style style, const std::optional<std::string>& text,
                     double spacing, const ui::Color& color,
                     const std::optional<ui::TextAttributes>& customAttributes) {
    // Resolved before the field is changed, because defaultStyle copies the font, colour and
    // alignment the field has at this moment.
    auto definition = resolve(field, style, spacing, color, customAttributes);
    applyFont(field, definition);
    field.setTextColor(color);
    field.setAttributedText(Appearance::shared().styleText(text.value_or(""), definition));
}

void setStyleAndTextForPlaceHolder(ui::TextField& field, Appearance::Style style,
                                   const std::optional<std::string>& text, const ui::Color& color, double spacing,
                                   const std::optional<ui::TextAttributes>& customAttributes) {
    auto definition = resolve(field, style, spacing, color, customAttributes);
    field.setAttributedPlaceholder(Appearance::shared().styleText(text.value_or(""), definition));
}

Appearance::StyleDefinition createDefaultStyleDefinition(const ui::TextField& field,
                                                         const std::optional<ui::TextAttributes>& customAttributes) {
    const ui::Font& font = field.font();
    // A face that DefaultFont does not know becomes regular at the same size, so even defaultStyle
    // can change a field's face.
    return Appearance::StyleDefinition(fromString<DefaultFont>(font.fontName()).value_or(DefaultFont::regular),
                                       font.pointSize(), field.textColor(), 0, field.textAlignment(),
                                       Appearance::Style::defaultStyle, 0, customAttributes);
}

void setStyle(ui::TextField& field, const std::string& styleName) {
    // Kept as given, so style returns even a name that is not a known style.
    lastFieldStyleName() = styleName;
    auto style = fromString<Appearance::Style>(styleName).value_or(Appearance::Style::defaultStyle);
    // Black reaches only the styles other than defaultStyle, which keeps the field's own colour.
    auto definition = resolve(field, style, 0, ui::Color::blackColor(), std::nullopt);
    applyFont(field, definition);
    field.setAttributedText(Appearance::shared().styleText(field.text(), definition));
}

std::string style(const ui::TextField&) { return lastFieldStyleName(); }

void setLocalizedPlaceHolder(ui::TextField& field, const std::string& key) {
    // The key is kept because the placeholder holds only the looked-up text, from which it cannot
    // be read back.
    lastPlaceHolderKey() = key;
    field.setPlaceholder(localizedString(key));
}

std::string localizedPlaceHolder(const ui::TextField&) { return lastPlaceHolderKey(); }

// Goes through setStyle, so the remembered style name becomes defaultStyle as well.
void awakeFromNib(ui::TextField& field) { setStyle(field, "defaultStyle"); }

void clearAndSecure(ui::TextField& field) {
    field.setSecureTextEntry(true);
    field.setText("");
}

void trimCursorWhiteSpace(ui::TextField& field) {
    // Taken before the field is emptied, as the text is read from the field itself.
    std::string trimmed = platform::text::trimmingWhitespaceAndNewlines(field.text());
    // Emptied first so that setting the text again puts the caret after it.
    field.setText("");
    field.setText(trimmed);
    field.becomeFirstResponder();
}

// Works as a list of permitted actions: one the switch does not name is refused, so a new action
// stays off until it gets a case here.
bool canPerformAction(const ui::TextField& field, ui::EditAction action) {
    switch (action) {
    case ui::EditAction::select:
    case ui::EditAction::selectAll:
    case ui::EditAction::paste: return true;
    // Read at each call, so copying becomes possible as soon as the field shows its characters.
    case ui::EditAction::copy: return !field.isSecureTextEntry();
    default: return false;
    }
}
