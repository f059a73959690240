/*
 * Restyles labels by building a style definition, running the text through Appearance and
 * assigning the attributed result. For defaultStyle the definition is read from the label itself,
 * so the label's font, colour and alignment must be set before the call. The last style name and
 * localization key sit in function-local statics shared by all labels, which is why their getters
 * ignore the label passed in.
 */
#include "Kestrova/UI/Extensions/LabelExtensions.h"

#include "Kestrova/UI/Extensions/StringExtensions.h"

namespace {
// The last values layouts assigned; nothing reads them back but the getters.
std::string& lastStyleName() {
    static std::string name = "defaultStyle";
    return name;
}
std::string& lastLocalizedKey() {
    static std::string key;
    return key;
}
}  // namespace

void setStyleAndText(ui::Label& label, Appearance::Style style, const std::optional<std::string>& text, double spacing,
                     const ui::Color& color, ui::TextAlignment alignment,
                     const std::optional<ui::TextAttributes>& customAttributes) {
    // Taken before the colour changes, so defaultStyle keeps the label's previous colour.
    auto definition = style == Appearance::Style::defaultStyle
                          ? createDefaultStyleDefinition(label)
                          : Appearance::shared().styleDefinitionFromStyle(style, spacing, color);
    label.setTextColor(color);
    // A missing text is styled as an empty one, so the label's old text does not stay.
    auto styled = Appearance::shared().styleText(text.value_or(""), definition, customAttributes);
    // Only the alignment is set in this new paragraph style, and it goes over the whole length, in
    // place of the one from the definition.
    ui::TextAttributes aligned;
    aligned.paragraphStyle = ui::ParagraphStyle();
    aligned.paragraphStyle->alignment = alignment;
    styled.addAttributes(aligned, {0, styled.length()});
    label.setAttributedText(styled);
}

Appearance::StyleDefinition createDefaultStyleDefinition(const ui::Label& label,
                                                         const std::optional<ui::TextAttributes>& customAttributes) {
    const ui::Font& font = label.font();
    return Appearance::StyleDefinition(fromString<DefaultFont>(font.fontName()).value_or(DefaultFont::regular),
                                       font.pointSize(), label.textColor(), 0, label.textAlignment(),
                                       Appearance::Style::defaultStyle, 0, customAttributes);
}

void setStyle(ui::Label& label, const std::string& styleName) {
    // Recorded as given, before the lookup: after an unknown name the label has defaultStyle, but
    // the getter returns the unknown name.
    lastStyleName() = styleName;
    auto style = fromString<Appearance::Style>(styleName).value_or(Appearance::Style::defaultStyle);
    auto definition = style == Appearance::Style::defaultStyle
                          ? createDefaultStyleDefinition(label)
                          : Appearance::shared().styleDefinitionFromStyle(style, 0, label.textColor());
    // Rebuilt with a spacing of 0, so setKerning has to come after this call to have a lasting
    // effect.
    label.setAttributedText(Appearance::shared().styleText(label.text(), definition));
}

std::string style(const ui::Label&) { return lastStyleName(); }

void setLocalizedString(ui::Label& label, const std::string& key) {
    lastLocalizedKey() = key;
    // The argument type picks the lookup by key here, not the getter that takes a label.
    label.setText(localizedString(key));
}

std::string localizedString(const ui::Label&) { return lastLocalizedKey(); }

// Going through setStyle also resets the shared last style name to "defaultStyle".
void awakeFromNib(ui::Label& label) { setStyle(label, "defaultStyle"); }

namespace {
double lastRunKern(const std::optional<ui::AttributedString>& text) {
    if (!text) return 0;
    double kern = 0;
    // Each run overwrites the value, so a last run without kern gives 0 even if earlier runs have
    // one.
    for (auto& run : text->runs()) kern = run.attributes().kern.value_or(0);
    return kern;
}
}  // namespace

double kerning(const ui::Label& label) { return lastRunKern(label.attributedText()); }

void setKerning(ui::Label& label, double spacing) {
    if (!label.attributedText()) return;
    ui::AttributedString text = *label.attributedText();
    ui::TextAttributes kern;
    kern.kern = spacing;
    text.addAttributes(kern, {0, text.length()});
    label.setAttributedText(text);
}
