/*
 * Checks free functions that change a navigation controller from outside: some rearrange its stack
 * of screens, others style its bar. The stack tests set a known list, call one helper and compare
 * the whole list afterwards, so both the survivors and their order count. The bar tests also look
 * at the status bar view, which belongs to the shared application and not to the controller, so a
 * colour set there outlives the test. The large-title tests depend in the same way on the shared
 * device profile, whose system version decides what the helpers do.
 */
#include <gtest/gtest.h>

#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Testing/UITestDriver.h"

namespace {
using ui::testing::UITestDriver;
using Stack = std::vector<std::shared_ptr<ui::ViewController>>;

// Two empty types, one derived from the other, so that a search for Kind also has to accept a
// SubKind.
struct Kind : ui::ViewController {};
struct SubKind : Kind {};

TEST(NavigationControllerExtensions, PoppingToAKindStopsAtTheOneNearestTheRoot) {
    auto a = ui::ViewController::create();
    auto x1 = std::make_shared<SubKind>();
    auto b = ui::ViewController::create();
    auto x2 = std::make_shared<Kind>();
    auto navigation = ui::NavigationController::create();
    // Kind matches at index 1, through the derived SubKind, and again at index 3. The pop keeps
    // everything up to index 1, so b and x2 go and {a, x1} stays. A search from the top would have
    // stopped at x2 and popped nothing.
    navigation->setViewControllers({a, x1, b, x2}, false);
    auto driver = UITestDriver::show(navigation);
    EXPECT_TRUE(popToSpecifiedViewController<Kind>(*navigation, false));
    driver.settle();
    EXPECT_EQ(navigation->viewControllers(), (Stack{a, x1}));

    // With no match in the stack the call reports false and leaves both screens where they were.
    navigation->setViewControllers({a, b}, false);
    EXPECT_FALSE(popToSpecifiedViewController<Kind>(*navigation, false));
    EXPECT_EQ(navigation->viewControllers(), (Stack{a, b}));

    // Removal differs from popping: it takes out both matches, the top screen x2 included, and
    // closes the gap, so the plain screens a and b remain in their order.
    navigation->setViewControllers({a, x1, b, x2}, false);
    removeViewControllerFromNavigationStack<Kind>(*navigation);
    EXPECT_EQ(navigation->viewControllers(), (Stack{a, b}));
}

TEST(NavigationControllerExtensions, TheScreenBelowTheTopCanBeReadAndReplaced) {
    auto a = ui::ViewController::create();
    auto b = ui::ViewController::create();
    auto c = ui::ViewController::create();
    auto d = ui::ViewController::create();
    auto navigation = ui::NavigationController::create(a);
    auto driver = UITestDriver::show(navigation);
    // A lone root has nothing beneath it, so the lookup gives null and the replacement refuses,
    // without putting d on the stack.
    EXPECT_EQ(previousViewController(*navigation), nullptr);
    EXPECT_FALSE(replacePreviousViewControllerThenPop(*navigation, d, false));
    EXPECT_EQ(navigation->viewControllers(), (Stack{a}));

    navigation->setViewControllers({a, b, c}, false);
    EXPECT_EQ(previousViewController(*navigation), b);
    // From {a, b, c} the middle screen b is swapped for d first and then c is popped, which
    // uncovers d. The pop is animated here, so the driver has to settle before the stack and the
    // top screen are read.
    EXPECT_TRUE(replacePreviousViewControllerThenPop(*navigation, d, true));
    driver.settle();
    EXPECT_EQ(navigation->viewControllers(), (Stack{a, d}));
    EXPECT_EQ(driver.topViewController(), d);
}

TEST(NavigationControllerExtensions, AClearBarOverAnUncolouredStatusBarAndAPatternShared) {
    auto navigation = ui::NavigationController::create(ui::ViewController::create());
    auto driver = UITestDriver::show(navigation);
    auto statusBar = ui::Application::shared().statusBarView();
    auto image = ui::Image::filled({2, 2}, ui::Color::greenColor());
    setNavigationBarBackgroundPatternImage(*navigation, image);
    const auto& bar = navigation->navigationBar();
    // The colours are optional values, and the lines below look inside them. The assertion ends
    // the test here if one is absent.
    ASSERT_TRUE(bar->backgroundColor() && bar->barTintColor() && statusBar->backgroundColor());
    EXPECT_EQ(bar->backgroundColor()->patternImage, image);
    EXPECT_EQ(bar->barTintColor()->patternImage, image);
    EXPECT_EQ(statusBar->backgroundColor()->patternImage, image);

    // Clearing runs on a bar that already carries the pattern, so an empty colour afterwards
    // proves that it was taken away. It also leaves the shared status bar uncoloured again.
    makeNavigationBarClear(*navigation);
    EXPECT_TRUE(bar->isTranslucent());
    EXPECT_TRUE(bar->clipsToBounds());
    EXPECT_FALSE(bar->backgroundColor());
    EXPECT_EQ(bar->shadowImage(), nullptr);
    EXPECT_FALSE(statusBar->backgroundColor());
}

TEST(NavigationControllerExtensions, LargeTitlesSwitchOffFromVersionEleven) {
    auto navigation = ui::NavigationController::create(ui::ViewController::create());
    // Switched on beforehand, because a preference that was off from the start would make the
    // check below pass without the helper doing anything.
    navigation->navigationBar()->setPrefersLargeTitles(true);
    disableLargeTitle(*navigation);
    EXPECT_FALSE(navigation->navigationBar()->prefersLargeTitles());
    EXPECT_EQ(navigation->navigationItem().largeTitleDisplayMode(), ui::NavigationItem::LargeTitleDisplayMode::never);

    auto profile = ui::Application::shared().deviceProfile();
    // The profile held here is a copy, so the new version counts once it is handed back to the
    // application. At 10.3, below 11, the helper leaves the preference as it found it, which is
    // true.
    profile.systemVersion = "10.3";
    ui::Application::shared().setDeviceProfile(profile);
    auto older = ui::NavigationController::create(ui::ViewController::create());
    older->navigationBar()->setPrefersLargeTitles(true);
    disableLargeTitle(*older);
    EXPECT_TRUE(older->navigationBar()->prefersLargeTitles());
}

TEST(NavigationControllerExtensions, AClearBarRevertsToTheOpaqueGradientAndKeepsClipping) {
    auto navigation = ui::NavigationController::create(ui::ViewController::create());
    auto driver = UITestDriver::show(navigation);
    auto statusBar = ui::Application::shared().statusBarView();
    const auto& bar = navigation->navigationBar();
    makeNavigationBarClear(*navigation);
    // Reverting is not an exact undo of clearing. Translucency goes back to false and the pattern
    // colours return, but clipping to bounds stays on.
    revertNavBarClearProps(*navigation);
    EXPECT_FALSE(bar->isTranslucent());
    EXPECT_TRUE(bar->clipsToBounds());
    EXPECT_EQ(bar->backgroundImage(), nullptr);
    ASSERT_TRUE(bar->backgroundColor() && bar->backgroundColor()->isPattern());
    ASSERT_TRUE(bar->barTintColor() && bar->barTintColor()->isPattern());
    ASSERT_TRUE(statusBar->backgroundColor() && statusBar->backgroundColor()->isPattern());
    EXPECT_EQ(statusBar->backgroundColor()->patternImage, bar->backgroundColor()->patternImage);
    // Colour components run from 0 to 1, so a red of 41 is compared as 41 / 255, about 0.161. The
    // tolerance of one and a half steps of 1 / 255 absorbs rounding in the drawn gradient.
    EXPECT_NEAR(bar->backgroundColor()->patternImage->pixelColor(0, 0).red, 41 / 255.0, 1.5 / 255)
        << "the blue navigation-bar gradient";
    // The status bar view is shared by the whole process, so its pattern is removed by hand before
    // another test looks at it.
    statusBar->setBackgroundColor(std::nullopt);
}

TEST(NavigationControllerExtensions, LargeTitlesFollowTheSystemVersion) {
    // Kept apart from the working copy, which is edited twice below, so that the last line can put
    // the original profile back.
    auto savedProfile = ui::Application::shared().deviceProfile();
    auto profile = savedProfile;
    profile.systemVersion = "12.0";
    ui::Application::shared().setDeviceProfile(profile);
    auto navigation = ui::NavigationController::create(ui::ViewController::create());
    enableLargeTitle(*navigation);
    EXPECT_TRUE(navigation->navigationBar()->prefersLargeTitles());
    EXPECT_EQ(navigation->navigationItem().largeTitleDisplayMode(), ui::NavigationItem::LargeTitleDisplayMode::always);
    EXPECT_FALSE(navigation->navigationBar()->backgroundColor()) << "without an image only the titles change";

    profile.systemVersion = "10.3";
    ui::Application::shared().setDeviceProfile(profile);
    auto image = ui::Image::filled({2, 2}, ui::Color::greenColor());
    // A new controller is needed, since the first one already prefers large titles. On 10.3 the
    // titles stay small, yet the image still becomes the background pattern, so the two effects do
    // not depend on each other.
    auto older = ui::NavigationController::create(ui::ViewController::create());
    enableLargeTitle(*older, image);
    EXPECT_FALSE(older->navigationBar()->prefersLargeTitles());
    ASSERT_TRUE(older->navigationBar()->backgroundColor());
    EXPECT_EQ(older->navigationBar()->backgroundColor()->patternImage, image);
    ui::Application::shared().setDeviceProfile(savedProfile);
}

TEST(NavigationControllerExtensions, AShadowBelowTheBar) {
    auto navigation = ui::NavigationController::create(ui::ViewController::create());
    addShadowBelow(*navigation, ui::Color::blackColor());
    const auto& layer = navigation->navigationBar()->layer();
    EXPECT_EQ(layer.shadowOpacity, 0.4);
    EXPECT_EQ(layer.shadowOffset, (ui::Size{0, 2}));
    EXPECT_EQ(layer.shadowRadius, 12);
    // A shadow is drawn outside the layer's bounds, so masking to those bounds would cut it off.
    EXPECT_FALSE(layer.masksToBounds);
}

}  // namespace
