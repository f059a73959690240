/*
 * Checks how a bar of buttons gets docked at the bottom of screens that ask for one. A screen asks
 * by implementing the delegate interface. Hooks on the appearance of view controllers then make it
 * first responder, and the window shows the bar built from the titles it supplies. The bar on show
 * and the installed hooks are state shared by the whole process, so the fixture installs the hooks
 * before a test and resets the hosting after it. Alerts go through such hooks as well, and one
 * test follows what they do to the status bar colour.
 */
#include <gtest/gtest.h>

#include "Kestrova/UI/Extensions/ViewControllerAccessoryExtensions.h"
#include "Kestrova/UI/ProcessState.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Text/TextField.h"
#include "Platform/UI/Testing/UITestDriver.h"

namespace {
using ui::testing::UITestDriver;

// A screen that hosts a bar. It supplies the button titles and counts the taps that come back, so
// a test can tell which of two screens was notified.
class HostScreen : public ui::ViewController, public CustomInputAccessoryViewDelegate {
public:
    static std::shared_ptr<HostScreen> create(std::string bottomTitle, std::optional<std::string> topTitle = {}) {
        auto screen = std::make_shared<HostScreen>();
        // The titles are set before the screen is handed out, since they are read when the bar is
        // built for its appearance.
        screen->bottomTitle = std::move(bottomTitle);
        screen->topTitle = std::move(topTitle);
        return screen;
    }
    void viewDidLoad() override {
        field = ui::TextField::create({20, 100, 200, 40});
        view()->addSubview(field);
    }
    void bottomButtonTapped() override { ++bottomTaps; }
    CustomInputAccessoryView::InputAccessoryAttributes createInputAccessoryAttributes() override {
        std::optional<ui::AttributedString> top;
        // Without a top title the attribute stays empty, which is different from an empty title:
        // the bar is then built with no top button.
        if (topTitle) top = ui::AttributedString(*topTitle);
        return {top, ui::AttributedString(bottomTitle)};
    }

    std::string bottomTitle;
    std::optional<std::string> topTitle;
    std::shared_ptr<ui::TextField> field;
    int bottomTaps = 0;
};

class AccessoryHostingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the profile is replaced, so that TearDown can put it back. The 4.7-inch
        // class gives the tests a known screen size, which matters because the top button depends
        // on it.
        savedProfile = ui::Application::shared().deviceProfile();
        ui::Application::shared().setDeviceProfile(
            ui::DeviceProfile::forScreenClass(ui::DeviceProfile::ScreenClass::fourPointSevenInch));
        testing::installAllAppearanceHooks();
    }
    void TearDown() override {
        testing::resetInputAccessoryHosting();
        ui::Application::shared().setDeviceProfile(savedProfile);
    }
    ui::DeviceProfile savedProfile;

    static std::string bottomTitleOf(const CustomInputAccessoryView& bar) {
        auto title = bar.bottomButton()->attributedTitle(ui::ControlState::normal);
        // A button without a title gives an empty string, so a comparison fails with a readable
        // message where a null access would have crashed.
        return title ? title->string() : "";
    }
};

TEST_F(AccessoryHostingTest, EachHostingScreenDocksABarOfItsOwn) {
    auto first = HostScreen::create("Continue");
    auto navigation = ui::NavigationController::create(first);
    auto driver = UITestDriver::show(navigation);
    auto firstBar = customInputAccessoryView(*first);
    ASSERT_NE(firstBar, nullptr);
    EXPECT_EQ(bottomTitleOf(*firstBar), "Continue");
    // The bar holds its delegate weakly, under the interface type. The screen is cast to that type
    // so that both sides of the comparison are pointers of one kind.
    EXPECT_EQ(firstBar->delegate.lock(), std::dynamic_pointer_cast<CustomInputAccessoryViewDelegate>(first));
    EXPECT_TRUE(first->isFirstResponder());
    EXPECT_EQ(driver.window()->shownAccessoryView(), firstBar);
    EXPECT_EQ(firstBar->frame().maxY(), driver.window()->bounds().height()) << "docked at the bottom";

    // Editing a field keeps the bar: the desktop's keyboard is a hardware one and takes no room, so it stays docked.
    driver.tap(first->field);
    EXPECT_EQ(driver.window()->shownAccessoryView(), firstBar);
    EXPECT_EQ(firstBar->frame().maxY(), driver.window()->bounds().height());

    auto second = HostScreen::create("Next step");
    // The push moves the hosting on: the second screen gets a new bar built from its own title,
    // and the first bar leaves its superview. The animation has to finish before either can be
    // checked.
    navigation->pushViewController(second, true);
    driver.settle();
    auto secondBar = customInputAccessoryView(*second);
    ASSERT_NE(secondBar, nullptr);
    EXPECT_NE(secondBar, firstBar);
    EXPECT_EQ(bottomTitleOf(*secondBar), "Next step");
    EXPECT_EQ(secondBar->delegate.lock(), std::dynamic_pointer_cast<CustomInputAccessoryViewDelegate>(second));
    EXPECT_EQ(firstBar->superview(), nullptr);
    EXPECT_EQ(driver.window()->shownAccessoryView(), secondBar);

    // The tap travels from the button to the bar and on to the bar's delegate. The counters show
    // that it reached the second screen and not the one still beneath it in the stack.
    EXPECT_TRUE(driver.tap(secondBar->bottomButton()));
    EXPECT_EQ(second->bottomTaps, 1);
    EXPECT_EQ(first->bottomTaps, 0);
}

TEST_F(AccessoryHostingTest, AScreenThatHostsNoBarHasNoneAndLetsGoOfFocus) {
    auto plain = ui::ViewController::create();
    auto navigation = ui::NavigationController::create(plain);
    auto driver = UITestDriver::show(navigation);
    EXPECT_EQ(inputAccessoryView(*plain), nullptr);
    EXPECT_FALSE(plain->canBecomeFirstResponder());
    EXPECT_FALSE(plain->becomeFirstResponder());

    auto host = HostScreen::create("Go");
    navigation->pushViewController(host, false);
    driver.settle();
    ASSERT_NE(customInputAccessoryView(*host), nullptr);
    // Asking a controller that hosts none drops the shared bar.
    EXPECT_FALSE(navigation->canBecomeFirstResponder());
    EXPECT_EQ(customInputAccessoryView(*host), nullptr);
    navigation->popViewController(false);
    driver.settle();
    EXPECT_EQ(driver.window()->shownAccessoryView(), nullptr);
}

TEST_F(AccessoryHostingTest, OnFourInchScreensTheTopButtonShowsWhileTheBarIsDockedAtTheBottom) {
    for (auto screenClass :
         {ui::DeviceProfile::ScreenClass::fourInch, ui::DeviceProfile::ScreenClass::fourPointSevenInch}) {
        ui::Application::shared().setDeviceProfile(ui::DeviceProfile::forScreenClass(screenClass));
        // The same steps run for both sizes, and this flag is the expected answer: the top button
        // shows on the 4-inch screen and stays hidden on the 4.7-inch one.
        bool fourInch = screenClass == ui::DeviceProfile::ScreenClass::fourInch;
        // No top title: built without a top button, yet shown while docked on a 4-inch screen.
        auto host = HostScreen::create("Go");
        auto driver = UITestDriver::show(host);
        auto bar = customInputAccessoryView(*host);
        ASSERT_NE(bar, nullptr);
        // A hardware keyboard leaves the bar docked at the bottom while a field edits, so the room is there.
        driver.tap(host->field);
        EXPECT_EQ(bar->showTopButton(), fourInch);
        // Ends the editing and gives the focus back to the screen, so the second check covers the
        // bar docked with no field active.
        host->view()->endEditing(true);
        host->becomeFirstResponder();
        driver.settle();
        EXPECT_EQ(bar->showTopButton(), fourInch);
        // Takes the host off the window before the next pass, which shows a new host under another
        // device profile.
        driver.window()->setRootViewController(nullptr);
        driver.settle();
    }
}

TEST_F(AccessoryHostingTest, ASystemAlertDarkensAColouredStatusBarWhileItShows) {
    auto root = ui::ViewController::create();
    auto driver = UITestDriver::show(root);
    auto statusBar = ui::Application::shared().statusBarView();

    auto alert = ui::AlertController::create("Title", "Message", ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction::create("OK", ui::AlertAction::Style::defaultStyle));
    root->present(alert, false);
    driver.settle();
    // The alert changes the status bar if it already has a colour. Without one there is nothing to
    // darken, so it has to stay empty both during and after this first alert.
    EXPECT_FALSE(statusBar->backgroundColor()) << "an uncoloured status bar is left alone";
    driver.tapAlertAction("OK");
    driver.settle();
    EXPECT_FALSE(statusBar->backgroundColor());

    // The same sequence again, now with a colour present, which is what makes the hook act.
    statusBar->setBackgroundColor(ui::Color::blueColor());
    auto second = ui::AlertController::create("Again", "", ui::AlertController::Style::alert);
    second->addAction(ui::AlertAction::create("OK", ui::AlertAction::Style::defaultStyle));
    root->present(second, false);
    driver.settle();
    ASSERT_TRUE(statusBar->backgroundColor());
    ASSERT_TRUE(statusBar->backgroundColor()->isPattern());
    // Kept so that the pattern found after the alert has closed can be told apart from this one.
    auto overlay = statusBar->backgroundColor()->patternImage;
    EXPECT_NEAR(overlay->pixelColor(0, 0).red, 24 / 255.0, 1.5 / 255) << "the overlay gradient starts at 24, 35, 88";
    driver.tapAlertAction("OK");
    driver.settle();
    ASSERT_TRUE(statusBar->backgroundColor()->isPattern());
    // Closing the alert does not bring back the blue set above. The status bar gets the
    // navigation-bar gradient, whose first pixel has a red of 41 where the overlay has 24.
    EXPECT_NE(statusBar->backgroundColor()->patternImage, overlay);
    EXPECT_NEAR(statusBar->backgroundColor()->patternImage->pixelColor(0, 0).red, 41 / 255.0, 1.5 / 255)
        << "the navigation-bar gradient starts at 41, 60, 149";
    // The status bar outlives this test, so its colour is cleared for the next one.
    statusBar->setBackgroundColor(std::nullopt);
}

TEST_F(AccessoryHostingTest, InstallingAHookTwiceTakesItOutAgain) {
    // SetUp has already installed this hook. Installing swaps two implementations, so a second
    // call swaps them back, and the host then appears without taking focus or showing a bar.
    swizzleViewDidAppear();  // second call: out again
    auto host = HostScreen::create("Go");
    auto driver = UITestDriver::show(host);
    EXPECT_FALSE(host->isFirstResponder());
    EXPECT_EQ(driver.window()->shownAccessoryView(), nullptr);
}

// Each launch installs the hooks once; the process state reset between two launches in one process (as between
// tests) takes them out, so the second launch's hosting screens dock their bar as the first launch's did.
TEST_F(AccessoryHostingTest, ALaunchAfterTheProcessStateIsResetInstallsTheHooksAgain) {
    // Removes the hooks that SetUp put in. Otherwise the first install below would start from
    // hooks already in place.
    testing::resetInputAccessoryHosting();  // a fresh process
    installAppearanceHooks();
    // The reset has to take the hooks out as well as forget that they were installed. If they
    // stayed in, the second install would swap them out, as the test above shows, and the host
    // would not become first responder.
    testing::resetProcessState();
    installAppearanceHooks();
    auto host = HostScreen::create("Go");
    auto driver = UITestDriver::show(host);
    EXPECT_TRUE(host->isFirstResponder());
    ASSERT_NE(driver.window()->shownAccessoryView(), nullptr);
    EXPECT_EQ(driver.window()->shownAccessoryView(), customInputAccessoryView(*host));
}

}  // namespace
