/*
 * Checks how styling reaches bars and buttons by three ways: appearance defaults taken when a bar
 * or item is created, the bar's tint, and an item's onChange handler that updates the button
 * already on screen. The appearance defaults are shared by the whole process, so the test that
 * sets them also resets them.
 */
#include <gtest/gtest.h>

#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Navigation/NavigationBar.h"

using namespace ui;

TEST(BarAppearance, BarsAndItemsMadeAfterwardsStartFromTheAppearance) {
    // Made before the defaults change, to show that they do not reach back to existing bars.
    auto before = NavigationBar::create();
    TextAttributes title;
    title.font = Font::systemFont(20);
    title.foregroundColor = Color::redColor();
    TextAttributes grey;
    grey.foregroundColor = Color::grayColor();
    NavigationBar::appearance().titleTextAttributes = title;
    // Only the disabled state gets a default; below, the normal state still answers with nothing.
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
    // The image itself is dropped. Drawing matters here because the label's color is checked as it
    // stands after a render.
    ImageRenderer({375, 44}).image([&](GraphicsContext& context) { bar->render(context); });
    ASSERT_TRUE(bar->backButton());
    EXPECT_EQ(bar->backButton()->titleColor(ControlState::normal), Color::whiteColor());
    EXPECT_EQ(bar->backButton()->titleLabel()->textColor(), Color::whiteColor()) << "drawn white, not the default blue";
}

// A finger, or a screen reader, holding an item's button keeps it while the item changes; another item gets its own.
TEST(NavigationBarItems, AnItemKeepsItsButtonThroughItsChanges) {
    auto bar = NavigationBar::create();
    auto top = NavigationItem::create();
    auto send = BarButtonItem::create("Log In");
    top->setRightBarButtonItem(send);
    bar->setItems(top, nullptr, [] {});
    ASSERT_EQ(bar->rightItemViews().size(), 1U);
    auto button = std::dynamic_pointer_cast<Button>(bar->rightItemViews()[0]);
    ASSERT_TRUE(button);

    int changes = 0;
    // Taken after setItems and called from the counting handler, since replacing it outright would
    // cut the button off from the item's changes.
    auto watching = send->onChange;
    send->onChange = [&] {
        ++changes;
        watching();
    };
    send->setEnabled(true);  // as it was: nothing to redraw
    EXPECT_EQ(changes, 0);
    send->setEnabled(false);
    send->setTitle("Send");
    TextAttributes red;
    red.foregroundColor = Color::redColor();
    send->setTitleTextAttributes(red, ControlState::normal);
    // One change each for enabled, title and attributes; the call that set the same enabled value
    // added none.
    EXPECT_EQ(changes, 3);
    ASSERT_EQ(bar->rightItemViews().size(), 1U);
    // Compares pointers: it must be the same object, not an equal button.
    EXPECT_EQ(bar->rightItemViews()[0], button);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->title(), "Send");
    EXPECT_EQ(button->titleColor(), Color::redColor());
    EXPECT_EQ(button->superview(), bar);

    top->setRightBarButtonItem(BarButtonItem::create("Done"));
    ASSERT_EQ(bar->rightItemViews().size(), 1U);
    EXPECT_NE(bar->rightItemViews()[0], button);
    // The button of the replaced item has also left the bar.
    EXPECT_EQ(button->superview(), nullptr);
}
