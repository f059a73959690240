/*
 * Lays out a wrapping question beside a chevron, with a hairline along the bottom, and works out
 * the row height from the wrapped text. Measuring and layout use the same text width, so the two
 * formulas must change together.
 */
#include "Kestrova/Scenes/AccountDetailsScene/UIComponents/AccountLearnMoreActionsCell.h"

#include <algorithm>

#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/ColorExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"

namespace {
constexpr double inset = 20;
constexpr double chevronWidth = 16;
}  // namespace

AccountLearnMoreActionsCell::AccountLearnMoreActionsCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)) {
    moreActionsLabel = ui::Label::create();
    moreActionsLabel->setNumberOfLines(0);
    moreActionsLabel->setAccessibilityIdentifier("AccountDetailsQuestion");
    chevron_ = ui::Label::create();
    chevron_->setText("\u203A");
    chevron_->setFont(appFont(DefaultFont::light, 28));
    chevron_->setTextColor(palette::grayBorderColor(0.5));
    separator_ = ui::View::create();
    separator_->setBackgroundColor(palette::grayBorderColor(0.15));
    contentView()->addSubview(moreActionsLabel);
    contentView()->addSubview(chevron_);
    contentView()->addSubview(separator_);
}

// Unlike loadContents, this also applies the body style and colour.
void AccountLearnMoreActionsCell::setup(const std::string& text) {
    moreActionsLabel->setText(text);
    setStyleAndText(*moreActionsLabel, Appearance::Style::corvaneBody, text, 0, palette::grayBorderColor(1),
                    ui::TextAlignment::left);
    // The text's height sets its vertical position, so a new text needs a new layout.
    setNeedsLayout();
}

void AccountLearnMoreActionsCell::loadContents(LearnMoreAction action) {
    moreActionsLabel->setText(getLocalizedStringValue(action));
    setNeedsLayout();
}

void AccountLearnMoreActionsCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    // The 8 is the gap before the chevron: a row 320 wide leaves 320 - 40 - 16 - 8 = 256 for the
    // text.
    const double width = std::max(0.0, bounds.width() - 2 * inset - chevronWidth - 8);
    const double height = moreActionsLabel->sizeThatFits({width, 10000}).height;
    moreActionsLabel->setFrame({inset, (bounds.height() - height) / 2, width, height});
    chevron_->setFrame({bounds.width() - inset - chevronWidth, 0, chevronWidth, bounds.height()});
    // Starts level with the text but runs on to the right edge.
    separator_->setFrame({inset, bounds.height() - 1, std::max(0.0, bounds.width() - inset), 1});
}

// Adds 32 to the text's height, with a floor of 56: a text 20 high gives 56, one 40 high gives 72.
ui::Size AccountLearnMoreActionsCell::sizeThatFits(ui::Size size) const {
    const double width = std::max(0.0, size.width - 2 * inset - chevronWidth - 8);
    return {size.width, std::max(56.0, moreActionsLabel->sizeThatFits({width, 10000}).height + 32)};
}
