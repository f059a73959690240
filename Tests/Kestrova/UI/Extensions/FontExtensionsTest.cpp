/*
 * Verifies that the font faces resolve to bundled fonts and that styled fonts follow the user's
 * text size. Two pieces of shared state steer the results: the content size step held by the font
 * class and the system version in the application's device profile. The tests change one of these
 * and then compare the font they get with a size worked out from the platform's preferred sizes.
 */
#include <gtest/gtest.h>

#include "Kestrova/UI/Appearance.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Platform/UI/App/Application.h"

namespace {
class FontExtensionsTest : public ::testing::Test {
protected:
    // The step is static and outlives a test, so it is set back to 0. Otherwise the enlarged text
    // size would carry over into sizes expected by later tests.
    void TearDown() override { ui::Font::setContentSizeStep(0); }

    // Copies the current profile and replaces only the version, which leaves the rest of the
    // simulated device as it was.
    static void useSystemVersion(const std::string& version) {
        auto profile = ui::Application::shared().deviceProfile();
        profile.systemVersion = version;
        ui::Application::shared().setDeviceProfile(profile);
    }
};
}  // namespace

TEST_F(FontExtensionsTest, EveryFaceIsBundledUnderItsName) {
    for (auto face : {DefaultFont::bold, DefaultFont::boldItalic, DefaultFont::italic, DefaultFont::light,
                      DefaultFont::lightItalic, DefaultFont::medium, DefaultFont::mediumItalic, DefaultFont::regular,
                      DefaultFont::xBold, DefaultFont::xBoldItalic}) {
        auto font = appFont(face, 13);
        EXPECT_EQ(font.fontName(), toString(face));
        EXPECT_EQ(font.pointSize(), 13);
        EXPECT_EQ(fromString<DefaultFont>(toString(face)), face);
    }
    EXPECT_GT(appFont(DefaultFont::bold, 12).weightValue(), appFont(DefaultFont::regular, 12).weightValue());
    EXPECT_TRUE(appFont(DefaultFont::italic, 12).isItalic());
    EXPECT_EQ(fromString<DefaultFont>("corvaneobjektivapp-bold"), std::nullopt);
    EXPECT_EQ(BAR_BUTTON_FONT(), appFont(DefaultFont::medium, 15));
}

TEST_F(FontExtensionsTest, DynamicFontsScaleWithTheTextSizeOfTheirStyle) {
    Appearance::StyleDefinition body(DefaultFont::regular, 12, ui::Color::blackColor(), 0, std::nullopt,
                                     Appearance::Style::corvaneBody);
    // Built from a face alone, without naming a style. It is expected to scale like body text.
    Appearance::StyleDefinition unnamed(DefaultFont::medium);
    Appearance::StyleDefinition caption(DefaultFont::bold, 12, ui::Color::blackColor(), 0, std::nullopt,
                                        Appearance::Style::corvaneCaption1);
    // At step 0 the scale factor is 1, so a requested size of 12 stays 12.
    EXPECT_EQ(getDynamicTextFont(body, 12), appFont(DefaultFont::regular, 12));
    EXPECT_EQ(getDynamicTextFont(unnamed, 20).fontName(), toString(DefaultFont::medium));

    ui::Font::setContentSizeStep(3);
    // The divisors 17 and 12 are the sizes of the body and caption1 styles at step 0. If body text
    // grew from 17 to 23, a 12 point font would become 12 * 23 / 17, about 16.2 points.
    double bodyFactor = ui::Font::preferredPointSize(ui::Font::TextStyle::body) / 17;
    double captionFactor = ui::Font::preferredPointSize(ui::Font::TextStyle::caption1) / 12;
    EXPECT_DOUBLE_EQ(getDynamicTextFont(body, 12).pointSize(), 12 * bodyFactor);
    EXPECT_DOUBLE_EQ(getDynamicTextFont(unnamed, 12).pointSize(), 12 * bodyFactor);
    EXPECT_DOUBLE_EQ(getDynamicTextFont(caption, 12).pointSize(), 12 * captionFactor);
    // These styles fall back to the body factor, just like the definition that names no style.
    for (auto style :
         {Appearance::Style::navigationBarTitle, Appearance::Style::noPrivacyText, Appearance::Style::normal}) {
        unnamed.style = style;
        EXPECT_DOUBLE_EQ(getDynamicTextFont(unnamed, 12).pointSize(), 12 * bodyFactor);
    }
}

TEST_F(FontExtensionsTest, OlderPlatformsTakeThePreferredSizeInTheAppFamily) {
    useSystemVersion("10.3");
    EXPECT_EQ(Appearance::shared().getTextStyle(Appearance::Style::corvaneLargeTitle), ui::Font::TextStyle::title1);
    // Both definitions ask for 40 points, but on the older version the preferred body size is used
    // instead. The face is reduced as well: bold stays bold, while light comes back as regular.
    Appearance::StyleDefinition bold(DefaultFont::bold, 40);
    Appearance::StyleDefinition light(DefaultFont::light, 40);
    auto preferred = ui::Font::preferredPointSize(ui::Font::TextStyle::body);
    EXPECT_EQ(getDynamicTextFont(bold, 40), appFont(DefaultFont::bold, preferred));
    EXPECT_EQ(getDynamicTextFont(light, 40), appFont(DefaultFont::regular, preferred));

    // Getting the large title back after this change shows that the version is read again on each
    // call and not remembered from the first one.
    useSystemVersion("11.0");
    EXPECT_EQ(Appearance::shared().getTextStyle(Appearance::Style::corvaneLargeTitle), ui::Font::TextStyle::largeTitle);
}
