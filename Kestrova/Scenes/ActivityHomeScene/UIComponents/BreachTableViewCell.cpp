/*
 * Fills the shared activity card with one breach. The title's font and colour are set once when
 * the cell is made through fromNib, and each configuration then changes only its text, while the
 * date and description get their style together with their text every time.
 */
#include "Kestrova/Scenes/ActivityHomeScene/UIComponents/BreachTableViewCell.h"

#include "Kestrova/Scenes/ActivityHomeScene/UIComponents/ActivityIcons.h"
#include "Kestrova/Core/Extensions/DateExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/Models/BreachModels.h"
#include "Platform/UI/Text/Font.h"

namespace {
const ui::Color dateColor = ui::Color::rgba(74 / 255.0, 74 / 255.0, 74 / 255.0, 0.414277);
const ui::Color textColor = ui::Color::rgba(74 / 255.0, 74 / 255.0, 74 / 255.0, 0.749064);
}  // namespace

// A cell made by the constructor alone lacks the identifier and title look set here. If the font
// is not found, the title keeps the face it had and still takes the colour.
std::shared_ptr<BreachTableViewCell> BreachTableViewCell::fromNib(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<BreachTableViewCell>(reuseIdentifier);
    cell->setAccessibilityIdentifier("ActivityBreachCard");
    // The title keeps the layout's own look: the app's medium face, dark grey.
    if (auto font = ui::Font::named("CorvaneObjektivApp-Medium", 15))
        cell->activityComponent()->titleLabel()->setFont(*font);
    cell->activityComponent()->titleLabel()->setTextColor(ui::Color::rgba(74 / 255.0, 74 / 255.0, 74 / 255.0, 1));
    return cell;
}

BreachTableViewCell::BreachTableViewCell(std::string reuseIdentifier) : ActivityCardCell(std::move(reuseIdentifier)) {}

void BreachTableViewCell::loadContents(const BreachModel& breach) {
    // The card must be in the container before the row is laid out.
    placeCardView();
    const auto& card = *activityComponent();
    // A breach without a name puts an empty string into the title's text.
    card.titleLabel()->setText(localizedString("QK_ActivityComponent_Alert_Title", "", breach.breachName.value_or("")));
    // Without a date the line stays empty rather than showing a made-up age.
    setStyleAndText(*card.dateLabel(), Appearance::Style::corvaneCaption1,
                    getDateDifference(breach.breachDate, true, false), 0, dateColor);
    card.typeIconImage()->setImage(activityIcon("breachIcon"));
    setStyleAndText(*card.descriptionLabel(), Appearance::Style::corvaneFootnote,
                    localizedString("QK_ActivityComponent_Alert_Description"), 0, textColor);
    // The new texts may need other heights, so a layout pass is requested even when the row's size
    // stays the same.
    setNeedsLayout();
}
