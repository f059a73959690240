/*
 * Turns named text styles into concrete attributes: font, size, colour, kerning and paragraph
 * style. styleDefinitionFromStyle and createStyleDefinition produce a StyleDefinition, styleText
 * applies one to a string, and getTextStyle separately maps a style to the platform's text style.
 * The constructor fills a table of definitions, which styleDefinitionFromStyle consults only for
 * styles its switch does not build itself. navigationStyleText and setBarButtonStyleText return
 * nothing; they write into shared appearance settings of the bars.
 */
#include "Kestrova/UI/Appearance.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "Kestrova/UI/Extensions/ColorExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Navigation/NavigationBar.h"

namespace {

using Style = Appearance::Style;

// One table serves both toString and fromString, so the two directions cannot drift apart. The
// count must equal the number of entries: a larger one would leave pairs with a null name at the
// end, which fromString would then compare with its text.
constexpr std::array<std::pair<Style, const char*>, 18> styleNames = {{
    {Style::corvaneLargeTitle, "corvaneLargeTitle"},
    {Style::corvaneTitle1, "corvaneTitle1"},
    {Style::corvaneTitle2, "corvaneTitle2"},
    {Style::corvaneTitle3, "corvaneTitle3"},
    {Style::corvaneHeadline, "corvaneHeadline"},
    {Style::navigationBarTitle, "navigationBarTitle"},
    {Style::corvaneSubhead, "corvaneSubhead"},
    {Style::corvaneBodyEmphasis, "corvaneBodyEmphasis"},
    {Style::corvaneBody, "corvaneBody"},
    {Style::corvaneFootnote, "corvaneFootnote"},
    {Style::corvaneCaption1, "corvaneCaption1"},
    {Style::corvaneCaption2, "corvaneCaption2"},
    {Style::noPrivacyHeader, "noPrivacyHeader"},
    {Style::noPrivacyText, "noPrivacyText"},
    {Style::onboardingPage, "onboardingPage"},
    {Style::onboardingHeader, "onboardingHeader"},
    {Style::defaultStyle, "defaultStyle"},
    {Style::normal, "normal"},
}};

ui::Color slate() { return palette::t1(); }

// The sign-up prompt's two runs: "Don't have an account? " then "Sign up".
constexpr int signUpLeadLength = 23;
// Both lengths are counted from the prompt quoted above, 23 + 7 = 30 characters, and have to
// change together with its wording.
constexpr int signUpLinkLength = 7;

}  // namespace

std::string toString(Appearance::Style style) {
    for (auto& [candidate, name] : styleNames)
        if (candidate == style) return name;
    // A style missing from the table gives an empty text.
    return {};
}

// Names must match exactly, including case; an unknown one gives nothing rather than a default
// style.
template <>
std::optional<Appearance::Style> fromString<Appearance::Style>(std::string_view text) {
    for (auto& [style, name] : styleNames)
        if (text == name) return style;
    return std::nullopt;
}

Appearance::StyleDefinition::StyleDefinition(DefaultFont font, double size, ui::Color color, double spacing,
                                             std::optional<ui::TextAlignment> textAlignment, std::optional<Style> style,
                                             double lineSpacing, std::optional<ui::TextAttributes> customAttributes)
    : font(font),
      textSize(size),
      textColor(std::move(color)),
      spacing(spacing),
      paragraphStyle(std::make_shared<ui::ParagraphStyle>()),
      textAlignment(textAlignment),
      style(style),
      customAttributes(std::move(customAttributes)) {
    // Line spacing is kept only in the paragraph style, which is created anew for each definition
    // constructed here.
    paragraphStyle->lineSpacing = lineSpacing;
    // Without a given alignment the paragraph style keeps its own default.
    if (textAlignment) paragraphStyle->alignment = *textAlignment;
}

Appearance& Appearance::shared() {
    // A function-local static: created once, safely, even when first reached from two threads.
    static Appearance instance;
    return instance;
}

Appearance::Appearance() {
    const ui::Color black = ui::Color::blackColor();
    const ui::Color grey = palette::grayBorderColor();
    // Table entries are made without an alignment and without a scaling style, unlike the
    // definitions built in styleDefinitionFromStyle. Adding the same key twice would keep the
    // later entry.
    auto add = [this](Style key, DefaultFont font, double size, ui::Color color, double spacing, double lineSpacing) {
        styles.insert_or_assign(
            key, StyleDefinition(font, size, std::move(color), spacing, std::nullopt, std::nullopt, lineSpacing));
    };
    // The fonts and sizes of the styles from here to corvaneCaption2 are stated again in the
    // switch of styleDefinitionFromStyle, which does not read these entries. A change of size has
    // to be made in both places to stay consistent.
    add(Style::corvaneLargeTitle, DefaultFont::medium, 30, black, 0, 43);
    add(Style::corvaneTitle1, DefaultFont::medium, 28, grey, 0, 41);
    add(Style::corvaneTitle2, DefaultFont::medium, 24, grey, 0, 34);
    add(Style::corvaneTitle3, DefaultFont::medium, 20, black, 0, 29);
    add(Style::corvaneHeadline, DefaultFont::medium, 18, black, 0.1, 25);
    add(Style::navigationBarTitle, DefaultFont::medium, 17, black, 0, 24);
    add(Style::corvaneSubhead, DefaultFont::bold, 15, grey, 0.5, 22);
    add(Style::corvaneBodyEmphasis, DefaultFont::medium, 15, grey, 0, 22);
    add(Style::corvaneBody, DefaultFont::regular, 15, grey, 0, 22);
    add(Style::corvaneFootnote, DefaultFont::regular, 13, black, 0, 19);
    add(Style::corvaneCaption1, DefaultFont::bold, 10, palette::grayBorderColor(0.6), 0.4, 14);
    add(Style::corvaneCaption2, DefaultFont::bold, 8, grey, 0.5, 11);
    styles.insert_or_assign(Style::normal, StyleDefinition());
    // For these two styles the table is the source that styleDefinitionFromStyle reads, so a
    // change here reaches its callers.
    add(Style::noPrivacyHeader, DefaultFont::medium, 18, slate(), 0, 0.1);
    add(Style::noPrivacyText, DefaultFont::regular, 15, slate(), 0, 0);
}

ui::AttributedString Appearance::styleText(const std::string& text,
                                           const std::optional<StyleDefinition>& styleDefinition,
                                           const std::optional<ui::TextAttributes>& attributes) const {
    // Without a definition the text itself is dropped too: the result is an empty string, not
    // unstyled text.
    if (!styleDefinition) return ui::AttributedString();
    ui::TextAttributes combined;
    // The font comes from the whole definition, not just the size, so the definition's other
    // fields can take part in choosing it.
    combined.font = getDynamicTextFont(*styleDefinition, styleDefinition->textSize);
    combined.foregroundColor = styleDefinition->textColor;
    combined.kern = styleDefinition->spacing;
    // Extra attributes, even an empty set, stand in for the definition's own custom attributes.
    if (attributes) {
        combined = combined.merged(*attributes);
    } else if (styleDefinition->customAttributes) {
        combined = combined.merged(*styleDefinition->customAttributes);
    }
    // The definition's paragraph style goes on first, so one among the merged attributes replaces it.
    if (!combined.paragraphStyle) combined.paragraphStyle = *styleDefinition->paragraphStyle;
    return ui::AttributedString(text, combined);
}

// The caller's spacing and colour do not reach every style. Those built through the helper below
// take both, navigationBarTitle takes only the spacing, and the onboarding styles and table
// entries take neither. The last fallback takes the colour but sets spacing to 0.
Appearance::StyleDefinition Appearance::styleDefinitionFromStyle(Style style, double spacing,
                                                                 const ui::Color& color) const {
    // The third argument is the style recorded in the definition, which may differ from the one
    // asked for: corvaneHeadline records corvaneTitle3, corvaneBodyEmphasis records corvaneBody,
    // and corvaneCaption2 is bold 8 but records corvaneCaption1.
    auto fresh = [&](DefaultFont font, double size, Style scaling) {
        return StyleDefinition(font, size, color, spacing, std::nullopt, scaling);
    };
    switch (style) {
    case Style::corvaneLargeTitle: return fresh(DefaultFont::medium, 30, Style::corvaneLargeTitle);
    case Style::corvaneTitle1: return fresh(DefaultFont::medium, 28, Style::corvaneTitle1);
    case Style::corvaneTitle2: return fresh(DefaultFont::medium, 24, Style::corvaneTitle2);
    case Style::corvaneTitle3: return fresh(DefaultFont::medium, 20, Style::corvaneTitle3);
    case Style::corvaneHeadline: return fresh(DefaultFont::medium, 18, Style::corvaneTitle3);
    case Style::navigationBarTitle:
        return StyleDefinition(DefaultFont::medium, 17, ui::Color::rgba(1, 1, 1, 1), spacing, std::nullopt,
                               Style::navigationBarTitle);
    case Style::corvaneSubhead: return fresh(DefaultFont::bold, 15, Style::corvaneSubhead);
    case Style::corvaneBodyEmphasis: return fresh(DefaultFont::medium, 15, Style::corvaneBody);
    case Style::corvaneBody: return fresh(DefaultFont::regular, 15, Style::corvaneBody);
    case Style::corvaneFootnote: return fresh(DefaultFont::regular, 13, Style::corvaneFootnote);
    case Style::corvaneCaption1: return fresh(DefaultFont::bold, 10, Style::corvaneCaption1);
    case Style::corvaneCaption2: return fresh(DefaultFont::bold, 8, Style::corvaneCaption1);
    case Style::onboardingPage:
        return StyleDefinition(DefaultFont::bold, 10, ui::Color::whiteColor(), 0.5, std::nullopt,
                               Style::onboardingPage);
    case Style::onboardingHeader:
        return StyleDefinition(DefaultFont::regular, 20, ui::Color::whiteColor(), 0.5, std::nullopt,
                               Style::onboardingHeader);
    // The remaining styles are listed instead of using a default label, so a compiler that checks
    // switches can warn when a new style is not handled.
    case Style::defaultStyle:
    case Style::noPrivacyHeader:
    case Style::noPrivacyText:
    case Style::normal: break;
    }
    // normal and the two noPrivacy styles are found here. defaultStyle has no table entry and
    // falls through to the regular 12 definition below.
    if (auto entry = styles.find(style); entry != styles.end()) return entry->second;
    return StyleDefinition(DefaultFont::regular, 12, color, 0, std::nullopt, Style::normal);
}

Appearance::StyleDefinition Appearance::createStyleDefinition(DefaultFont font, double size,
                                                              const ui::Color& textColor) {
    // Recorded as defaultStyle, which getTextStyle maps to the body text style; spacing is 0 and
    // no alignment is set.
    return StyleDefinition(font, size, textColor, 0, std::nullopt, Style::defaultStyle);
}

ui::Font::TextStyle Appearance::getTextStyle(Style style) const {
    using TextStyle = ui::Font::TextStyle;
    switch (style) {
    case Style::corvaneLargeTitle: {
        // The large-title text style came with platform version 11.
        const std::string& version = ui::Application::shared().deviceProfile().systemVersion;
        // atoi stops at the first character that is not a digit, so only the major version counts:
        // "10.3" gives 10 and title1, "11.2" gives 11 and largeTitle. A text without leading
        // digits gives 0 and so title1.
        return std::atoi(version.c_str()) >= 11 ? TextStyle::largeTitle : TextStyle::title1;
    }
    case Style::corvaneTitle1: return TextStyle::title1;
    case Style::corvaneTitle2: return TextStyle::title2;
    case Style::corvaneTitle3: return TextStyle::title3;
    case Style::corvaneHeadline: return TextStyle::headline;
    case Style::corvaneSubhead: return TextStyle::subheadline;
    case Style::corvaneFootnote: return TextStyle::footnote;
    case Style::corvaneCaption1: return TextStyle::caption1;
    case Style::corvaneCaption2: return TextStyle::caption2;
    // These styles have no counterpart of their own and share the body text style, including
    // navigationBarTitle.
    case Style::navigationBarTitle:
    case Style::corvaneBodyEmphasis:
    case Style::corvaneBody:
    case Style::noPrivacyHeader:
    case Style::noPrivacyText:
    case Style::onboardingPage:
    case Style::onboardingHeader:
    case Style::defaultStyle:
    case Style::normal: break;
    }
    return TextStyle::body;
}

// The text must be laid out like the sign-up prompt, because the colours go to fixed positions and
// are not searched for: the first covers characters 0 to 22, the second 23 to 29.
ui::AttributedString Appearance::styleSignUpButtonText(const std::string& text) const {
    ui::AttributedString styled(text);
    ui::TextAttributes lead;
    lead.foregroundColor = ui::Color::rgba(1, 1, 1, 1);
    styled.addAttributes(lead, {0, signUpLeadLength});
    ui::TextAttributes link;
    link.foregroundColor = palette::azure();
    styled.addAttributes(link, {signUpLeadLength, signUpLinkLength});
    ui::TextAttributes face;
    face.font = appFont(DefaultFont::bold, 14);
    // This pass names only a font, so it can span the whole text after the two colour passes.
    styled.addAttributes(face, {0, styled.length()});
    return styled;
}

std::shared_ptr<ui::Label> Appearance::navigationBarTitle(const std::string& text) const {
    auto label = ui::Label::create();
    label->setAttributedText(styleText(text, styleDefinitionFromStyle(Style::navigationBarTitle)));
    // Sizing comes after the text is set, since the fitted size depends on it.
    label->sizeToFit();
    return label;
}

void Appearance::navigationStyleText() const {
    ui::TextAttributes title;
    // Only the font is taken from the definition; the colour and kerning are set separately below.
    // The 17 repeats the definition's own size, so the two should change together.
    title.font = getDynamicTextFont(styleDefinitionFromStyle(Style::navigationBarTitle), 17);
    title.foregroundColor = palette::t3();
    title.kern = 0.0;
    ui::NavigationBar::appearance().titleTextAttributes = title;
}

void Appearance::setBarButtonStyleText() const {
    ui::TextAttributes title;
    title.font = BAR_BUTTON_FONT();
    // Bound by reference, so the assignments below change the shared settings and not a local
    // copy.
    auto& attributes = ui::BarButtonItem::appearanceTitleTextAttributes();
    attributes[ui::ControlState::normal] = title;
    attributes[ui::ControlState::highlighted] = title;
    // The colour is set only after the normal and highlighted entries have been stored, so it
    // reaches the disabled one alone. Moving it up would turn all three grey.
    title.foregroundColor = ui::Color::grayColor();
    attributes[ui::ControlState::disabled] = title;
}
