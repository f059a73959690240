/*
 * Checks the accessory bar with its large bottom button and tappable top line, from default
 * attributes and theme names to the look it is built with and the way touches reach its delegate.
 * The fixture builds a bar and docks it on a screen that is also the delegate and records the
 * calls it gets. Docking also creates the UI driver, so a test must dock a bar before it touches
 * the driver. Tests that only read the look skip docking and inspect the bar directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Kestrova/UI/GlobalViews/CustomInputAccessoryView.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/UI/Testing/UITestDriver.h"

using AccessoryTheme = CustomInputAccessoryView::Theme;
using Attributes = CustomInputAccessoryView::InputAccessoryAttributes;

namespace {

// Plays two parts, the controller being shown and the bar's delegate, so one object both hosts the
// bar and logs what it reports. Clearing ownTopButton sends the top tap to the interface's default
// implementation, which can then be tested as well.
class Screen final : public ui::ViewController, public CustomInputAccessoryViewDelegate {
public:
    std::vector<std::string> calls;
    bool ownTopButton = true;
    void bottomButtonTapped() override { calls.push_back("bottom"); }
    void topButtonTapped() override {
        if (ownTopButton) calls.push_back("top");
        else CustomInputAccessoryViewDelegate::topButtonTapped();
    }
    Attributes createInputAccessoryAttributes() override {
        return Attributes(std::nullopt, ui::AttributedString("Next"));
    }
};

class AccessoryBarTest : public ::testing::Test {
protected:
    // A bar docked at the bottom of a shown screen, the screen as its delegate.
    std::shared_ptr<CustomInputAccessoryView> dock(std::shared_ptr<CustomInputAccessoryView> bar) {
        bar->delegate = screen;
        // The bar keeps the height it was built with; only its position and its width of 375 are
        // set here.
        bar->setFrame({0, 560, 375, bar->bounds().height()});
        screen->view()->addSubview(bar);
        // The screen is shown after the bar has been added, so the bar is already in the view tree
        // when the driver starts.
        driver.emplace(ui::testing::UITestDriver::show(screen));
        return bar;
    }
    // The title and the visibility of the top line are separate inputs: a title with showTop false
    // still gives a hidden line. Passing nullopt as the title builds a bar with none.
    static std::shared_ptr<CustomInputAccessoryView> build(bool showTop, std::optional<std::string> topTitle = "Why?") {
        std::optional<ui::AttributedString> top;
        if (topTitle) top = ui::AttributedString(*topTitle);
        return CustomInputAccessoryView::initialize(AccessoryTheme::dark, top, ui::AttributedString("Continue"),
                                                    CustomInputAccessoryView::defaultBottomButtonColor(),
                                                    CustomInputAccessoryView::defaultBottomButtonShadowColor(),
                                                    showTop);
    }
    // Converts to window coordinates (a null target means the window), since touches sent straight
    // to the window are given in its space and not in the button's.
    ui::Point centerOf(ui::View& view) {
        return view.convertPointTo({view.bounds().width() / 2, view.bounds().height() / 2}, nullptr);
    }

    std::shared_ptr<Screen> screen = std::make_shared<Screen>();
    std::optional<ui::testing::UITestDriver> driver;
};

TEST(AccessoryAttributes, DefaultsDescribeTheDarkBarWithBothButtonsEnabled) {
    Attributes attributes(std::nullopt, ui::AttributedString("Continue"));
    EXPECT_EQ(attributes.theme, AccessoryTheme::dark);
    EXPECT_FALSE(attributes.topButtonTitle);
    EXPECT_EQ(attributes.bottomButtonColor.red, 0);
    EXPECT_EQ(attributes.bottomButtonColor.alpha, 1);
    // The channels are fractions, 51/255 and 160/255, so they are scaled back and compared with a
    // small tolerance.
    EXPECT_NEAR(attributes.bottomButtonColor.green * 255, 51, 1e-4);
    EXPECT_NEAR(attributes.bottomButtonColor.blue * 255, 160, 1e-4);
    ASSERT_TRUE(attributes.bottomButtonShadowColor);
    EXPECT_NEAR(attributes.bottomButtonShadowColor->red * 255, 115, 1e-6);
    EXPECT_NEAR(attributes.bottomButtonShadowColor->green * 255, 152, 1e-6);
    EXPECT_NEAR(attributes.bottomButtonShadowColor->blue * 255, 255, 1e-6);
    EXPECT_FALSE(attributes.rightImageInsetValue);
    EXPECT_FALSE(attributes.buttomImage);
    EXPECT_TRUE(attributes.enableBottomButton);
    EXPECT_TRUE(attributes.enableTopButton);
}

TEST(AccessoryTheme, RawTextsAreTheGradientNames) {
    EXPECT_EQ(fromString<AccessoryTheme>("darkGradient"), AccessoryTheme::dark);
    EXPECT_EQ(fromString<AccessoryTheme>("lightGradient"), AccessoryTheme::light);
    // Matching is exact, including case, and unknown or empty text gives an empty optional instead
    // of falling back to a theme.
    EXPECT_FALSE(fromString<AccessoryTheme>("DarkGradient"));
    EXPECT_FALSE(fromString<AccessoryTheme>(""));
    EXPECT_EQ(toString(AccessoryTheme::light), "lightGradient");
}

TEST_F(AccessoryBarTest, InitializeAppliesTheLook) {
    auto image = ui::Image::filled({10, 10}, ui::Color::whiteColor());
    auto bar = CustomInputAccessoryView::initialize(AccessoryTheme::light, ui::AttributedString("Why?"),
                                                    ui::AttributedString("Continue"), ui::Color::redColor(),
                                                    ui::Color::blueColor(), true, 12.0, image);
    ASSERT_TRUE(bar);
    auto bottom = bar->bottomButton();
    EXPECT_EQ(bar->backgroundImage()->image(), ui::Image::named("lightGradient"));
    // The comparison above would also hold if both images were null, so this confirms that the
    // named image really exists.
    EXPECT_TRUE(ui::Image::named("lightGradient"));
    EXPECT_EQ(bottom->accessibilityIdentifier(), "bottomButton");
    EXPECT_EQ(bottom->attributedTitle()->string(), "Continue");
    EXPECT_EQ(bottom->backgroundColor(), ui::Color::redColor());
    EXPECT_EQ(bottom->layer().cornerRadius, 8);
    EXPECT_EQ(bottom->layer().shadowColor, ui::Color::blueColor());
    EXPECT_EQ(bottom->image(), image);
    // The optional inset of 12 goes to the right edge only; the top stays at 0.
    EXPECT_EQ(bottom->imageEdgeInsets.right, 12);
    EXPECT_EQ(bottom->imageEdgeInsets.top, 0);
    EXPECT_FALSE(bar->topButton()->isHidden());
    EXPECT_EQ(bar->topButton()->attributedText()->string(), "Why?");
    EXPECT_EQ(bar->topButton()->textAlignment(), ui::TextAlignment::center);

    // Hidden unless asked for, even with a title.
    EXPECT_TRUE(build(false)->topButton()->isHidden());
}

TEST_F(AccessoryBarTest, EnabledStatesDimTheButtonsButTheTopLineStillTakesTaps) {
    auto bar = dock(build(true));
    bar->setEnableBottomButton(false);
    EXPECT_FALSE(bar->bottomButton()->isEnabled());
    EXPECT_EQ(bar->bottomButton()->alpha(), 0.5);
    bar->setEnableBottomButton(true);
    EXPECT_TRUE(bar->bottomButton()->isEnabled());
    EXPECT_EQ(bar->bottomButton()->alpha(), 1.0);

    // Disabling the top line changes its flag and its alpha but does not block its tap recognizer,
    // so the delegate is still told.
    bar->setEnableTopButton(false);
    EXPECT_FALSE(bar->topButton()->isEnabled());
    EXPECT_EQ(bar->topButton()->alpha(), 0.5);
    driver->runUntilIdle();
    ASSERT_TRUE(driver->tap(bar->topButton()));
    driver->advance(0.5);
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"top"}));
}

TEST_F(AccessoryBarTest, PressingTheBottomButtonShrinksItAndOnlyReleaseInsideActs) {
    auto bar = dock(build(false));
    auto bottom = bar->bottomButton();
    auto window = driver->window();
    auto center = centerOf(*bottom);

    // The touch phases are sent by hand because a driver tap presses and releases in one go,
    // leaving no moment to check the pressed look.
    window->sendTouch(ui::Touch::Phase::began, center);
    EXPECT_EQ(bottom->titleLabel()->alpha(), 0.5);
    EXPECT_EQ(bottom->transform(), ui::AffineTransform::scale(0.95, 0.95));
    // Moving 300 points up takes the finger well off the button. Letting go there must restore the
    // look without calling the delegate.
    window->sendTouch(ui::Touch::Phase::moved, {center.x, center.y - 300});
    window->sendTouch(ui::Touch::Phase::ended, {center.x, center.y - 300});
    EXPECT_EQ(bottom->titleLabel()->alpha(), 1.0);
    EXPECT_EQ(bottom->transform(), ui::AffineTransform());
    EXPECT_TRUE(screen->calls.empty());

    ASSERT_TRUE(driver->tap(bottom));
    EXPECT_EQ(bottom->titleLabel()->alpha(), 1.0);
    EXPECT_EQ(bottom->transform(), ui::AffineTransform());
    // Exactly one entry proves that the abandoned press did not report late and that one tap
    // reports once.
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"bottom"}));

    // A bar whose screen has gone calls nobody.
    bar->delegate.reset();
    ASSERT_TRUE(driver->tap(bottom));
    // The count stays at 1: the button still accepts the tap, but with the delegate reset there is
    // nobody to notify.
    EXPECT_EQ(screen->calls.size(), 1u);
}

TEST_F(AccessoryBarTest, ASuppliedTapRecognizerReplacesTheLayoutOnes) {
    int taps = 0;
    auto mine = ui::TapGestureRecognizer::create([&](ui::GestureRecognizer&) { ++taps; });
    auto bar = CustomInputAccessoryView::initialize(AccessoryTheme::dark, ui::AttributedString("Why?"),
                                                    ui::AttributedString("Continue"), ui::Color::redColor(),
                                                    std::nullopt, true, std::nullopt, nullptr, mine);
    // A count of one shows that the supplied recognizer took the place of the built-in one. If
    // both were attached, a single tap would run the caller's handler and also notify the
    // delegate.
    ASSERT_EQ(bar->topButton()->gestureRecognizers().size(), 1u);
    EXPECT_EQ(bar->topButton()->gestureRecognizers()[0], mine);
    // No shadow colour: no shadowed border.
    EXPECT_EQ(bar->bottomButton()->layer().shadowOpacity, 0);
    // Docking makes the screen the delegate, so the empty call list below means the delegate was
    // bypassed and not merely unset.
    dock(bar);
    ASSERT_TRUE(driver->tap(bar->topButton()));
    driver->advance(0.5);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(screen->calls.empty());

    // Without one the layout's recognizer stays and reaches the delegate.
    EXPECT_EQ(build(true)->topButton()->gestureRecognizers().size(), 1u);
}

TEST_F(AccessoryBarTest, TheDefaultTopButtonTapWritesAConsoleLine) {
    screen->ownTopButton = false;
    auto bar = dock(build(true));
    // The capture has to exist before the tap, or the line written by the default handler would be
    // missed.
    platform::testing::ConsoleCapture console;
    ASSERT_TRUE(driver->tap(bar->topButton()));
    driver->advance(0.5);
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"Top Button Tapped"}));
}

}  // namespace
