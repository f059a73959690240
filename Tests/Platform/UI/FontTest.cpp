#include <gtest/gtest.h>

#include <fstream>

#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/UI/App/Window.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Navigation/ViewController.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Platform/UI/Text/FacePreparation.h"
#include "Platform/UI/Text/Font.h"
#include "Platform/UI/Views/Label.h"
#include "Tests/Support/TestSupport.h"

using ui::Font;

TEST(Font, BundledFacesAnswerToTheirFileNames) {
    auto regular = Font::named("CorvaneObjektivApp-Regular", 17);
    auto bold = Font::named("CorvaneObjektivApp-XBold", 17);
    ASSERT_TRUE(regular);
    ASSERT_TRUE(bold);
    EXPECT_EQ(regular->familyName(), "Inter");
    EXPECT_GT(bold->weightValue(), regular->weightValue());
    EXPECT_TRUE(Font::named("CorvaneObjektivApp-MediumItalic", 12)->isItalic());
    EXPECT_FALSE(Font::named("NoSuchFace-Regular", 17));
    EXPECT_GT(bold->widthOfText("Exposure"), regular->widthOfText("Exposure"));
}

// Each face answers to its file's name, its PostScript-style name and its full name, with the weight class and
// slant of its own tables (Qt's reading of a face knows only regular and bold).
TEST(Font, BundledFacesAnswerToTheNamesAndWeightsOfTheirTables) {
    struct Case {
        const char* name;
        int weight;
        bool italic;
    };
    const Case cases[] = {
        {"CorvaneObjektivApp-Light", 300, false}, {"CorvaneObjektivApp-MediumItalic", 500, true},
        {"CorvaneObjektivApp-XBold", 900, false}, {"Inter-SemiBold", 600, false},
        {"Inter Semi Bold", 600, false},          {"Inter-BlackItalic", 900, true},
        {"Inter Light Italic", 300, true},        {"Inter-Regular", 400, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto font = Font::named(c.name, 15);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->familyName(), "Inter");
        EXPECT_EQ(font->weightValue(), c.weight);
        EXPECT_EQ(font->isItalic(), c.italic);
    }
    // The weights draw as they read: a heavier face sets the same word wider.
    EXPECT_LT(Font::named("Inter-Light", 15)->widthOfText("Exposure"),
              Font::named("Inter-SemiBold", 15)->widthOfText("Exposure"));
}

TEST(Font, MetricsScaleWithTheSizeAndDoNotDependOnTheScreen) {
    auto small = Font::systemFont(10), large = Font::systemFont(20);
    EXPECT_EQ(small.familyName(), "Inter");
    EXPECT_NEAR(large.lineHeight(), 2 * small.lineHeight(), 0.1);
    EXPECT_NEAR(large.widthOfText("Hello"), 2 * small.widthOfText("Hello"), 0.1);
    EXPECT_GT(small.ascender(), 0);
    EXPECT_LT(small.descender(), 0);
    // Inter's design: an ascender near 0.97 em at any size.
    EXPECT_NEAR(large.ascender() / 20, 0.97, 0.05);
}

TEST(Font, RegisteringBadFilesFailsWithAConsoleLine) {
    testsupport::TemporaryFolder folder;
    auto path = folder.path() / "Broken-Regular.ttf";
    FILE* f = fopen(path.c_str(), "w");
    fputs("not a font", f);
    fclose(f);
    // A real face cut short: its table directory points past the end of what is there.
    std::vector<std::uint8_t> cut;
    {
        std::ifstream in("Resources/Fonts/Inter-Regular.otf", std::ios::binary);
        cut.resize(2000);
        in.read(reinterpret_cast<char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
        ASSERT_EQ(in.gcount(), 2000);
        std::ofstream out(folder.path() / "Cut-Regular.otf", std::ios::binary);
        out.write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    }
    platform::testing::ConsoleCapture capture;
    EXPECT_FALSE(Font::registerFontFile(path));
    EXPECT_FALSE(Font::registerFontFile(folder.path() / "Missing.ttf"));
    EXPECT_FALSE(Font::registerFontData({}));
    EXPECT_FALSE(Font::registerFontFile(folder.path() / "Cut-Regular.otf"));
    EXPECT_FALSE(Font::registerFontData(cut, "Cut-Data"));
    EXPECT_EQ(capture.lines().size(), 5u);
    EXPECT_FALSE(Font::isRegistered("Broken-Regular"));
    EXPECT_FALSE(Font::isRegistered("Cut-Regular"));
    EXPECT_FALSE(Font::isRegistered("Cut-Data"));
}

TEST(Font, DataRegistersUnderItsAlias) {
    FILE* f = fopen("Resources/Fonts/Inter-Bold.otf", "rb");
    ASSERT_TRUE(f);
    std::vector<std::uint8_t> bytes;
    int ch;
    while ((ch = fgetc(f)) != EOF) bytes.push_back(static_cast<std::uint8_t>(ch));
    fclose(f);
    EXPECT_TRUE(Font::registerFontData(bytes, "TestAlias-Bold"));
    auto font = Font::named("TestAlias-Bold", 14);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->weightValue(), 700);
}

TEST(Font, PreferredSizesFollowTheUsersTextSize) {
    EXPECT_EQ(Font::preferredPointSize(Font::TextStyle::body), 17);
    Font::setContentSizeStep(3);
    EXPECT_EQ(Font::preferredPointSize(Font::TextStyle::body), 23);
    EXPECT_EQ(Font::preferredFont(Font::TextStyle::largeTitle).pointSize(), 46);
    Font::setContentSizeStep(0);
}

TEST(Font, ScaledFontsGrowAsTheirTextStyleDoes) {
    Font face = Font::systemFont(12);
    EXPECT_EQ(Font::scaledFont(Font::TextStyle::body, face), face);
    Font::setContentSizeStep(3);
    EXPECT_DOUBLE_EQ(Font::scaledFont(Font::TextStyle::body, face).pointSize(), 12.0 * 23 / 17);
    EXPECT_DOUBLE_EQ(Font::scaledFont(Font::TextStyle::largeTitle, face).pointSize(), 12.0 * 46 / 34);
    EXPECT_EQ(Font::scaledFont(Font::TextStyle::body, face).fontName(), face.fontName());
    Font::setContentSizeStep(-3);
    EXPECT_LT(Font::scaledFont(Font::TextStyle::body, face).pointSize(), 12);
    Font::setContentSizeStep(0);
}

// Faces prepared ahead of a screen are drawn off screen, one a turn of the main queue: the window shows what it
// showed; a window closed before the turns come leaves the rest undone, and nothing fails.
TEST(Font, FacesPreparedAheadDrawNothingOnScreenAndStopWithTheWindow) {
    std::vector<Font> faces{*Font::named("CorvaneObjektivApp-Light", 28), *Font::named("CorvaneObjektivApp-Bold", 13),
                            Font::italicSystemFont(15)};
    {
        auto screen = ui::ViewController::create();
        auto label = ui::Label::create("Exposure");
        label->setFrame({20, 100, 200, 40});
        screen->view()->addSubview(label);
        auto driver = ui::testing::UITestDriver::show(screen);
        auto before = driver.grabScreen();
        ui::prepareFacesToDraw(driver.window(), faces);
        driver.runUntilIdle();
        EXPECT_EQ(driver.grabScreen()->pngData(), before->pngData()) << "the faces are drawn off screen";
        ui::prepareFacesToDraw(driver.window(), {*Font::named("CorvaneObjektivApp-Medium", 31)});
    }
    // The last request's turn comes after its window has closed.
    auto driver = ui::testing::UITestDriver::show(ui::ViewController::create());
    driver.runUntilIdle();
}
