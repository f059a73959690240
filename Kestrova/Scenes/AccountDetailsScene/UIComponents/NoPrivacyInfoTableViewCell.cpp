/*
 * Shows two wrapping labels, one above the other, in a table row. The constructor creates the
 * labels, setUp copies the display model's texts into them, and layoutSubviews and sizeThatFits
 * both measure those texts at the same inset width. The two calculations have to agree: a margin
 * or gap changed in one must change in the other, or the row's height no longer matches its
 * contents.
 */
#include "Kestrova/Scenes/AccountDetailsScene/UIComponents/NoPrivacyInfoTableViewCell.h"

#include <algorithm>

#include "Kestrova/Scenes/AccountDetailsScene/AccountDetailDisplayModel.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/ColorExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"

namespace {
constexpr double noInfoInset = 20;
}  // namespace

NoPrivacyInfoTableViewCell::NoPrivacyInfoTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)) {
    selectionStyle = SelectionStyle::none;
    titleLabel = ui::Label::create();
    titleLabel->setFont(appFont(DefaultFont::bold, 17));
    titleLabel->setNumberOfLines(0);
    titleLabel->setAccessibilityIdentifier("AccountDetailsNoPolicyTitle");
    descriptionLabel = ui::Label::create();
    descriptionLabel->setFont(appFont(DefaultFont::regular, 14));
    descriptionLabel->setTextColor(palette::grayBorderColor());
    descriptionLabel->setNumberOfLines(0);
    descriptionLabel->setAccessibilityIdentifier("AccountDetailsNoPolicyDescription");
    contentView()->addSubview(titleLabel);
    contentView()->addSubview(descriptionLabel);
}

void NoPrivacyInfoTableViewCell::setUp(const AccountDetailDisplayModel& displayModel) {
    // A missing title or description becomes an empty string, which also clears the text a reused
    // cell had from its previous row.
    titleLabel->setText(displayModel.title.value_or(""));
    descriptionLabel->setText(displayModel.itemDescription.value_or(""));
    setNeedsLayout();
}

void NoPrivacyInfoTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // Clamped so that a cell narrower than its two insets gives 0 instead of a negative width; 320
    // gives 280.
    const double width = std::max(0.0, contentView()->bounds().width() - 2 * noInfoInset);
    const double title = titleLabel->sizeThatFits({width, 10000}).height;
    titleLabel->setFrame({noInfoInset, 20, width, title});
    descriptionLabel->setFrame(
        {noInfoInset, 20 + title + 8, width, descriptionLabel->sizeThatFits({width, 10000}).height});
}

ui::Size NoPrivacyInfoTableViewCell::sizeThatFits(ui::Size size) const {
    const double width = std::max(0.0, size.width - 2 * noInfoInset);
    // Top margin, title, gap, description, bottom margin: a title of 21 and a description of 34
    // give 20 + 21 + 8 + 34 + 20 = 103.
    return {size.width, 20 + titleLabel->sizeThatFits({width, 10000}).height + 8 +
                            descriptionLabel->sizeThatFits({width, 10000}).height + 20};
}
