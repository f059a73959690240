/*
 * Wraps the shared call-a-specialist view in a rounded white card and relays its button. fromNib
 * makes the cell and fills it once; a tap then reaches callButtonTapped, as the cell is the inner
 * view's delegate, and goes on to the cell's own delegate.
 */
#include "Kestrova/Scenes/BreachAlertsHomeScene/UIComponents/AlertsPremiumCallCell.h"

#include <algorithm>

#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Platform/Core/Object.h"

namespace {
// Placed like the page's other cards: 16 points from the sides, 8 from the neighbours.
constexpr double callMargin = 16;
// The card's header, gaps and button around its description.
constexpr double cardChrome = 16 + 16 + 8 + 16 + 44 + 16;
}  // namespace

std::shared_ptr<AlertsPremiumCallCell> AlertsPremiumCallCell::fromNib(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<AlertsPremiumCallCell>(reuseIdentifier);
    // Runs after make_shared because it hands out a weak reference to the cell, which needs a
    // shared owner to exist first.
    cell->awakeFromNib();
    return cell;
}

AlertsPremiumCallCell::AlertsPremiumCallCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)),
      customView_(ui::View::create()),
      premiumCallSpecialistView_(PremiumCallSpecialistView::create()) {}

void AlertsPremiumCallCell::awakeFromNib() {
    selectionStyle = SelectionStyle::none;
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::clearColor());
    setAccessibilityIdentifier("BreachAlertCallCard");
    customView_->setBackgroundColor(ui::Color::whiteColor());
    customView_->layer().cornerRadius = 8;
    customView_->setClipsToBounds(true);
    contentView()->addSubview(customView_);
    premiumCallSpecialistView_->setFrame(customView_->frame());
    // Weak, since the cell owns this view and a strong reference back would keep both alive for
    // ever.
    premiumCallSpecialistView_->delegate = platform::weakSelf(this);
    customView_->addSubview(premiumCallSpecialistView_);
    if (auto button = premiumCallSpecialistView_->callButton())
        button->setAccessibilityIdentifier("BreachAlertCallButton");
    setStyleAndText(*premiumCallSpecialistView_->descriptionLabel(), Appearance::Style::corvaneBody,
                    localizedString("QK_BreachDetails_CallExpert", "Call your kestrova expert"), 0,
                    ui::Color::rgba(0.260087, 0.274808, 0.291869, 1));
}

void AlertsPremiumCallCell::callButtonTapped() {
    if (auto listener = delegate.lock()) listener->callFraudSpecialist();
}

void AlertsPremiumCallCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    auto bounds = contentView()->bounds();
    customView_->setFrame(
        {callMargin, 8, std::max(0.0, bounds.width() - 2 * callMargin), std::max(0.0, bounds.height() - 16)});
    // Uses the card's bounds, not its frame, because the inner view is placed in the card's own
    // coordinates.
    premiumCallSpecialistView_->setFrame(customView_->bounds());
}

ui::Size AlertsPremiumCallCell::sizeThatFits(ui::Size size) const {
    // Takes off the card's side margins and 16 points of padding on each side within it: a row of
    // 375 leaves 311 for the description.
    double width = std::max(0.0, size.width - 2 * callMargin - 32);
    double description = premiumCallSpecialistView_->descriptionLabel()->sizeThatFits({width, 0}).height;
    // The leading 16 is the 8 points above and below the card. With cardChrome at 116, a
    // description 40 points high makes a row of 172.
    return {size.width, 16 + cardChrome + description};
}
