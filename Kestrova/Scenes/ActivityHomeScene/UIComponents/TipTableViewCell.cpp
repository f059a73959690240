/*
 * Fills the shared activity card with the tip's icon, title, description and date. The wording
 * depends on nothing but the localized strings, so configuring a cell again changes only the date,
 * which is read from the stored settings on each call.
 */
#include "Kestrova/Scenes/ActivityHomeScene/UIComponents/TipTableViewCell.h"

#include "Kestrova/Scenes/ActivityHomeScene/UIComponents/ActivityIcons.h"
#include "Kestrova/Core/Extensions/DateExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/UserDefaultsHelper.h"

namespace {
const ui::Color tipTitleColor = ui::Color::rgba(74 / 255.0, 74 / 255.0, 74 / 255.0, 1);
const ui::Color tipTextColor = ui::Color::rgba(74 / 255.0, 74 / 255.0, 74 / 255.0, 0.749064);
}  // namespace

// Only the identifier is added here; styles come with the texts in loadContents, so a cell made by
// the constructor alone looks the same.
std::shared_ptr<TipTableViewCell> TipTableViewCell::fromNib(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<TipTableViewCell>(reuseIdentifier);
    cell->setAccessibilityIdentifier("ActivityTipCard");
    return cell;
}

TipTableViewCell::TipTableViewCell(std::string reuseIdentifier) : ActivityCardCell(std::move(reuseIdentifier)) {}

void TipTableViewCell::loadContents() {
    // Puts the card into its container before it is filled.
    placeCardView();
    const auto& card = *activityComponent();
    card.typeIconImage()->setImage(activityIcon("add"));
    // Title and description differ in style and in opacity: the title is opaque, the description
    // about three quarters.
    setStyleAndText(*card.titleLabel(), Appearance::Style::corvaneSubhead,
                    localizedString("QK_ActivityComponent_Tip_Title"), 0, tipTitleColor);
    setStyleAndText(*card.descriptionLabel(), Appearance::Style::corvaneFootnote,
                    localizedString("QK_ActivityComponent_Tip_Description"), 0, tipTextColor);
    // Without a stored scan time the date line stays empty rather than showing a made-up age.
    setStyleAndText(*card.dateLabel(), Appearance::Style::corvaneCaption2,
                    getDateDifference(UserDefaultsHelper::getLastScanTime(), true, true), 0, tipTextColor);
    // Asks for a layout pass that fits the card to the texts just set.
    setNeedsLayout();
}
