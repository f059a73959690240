/*
 * Drives the label helpers for styles, localized strings and kerning on a label that is actually
 * shown. The tests set a style, text or spacing and then read the attributes back from the label's
 * attributed text, or ask the UI test driver what the label displays. Several of them depend on
 * the order of calls, because the default style takes over the font and colour the label has at
 * that moment.
 */
#include <gtest/gtest.h>

#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Platform/UI/Testing/UITestDriver.h"

using Style = Appearance::Style;

namespace {
// A label on screen, as the screens show them.
class LabelExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto screen = ui::ViewController::create();
        label = ui::Label::create();
        label->setFrame({{20, 100}, {300, 40}});
        screen->view()->addSubview(label);
        driver.emplace(ui::testing::UITestDriver::show(screen));
    }

    // Dereferences the attributed text, so it may only be called once the label has some, for
    // example after setStyleAndText.
    ui::TextAttributes attributesAt(int index) const { return label->attributedText()->attributesAt(index); }

    std::shared_ptr<ui::Label> label;
    std::optional<ui::testing::UITestDriver> driver;
};
}  // namespace

TEST_F(LabelExtensionsTest, NamedStyleShowsTheStylesFontColourAndSpacingAligned) {
    setStyleAndText(*label, Style::corvaneHeadline, "Your footprint", 1.2, ui::Color::redColor(),
                    ui::TextAlignment::center);
    EXPECT_EQ(driver->textOf(*label), "Your footprint");
    auto attributes = attributesAt(0);
    EXPECT_EQ(attributes.font, appFont(DefaultFont::medium, 18));
    EXPECT_EQ(attributes.foregroundColor, ui::Color::redColor());
    EXPECT_EQ(attributes.kern, 1.2);
    // Only the alignment is set here, so the equality check also requires the line spacing and
    // other paragraph settings to be at their defaults.
    ui::ParagraphStyle centred;
    centred.alignment = ui::TextAlignment::center;
    EXPECT_EQ(attributes.paragraphStyle, centred);
    EXPECT_EQ(label->textColor(), ui::Color::redColor());
}

TEST_F(LabelExtensionsTest, DefaultStyleKeepsTheLabelsFontAndPreviousColour) {
    label->setFont(appFont(DefaultFont::bold, 21));
    label->setTextColor(ui::Color::blueColor());
    // The text takes its font and colour from the label as it was before the call, and the spacing
    // of 3 is ignored. The red argument reaches only the label's own text colour, which is why the
    // run is blue while the label ends up red.
    setStyleAndText(*label, Style::defaultStyle, "Hello", 3, ui::Color::redColor());
    auto attributes = attributesAt(0);
    EXPECT_EQ(attributes.font, appFont(DefaultFont::bold, 21));
    EXPECT_EQ(attributes.foregroundColor, ui::Color::blueColor());
    EXPECT_EQ(attributes.kern, 0.0);
    EXPECT_EQ(label->textColor(), ui::Color::redColor());

    // A font outside the family reads as the regular face.
    label->setFont(ui::Font::systemFont(16));
    EXPECT_EQ(createDefaultStyleDefinition(*label).font, DefaultFont::regular);

    // Missing text still gives the label an attributed string, one of length 0.
    setStyleAndText(*label, Style::corvaneBody, std::nullopt);
    ASSERT_TRUE(label->attributedText());
    EXPECT_EQ(label->attributedText()->length(), 0);
}

TEST_F(LabelExtensionsTest, LineSpacingReachesTheLabelOnlyThroughTheStyleProperty) {
    // Applying the style together with the text leaves the line spacing at 0. Only setting the
    // style by name, further down, brings in its 0.1.
    setStyleAndText(*label, Style::noPrivacyHeader, "No privacy");
    EXPECT_EQ(attributesAt(0).paragraphStyle->lineSpacing, 0);
    EXPECT_EQ(attributesAt(0).paragraphStyle->alignment, ui::TextAlignment::left);

    setStyle(*label, "noPrivacyHeader");
    EXPECT_EQ(attributesAt(0).paragraphStyle->lineSpacing, 0.1);
    EXPECT_EQ(driver->textOf(*label), "No privacy");
    EXPECT_EQ(style(*label), "noPrivacyHeader");

    // A name that is no style restyles like defaultStyle, from the label's own font.
    label->setFont(appFont(DefaultFont::light, 11));
    // The name has to match in full: corvaneHeadline is a style, but Headline alone is not.
    setStyle(*label, "Headline");
    EXPECT_EQ(attributesAt(0).font, appFont(DefaultFont::light, 11));
}

TEST_F(LabelExtensionsTest, LayoutsDesignerStyleGivesWayToTheDefaultStyle) {
    label->setText("Welcome");
    // This style has a spacing of 0.5, so the later drop to 0 shows that it was really replaced.
    setStyle(*label, "onboardingPage");
    EXPECT_EQ(kerning(*label), 0.5);
    // Called by hand, because the label was created in code and not loaded from a layout.
    awakeFromNib(*label);
    EXPECT_EQ(kerning(*label), 0);
    // The label's system font is outside the family, so the regular face stands in at its size.
    EXPECT_EQ(attributesAt(0).font, appFont(DefaultFont::regular, label->font().pointSize()));
}

TEST_F(LabelExtensionsTest, LocalizedStringShowsTheLookedUpText) {
    setLocalizedString(*label, "QK_Password_Complexity_Checker_Match");
    EXPECT_TRUE(driver->findText("Passwords must match"));
    setLocalizedString(*label, "QK_Not_There");
    // A key without a translation is shown as it stands.
    EXPECT_EQ(driver->textOf(*label), "QK_Not_There");
    EXPECT_EQ(localizedString(*label), "QK_Not_There");
}

TEST_F(LabelExtensionsTest, KerningReadsTheLastRun) {
    setKerning(*label, 4);
    EXPECT_EQ(kerning(*label), 0) << "a label without attributed text ignores the spacing";

    label->setAttributedText(ui::AttributedString("Short"));
    setKerning(*label, 4);
    EXPECT_EQ(kerning(*label), 4);

    // The range {0, 2} is a start and a length, so only "ab" is spaced. The last run is "cd",
    // which has no spacing, and the getter answers 0.
    ui::AttributedString halves("abcd");
    ui::TextAttributes kern;
    kern.kern = 2;
    halves.addAttributes(kern, {0, 2});
    label->setAttributedText(halves);
    EXPECT_EQ(kerning(*label), 0);
    // Here the spaced part is "cd", the last run, so its 2 is returned even though "ab" has none.
    ui::AttributedString tail("abcd");
    tail.addAttributes(kern, {2, 2});
    label->setAttributedText(tail);
    EXPECT_EQ(kerning(*label), 2);
}
