/*
 * Checks helpers that act on a view controller: back buttons, moves through the navigation stack,
 * a phone call prompt, closing the keyboard, reloading a view and presenting an action sheet.
 * Where a helper needs a stack or a window, the test shows one through the driver, and several
 * tests also call the helper without one to prove that it then does nothing. Storyboard
 * registrations, the URL opener and the prompt flag are process-wide, so tests set the ones they
 * depend on themselves.
 */
#include <gtest/gtest.h>

#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/CustomActionSheetController/CustomActionSheetController.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Text/TextField.h"
#include "Platform/UI/Testing/UITestDriver.h"

namespace {
using ui::testing::UITestDriver;

std::shared_ptr<ui::ViewController> titled(const std::string& title) {
    auto controller = ui::ViewController::create();
    controller->setTitle(title);
    return controller;
}

TEST(ViewControllerExtensions, TheCustomBackButtonIsAsHighAsTheBarWithTheImageCentred) {
    auto first = titled("First");
    auto second = titled("Second");
    auto navigation = ui::NavigationController::create(first);
    // The bar starts out hidden so that the check below can prove that setting up the back button
    // brings it back.
    navigation->setNavigationBarHidden(true, false);
    auto driver = UITestDriver::show(navigation);
    navigation->pushViewController(second, false);
    driver.settle();
    int taps = 0;
    setUpNavigationBarBackBarButton(
        *second, [&] { ++taps; }, ui::Image::filled({16, 20}, ui::Color::blackColor()));
    driver.settle();
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    auto item = second->navigationItem().leftBarButtonItem();
    ASSERT_NE(item, nullptr);
    auto button = std::dynamic_pointer_cast<ui::Button>(item->customView());
    ASSERT_NE(button, nullptr);
    // The button is as high as the bar, 44 points, although the image is 20 high. Centring puts
    // the image at (44 - 20) / 2 = 12 from the top, and it sits at the left edge with x = 0.
    EXPECT_EQ(button->frame().size, (ui::Size{40, 44}));
    auto arrow = std::dynamic_pointer_cast<ui::ImageView>(button->subviews().back());
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->frame(), (ui::Rect{0, 12, 16, 20}));
    EXPECT_TRUE(driver.tap(button));
    EXPECT_EQ(taps, 1);
}

TEST(ViewControllerExtensions, BackActionsPopTheRightStack) {
    auto root = titled("Root");
    auto middle = titled("Middle");
    auto top = titled("Top");
    auto navigation = ui::NavigationController::create(root);
    auto driver = UITestDriver::show(navigation);
    navigation->pushViewController(middle, false);
    navigation->pushViewController(top, false);
    driver.settle();

    setStandardBackArrow(*top);
    auto arrow = top->navigationItem().leftBarButtonItem();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->tintColor(), ui::Color::whiteColor());
    // Runs the item's action directly, without a tap on the screen. One screen is popped, so root
    // and middle are left of the three.
    arrow->perform();
    driver.settle();
    EXPECT_EQ(navigation->viewControllers().size(), 2u);

    // Called on another controller, the stack of the one passed in is popped.
    auto elsewhere = titled("Elsewhere");
    // After the first pop middle is the top screen, so popping the stack it belongs to leaves just
    // the root.
    navigateToPreviousViewController(*middle);
    driver.settle();
    EXPECT_EQ(navigation->viewControllers(), std::vector<std::shared_ptr<ui::ViewController>>{root});
    navigateToPreviousViewController(*elsewhere);  // no stack: nothing
}

TEST(ViewControllerExtensions, ThePremiumScreenIsPushedOnlyWhereThereIsAStack) {
    // Registers a factory under the name and identifier that the helper looks up, so the pushed
    // screen can be recognised by its title. The registration is shared, hence the reset at the
    // end.
    ui::Storyboard::registerViewController(PREMIUM_STORYBOARD_NAME, PREMIUM_STORYBOARD_ID,
                                           [] { return titled("Premium"); });
    auto root = titled("Root");
    auto navigation = ui::NavigationController::create(root);
    auto driver = UITestDriver::show(navigation);
    // The helper accepts the navigation controller itself as well as a screen inside one. The
    // first call takes the stack from one screen to two, and the second, made from the pushed
    // screen, takes it to three.
    navigateToPremiumScene(*navigation);
    driver.settle();
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(navigation->topViewController()->title(), "Premium");
    navigateToPremiumScene(*navigation->topViewController());
    driver.settle();
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
    // A controller outside any stack has nowhere to push to, so the call simply returns.
    navigateToPremiumScene(*titled("Alone"));
    ui::testing::resetStoryboards();
}

TEST(ViewControllerExtensions, TheSupportCallNeedsATelephoneAddressTheDeviceCanOpen) {
    // The function returns a reference to a shared flag, which can therefore be assigned. It is
    // cleared first so that a true value below must come from the call, and cleared again
    // afterwards.
    GlobalVariables::isUserPromptPresent() = false;
    auto screen = titled("Premium");
    // This opener accepts every address, so the helper gets as far as announcing the prompt.
    ui::Application::shared().setURLOpener([](const std::string&) { return true; });
    makeAPhoneCall(*screen);
    EXPECT_TRUE(GlobalVariables::isUserPromptPresent());
    GlobalVariables::isUserPromptPresent() = false;
}

TEST(ViewControllerExtensions, ATapOnTheScreenClosesTheKeyboard) {
    auto screen = ui::ViewController::create();
    auto field = ui::TextField::create({20, 100, 200, 40});
    screen->view()->addSubview(field);
    hideKeyboard(*screen);
    auto driver = UITestDriver::show(screen);
    driver.tap(field);
    EXPECT_TRUE(ui::Application::shared().isKeyboardVisible());
    // The field covers x from 20 to 220 and y from 100 to 140, so this point lies on the bare
    // screen. The tap on the field before it is needed to have a keyboard to close.
    driver.tapAt({300, 500});
    driver.settle();
    EXPECT_FALSE(ui::Application::shared().isKeyboardVisible());
    EXPECT_FALSE(field->isFirstResponder());
}

TEST(ViewControllerExtensions, AReloadedViewTakesThePlaceOfTheOldOne) {
    auto child = ui::ViewController::create();
    auto container = ui::View::create({0, 0, 100, 100});
    auto before = child->view();
    container->addSubview(before);
    removeAndReloadView(*child);
    // A count of one shows that the new view replaced the old one. Had it merely been added, there
    // would be two.
    ASSERT_EQ(container->subviews().size(), 1u);
    EXPECT_NE(container->subviews()[0], before);
    // Reading the view through viewIfLoaded does not load it, so the match proves that the helper
    // did the loading itself.
    EXPECT_EQ(container->subviews()[0], child->viewIfLoaded());

    auto detached = ui::ViewController::create();
    // Called for its side effect: asking for the view loads it. With no superview there is no
    // place to fill, so the helper drops the view and does not load another.
    detached->view();
    removeAndReloadView(*detached);
    EXPECT_FALSE(detached->isViewLoaded());
}

TEST(ViewControllerExtensions, TheActionSheetGoesOnTheTopScreenNotOnTheCaller) {
    auto navigation = ui::NavigationController::create(titled("Root"));
    // The caller is not part of the stack, so a sheet presented on the caller itself would not
    // appear on the screen being shown.
    auto caller = titled("Caller");
    auto driver = UITestDriver::show(navigation);
    navigation->pushViewController(titled("Top"), false);
    auto title = ui::AttributedString("Remove mailbox");
    showCustomActionSheet(
        *caller, title, std::nullopt, Theme::ui4,
        {CustomActionSheetAction::create(ui::AttributedString("Remove"), CustomActionSheetActionStyle::proceed)});
    // The stack on top presents it, as the phone does for a screen inside a stack.
    auto sheet = std::dynamic_pointer_cast<CustomActionSheetController>(navigation->presentedViewController());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->actionSheetTitle->string(), "Remove mailbox");
    EXPECT_EQ(sheet->theme, Theme::ui4);
    EXPECT_FALSE(caller->presentedViewController());
    // Takes the sheet down again without animation before the test ends.
    sheet->dismiss(false);
    ui::testing::resetStoryboards();
}

TEST(ViewControllerExtensions, WithoutAWindowTheActionSheetIsNotShown) {
    // The rest of the test means something only while no window is on show. If an earlier test had
    // left one behind, it stops here instead of reporting a misleading result.
    ASSERT_FALSE(ui::Application::shared().keyWindow());
    auto caller = titled("Caller");
    showCustomActionSheet(*caller, std::nullopt, std::nullopt, Theme::gold, {});
    EXPECT_FALSE(caller->presentedViewController());
}

}  // namespace
