/*
 * Checks that the section header loaded from its nib is a separate object with connected outlets
 * and active constraints each time, and that it shows styled text exactly as given. A header
 * constructed directly has no label, so callers must go through instanceFromNib().
 */
#include <gtest/gtest.h>

#include "Kestrova/UI/GlobalViews/QKLabelViewSectionHeader.h"

TEST(QKLabelViewSectionHeader, EachInstanceIsNewAndShowsTheStyledTextGiven) {
    auto first = QKLabelViewSectionHeader::instanceFromNib();
    auto second = QKLabelViewSectionHeader::instanceFromNib();
    ASSERT_TRUE(first->titleLabel());
    EXPECT_NE(first, second);
    EXPECT_NE(first->titleLabel(), second->titleLabel());
    EXPECT_TRUE(first->leadingSpaceConstraint() && first->leadingSpaceConstraint()->isActive());
    EXPECT_TRUE(first->topSpaceToSuperView() && first->topSpaceToSuperView()->isActive());

    // Plain text is set first so that loading has something to replace; the label must end up with
    // the styled text alone.
    first->titleLabel()->setText("old");
    ui::TextAttributes bold;
    bold.font = ui::Font::boldSystemFont(20);
    bold.foregroundColor = ui::Color::redColor();
    ui::AttributedString styled("Breaches", bold);
    first->loadSectionHeader(styled);
    EXPECT_EQ(first->titleLabel()->attributedText(), styled);

    // The header's own initialiser connects nothing.
    EXPECT_FALSE(QKLabelViewSectionHeader().titleLabel());
}
