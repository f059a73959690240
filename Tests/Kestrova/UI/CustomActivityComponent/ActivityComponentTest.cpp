/*
 * Builds the component once at a normal size and once with an empty rect, and checks in both cases
 * that its parts exist, that it can be laid out with content, and that the image and texts given
 * to the parts come back unchanged.
 */
#include <gtest/gtest.h>

#include "Kestrova/UI/CustomActivityComponent/ActivityComponent.h"
#include "Platform/UI/Drawing/Image.h"

TEST(ActivityComponent, ComesWithItsPartsConnectedAndKeepsWhatTheOwnerPutsIn) {
    for (auto frame : {ui::Rect{0, 0, 343, 120}, ui::Rect{}}) {
        auto component = ActivityComponent::create(frame);
        ASSERT_TRUE(component->innerComponentView() && component->dateLabel() && component->typeIconImage() &&
                    component->titleLabel() && component->descriptionLabel());
        // The component view starts at origin zero and takes only the size of the owner's frame,
        // so an empty rect has to give an empty view, not some default size.
        EXPECT_EQ(component->componentView()->frame(), (ui::Rect{0, 0, frame.width(), frame.height()}));
        EXPECT_TRUE(component->innerComponentView()->isDescendantOf(*component));
        auto icon = ui::Image::filled({24, 24}, ui::Color::redColor());
        component->typeIconImage()->setImage(icon);
        component->dateLabel()->setText("07.02.1978");
        component->titleLabel()->setText("Activity Component");
        component->descriptionLabel()->setText("This is the description in the activity component.");
        component->layoutIfNeeded();
        EXPECT_EQ(component->typeIconImage()->image(), icon);
        EXPECT_EQ(component->dateLabel()->text(), "07.02.1978");
        EXPECT_EQ(component->titleLabel()->text(), "Activity Component");
        EXPECT_EQ(component->descriptionLabel()->text(), "This is the description in the activity component.");
    }
}
