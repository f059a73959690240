/*
 * Turns a style and a text into a button's attributed title, and keeps the title label's font in
 * step with it. The styling calls first resolve a definition, either from the label's current look
 * or from the shared appearance, then set the font, then the title. The style name and
 * localization key assigned last are held once for the whole process, not per button, so their
 * getters ignore the button they are given.
 */
#include "Kestrova/UI/Extensions/ButtonExtensions.h"

#include "Kestrova/UI/Extensions/StringExtensions.h"

namespace {
std::string& lastButtonStyleName() {
    static std::string name = "defaultStyle";
    return name;
}
std::string& lastButtonLocalizedKey() {
    static std::string key;
    return key;
}

// The face itself, not the app font's fallback: a face that cannot be loaded leaves the platform's default.
void applyFont(ui::Button& button, const Appearance::StyleDefinition& definition) {
    if (!button.titleLabel()) return;
    auto font = ui::Font::named(toString(definition.font), definition.textSize);
    double defaultSize = button.buttonType() == ui::Button::Type::system ? 15 : 17;
    button.titleLabel()->setFont(font ? *font : ui::Font::systemFont(defaultSize));
}

// For defaultStyle the definition comes from the label as it looks now, so `spacing` and `color`
// have no effect there.
Appearance::StyleDefinition resolve(const ui::Button& button, Appearance::Style style, double spacing,
                                    const ui::Color& color) {
    if (style == Appearance::Style::defaultStyle) return createDefaultStyleDefinition(button);
    return Appearance::shared().styleDefinitionFromStyle(style, spacing, color);
}
}  // namespace

void setStyleAndText(ui::Button& button, Appearance::Style style, const std::optional<std::string>& text,
                     double spacing, const ui::Color& color,
                     const std::optional<ui::TextAttributes>& customAttributes) {
    auto definition = resolve(button, style, spacing, color);
    applyFont(button, definition);
    button.setAttributedTitle(Appearance::shared().styleText(text.value_or(""), definition, customAttributes));
}

// Custom attributes are carried into the definition. A button without a title label gets the
// regular face at 12 points in black, with no alignment.
Appearance::StyleDefinition createDefaultStyleDefinition(const ui::Button& button,
                                                         const std::optional<ui::TextAttributes>& customAttributes) {
    auto label = button.titleLabel();
    if (!label) {
        return Appearance::StyleDefinition(DefaultFont::regular, 12, ui::Color::blackColor(), 0, std::nullopt,
                                           Appearance::Style::defaultStyle, 0, customAttributes);
    }
    const ui::Font& font = label->font();
    // A face outside the app's family, such as the system font applyFont may have set, reads as
    // regular but keeps its size.
    return Appearance::StyleDefinition(fromString<DefaultFont>(font.fontName()).value_or(DefaultFont::regular),
                                       font.pointSize(), label->textColor(), 0, label->textAlignment(),
                                       Appearance::Style::defaultStyle, 0, customAttributes);
}

void setStyle(ui::Button& button, const std::string& styleName) {
    // The name is stored as given, even when it matches no style and defaultStyle is applied
    // instead.
    lastButtonStyleName() = styleName;
    auto style = fromString<Appearance::Style>(styleName).value_or(Appearance::Style::defaultStyle);
    auto label = button.titleLabel();
    std::string text = label ? label->text() : std::string();
    ui::Color color = label ? label->textColor() : ui::Color::whiteColor();
    auto definition = resolve(button, style, 0, color);
    applyFont(button, definition);
    button.setAttributedTitle(Appearance::shared().styleText(text, definition));
}

std::string style(const ui::Button&) { return lastButtonStyleName(); }

void setLocalizedString(ui::Button& button, const std::string& key) {
    lastButtonLocalizedKey() = key;
    button.setTitle(localizedString(key));
}

std::string localizedString(const ui::Button&) { return lastButtonLocalizedKey(); }

// Goes through setStyle, so the shared style name becomes defaultStyle as well.
void awakeFromNib(ui::Button& button) { setStyle(button, "defaultStyle"); }

double kerning(const ui::Button& button) {
    auto title = button.attributedTitle(ui::ControlState::normal);
    if (!title) return 0;
    double kern = 0;
    // Each run overwrites the one before, so a run with 2 followed by one without kerning gives 0.
    for (auto& run : title->runs()) kern = run.attributes().kern.value_or(0);
    return kern;
}

void setKerning(ui::Button& button, double spacing) {
    auto title = button.attributedTitle(ui::ControlState::normal);
    if (!title || !button.titleLabel()) return;
    ui::TextAttributes kern;
    kern.kern = spacing;
    title->addAttributes(kern, {0, title->length()});
    button.titleLabel()->setAttributedText(*title);
}

void cornerRadius(ui::Button& button, double radius) { button.layer().cornerRadius = radius; }

void addShadowedButtonBorder(ui::Button& button, const ui::Color& shadowColor) {
    auto& layer = button.layer();
    layer.shadowColor = shadowColor;
    layer.shadowOffset = {3, 3};
    layer.shadowOpacity = 0.4;
    layer.shadowRadius = 7;
    // The shadow falls outside the button's bounds, so clipping to them would cut it off.
    layer.masksToBounds = false;
}
