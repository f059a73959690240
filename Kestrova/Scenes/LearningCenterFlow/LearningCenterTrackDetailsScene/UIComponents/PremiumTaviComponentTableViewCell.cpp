/*
 * Puts the call card inside a rounded, bordered container, and sends the card's call button
 * through the cell to the dialler. The constructor makes both views; setup then fills in the
 * card's text, makes the cell its delegate and places it in the container. Sizing and layout share
 * the same two margins, so the height asked for leaves the card the height it measured.
 */
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackDetailsScene/UIComponents/PremiumTaviComponentTableViewCell.h"

#include "Kestrova/UI/DesktopHandOff.h"

#include <algorithm>

#include "Kestrova/UI/Appearance.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/Core/Utils.h"

namespace {
constexpr double premiumSide = 16;
constexpr double premiumTop = 12;
}  // namespace

PremiumTaviComponentTableViewCell::PremiumTaviComponentTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)), callComponent(PremiumCallSpecialistView::create()) {
    selectionStyle = SelectionStyle::none;
    premiumTaviComponentView = ui::View::create();
    premiumTaviComponentView->setAccessibilityIdentifier("PremiumTaviComponentView");
    premiumTaviComponentView->setClipsToBounds(true);
    premiumTaviComponentView->layer().cornerRadius = 10;
    premiumTaviComponentView->layer().borderWidth = 1;
    premiumTaviComponentView->layer().borderColor = ui::Color::rgba(0, 0, 0, 0.1);
    contentView()->addSubview(premiumTaviComponentView);
}

std::shared_ptr<PremiumTaviComponentTableViewCell> PremiumTaviComponentTableViewCell::create(
    std::string reuseIdentifier) {
    return platform::Factory::make<PremiumTaviComponentTableViewCell>(std::move(reuseIdentifier));
}

void PremiumTaviComponentTableViewCell::setup() {
    // shared_from_this needs a shared_ptr that already owns the cell, which is not so inside the
    // constructor; this step therefore waits for setup.
    callComponent->delegate = std::static_pointer_cast<PremiumTaviComponentTableViewCell>(shared_from_this());
    callComponent->setFrame(premiumTaviComponentView->frame());
    if (auto description = callComponent->descriptionLabel())
        setStyleAndText(*description, Appearance::Style::corvaneBody,
                        localizedString("QK_Premium_Member_Text", "Questions? Call your fraud specialist."));
    premiumTaviComponentView->addSubview(callComponent);
}

void PremiumTaviComponentTableViewCell::callButtonTapped() {
    phoneNumber = localizedString("QK_Premium_Member_PhoneNumber", "18005550199");
    makeAPhoneCall(*phoneNumber);
}

void PremiumTaviComponentTableViewCell::makeAPhoneCall(const std::string& phone) { handoff::call("tel://" + phone); }

ui::Size PremiumTaviComponentTableViewCell::sizeThatFits(ui::Size size) const {
    // The card is measured at the width layout will give it: a 375 wide row leaves 343, and a card
    // 60 high makes the row 84. A row narrower than 32 measures at width 0, not a negative one.
    const double width = std::max(0.0, size.width - 2 * premiumSide);
    return {size.width, callComponent->sizeThatFits({width, 0}).height + 2 * premiumTop};
}

void PremiumTaviComponentTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    premiumTaviComponentView->setFrame({premiumSide, premiumTop, std::max(0.0, bounds().width() - 2 * premiumSide),
                                        std::max(0.0, bounds().height() - 2 * premiumTop)});
    // The card follows its frame in width and height.
    callComponent->setFrame(premiumTaviComponentView->bounds());
}
