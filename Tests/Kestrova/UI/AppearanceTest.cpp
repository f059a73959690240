/*
 * Pins down how named text styles become text attributes. A definition carries font, size, colour,
 * spacing and a paragraph style; Appearance builds one from a style name, mixing registry values
 * with the caller's, and then lays it over a text. Further tests cover the launch calls that set
 * the look of navigation bars and bar buttons, and two ready-made titles. Appearance is one shared
 * instance, so the tests read its registry and leave it unchanged.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Kestrova/UI/Appearance.h"
#include "Kestrova/UI/Extensions/ColorExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Navigation/NavigationBar.h"

using Style = Appearance::Style;

namespace {
const ui::Color red = ui::Color::redColor();
// Colour channels run from 0 to 1. The divisor must be 255.0, since 66 / 255 in integers would be
// 0.
const ui::Color slate = ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0);

// An argument left out stays unset in the result, so a comparison with it also catches attributes
// that should not be there.
ui::TextAttributes attributes(std::optional<ui::Font> font, std::optional<ui::Color> color = std::nullopt,
                              std::optional<ui::ParagraphStyle> paragraph = std::nullopt,
                              std::optional<int> underline = std::nullopt) {
    ui::TextAttributes out;
    out.font = std::move(font);
    out.foregroundColor = std::move(color);
    out.paragraphStyle = std::move(paragraph);
    out.underlineStyle = underline;
    return out;
}
}  // namespace

TEST(Appearance, StylesReadBackFromTheirCaseNamesOnly) {
    EXPECT_EQ(fromString<Style>("corvaneBody"), Style::corvaneBody);
    // Matching is case-sensitive: a capital first letter already gives no value.
    EXPECT_EQ(fromString<Style>("CorvaneBody"), std::nullopt);
    EXPECT_EQ(toString(Style::defaultStyle), "defaultStyle");
    EXPECT_EQ(fromString<Style>(toString(Style::onboardingHeader)), Style::onboardingHeader);
}

TEST(Appearance, ADefinitionWithoutArgumentsIsRegularTwelveBlack) {
    Appearance::StyleDefinition plain;
    EXPECT_EQ(plain.font, DefaultFont::regular);
    EXPECT_EQ(plain.textSize, 12);
    EXPECT_EQ(plain.textColor, ui::Color::blackColor());
    EXPECT_EQ(plain.spacing, 0);
    EXPECT_EQ(*plain.paragraphStyle, ui::ParagraphStyle{});
    // Each of the three counts as true when it holds a value, so the check fails if even one is
    // set.
    EXPECT_FALSE(plain.textAlignment || plain.style || plain.customAttributes);

    // The alignment and the final 6 end up in the paragraph style, while the 1 is the separate
    // spacing value.
    Appearance::StyleDefinition centred(DefaultFont::bold, 14, red, 1, ui::TextAlignment::center, std::nullopt, 6);
    EXPECT_EQ(centred.paragraphStyle->alignment, ui::TextAlignment::center);
    EXPECT_EQ(centred.paragraphStyle->lineSpacing, 6);
    // Copies share one paragraph style.
    auto copy = centred;
    // Writing through the copy changes the original as well. A caller that wants its own line
    // spacing has to give the copy a new paragraph style first.
    copy.paragraphStyle->lineSpacing = 9;
    EXPECT_EQ(centred.paragraphStyle->lineSpacing, 9);
}

TEST(Appearance, BuildsNamedStylesInTheRegistrysFaceAndSizeWithTheCallersColourAndSpacing) {
    // Each named style scales like itself, except these three, which scale like the next larger or plainer one.
    const std::map<Style, Style> scalesLike{{Style::corvaneHeadline, Style::corvaneTitle3},
                                            {Style::corvaneBodyEmphasis, Style::corvaneBody},
                                            {Style::corvaneCaption2, Style::corvaneCaption1}};
    const auto& styles = Appearance::shared().styles;
    for (auto style : {Style::corvaneLargeTitle, Style::corvaneTitle1, Style::corvaneTitle2, Style::corvaneTitle3,
                       Style::corvaneHeadline, Style::corvaneSubhead, Style::corvaneBodyEmphasis, Style::corvaneBody,
                       Style::corvaneFootnote, Style::corvaneCaption1, Style::corvaneCaption2}) {
        SCOPED_TRACE(toString(style));
        auto registered = styles.find(style);
        ASSERT_NE(registered, styles.end());
        auto definition = Appearance::shared().styleDefinitionFromStyle(style, 1.5, red);
        EXPECT_EQ(definition.font, registered->second.font);
        EXPECT_EQ(definition.textSize, registered->second.textSize);
        // The definition's style names the one whose scaling it follows: corvaneCaption2 comes
        // back as corvaneCaption1, while corvaneFootnote stays itself.
        EXPECT_EQ(definition.style, scalesLike.contains(style) ? scalesLike.at(style) : style);
        EXPECT_EQ(definition.textColor, red);
        EXPECT_EQ(definition.spacing, 1.5);
        EXPECT_EQ(definition.paragraphStyle->lineSpacing, 0);
    }
}

TEST(Appearance, SomeStylesIgnoreTheCallersColourOrSpacing) {
    auto& appearance = Appearance::shared();
    // The title keeps the caller's spacing of 2 but turns out white although red is passed.
    auto title = appearance.styleDefinitionFromStyle(Style::navigationBarTitle, 2, red);
    EXPECT_EQ(title.textColor, ui::Color::rgba(1, 1, 1, 1));
    EXPECT_EQ(title.spacing, 2);
    EXPECT_EQ(title.textSize, 17);

    // Both arguments are dropped here: red gives way to white, and 3 to 0.5.
    auto onboarding = appearance.styleDefinitionFromStyle(Style::onboardingPage, 3, red);
    EXPECT_EQ(onboarding.textColor, ui::Color::whiteColor());
    EXPECT_EQ(onboarding.spacing, 0.5);

    // The styles without a builder of their own come from the registry as they stand there.
    for (auto style : {Style::noPrivacyHeader, Style::noPrivacyText, Style::normal}) {
        SCOPED_TRACE(toString(style));
        auto registered = appearance.styles.find(style);
        ASSERT_NE(registered, appearance.styles.end());
        auto built = appearance.styleDefinitionFromStyle(style, 2, red);
        EXPECT_EQ(built.font, registered->second.font);
        EXPECT_EQ(built.textSize, registered->second.textSize);
        EXPECT_EQ(built.textColor, registered->second.textColor);
        EXPECT_EQ(built.spacing, registered->second.spacing);
        // Compares the paragraph styles by value, so the check holds whether or not the two
        // definitions share one object.
        EXPECT_EQ(*built.paragraphStyle, *registered->second.paragraphStyle);
        // No scaling style is set on these three, unlike the definitions built for the named
        // styles above.
        EXPECT_EQ(built.style, std::nullopt);
    }
    EXPECT_EQ(appearance.styleDefinitionFromStyle(Style::noPrivacyHeader).textColor, slate) << "not the default black";

    // This style takes the caller's blue but drops the spacing of 2. It is marked normal, whereas
    // createStyleDefinition below marks its result defaultStyle.
    auto fallback = appearance.styleDefinitionFromStyle(Style::defaultStyle, 2, ui::Color::blueColor());
    EXPECT_EQ(fallback.font, DefaultFont::regular);
    EXPECT_EQ(fallback.textSize, 12);
    EXPECT_EQ(fallback.textColor, ui::Color::blueColor());
    EXPECT_EQ(fallback.spacing, 0);
    EXPECT_EQ(fallback.style, Style::normal);

    auto created = Appearance::createStyleDefinition(DefaultFont::bold, 12);
    EXPECT_EQ(created.style, Style::defaultStyle);
    EXPECT_EQ(created.spacing, 0);
    EXPECT_EQ(created.textColor, ui::Color::blackColor());
}

TEST(Appearance, TheRegistryHoldsPlainDefinitionsOfTheNamedStylesOnly) {
    const auto& styles = Appearance::shared().styles;
    for (const auto& [style, definition] : styles) {
        SCOPED_TRACE(toString(style));
        // The paragraph style is held by pointer and dereferenced without a check in the tests
        // above, so each registry entry needs one.
        ASSERT_TRUE(definition.paragraphStyle);
        EXPECT_FALSE(definition.textAlignment || definition.style || definition.customAttributes);
    }
    // The styles that only ever come from the builder have no entry to fall back on.
    for (auto absent : {Style::defaultStyle, Style::onboardingPage, Style::onboardingHeader})
        EXPECT_FALSE(styles.contains(absent)) << toString(absent);
    EXPECT_EQ(styles.at(Style::normal).textSize, Appearance::StyleDefinition().textSize)
        << "normal is the plain record";
}

TEST(Appearance, StyleTextPutsTheDefinitionOnTheWholeText) {
    auto& appearance = Appearance::shared();
    Appearance::StyleDefinition definition(DefaultFont::bold, 15, red, 0, ui::TextAlignment::right, Style::corvaneBody,
                                           4);
    auto text = appearance.styleText("Héllo", definition);
    // A single run means that the same attributes hold from the first character to the last.
    ASSERT_EQ(text.runs().size(), 1u);
    auto& attributes = text.runs().front().attributes();
    // The é takes two bytes in UTF-8, yet the length is 5, so ranges do not count bytes.
    EXPECT_EQ(text.runs().front().range, (ui::TextRange{0, 5}));
    EXPECT_EQ(attributes.font, appFont(DefaultFont::bold, 15));
    EXPECT_EQ(attributes.foregroundColor, red);
    // Kerning is there even when it is 0.
    EXPECT_EQ(attributes.kern, 0.0);
    EXPECT_EQ(attributes.paragraphStyle->alignment, ui::TextAlignment::right);
    EXPECT_EQ(attributes.paragraphStyle->lineSpacing, 4);

    // Without a definition the text itself is dropped, not returned unstyled: the caller gets an
    // empty result.
    EXPECT_EQ(appearance.styleText("dropped", std::nullopt).length(), 0);
    EXPECT_EQ(appearance.styleText("", definition).length(), 0);
}

TEST(Appearance, ExtraAttributesReplaceTheDefinitionsCustomOnes) {
    auto& appearance = Appearance::shared();
    // The last argument holds the custom attributes, here an underline and nothing else.
    Appearance::StyleDefinition underlined(DefaultFont::regular, 12, red, 0, std::nullopt, std::nullopt, 0,
                                           attributes(std::nullopt, std::nullopt, std::nullopt, 1));
    EXPECT_EQ(appearance.styleText("a", underlined).runs().front().attributes().underlineStyle, 1);
    // An explicit empty set still stands in for the custom attributes.
    EXPECT_EQ(appearance.styleText("a", underlined, ui::TextAttributes{}).runs().front().attributes().underlineStyle,
              std::nullopt);

    ui::ParagraphStyle lineHeight;
    lineHeight.minimumLineHeight = 30;
    lineHeight.maximumLineHeight = 30;
    auto font = ui::Font::systemFont(40);
    // Copied into a value, because the styled text is a temporary that is gone after this
    // statement.
    auto styled =
        appearance.styleText("a", underlined, attributes(font, std::nullopt, lineHeight)).runs().front().attributes();
    // Extra attributes win over the definition's own font and paragraph style. The colour, which
    // they leave unset, still comes from the definition.
    EXPECT_EQ(styled.font, font);
    EXPECT_EQ(styled.paragraphStyle, lineHeight);
    EXPECT_EQ(styled.foregroundColor, red);
}

TEST(Appearance, LaunchStylingSetsTheTitlesOfBarsMadeAfterwards) {
    // Writes into the appearance that a navigation bar takes over when it is created, which is why
    // the bar below is made after this call.
    Appearance::shared().navigationStyleText();
    ui::TextAttributes expected;
    expected.font = getDynamicTextFont(Appearance::shared().styleDefinitionFromStyle(Style::navigationBarTitle), 17);
    expected.foregroundColor = palette::t3();
    // A kern of 0 differs from an unset one, so it has to be spelled out for the comparison to
    // succeed.
    expected.kern = 0.0;
    EXPECT_EQ(ui::NavigationBar::appearance().titleTextAttributes, expected);
    EXPECT_EQ(ui::NavigationBar::create()->titleTextAttributes(), expected);

    Appearance::shared().setBarButtonStyleText();
    auto item = ui::BarButtonItem::create("Done");
    auto fontOnly = attributes(BAR_BUTTON_FONT());
    EXPECT_EQ(item->titleTextAttributes(ui::ControlState::normal), fontOnly);
    // Normal and highlighted carry a font but no colour; the disabled state adds gray to the same
    // font.
    EXPECT_EQ(item->titleTextAttributes(ui::ControlState::highlighted), fontOnly);
    EXPECT_EQ(item->titleTextAttributes(ui::ControlState::disabled),
              attributes(BAR_BUTTON_FONT(), ui::Color::grayColor()));
}

TEST(Appearance, NavigationBarTitleLabelFitsItsWhiteText) {
    auto label = Appearance::shared().navigationBarTitle("Login & Security");
    EXPECT_EQ(label->attributedText()->attributesAt(0).foregroundColor, ui::Color::rgba(1, 1, 1, 1));
    EXPECT_EQ(label->attributedText()->attributesAt(0).font, appFont(DefaultFont::medium, 17));
    // The label already has its fitting size when it is returned, so the caller need not size it.
    EXPECT_EQ(label->frame().size, label->sizeThatFits({0, 0}));
    // Two zero sizes would pass the comparison above, so the width is checked on its own.
    EXPECT_GT(label->frame().size.width, 0);
}

TEST(Appearance, SignUpPromptColoursTwoRunsInTheBoldFace) {
    const std::string prompt = "Don't have an account? Sign up";
    // Guards the ranges below: the question with its trailing space takes 23 characters and "Sign
    // up" takes 7, which makes 30.
    ASSERT_EQ(prompt.size(), 30u);
    auto text = Appearance::shared().styleSignUpButtonText(prompt);
    ASSERT_EQ(text.runs().size(), 2u);
    EXPECT_EQ(text.runs()[0].range, (ui::TextRange{0, 23}));
    EXPECT_EQ(text.runs()[0].attributes().foregroundColor, ui::Color::rgba(1, 1, 1, 1));
    EXPECT_EQ(text.runs()[1].range, (ui::TextRange{23, 7}));
    EXPECT_EQ(text.runs()[1].attributes().foregroundColor, palette::azure());
    for (auto& run : text.runs()) EXPECT_EQ(run.attributes().font, appFont(DefaultFont::bold, 14));

    // A shorter text is coloured as far as it goes.
    auto shortText = Appearance::shared().styleSignUpButtonText("Sign up");
    // The split goes by position, not by words. This text has 7 characters, fewer than the 23 of
    // the first run, so its last one, at index 6, is white even though the words are those
    // coloured azure above.
    EXPECT_EQ(shortText.attributesAt(6).foregroundColor, ui::Color::rgba(1, 1, 1, 1));
}
