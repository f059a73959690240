#include <gtest/gtest.h>

#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Navigation/NavigationBar.h"

using namespace ui;

TEST(BarAppearance, BarsAndItemsMadeAfterwardsStartFromTheAppearance) {
    auto before = NavigationBar::create();
    TextAttributes title;
    title.font = Font::systemFont(20);
    title.foregroundColor = Color::redColor();
    TextAttributes grey;
    grey.foregroundColor = Color::grayColor();
    NavigationBar::appearance().titleTextAttributes = title;
    BarButtonItem::appearanceTitleTextAttributes()[ControlState::disabled] = grey;

    EXPECT_EQ(before->titleTextAttributes(), TextAttributes{});
    EXPECT_EQ(NavigationBar::create()->titleTextAttributes(), title);
    auto item = BarButtonItem::create("Done");
    EXPECT_EQ(item->titleTextAttributes(ControlState::disabled), grey);
    EXPECT_EQ(item->titleTextAttributes(ControlState::normal), std::nullopt);

    ui::testing::resetBarAppearances();
    EXPECT_EQ(NavigationBar::create()->titleTextAttributes(), TextAttributes{});
    EXPECT_EQ(BarButtonItem::create("Done")->titleTextAttributes(ControlState::disabled), std::nullopt);
}

TEST(BarAppearance, TheBackButtonTakesTheBarsTint) {
    auto bar = NavigationBar::create();
    auto below = NavigationItem::create();
    below->setTitle("Name");
    bar->setItems(NavigationItem::create(), below, [] {});
    // Tinted once its buttons are in it, as a screen does when it appears; then drawn.
    bar->setTintColor(Color::whiteColor());
    ImageRenderer({375, 44}).image([&](GraphicsContext& context) { bar->render(context); });
    ASSERT_TRUE(bar->backButton());
    EXPECT_EQ(bar->backButton()->titleColor(ControlState::normal), Color::whiteColor());
    EXPECT_EQ(bar->backButton()->titleLabel()->textColor(), Color::whiteColor()) << "drawn white, not the default blue";
}
