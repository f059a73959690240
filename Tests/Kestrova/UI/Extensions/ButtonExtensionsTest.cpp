/*
 * Exercises the button helpers for styling, localized titles, kerning and layer decoration. The
 * fixture puts a new custom button on a screen for each test and shows it through a UI test
 * driver, so a test can compare the title stored in the button with what its title label displays.
 */
#include <gtest/gtest.h>

#include "Kestrova/UI/Extensions/ButtonExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Platform/UI/Testing/UITestDriver.h"

using Style = Appearance::Style;

namespace {
class ButtonExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto screen = ui::ViewController::create();
        button = ui::Button::create(ui::Button::Type::custom);
        button->setFrame({{20, 100}, {300, 50}});
        screen->view()->addSubview(button);
        driver.emplace(ui::testing::UITestDriver::show(screen));
    }

    std::shared_ptr<ui::Button> button;
    // Optional because the driver can only be obtained in SetUp, once the screen that holds the
    // button exists.
    std::optional<ui::testing::UITestDriver> driver;
};
}  // namespace

TEST_F(ButtonExtensionsTest, NamedStyleSetsTheNormalTitleAndTheTitleFont) {
    setStyleAndText(*button, Style::corvaneSubhead, "Continue", 0.5, ui::Color::redColor());
    auto title = button->attributedTitle(ui::ControlState::normal);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->string(), "Continue");
    EXPECT_EQ(title->attributesAt(0).foregroundColor, ui::Color::redColor());
    EXPECT_EQ(title->attributesAt(0).kern, 0.5);
    EXPECT_EQ(button->titleLabel()->font(), appFont(DefaultFont::bold, 15));
    EXPECT_TRUE(driver->findText("Continue"));
}

TEST_F(ButtonExtensionsTest, DefaultStyleIgnoresTheColourArgument) {
    // The label's green differs from the red argument, so finding green in the title shows which
    // of the two was used.
    button->titleLabel()->setTextColor(ui::Color::greenColor());
    setStyleAndText(*button, Style::defaultStyle, "Go", 0, ui::Color::redColor());
    EXPECT_EQ(button->attributedTitle()->attributesAt(0).foregroundColor, ui::Color::greenColor());
}

TEST_F(ButtonExtensionsTest, StylePropertyRestylesTheShownTitle) {
    button->setTitle("Next");
    setStyle(*button, "corvaneFootnote");
    EXPECT_EQ(button->attributedTitle()->string(), "Next");
    EXPECT_EQ(button->titleLabel()->font(), appFont(DefaultFont::regular, 13));

    setLocalizedString(*button, "QK_Missing_Key");
    EXPECT_EQ(button->title(), "QK_Missing_Key");
}

TEST_F(ButtonExtensionsTest, KerningShowsInTheTitleLabelButNotTheStoredTitle) {
    button->setAttributedTitle(ui::AttributedString("Next"));
    setKerning(*button, 4);
    // The getter still answers 0 after a spacing of 4, because the spacing went to the label's
    // text and not to the title stored for the button.
    EXPECT_EQ(kerning(*button), 0);
    EXPECT_EQ(button->titleLabel()->attributedText()->attributesAt(0).kern, 4);

    auto plain = ui::Button::create();
    setKerning(*plain, 4);
    EXPECT_EQ(kerning(*plain), 0);
}

TEST_F(ButtonExtensionsTest, DecorationsSetCornersAndShadow) {
    cornerRadius(*button);
    EXPECT_EQ(button->layer().cornerRadius, 8);
    // Clipping is switched on first so that the last expectation proves the helper switches it
    // off. A layer that masks to its bounds would cut away its own shadow.
    button->layer().masksToBounds = true;
    addShadowedButtonBorder(*button, ui::Color::blueColor());
    auto& layer = button->layer();
    EXPECT_EQ(layer.shadowColor, ui::Color::blueColor());
    EXPECT_EQ(layer.shadowOffset, (ui::Size{3, 3}));
    EXPECT_EQ(layer.shadowOpacity, 0.4);
    EXPECT_EQ(layer.shadowRadius, 7);
    EXPECT_FALSE(layer.masksToBounds);
}
