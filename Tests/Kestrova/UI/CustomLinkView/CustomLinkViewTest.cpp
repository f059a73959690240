/*
 * Checks how the icon flag given at creation shapes the link: its height, the number of text
 * lines, and whether the text ends at the icon or at the right edge. A second test puts one link
 * with a delegate and one from an archive on a shown screen, and sends real taps through the
 * driver to see who is told.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "Kestrova/UI/CustomLinkView/CustomLinkView.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Support/CallRecorder.h"

namespace {

class Taps final : public CustomLinkDelegate {
public:
    testsupport::CallRecorder<const CustomLinkView*> tapped;
    void customLinkTapped(CustomLinkView& view) override { tapped(&view); }
};

// Searches depth first, starting with the root itself, and returns the first view of type T in
// subview order, or null if there is none. The tests use it to reach the link's image view and
// label by type.
template <typename T>
std::shared_ptr<T> first(ui::View& root) {
    if (auto match = std::dynamic_pointer_cast<T>(platform::strongSelf(&root))) return match;
    for (auto& sub : root.subviews())
        if (auto found = first<T>(*sub)) return found;
    return nullptr;
}

TEST(CustomLinkView, TheIconChoosesHeightLinesAndWhichEdgeTheTextEndsAt) {
    auto withIcon = CustomLinkView::create(nullptr, "Privacy Policy", true);
    EXPECT_EQ(withIcon->frame(), (ui::Rect{0, 0, 375, 44}));
    auto image = first<ui::ImageView>(*withIcon);
    auto label = first<ui::Label>(*withIcon);
    EXPECT_FALSE(image->isHidden());
    EXPECT_FALSE(image->image());
    EXPECT_EQ(label->numberOfLines(), 1);
    EXPECT_EQ(label->text(), "Privacy Policy");
    // Both constraints exist together and the stronger one decides where the text ends. With an
    // icon, 750 against 250 ties the label to the image; without one the two values are swapped
    // and the label runs to the right edge.
    EXPECT_EQ(withIcon->labelToImage()->priority(), 750);
    EXPECT_EQ(withIcon->labelToRightEdge()->priority(), 250);
    withIcon->layoutIfNeeded();
    EXPECT_LE(label->frame().maxX(), image->frame().minX());

    auto icon = ui::Image::filled({24, 24}, ui::Color::redColor());
    auto plain = CustomLinkView::create(nullptr, "Read the terms that apply to your account", false, icon);
    EXPECT_EQ(plain->frame(), (ui::Rect{0, 0, 375, 70}));
    image = first<ui::ImageView>(*plain);
    label = first<ui::Label>(*plain);
    EXPECT_TRUE(image->isHidden());
    EXPECT_EQ(image->image(), icon);
    EXPECT_EQ(label->numberOfLines(), 0);
    EXPECT_EQ(plain->labelToImage()->priority(), 250);
    EXPECT_EQ(plain->labelToRightEdge()->priority(), 750);
    plain->layoutIfNeeded();
    // The view is 375 wide and the text stops 24 short of its edge, at 351, although an image was
    // supplied: a hidden icon must take no room.
    EXPECT_DOUBLE_EQ(label->frame().maxX(), 375 - 24);
}

TEST(CustomLinkView, ATapReachesTheDelegateOnceWithTheView) {
    auto delegate = std::make_shared<Taps>();
    auto screen = ui::ViewController::create();
    auto link = CustomLinkView::create(delegate, "Terms", true);
    link->setFrame({0, 200, 375, 44});
    screen->view()->addSubview(link);
    // Placed at y 300, below the first link, which ends at 244, so each tap can land on only one
    // of them.
    auto archived = CustomLinkView::fromArchive({0, 300, 375, 44});
    screen->view()->addSubview(archived);
    EXPECT_FALSE(archived->delegate);
    auto driver = ui::testing::UITestDriver::show(screen);
    ASSERT_TRUE(driver.tap(link));
    // Time passes before the count is read, so a late second report of the same tap would be
    // counted too.
    driver.advance(0.5);
    ASSERT_EQ(delegate->tapped.count(), 1u);
    EXPECT_EQ(delegate->tapped.last(), link.get());
    ASSERT_TRUE(driver.tap(archived));  // no delegate: nothing happens
    driver.advance(0.5);
    EXPECT_EQ(delegate->tapped.count(), 1u);
}

}  // namespace
