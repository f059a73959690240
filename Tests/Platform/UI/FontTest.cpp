#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/Dispatch/Testing/VirtualRunLoop.h"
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

namespace {
// What the preparation draws, and the window's paints, in the order they come; sizes no other test prepares, as
// a face drawn ahead once is skipped for the rest of the process.
class PreparationLog {
public:
    PreparationLog() {
        ui::testing::setFacePreparationObserver([this](const Font& face, double scale) {
            entries.push_back(face.fontName() + " " + std::to_string(static_cast<int>(face.pointSize())));
            scales.push_back(scale);
            if (afterEach) afterEach();
        });
    }
    ~PreparationLog() { ui::testing::setFacePreparationObserver({}); }
    std::vector<std::string> entries;
    std::vector<double> scales;
    std::function<void()> afterEach;
};

std::shared_ptr<ui::ViewController> screenWithLabel(std::shared_ptr<ui::Label>& label) {
    auto screen = ui::ViewController::create();
    label = ui::Label::create("Exposure");
    label->setFrame({20, 100, 200, 40});
    screen->view()->addSubview(label);
    return screen;
}
}  // namespace

// Faces are drawn in the order given, each once a process at a window's scale, and only after the frame the window
// was waiting to paint: the turn queued before that frame leaves its face for the turn after it.
TEST(Font, FacesPreparedAheadComeInOrderOnceAndAfterThePendingFrame) {
    PreparationLog log;
    std::shared_ptr<ui::Label> label;
    auto driver = ui::testing::UITestDriver::show(screenWithLabel(label));
    ui::testing::setPaintedObserver(*driver.window(), [&] { log.entries.push_back("paint"); });
    const auto light = *Font::named("CorvaneObjektivApp-Light", 41), bold = *Font::named("CorvaneObjektivApp-Bold", 43),
               medium = *Font::named("CorvaneObjektivApp-Medium", 47);
    ui::prepareFacesToDraw(driver.window(), {light, bold, light});
    label->setText("Exposed");  // a new frame, asked for after the preparation's first turn was queued
    driver.runUntilIdle();
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"paint", "CorvaneObjektivApp-Light 41", "CorvaneObjektivApp-Bold 43"}));

    log.entries.clear();
    ui::prepareFacesToDraw(driver.window(), {bold, medium, light});
    driver.runUntilIdle();
    EXPECT_EQ(log.entries, std::vector<std::string>{"CorvaneObjektivApp-Medium 47"})
        << "faces drawn before are skipped";
    ASSERT_EQ(log.scales.size(), 3u);
    EXPECT_GT(log.scales.front(), 0);
    for (double scale : log.scales) EXPECT_EQ(scale, log.scales.front());
    ui::testing::setPaintedObserver(*driver.window(), nullptr);
}

// The window going between two turns drops what was left; a window never shown prepares nothing.
TEST(Font, FacesPreparedAheadStopWhenTheWindowGoes) {
    auto& loop = platform::testing::VirtualRunLoop::shared();
    PreparationLog log;
    auto window = ui::Window::create();
    window->setRootViewController(ui::ViewController::create());
    window->makeKeyAndVisible();
    loop.runUntilIdle();
    // The preparation's own hold on the window lasts to the end of its turn.
    log.afterEach = [&] { window.reset(); };
    ui::prepareFacesToDraw(window,
                           {*Font::named("CorvaneObjektivApp-Regular", 53), *Font::named("CorvaneObjektivApp-Bold", 53),
                            *Font::named("CorvaneObjektivApp-Medium", 53)});
    loop.runUntilIdle();
    EXPECT_FALSE(window);
    EXPECT_EQ(log.entries, std::vector<std::string>{"CorvaneObjektivApp-Regular 53"});

    auto hidden = ui::Window::create();
    ui::prepareFacesToDraw(hidden, {*Font::named("CorvaneObjektivApp-Light", 53)});
    loop.runUntilIdle();
    EXPECT_EQ(log.entries.size(), 1u);
}
