/*
 * Draws a coloured card holding a heading, an offer text of varying height and a button, and
 * passes the button's tap to a delegate. The constructor builds the views, and setup fills in the
 * texts and binds the tap. The row's height and the placing of its parts are computed separately,
 * in sizeThatFits and layoutSubviews. Both take the text height from detailsHeight and the other
 * measures from the same constants, so a change to the spacing must be made in both.
 */
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackDetailsScene/UIComponents/FreeTaviComponentTableViewCell.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Platform/Core/BindWeak.h"

namespace {
constexpr double freeCardSide = 16;
constexpr double cardTop = 12;
constexpr double inset = 20;
constexpr double headingHeight = 16;
constexpr double gap = 8;
constexpr double buttonHeight = 44;
// Colour channels run from 0 to 1. The .0 matters: 51 / 255 in whole numbers would be 0, not 0.2.
const ui::Color blue = ui::Color::rgba(0, 51 / 255.0, 160 / 255.0, 1);
}  // namespace

FreeTaviComponentTableViewCell::FreeTaviComponentTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)) {
    selectionStyle = SelectionStyle::none;
    card_ = ui::View::create();
    card_->setBackgroundColor(blue);
    card_->layer().cornerRadius = 10;
    learnMoreWithPremiumLabel = ui::Label::create();
    learnMoreWithPremiumLabel->setFont(appFont(DefaultFont::medium, 12));
    learnMoreWithPremiumLabel->setTextColor(ui::Color::rgba(1, 1, 1, 0.7));
    learnMoreWithPremiumLabel->setAccessibilityIdentifier("FreeTaviHeading");
    learnMoreDetailsLabel = ui::Label::create();
    // Zero lifts the limit on lines, so the offer wraps as far as it needs and detailsHeight
    // measures all of it.
    learnMoreDetailsLabel->setNumberOfLines(0);
    learnMoreDetailsLabel->setFont(appFont(DefaultFont::regular, 17));
    learnMoreDetailsLabel->setTextColor(ui::Color::whiteColor());
    learnMoreDetailsLabel->setAccessibilityIdentifier("FreeTaviDetails");
    tryPremiumButton_ = ui::Button::create(ui::Button::Type::custom);
    tryPremiumButton_->setBackgroundColor(ui::Color::whiteColor());
    tryPremiumButton_->layer().cornerRadius = 8;
    tryPremiumButton_->setAccessibilityIdentifier("FreeTaviTryPremiumButton");
    tryPremiumButtonLabel = ui::Label::create();
    tryPremiumButtonLabel->setFont(appFont(DefaultFont::medium, 16));
    tryPremiumButtonLabel->setTextColor(blue);
    tryPremiumButtonLabel->setTextAlignment(ui::TextAlignment::center);
    // The label covers the whole button, so it must not take the touches meant for it.
    tryPremiumButtonLabel->setUserInteractionEnabled(false);
    tryPremiumButtonLabel->setAccessibilityIdentifier("FreeTaviTryPremiumLabel");
    tryPremiumButton_->addSubview(tryPremiumButtonLabel);
    contentView()->addSubview(card_);
    // The element type is spelled out because labels and a button share no type that a bare braced
    // list could deduce.
    for (const auto& view :
         std::vector<std::shared_ptr<ui::View>>{learnMoreWithPremiumLabel, learnMoreDetailsLabel, tryPremiumButton_})
        card_->addSubview(view);
}

std::shared_ptr<FreeTaviComponentTableViewCell> FreeTaviComponentTableViewCell::create(std::string reuseIdentifier) {
    return platform::Factory::make<FreeTaviComponentTableViewCell>(std::move(reuseIdentifier));
}

// The tap is bound here and not in the constructor, where no shared_ptr owns the cell yet.
void FreeTaviComponentTableViewCell::setup() {
    learnMoreWithPremiumLabel->setText(localizedString("QK_Learn_More_With_Premium", "LEARN MORE WITH PREMIUM"));
    learnMoreDetailsLabel->setText(localizedString(
        "QK_Learn_More-Details", "A fraud specialist is ready to answer your questions. Free for 90 days."));
    tryPremiumButtonLabel->setText(localizedString("QK_Try_Premium_Now", "Try Premium now"));
    tryPremiumButton_->addAction(ui::ControlEvent::touchUpInside,
                                 platform::bindWeak(this, &FreeTaviComponentTableViewCell::tryPremiumNowAction));
}

void FreeTaviComponentTableViewCell::tryPremiumNowAction(ui::Control&) {
    // With no delegate set, or one already destroyed, the tap does nothing.
    if (auto target = delegate.lock()) target->tryPremiumButtonClicked();
}

// Measures the offer at the width it will really have: the row less both card margins and both
// insets, so 375 gives 375 - 32 - 40 = 303. A row too narrow for these counts as width 0.
double FreeTaviComponentTableViewCell::detailsHeight(double rowWidth) const {
    const double width = std::max(0.0, rowWidth - 2 * freeCardSide - 2 * inset);
    return learnMoreDetailsLabel->sizeThatFits({width, std::numeric_limits<double>::max()}).height;
}

ui::Size FreeTaviComponentTableViewCell::sizeThatFits(ui::Size size) const {
    // The fixed parts come to 148, so an offer 44 high makes a row of 192. The gap above the
    // button is twice the one under the heading.
    return {size.width,
            2 * cardTop + inset + headingHeight + gap + detailsHeight(size.width) + 2 * gap + buttonHeight + inset};
}

void FreeTaviComponentTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double cardWidth = std::max(0.0, bounds().width() - 2 * freeCardSide);
    const double width = std::max(0.0, cardWidth - 2 * inset);
    // The card leaves out the 12 above and below it, so a row of 192 gives a card of 168.
    card_->setFrame({freeCardSide, cardTop, cardWidth, std::max(0.0, bounds().height() - 2 * cardTop)});
    // From here y runs down in the card's own coordinates: heading at 20, offer at 44, and the
    // button 16 below the offer's end. The inset under the button then closes the card exactly
    // when the row has the height from sizeThatFits.
    double y = inset;
    learnMoreWithPremiumLabel->setFrame({inset, y, width, headingHeight});
    y += headingHeight + gap;
    const double details = detailsHeight(bounds().width());
    learnMoreDetailsLabel->setFrame({inset, y, width, details});
    y += details + 2 * gap;
    tryPremiumButton_->setFrame({inset, y, width, buttonHeight});
    // Placed in the button's coordinates, hence the origin at zero.
    tryPremiumButtonLabel->setFrame({0, 0, width, buttonHeight});
}
