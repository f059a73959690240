/*
 * Pins the text styles down to exact fonts, sizes, colours and spacings. A style can be had in two
 * ways, and the values differ: styleDefinitionFromStyle builds a definition around the caller's
 * spacing and colour, while the styles registry holds fixed definitions with their own. styleText
 * then turns a definition into an attributed string, with optional extra attributes laid over it.
 * The last tests cover the ready-made uses: bar titles, bar buttons, the title label and the
 * sign-up prompt. Colours and sizes are compared exactly, without tolerance.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Kestrova/Shared/Appearance.h"
#include "Kestrova/Shared/Extensions/ColorExtensions.h"
#include "Kestrova/Shared/Extensions/FontExtensions.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationBar.h"

using Style = Appearance::Style;

namespace {
const ui::Color red = ui::Color::redColor();
// Kept as quotients because the comparisons are exact; a rounded decimal such as 0.29 would not be
// equal.
const ui::Color grey = ui::Color::rgba(74 / 255.0, 74 / 255.0, 74 / 255.0);
const ui::Color slate = ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0);

// Builds an expected set in which whatever is left out stays unset. Comparing it as a whole
// therefore also proves that the tested code added nothing else.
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
    // Matching is case-sensitive, and an unknown name gives nullopt instead of falling back to
    // defaultStyle.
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
    // The condition is false only if all three are unset, so one check covers them all.
    EXPECT_FALSE(plain.textAlignment || plain.style || plain.customAttributes);

    // Alignment and line spacing are not just stored: the constructor carries them into the
    // paragraph style, here as center and 6.
    Appearance::StyleDefinition centred(DefaultFont::bold, 14, red, 1, ui::TextAlignment::center, std::nullopt, 6);
    EXPECT_EQ(centred.paragraphStyle->alignment, ui::TextAlignment::center);
    EXPECT_EQ(centred.paragraphStyle->lineSpacing, 6);
    // Copies share one paragraph style.
    auto copy = centred;
    // The 9 written through the copy shows up in the original. Code that wants to change the
    // spacing of one copy must give it a new paragraph style first.
    copy.paragraphStyle->lineSpacing = 9;
    EXPECT_EQ(centred.paragraphStyle->lineSpacing, 9);
}

TEST(Appearance, BuildsNamedStylesInTheCallersColourAndSpacing) {
    struct Case {
        Style style;
        DefaultFont font;
        double size;
        // The style recorded in the definition, which is not always the one asked for. Three share
        // a neighbour's: corvaneHeadline records corvaneTitle3, corvaneBodyEmphasis records
        // corvaneBody, and corvaneCaption2 records corvaneCaption1.
        Style scaling;
    };
    const std::vector<Case> cases{
        {Style::corvaneLargeTitle, DefaultFont::medium, 30, Style::corvaneLargeTitle},
        {Style::corvaneTitle1, DefaultFont::medium, 28, Style::corvaneTitle1},
        {Style::corvaneTitle2, DefaultFont::medium, 24, Style::corvaneTitle2},
        {Style::corvaneTitle3, DefaultFont::medium, 20, Style::corvaneTitle3},
        {Style::corvaneHeadline, DefaultFont::medium, 18, Style::corvaneTitle3},
        {Style::corvaneSubhead, DefaultFont::bold, 15, Style::corvaneSubhead},
        {Style::corvaneBodyEmphasis, DefaultFont::medium, 15, Style::corvaneBody},
        {Style::corvaneBody, DefaultFont::regular, 15, Style::corvaneBody},
        {Style::corvaneFootnote, DefaultFont::regular, 13, Style::corvaneFootnote},
        {Style::corvaneCaption1, DefaultFont::bold, 10, Style::corvaneCaption1},
        {Style::corvaneCaption2, DefaultFont::bold, 8, Style::corvaneCaption1},
    };
    for (auto& c : cases) {
        auto definition = Appearance::shared().styleDefinitionFromStyle(c.style, 1.5, red);
        EXPECT_EQ(definition.font, c.font) << toString(c.style);
        EXPECT_EQ(definition.textSize, c.size) << toString(c.style);
        EXPECT_EQ(definition.style, c.scaling) << toString(c.style);
        EXPECT_EQ(definition.textColor, red) << toString(c.style);
        EXPECT_EQ(definition.spacing, 1.5) << toString(c.style);
        // Line spacing is not filled in on this path. The registry's entry for corvaneBody has 22,
        // for example, where the definition built here has 0.
        EXPECT_EQ(definition.paragraphStyle->lineSpacing, 0) << toString(c.style);
    }
}

// Which of the caller's values survive depends on the style: navigationBarTitle keeps the spacing
// but is white, onboardingPage and noPrivacyHeader fix both, and defaultStyle keeps the colour but
// drops the spacing.
TEST(Appearance, SomeStylesIgnoreTheCallersColourOrSpacing) {
    auto& appearance = Appearance::shared();
    auto title = appearance.styleDefinitionFromStyle(Style::navigationBarTitle, 2, red);
    EXPECT_EQ(title.textColor, ui::Color::rgba(1, 1, 1, 1));
    EXPECT_EQ(title.spacing, 2);
    EXPECT_EQ(title.textSize, 17);

    auto onboarding = appearance.styleDefinitionFromStyle(Style::onboardingPage, 3, red);
    EXPECT_EQ(onboarding.textColor, ui::Color::whiteColor());
    EXPECT_EQ(onboarding.spacing, 0.5);

    auto header = appearance.styleDefinitionFromStyle(Style::noPrivacyHeader, 2, red);
    EXPECT_EQ(header.font, DefaultFont::medium);
    EXPECT_EQ(header.textSize, 18);
    EXPECT_EQ(header.textColor, slate);
    EXPECT_EQ(header.spacing, 0);
    EXPECT_EQ(header.paragraphStyle->lineSpacing, 0.1);
    // No style is recorded here, unlike the corvane styles, which each name one.
    EXPECT_EQ(header.style, std::nullopt);

    auto fallback = appearance.styleDefinitionFromStyle(Style::defaultStyle, 2, ui::Color::blueColor());
    EXPECT_EQ(fallback.font, DefaultFont::regular);
    EXPECT_EQ(fallback.textSize, 12);
    EXPECT_EQ(fallback.textColor, ui::Color::blueColor());
    EXPECT_EQ(fallback.spacing, 0);
    // The fallback records normal, whereas createStyleDefinition below records defaultStyle. The
    // two look alike in font and size but are not interchangeable.
    EXPECT_EQ(fallback.style, Style::normal);

    auto created = Appearance::createStyleDefinition(DefaultFont::bold, 12);
    EXPECT_EQ(created.style, Style::defaultStyle);
    EXPECT_EQ(created.spacing, 0);
    EXPECT_EQ(created.textColor, ui::Color::blackColor());
}

// These values are separate from those of styleDefinitionFromStyle, so a change to one side does
// not carry over. navigationBarTitle is black here and white there; corvaneHeadline has a kerning
// of 0.1 here and the caller's spacing there.
TEST(Appearance, RegistryHoldsFifteenStyles) {
    const ui::Color black = ui::Color::blackColor();
    struct Entry {
        Style style;
        DefaultFont font;
        double size;
        ui::Color color;
        // Compared with the definition's spacing field, which is the space between letters; the
        // space between lines sits in the paragraph style.
        double kerning;
        double lineSpacing;
    };
    const Entry table[] = {
        {Style::corvaneLargeTitle, DefaultFont::medium, 30, black, 0, 43},
        {Style::corvaneTitle1, DefaultFont::medium, 28, grey, 0, 41},
        {Style::corvaneTitle2, DefaultFont::medium, 24, grey, 0, 34},
        {Style::corvaneTitle3, DefaultFont::medium, 20, black, 0, 29},
        {Style::corvaneHeadline, DefaultFont::medium, 18, black, 0.1, 25},
        {Style::navigationBarTitle, DefaultFont::medium, 17, black, 0, 24},
        {Style::corvaneSubhead, DefaultFont::bold, 15, grey, 0.5, 22},
        {Style::corvaneBodyEmphasis, DefaultFont::medium, 15, grey, 0, 22},
        {Style::corvaneBody, DefaultFont::regular, 15, grey, 0, 22},
        {Style::corvaneFootnote, DefaultFont::regular, 13, black, 0, 19},
        {Style::corvaneCaption1, DefaultFont::bold, 10, grey.withAlphaComponent(0.6), 0.4, 14},
        {Style::corvaneCaption2, DefaultFont::bold, 8, grey, 0.5, 11},
        {Style::normal, DefaultFont::regular, 12, black, 0, 0},
        {Style::noPrivacyHeader, DefaultFont::medium, 18, slate, 0, 0.1},
        {Style::noPrivacyText, DefaultFont::regular, 15, slate, 0, 0},
    };
    auto& styles = Appearance::shared().styles;
    // The table names fifteen different styles, so equal sizes together with a successful find for
    // each row mean that the registry holds these and no others. A new style needs a new row.
    EXPECT_EQ(styles.size(), std::size(table));
    for (const auto& entry : table) {
        SCOPED_TRACE(toString(entry.style));
        auto found = styles.find(entry.style);
        ASSERT_NE(found, styles.end());
        const auto& definition = found->second;
        EXPECT_EQ(definition.font, entry.font);
        EXPECT_EQ(definition.textSize, entry.size);
        EXPECT_EQ(definition.textColor, entry.color);
        EXPECT_EQ(definition.spacing, entry.kerning);
        ASSERT_TRUE(definition.paragraphStyle);
        EXPECT_EQ(definition.paragraphStyle->lineSpacing, entry.lineSpacing);
        // Registry entries record no style, unlike most definitions that styleDefinitionFromStyle
        // returns.
        EXPECT_FALSE(definition.textAlignment || definition.style || definition.customAttributes);
    }
    // These can still be asked for by name through other calls, but a direct lookup must allow for
    // their absence.
    for (auto absent : {Style::defaultStyle, Style::onboardingPage, Style::onboardingHeader})
        EXPECT_FALSE(styles.contains(absent)) << toString(absent);
}

TEST(Appearance, StyleTextPutsTheDefinitionOnTheWholeText) {
    auto& appearance = Appearance::shared();
    Appearance::StyleDefinition definition(DefaultFont::bold, 15, red, 0, ui::TextAlignment::right,
                                           Style::corvaneBody, 4);
    auto text = appearance.styleText("Héllo", definition);
    ASSERT_EQ(text.runs().size(), 1u);
    auto& attributes = text.runs().front().attributes;
    // The length is 5 although the é makes the UTF-8 text 6 bytes long, so ranges do not count
    // bytes.
    EXPECT_EQ(text.runs().front().range, (ui::TextRange{0, 5}));
    EXPECT_EQ(attributes.font, appFont(DefaultFont::bold, 15));
    EXPECT_EQ(attributes.foregroundColor, red);
    // Kerning is there even when it is 0.
    EXPECT_EQ(attributes.kern, 0.0);
    EXPECT_EQ(attributes.paragraphStyle->alignment, ui::TextAlignment::right);
    EXPECT_EQ(attributes.paragraphStyle->lineSpacing, 4);

    // Without a definition the text is lost, not returned unstyled: the result is empty.
    EXPECT_EQ(appearance.styleText("dropped", std::nullopt).length(), 0);
    EXPECT_EQ(appearance.styleText("", definition).length(), 0);
}

TEST(Appearance, ExtraAttributesReplaceTheDefinitionsCustomOnes) {
    auto& appearance = Appearance::shared();
    // The underline is passed as a custom attribute, the last argument, so that the calls below
    // can show when it is kept and when it is replaced.
    Appearance::StyleDefinition underlined(DefaultFont::regular, 12, red, 0, std::nullopt, std::nullopt, 0,
                                           attributes(std::nullopt, std::nullopt, std::nullopt, 1));
    EXPECT_EQ(appearance.styleText("a", underlined).runs().front().attributes.underlineStyle, 1);
    // An explicit empty set still stands in for the custom attributes.
    EXPECT_EQ(appearance.styleText("a", underlined, ui::TextAttributes{}).runs().front().attributes.underlineStyle,
              std::nullopt);

    ui::ParagraphStyle lineHeight;
    lineHeight.minimumLineHeight = 30;
    lineHeight.maximumLineHeight = 30;
    auto font = ui::Font::systemFont(40);
    // The extra attributes win where they are set, so the 40 point font and the line heights
    // replace the definition's own. The colour was left unset in them and stays red.
    auto styled =
        appearance.styleText("a", underlined, attributes(font, std::nullopt, lineHeight))
            .runs()
            .front()
            .attributes;
    EXPECT_EQ(styled.font, font);
    EXPECT_EQ(styled.paragraphStyle, lineHeight);
    EXPECT_EQ(styled.foregroundColor, red);
}

TEST(Appearance, LaunchStylingSetsTheTitlesOfBarsMadeAfterwards) {
    // Changes the shared appearance that new bars start from, so the bar compared below has to be
    // created after this call.
    Appearance::shared().navigationStyleText();
    ui::TextAttributes expected;
    expected.font = getDynamicTextFont(Appearance::shared().styleDefinitionFromStyle(Style::navigationBarTitle), 17);
    expected.foregroundColor = palette::t3();
    // Must be set to 0 and not left out: the sets are compared as a whole, and an unset kern
    // differs from a kern of 0.
    expected.kern = 0.0;
    EXPECT_EQ(ui::NavigationBar::appearance().titleTextAttributes, expected);
    EXPECT_EQ(ui::NavigationBar::create()->titleTextAttributes(), expected);

    Appearance::shared().setBarButtonStyleText();
    // Created after the styling call for the same reason as the navigation bar above. The disabled
    // state alone gets a colour; the other two carry just the font.
    auto item = ui::BarButtonItem::create("Done");
    auto fontOnly = attributes(BAR_BUTTON_FONT());
    EXPECT_EQ(item->titleTextAttributes(ui::ControlState::normal), fontOnly);
    EXPECT_EQ(item->titleTextAttributes(ui::ControlState::highlighted), fontOnly);
    EXPECT_EQ(item->titleTextAttributes(ui::ControlState::disabled),
              attributes(BAR_BUTTON_FONT(), ui::Color::grayColor()));
}

TEST(Appearance, NavigationBarTitleLabelFitsItsWhiteText) {
    auto label = Appearance::shared().navigationBarTitle("Login & Security");
    EXPECT_EQ(label->attributedText()->attributesAt(0).foregroundColor, ui::Color::rgba(1, 1, 1, 1));
    EXPECT_EQ(label->attributedText()->attributesAt(0).font, appFont(DefaultFont::medium, 17));
    EXPECT_EQ(label->frame().size, label->sizeThatFits({0, 0}));
    // Also shows that the zero size handed to sizeThatFits does not act as a limit, since the
    // label would otherwise have no width.
    EXPECT_GT(label->frame().size.width, 0);
}

TEST(Appearance, SignUpPromptColoursTwoRunsInTheBoldFace) {
    const std::string prompt = "Don't have an account? Sign up";
    // Guards the offsets below. "Don't have an account? " with its trailing space takes 23
    // characters and "Sign up" the other 7, which makes 30.
    ASSERT_EQ(prompt.size(), 30u);
    auto text = Appearance::shared().styleSignUpButtonText(prompt);
    ASSERT_EQ(text.runs().size(), 2u);
    EXPECT_EQ(text.runs()[0].range, (ui::TextRange{0, 23}));
    EXPECT_EQ(text.runs()[0].attributes.foregroundColor, ui::Color::rgba(1, 1, 1, 1));
    EXPECT_EQ(text.runs()[1].range, (ui::TextRange{23, 7}));
    EXPECT_EQ(text.runs()[1].attributes.foregroundColor, palette::azure());
    for (auto& run : text.runs()) EXPECT_EQ(run.attributes.font, appFont(DefaultFont::bold, 14));

    // A shorter text is coloured as far as it goes.
    auto shortText = Appearance::shared().styleSignUpButtonText("Sign up");
    // With 7 characters the text ends before position 23, where the second colour starts, so even
    // its last character at index 6 is white.
    EXPECT_EQ(shortText.attributesAt(6).foregroundColor, ui::Color::rgba(1, 1, 1, 1));
}
