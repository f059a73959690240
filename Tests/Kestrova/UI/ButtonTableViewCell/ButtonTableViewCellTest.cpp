/*
 * Checks a table cell with a single button. Setting up the cell gives the button its title and
 * colours and stores the delegate, which a tap then calls with the cell itself. A cell can be set
 * up again, and the later call replaces what the earlier one set.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Kestrova/UI/ButtonTableViewCell/ButtonTableViewCell.h"
#include "Tests/Support/CallRecorder.h"

namespace {

class Presses final : public ButtonTableViewCellDelegate {
public:
    testsupport::CallRecorder<const ButtonTableViewCell*> pressed;
    void buttonPressed(ButtonTableViewCell& cell) override { pressed(&cell); }
};

TEST(ButtonTableViewCell, TapsReachOnlyTheDelegateOfTheLastSetup) {
    auto cell = ButtonTableViewCell::fromNib("ButtonTableViewCellID");
    EXPECT_EQ(cell->selectionStyle, ui::TableViewCell::SelectionStyle::none);
    EXPECT_EQ(cell->cellButton()->layer().cornerRadius, 8);
    cell->cellButton()->sendTap();  // never set up: ignored

    auto delegate = std::make_shared<Presses>();
    cell->setupCell("Log Out", delegate);
    EXPECT_EQ(cell->cellButton()->backgroundColor(), ButtonTableViewCell::defaultButtonColor());
    // Channels are fractions from 0 to 1, so they are scaled to 255 and compared with a small
    // tolerance.
    EXPECT_NEAR(cell->cellButton()->backgroundColor()->green * 255, 51, 1e-4);
    EXPECT_NEAR(cell->cellButton()->backgroundColor()->blue * 255, 160, 1e-4);
    auto title = cell->cellButton()->attributedTitle();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->string(), "Log Out");
    EXPECT_EQ(title->attributesAt(0).foregroundColor, ui::Color::whiteColor());
    cell->cellButton()->sendTap();
    ASSERT_EQ(delegate->pressed.count(), 1u);
    EXPECT_EQ(delegate->pressed.last(), cell.get());

    // The null delegate replaces the earlier one, so the next tap leaves the count at 1. Otherwise
    // a cell used again would still report to its former owner.
    cell->setupCell("Log Out", nullptr, ui::Color::redColor(), ui::Color::blackColor());
    EXPECT_EQ(cell->cellButton()->backgroundColor(), ui::Color::redColor());
    EXPECT_EQ(cell->cellButton()->attributedTitle()->attributesAt(0).foregroundColor, ui::Color::blackColor());
    cell->cellButton()->sendTap();
    EXPECT_EQ(delegate->pressed.count(), 1u);
}

}  // namespace
