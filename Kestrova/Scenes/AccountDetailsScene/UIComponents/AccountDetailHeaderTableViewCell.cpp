/*
 * Shows one title label in a row that does not react visibly to selection, placed by hand at each
 * layout.
 */
#include "Kestrova/Scenes/AccountDetailsScene/UIComponents/AccountDetailHeaderTableViewCell.h"

#include <algorithm>

#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/ColorExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"

AccountDetailHeaderTableViewCell::AccountDetailHeaderTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)) {
    selectionStyle = SelectionStyle::none;
    setBackgroundColor(palette::bg1());
    titleLabel = ui::Label::create();
    titleLabel->setFont(appFont(DefaultFont::bold, 13));
    titleLabel->setTextColor(palette::grayBorderColor(0.8));
    titleLabel->setAccessibilityIdentifier("AccountDetailsSectionTitle");
    contentView()->addSubview(titleLabel);
}

void AccountDetailHeaderTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    // The title sits on the row's lower edge, just above the section it names.
    titleLabel->setFrame({20, std::max(0.0, bounds.height() - 30), std::max(0.0, bounds.width() - 40), 22});
}
