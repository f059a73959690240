/*
 * Tests a sheet that rises from the bottom of the screen, filled by a factory with title,
 * description, theme and actions. Loading its view turns each action into a button and parks the
 * card below the edge through a negative constraint. Presenting it dims the background and then
 * raises the card; a tap runs the action's handler, lowers the card and closes the sheet. The
 * status bar changes its gradient along with it. The driver moves the clock by hand, so each stage
 * can be looked at on its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/CustomActionSheetController/CustomActionSheetController.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Testing/UITestDriver.h"

using SheetStyle = CustomActionSheetActionStyle;

namespace {

class ActionSheetTest : public ::testing::Test {
protected:
    void SetUp() override { driver.emplace(ui::testing::UITestDriver::show(screen)); }
    void TearDown() override { ui::testing::resetStoryboards(); }

    std::shared_ptr<CustomActionSheetController> sheet(std::vector<std::shared_ptr<CustomActionSheetAction>> actions,
                                                       Theme theme = Theme::gold) {
        return CustomActionSheetController::createCustomActionSheet(ui::AttributedString("Activity"), std::nullopt,
                                                                    theme, std::move(actions));
    }
    // Keeps the order of the stack, so an index here is also the index of the action in the list
    // given to the sheet.
    std::vector<std::shared_ptr<ui::Button>> buttonsOf(CustomActionSheetController& controller) {
        std::vector<std::shared_ptr<ui::Button>> buttons;
        for (auto& view : controller.actionsStackView()->arrangedSubviews())
            if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) buttons.push_back(button);
        return buttons;
    }

    // Created as a member initialiser, so it exists by the time SetUp shows it.
    std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
    std::optional<ui::testing::UITestDriver> driver;
    std::vector<std::string> events;
};

TEST(ActionSheetTheme, RawValuesAndColours) {
    struct Case {
        Theme theme;
        const char* raw;
        int red, green, blue;
    };
    // Here ui3 and basicBlue have the same channels, so a theme can be told by its raw name but
    // not by its colour.
    const Case cases[] = {
        {Theme::azure, "azure", 8, 174, 255},         {Theme::yellowOrange, "yellowOrange", 249, 176, 0},
        {Theme::gold, "gold", 176, 145, 57},          {Theme::ui1, "ui1", 0, 8, 55},
        {Theme::ui4, "ui4", 115, 152, 255},           {Theme::ui3, "ui3", 55, 106, 251},
        {Theme::basicBlue, "basicBlue", 55, 106, 251}};
    // A bare controller is enough, since themeColor() follows the theme field and needs no loaded
    // view.
    CustomActionSheetController controller;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(fromString<Theme>(c.raw), c.theme);
        EXPECT_EQ(toString(c.theme), c.raw);
        controller.theme = c.theme;
        auto color = controller.themeColor();
        EXPECT_NEAR(color.red * 255, c.red, 1e-6);
        EXPECT_NEAR(color.green * 255, c.green, 1e-6);
        EXPECT_NEAR(color.blue * 255, c.blue, 1e-6);
        EXPECT_EQ(color.alpha, 1);
    }
    // A capital letter or a trailing space is enough to fail, and "proceed" names an action style,
    // not a theme.
    for (const char* other : {"", "Azure", "gold ", "proceed"}) EXPECT_FALSE(fromString<Theme>(other)) << other;
    EXPECT_EQ(fromString<SheetStyle>("dismiss"), SheetStyle::dismiss);
    EXPECT_FALSE(fromString<SheetStyle>("Dismiss"));
}

TEST_F(ActionSheetTest, TheFactoryFillsTheLayoutsSheetAndTheLayoutAloneIsEmpty) {
    auto action = CustomActionSheetAction::create(ui::AttributedString("OK"), SheetStyle::proceed);
    auto made = CustomActionSheetController::createCustomActionSheet(
        ui::AttributedString("Title"), ui::AttributedString("Description"), Theme::ui4, {action});
    EXPECT_EQ(made->actionSheetTitle->string(), "Title");
    EXPECT_EQ(made->actionSheetDescription->string(), "Description");
    EXPECT_EQ(made->theme, Theme::ui4);
    ASSERT_EQ(made->actions.size(), 1u);
    EXPECT_EQ(made->actions[0], action);
    EXPECT_EQ(made->modalPresentationStyle, ui::ModalPresentationStyle::overCurrentContext);
    // Filling the fields leaves the view unloaded, so the buttons are not built until the sheet is
    // presented or loaded explicitly.
    EXPECT_FALSE(made->isViewLoaded());

    // Bypasses the factory to show the defaults that it overwrites, such as azure for the theme.
    auto bare = ui::Storyboard::named(CUSTOM_ACTION_SHEET)
                    ->instantiate<CustomActionSheetController>(CUSTOM_ACTION_SHEET_CONTROLLER_ID);
    EXPECT_EQ(bare->theme, Theme::azure);
    EXPECT_FALSE(bare->actionSheetTitle);
    EXPECT_FALSE(bare->actionSheetDescription);
    EXPECT_TRUE(bare->actions.empty());
    // The height follows from the style: 15 for dismiss and 63 for proceed. The buttons take these
    // heights over when the view loads.
    EXPECT_EQ(CustomActionSheetAction::create(ui::AttributedString("x"), SheetStyle::dismiss)->height(), 15);
    EXPECT_EQ(action->height(), 63);
}

TEST_F(ActionSheetTest, LoadingBuildsOneButtonPerActionAndHidesTheCard) {
    auto controller = sheet(
        {CustomActionSheetAction::create(ui::AttributedString("Start"), SheetStyle::proceed, ui::Color::blackColor()),
         CustomActionSheetAction::create(ui::AttributedString("Not now"), SheetStyle::dismiss)});
    controller->loadViewIfNeeded();
    EXPECT_EQ(controller->headerLabel()->attributedText()->string(), "Activity");
    // The label may hold no text or an empty one; value_or makes both count as empty.
    EXPECT_TRUE(controller->descriptionLabel()->attributedText().value_or(ui::AttributedString()).empty());
    // Opaque black is the state before the fade, which brings the alpha down to 0.4 after the
    // sheet is presented.
    EXPECT_EQ(controller->view()->backgroundColor(), ui::Color::rgba(0, 0, 0, 1));
    auto buttons = buttonsOf(*controller);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(controller->actionsStackView()->arrangedSubviews().size(), 2u);
    // The theme colour changes its role with the style: it fills the proceed button but colours
    // the title of the dismiss button.
    const auto gold = controller->themeColor();
    EXPECT_EQ(buttons[0]->backgroundColor(), gold);
    EXPECT_EQ(buttons[0]->titleColor(), ui::Color::whiteColor());
    EXPECT_EQ(buttons[0]->tag(), 0);
    EXPECT_EQ(buttons[0]->attributedTitle()->string(), "Start");
    EXPECT_EQ(buttons[0]->layer().cornerRadius, 8);
    EXPECT_NEAR(buttons[0]->layer().shadowOpacity, 0.4, 1e-9);
    EXPECT_EQ(buttons[1]->backgroundColor(), ui::Color::clearColor());
    EXPECT_EQ(buttons[1]->titleColor(), gold);
    EXPECT_EQ(buttons[1]->tag(), 1);
    EXPECT_EQ(buttons[1]->layer().shadowOpacity, 0);
    EXPECT_DOUBLE_EQ(buttons[0]->frame().height(), 63);
    EXPECT_DOUBLE_EQ(buttons[1]->frame().height(), 15);
    auto card = controller->containerView();
    // The buttons alone take 63 + 15 = 78 points, and the card has to have room for more than
    // them.
    EXPECT_GT(card->frame().height(), 63 + 15);
    // A negative constant as large as the card puts it just below the edge. The card must have
    // been laid out by then, or its height would not be known.
    EXPECT_DOUBLE_EQ(controller->stackViewBottomConstraint()->constant(), -card->frame().height());
    EXPECT_EQ(card->layer().cornerRadius, 8);

    auto empty = sheet({});
    empty->loadViewIfNeeded();
    EXPECT_TRUE(buttonsOf(*empty).empty());
}

TEST_F(ActionSheetTest, TheSheetDimsThenRisesAndATapRunsTheHandlerBeforeItFallsAndCloses) {
    // Declared before it is assigned, so that the handler can capture it by reference; by the time
    // of the tap it holds the sheet.
    std::shared_ptr<CustomActionSheetController> controller;
    double constantInHandler = 0;
    controller = sheet({CustomActionSheetAction::create(
        ui::AttributedString("Start"), SheetStyle::proceed, std::nullopt, [&](CustomActionSheetAction& action) {
            events.push_back("handler " + action.title->string());
            constantInHandler = controller->stackViewBottomConstraint()->constant();
            if (screen->presentedViewController() == controller) events.push_back("still shown");
        })});
    // Presented without animation, so the movement measured below is the sheet's own.
    screen->present(controller, false);
    auto root = controller->view();
    auto card = controller->containerView();
    const double cardHeight = card->frame().height();
    const double screenHeight = root->bounds().height();
    EXPECT_EQ(root->backgroundColor(), ui::Color::rgba(0, 0, 0, 1));

    // The dim starts about 0.1 s after presenting: nothing has changed at 0.09 s, and at 0.11 s it
    // is under way.
    driver->advance(0.09);
    EXPECT_EQ(root->backgroundColor(), ui::Color::rgba(0, 0, 0, 1));
    driver->advance(0.02);  // the dim has begun
    EXPECT_EQ(root->backgroundColor(), ui::Color::rgba(0, 0, 0, 0.4));
    // The model colour jumps to its target when the animation begins, while the presentation
    // colour is still on its way there. Reading both shows that the change is animated.
    EXPECT_GT(root->presentationBackgroundColor()->alpha, 0.4);
    driver->advance(0.36);  // 0.47 s: dimmed, the card still waits below the edge
    EXPECT_NEAR(root->presentationBackgroundColor()->alpha, 0.4, 1e-9);
    EXPECT_DOUBLE_EQ(controller->stackViewBottomConstraint()->constant(), -cardHeight);
    driver->advance(0.1);  // 0.57 s: rising
    EXPECT_DOUBLE_EQ(controller->stackViewBottomConstraint()->constant(), 52);
    driver->advance(0.4);
    // The y axis grows downwards, so a constant of 52 rests the card's lower edge 52 points above
    // the bottom of the screen.
    EXPECT_NEAR(card->presentationFrame().maxY(), screenHeight - 52, 0.5);

    ASSERT_TRUE(driver->tap(buttonsOf(*controller)[0]));
    EXPECT_EQ(events, (std::vector<std::string>{"handler Start", "still shown"}));
    // The handler still saw 52, so it ran before the fall set the constant back to the negative
    // height.
    EXPECT_DOUBLE_EQ(constantInHandler, 52);
    // Straight after the tap the card is already on its way down.
    EXPECT_DOUBLE_EQ(controller->stackViewBottomConstraint()->constant(), -cardHeight);
    // The sheet stays presented during the fall and goes only at its end. A handler that looks at
    // the presenting screen therefore still finds the sheet there.
    EXPECT_EQ(screen->presentedViewController(), controller);
    driver->advance(0.4);  // the 0.35-second fall, to the next frame
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_FALSE(root->superview());
}

TEST_F(ActionSheetTest, AnActionWithoutHandlerOnlyClosesAndTouchesOutsideTheCardDoNothing) {
    auto controller = sheet({CustomActionSheetAction::create(ui::AttributedString("Got it"), SheetStyle::dismiss)});
    screen->present(controller, false);
    driver->advance(1);
    // With no gesture recogniser on the root view, a touch beside the card has nothing to trigger,
    // and the buttons are the way to close the sheet.
    EXPECT_TRUE(controller->view()->gestureRecognizers().empty());
    ASSERT_TRUE(driver->tapAt({187, 60}));
    driver->advance(1);
    EXPECT_EQ(screen->presentedViewController(), controller);
    ASSERT_TRUE(driver->tap(buttonsOf(*controller)[0]));
    driver->advance(0.4);
    EXPECT_FALSE(screen->presentedViewController());
}

TEST_F(ActionSheetTest, TheStatusBarTakesTheDimmedGradientWhileTheSheetIsUpAndTheBarGradientAfter) {
    auto statusBar = ui::Application::shared().statusBarView();
    ASSERT_TRUE(statusBar);
    // The background is a pattern image, so the gradient is read from its leftmost pixel. Adding
    // 0.5 before the cut to int rounds to the nearest value: 23.7 becomes 24, not 23.
    auto leftmostPixel = [&] {
        auto colour = statusBar->backgroundColor();
        EXPECT_TRUE(colour && colour->isPattern());
        auto c = colour->patternImage->pixelColor(0, 0);
        return std::vector<int>{int(c.red * 255 + 0.5), int(c.green * 255 + 0.5), int(c.blue * 255 + 0.5)};
    };

    // A status bar without a background of its own keeps none.
    statusBar->setBackgroundColor(std::nullopt);
    auto first = sheet({CustomActionSheetAction::create(ui::AttributedString("Got it"), SheetStyle::dismiss)});
    screen->present(first, false);
    EXPECT_FALSE(statusBar->backgroundColor());
    driver->advance(1);
    ASSERT_TRUE(driver->tap(buttonsOf(*first)[0]));
    driver->advance(0.4);
    EXPECT_FALSE(statusBar->backgroundColor());

    // With a background present the sheet does take over the bar. Red is easy to tell from both
    // gradients.
    statusBar->setBackgroundColor(ui::Color::rgba(1, 0, 0, 1));
    auto second = sheet({CustomActionSheetAction::create(ui::AttributedString("Got it"), SheetStyle::dismiss)});
    screen->present(second, false);
    // The darker gradient is in place as soon as the sheet is presented, before the clock has
    // moved.
    EXPECT_EQ(leftmostPixel(), (std::vector<int>{24, 35, 88}));
    driver->advance(1);
    ASSERT_TRUE(driver->tap(buttonsOf(*second)[0]));
    driver->advance(0.4);
    ASSERT_FALSE(screen->presentedViewController());
    // The bar ends up with its regular gradient, not with the red it had before: closing the sheet
    // does not restore the earlier background.
    EXPECT_EQ(leftmostPixel(), (std::vector<int>{41, 60, 149}));
    // The status bar belongs to the shared application, so its colour is cleared and does not
    // carry over to later tests.
    statusBar->setBackgroundColor(std::nullopt);
}

}  // namespace
