#pragma once
// The app's text styles: the eighteen named styles, the record that describes one, the registry of style
// definitions and the builder that turns a text and a definition into attributed text, plus the launch-time
// title styling of navigation bars and bar buttons. Every screen renders styled text through the one shared
// instance. Not for fonts of a fixed face and size (appFont) or colours (palette). Main thread, except the
// one-time creation.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/Core/Models/JSONDecoding.h"
#include "Platform/UI/Text/AttributedString.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Text/Font.h"
#include "Platform/UI/Views/Label.h"

class Appearance final {
public:
    // Named styles; a style's text is its case name, as layouts name them.
    enum class Style {
        corvaneLargeTitle,
        corvaneTitle1,
        corvaneTitle2,
        corvaneTitle3,
        corvaneHeadline,
        navigationBarTitle,
        corvaneSubhead,
        corvaneBodyEmphasis,
        corvaneBody,
        corvaneFootnote,
        corvaneCaption1,
        corvaneCaption2,
        noPrivacyHeader,
        noPrivacyText,
        onboardingPage,
        onboardingHeader,
        defaultStyle,
        normal,
    };

    // One text style. The paragraph style is shared by copies of a definition, so a change through one copy
    // shows in all.
    struct StyleDefinition {
        DefaultFont font;
        double textSize;
        ui::Color textColor;
        double spacing;
        std::shared_ptr<ui::ParagraphStyle> paragraphStyle;
        std::optional<ui::TextAlignment> textAlignment;
        // Chooses how the text scales with the user's text size; none scales like corvaneBody.
        std::optional<Style> style;
        std::optional<ui::TextAttributes> customAttributes;

        explicit StyleDefinition(DefaultFont font = DefaultFont::regular, double size = 12.0,
                                 ui::Color color = ui::Color::blackColor(), double spacing = 0,
                                 std::optional<ui::TextAlignment> textAlignment = std::nullopt,
                                 std::optional<Style> style = std::nullopt, double lineSpacing = 0,
                                 std::optional<ui::TextAttributes> customAttributes = std::nullopt);
    };

    static Appearance& shared();
    Appearance(const Appearance&) = delete;
    Appearance& operator=(const Appearance&) = delete;

    // Filled once at creation; only normal, noPrivacyHeader and noPrivacyText are consulted.
    std::map<Style, StyleDefinition> styles;

    // The text with the definition's font (scaled for the user's text size), colour, kerning and paragraph
    // style. Extra attributes, when given (even empty), replace the definition's custom attributes and win
    // over the definition's values; no definition gives empty text.
    ui::AttributedString styleText(const std::string& text, const std::optional<StyleDefinition>& styleDefinition,
                                   const std::optional<ui::TextAttributes>& attributes = std::nullopt) const;
    // The definition of a named style in a colour and with a kerning; which of the two take effect depends on
    // the style.
    StyleDefinition styleDefinitionFromStyle(Style style, double spacing = 0,
                                             const ui::Color& color = ui::Color::blackColor()) const;
    static StyleDefinition createStyleDefinition(DefaultFont font, double size,
                                                 const ui::Color& textColor = ui::Color::blackColor());
    // The platform text style whose scaling the named style follows.
    ui::Font::TextStyle getTextStyle(Style style) const;

    // The sign-up prompt: the first 23 units white, the next 7 azure, all bold at 14 points.
    ui::AttributedString styleSignUpButtonText(const std::string& text) const;
    // A label sized to show the text in the navigation-bar title style (white).
    std::shared_ptr<ui::Label> navigationBarTitle(const std::string& text) const;
    // Title attributes of every navigation bar created afterwards.
    void navigationStyleText() const;
    // Title attributes of every bar button created afterwards, for normal, highlighted and disabled.
    void setBarButtonStyleText() const;

private:
    Appearance();
};

std::string toString(Appearance::Style style);
// Only an exact case name gives a style.
template <>
std::optional<Appearance::Style> fromString<Appearance::Style>(std::string_view text);
