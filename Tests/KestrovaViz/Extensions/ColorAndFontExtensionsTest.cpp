/*
 * Exercises the colour helpers, which turn packed integers or components up to 255 into fractional
 * colours, and the font helpers, which map faces to names and load font files on demand. The two
 * loading tests work on state shared by the whole process, the registered faces and the bundle the
 * files are read from. They therefore forget a family before they start and set the bundle back to
 * nullopt at the end.
 */
#include <gtest/gtest.h>

#include "KestrovaViz/Extensions/ColorExtensions.h"
#include "KestrovaViz/Extensions/FontExtensions.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/UI/Text/FontTesting.h"
#include "Tests/Support/TestSupport.h"

using namespace viz;

namespace {

// Components are stored as fractions of 1, so they are scaled by 255 first. The tolerance absorbs
// the rounding of that division, while alpha is passed through and compared exactly.
void expectComponents(const ui::Color& color, int red, int green, int blue, double alpha = 1.0) {
    EXPECT_NEAR(color.red * 255, red, 1e-9);
    EXPECT_NEAR(color.green * 255, green, 1e-9);
    EXPECT_NEAR(color.blue * 255, blue, 1e-9);
    EXPECT_EQ(color.alpha, alpha);
}

}  // namespace

TEST(VizColorExtensions, PackedValuesSplitIntoTheirLowTwentyFourBits) {
    expectComponents(colorFromRGB(0x6599FE), 101, 153, 254);
    // Bits above the low 24 are dropped: 0x1FF0000 has one extra bit set and still gives pure red,
    // and -1 has all bits set and gives white.
    expectComponents(colorFromRGB(0x1FF0000), 255, 0, 0);
    expectComponents(colorFromRGB(-1), 255, 255, 255);
    expectComponents(colorFromRGB(0x000080, 0.5), 0, 0, 128, 0.5);
    expectComponents(colorFromComponents(1, 2, 3), 1, 2, 3);
    // With an alpha nothing is checked.
    EXPECT_NEAR(colorFromComponents(300, 0, 0, 1.0).red, 300.0 / 255.0, 1e-12);
}

// A debug build stops there; an optimised one (NDEBUG) goes on with the component clamped.
TEST(ColorExtensionsDeathTest, AComponentOutOfRangeStopsTheProgram) {
#ifdef NDEBUG
    expectComponents(colorFromComponents(10, 256, 0), 10, 255, 0);
#else
    EXPECT_DEATH(colorFromComponents(10, 256, 0), "Invalid green component");
#endif
}

TEST(FontExtensions, FaceNamesFileNamesAndRawValues) {
    EXPECT_FALSE(workSansTypeFromRawValue("bold"));
    EXPECT_EQ(workSansTypeFromRawValue("Bold"), WorkSansType::bold);
    EXPECT_EQ(fontName(ObjektivMk2Type::extraBold), "ObjektivMk2-XBold");
    // The raw value is the part of the font name after the hyphen, so it is spelled XBold where
    // the enumerator says extraBold.
    EXPECT_EQ(objektivMk2TypeFromRawValue("XBoldItalic"), ObjektivMk2Type::extraBoldItalic);
    const auto files = allObjektivMk2FileNames();
    ASSERT_EQ(files.size(), 10u);
    EXPECT_EQ(files.front(), "ObjektivMk2-Bold");
    EXPECT_EQ(files[8], "ObjektivMk2-Regular");
    EXPECT_EQ(files.back(), "ObjektivMk2-Italic");
    EXPECT_EQ(allWorkSansFileNames().size(), 9u);
}

TEST(FontExtensions, FacesComeFromTheLibrarysBundleOnFirstUse) {
    // As in a fresh process, whatever drew with the family before.
    ui::testing::forgetRegisteredFonts("ObjektivMk2-");
    // Looking a face up by name loads nothing, which also proves that the family is really gone
    // before the helper is asked for it.
    EXPECT_FALSE(ui::Font::named("ObjektivMk2-Medium", 12));
    const auto medium = objektivMk2Font(ObjektivMk2Type::medium, 14);
    EXPECT_EQ(medium.fontName(), "ObjektivMk2-Medium");
    EXPECT_EQ(medium.pointSize(), 14);
    EXPECT_EQ(medium.weightValue(), 500);
    // The whole family came with it.
    EXPECT_TRUE(ui::Font::named("ObjektivMk2-Italic", 12));
    EXPECT_TRUE(ui::Font::named("ObjektivMk2-XBold", 12)->weightValue() > 700);

    // Known faces read no file.
    platform::testing::ConsoleCapture console;
    // The bundle now names a folder that does not exist, so an attempt to read a file would leave
    // an error on the console. An empty console shows that the bold face came from those already
    // registered.
    viz::testing::setFontResourcesBundle(platform::Bundle::atPath("/nonexistent-folder-of-fonts"));
    objektivMk2Font(ObjektivMk2Type::bold, 10);
    EXPECT_TRUE(console.lines().empty());
    viz::testing::setFontResourcesBundle(std::nullopt);
}

TEST(FontExtensions, MissingFilesAreReportedAndTheSystemFontStandsIn) {
    ui::testing::forgetRegisteredFonts("WorkSans-");
    testsupport::TemporaryFolder folder;
    viz::testing::setFontResourcesBundle(platform::Bundle::atPath(folder.path()));
    platform::testing::ConsoleCapture console;
    const auto font = workSansFont(WorkSansType::light, 17);
    EXPECT_EQ(font, ui::Font::systemFont(17));
    // The whole family is tried for a single requested face, with one line for each of its nine
    // files.
    ASSERT_EQ(console.lines().size(), 9u);
    EXPECT_EQ(console.lines().front(), "error at reading WorkSans-Black not found");
    EXPECT_EQ(console.lines().back(), "error at reading WorkSans-Thin not found");
    // Nothing remembers the failure: the next request walks the family again.
    workSansFont(WorkSansType::light, 17);
    EXPECT_EQ(console.lines().size(), 18u);
    viz::testing::setFontResourcesBundle(std::nullopt);
}
