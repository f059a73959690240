#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Navigation/TabBar.h"
#include "Platform/UI/Navigation/TabBarController.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Platform/UI/Text/TextAttributes.h"

using namespace ui;

namespace {

// A screen that is one tall scroll view filling it, in a navigation stack inside a tab bar, as the app's tabs are.
struct TabScreen {
    std::shared_ptr<ViewController> screen = ViewController::create();
    std::shared_ptr<ScrollView> scroll = ScrollView::create();
    std::shared_ptr<NavigationController> stack = NavigationController::create(screen);
    std::shared_ptr<TabBarController> tabs = TabBarController::create();
    std::unique_ptr<ui::testing::UITestDriver> driver;

    explicit TabScreen(ScrollView::ContentInsetAdjustmentBehavior behavior) {
        scroll->setContentInsetAdjustmentBehavior(behavior);
        scroll->setFrame(screen->view()->bounds());
        scroll->setContentSize({screen->view()->bounds().width(), 2000});
        screen->view()->addSubview(scroll);
        tabs->setViewControllers({stack}, false);
        driver = std::make_unique<ui::testing::UITestDriver>(ui::testing::UITestDriver::show(tabs));
        driver->settle();
    }
    // Where the content's end shows, scrolled as far as it goes.
    double contentEndAtTheBottom() {
        driver->scroll(scroll, scroll->maximumContentOffset());
        driver->settle();
        return scroll->convertPointTo({0, scroll->contentSize().height}, nullptr).y;
    }
    double tabBarTop() const { return tabs->tabBar()->convertRectTo(tabs->tabBar()->bounds(), nullptr).minY(); }
};

}  // namespace

TEST(ScrollEdge, ContentScrolledToItsEndStopsAboveTheTabBarUnlessTheScreenSaysNever) {
    TabScreen adjusted(ScrollView::ContentInsetAdjustmentBehavior::automatic);
    EXPECT_EQ(adjusted.scroll->adjustedContentInset().bottom, TabBar::height);
    EXPECT_EQ(adjusted.scroll->adjustedContentInset().top, 0) << "the screens place their tops themselves";
    EXPECT_NEAR(adjusted.contentEndAtTheBottom(), adjusted.tabBarTop(), 0.5);

    TabScreen never(ScrollView::ContentInsetAdjustmentBehavior::never);
    EXPECT_EQ(never.scroll->adjustedContentInset().bottom, 0);
    EXPECT_NEAR(never.contentEndAtTheBottom(), never.scroll->convertRectTo(never.scroll->bounds(), nullptr).maxY(),
                0.5);

    // Content shorter than the view does not scroll, and gets no room it could not use.
    TabScreen shortContent(ScrollView::ContentInsetAdjustmentBehavior::automatic);
    shortContent.scroll->setContentSize({100, 100});
    shortContent.driver->settle();
    EXPECT_EQ(shortContent.scroll->adjustedContentInset().bottom, 0);
}

TEST(ScrollEdge, TheBarTakesTheStandardAppearanceOnlyWhileTheContentIsScrolledUnderIt) {
    TabScreen page(ScrollView::ContentInsetAdjustmentBehavior::automatic);
    page.stack->navigationBar()->setBackgroundImage(Image::filled({1, 1}, Color::clearColor()));
    page.stack->navigationBar()->setShadowImage(Image::filled({1, 0}, Color::clearColor()));
    page.screen->view()->setBackgroundColor(Color::whiteColor());
    page.scroll->setBackgroundColor(Color::whiteColor());
    auto shownAt = [&](double y) {
        auto shot = page.driver->window()->snapshot();
        const double scale = shot->pixelWidth() / shot->size().width;
        return shot->pixelColor(static_cast<int>(200 * scale), static_cast<int>(y * scale));
    };
    const auto bar = page.stack->navigationBar()->convertRectTo(page.stack->navigationBar()->bounds(), nullptr);
    NavigationBarAppearance night;
    night.backgroundColor = Color::rgba(0.1, 0.05, 0.3);
    page.screen->navigationItem().setStandardAppearance(night);
    page.screen->setContentScrollView(page.scroll);
    page.driver->settle();
    // At rest the clear bar shows the page; scrolled, the appearance covers the bar and the status bar above it.
    EXPECT_NEAR(shownAt(bar.midY()).blue, 1.0, 0.02);
    page.driver->scroll(page.scroll, {0, 80});
    page.driver->settle();
    for (double y : {2.0, bar.midY(), bar.maxY() - 1}) {
        EXPECT_NEAR(shownAt(y).red, 0.1, 0.02) << y;
        EXPECT_NEAR(shownAt(y).blue, 0.3, 0.02) << y;
    }
    EXPECT_NEAR(shownAt(bar.maxY() + 4).blue, 1.0, 0.02) << "the page below the bar is its own";
    page.driver->scroll(page.scroll, {0, 0});
    page.driver->settle();
    EXPECT_NEAR(shownAt(bar.midY()).blue, 1.0, 0.02);

    // Without an appearance, or on a screen that follows no scroll view, the bar keeps its own look.
    page.driver->scroll(page.scroll, {0, 80});
    page.screen->setContentScrollView(nullptr);
    page.driver->settle();
    EXPECT_NEAR(shownAt(bar.midY()).blue, 1.0, 0.02);
}

TEST(ScrollEdge, AClearBarTakesItsStandardGroundOnceItsScreensScrollViewPassesUnderIt) {
    // No appearance and no scroll view named: the stack finds the screen's scroll view under its clear bar.
    TabScreen page(ScrollView::ContentInsetAdjustmentBehavior::automatic);
    auto bar = page.stack->navigationBar();
    bar->setBackgroundImage(Image::filled({1, 1}, Color::clearColor()));
    bar->setShadowImage(Image::filled({1, 0}, Color::clearColor()));
    // Red content at the top of the page, under the bar at rest and still under it once scrolled by 120.
    auto header = View::create({0, 0, page.scroll->bounds().width(), 300});
    header->setBackgroundColor(Color::rgba(1, 0, 0));
    page.scroll->addSubview(header);
    const auto barRect = bar->convertRectTo(bar->bounds(), nullptr);
    auto barShows = [&] {
        page.driver->settle();
        auto shot = page.driver->window()->snapshot();
        const double scale = shot->pixelWidth() / shot->size().width;
        return shot->pixelColor(static_cast<int>(200 * scale), static_cast<int>(barRect.midY() * scale));
    };
    struct Case {
        const char* bar;
        std::optional<Color> tint;
        std::optional<Color> screenGround;
        Color title;
        Color scrolled;
    };
    const Case cases[] = {
        {"tinted", Color::rgba(0.1, 0.05, 0.3), Color::white(0.5), Color::whiteColor(), Color::rgba(0.1, 0.05, 0.3)},
        {"the screen's own ground", std::nullopt, Color::white(0.5), Color::whiteColor(), Color::white(0.5)},
        // With neither, no ground is made up: the bar stays clear over the content.
        {"no ground", std::nullopt, std::nullopt, Color::whiteColor(), Color::rgba(1, 0, 0)},
    };
    for (const auto& c : cases) {
        bar->setBarTintColor(c.tint);
        page.screen->view()->setBackgroundColor(c.screenGround);
        TextAttributes title;
        title.foregroundColor = c.title;
        bar->setTitleTextAttributes(title);
        page.driver->scroll(page.scroll, {0, 0});
        EXPECT_NEAR(barShows().red, 1.0, 0.02) << c.bar << ": at rest the clear bar shows the page";
        page.driver->scroll(page.scroll, {0, 120});
        const auto shown = barShows();
        EXPECT_NEAR(shown.red, c.scrolled.red, 0.04) << c.bar;
        EXPECT_NEAR(shown.green, c.scrolled.green, 0.04) << c.bar;
        EXPECT_NEAR(shown.blue, c.scrolled.blue, 0.04) << c.bar;
    }

    // A bar with a ground of its own is left as it is.
    bar->setBackgroundImage(nullptr);
    bar->setBarTintColor(Color::rgba(0, 0.6, 0));
    bar->setTranslucent(false);
    page.driver->scroll(page.scroll, {0, 120});
    EXPECT_NEAR(barShows().green, 0.6, 0.02);
}
