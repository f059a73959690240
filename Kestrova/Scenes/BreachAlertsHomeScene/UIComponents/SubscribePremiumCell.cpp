/*
 * Shows a white card with a text of variable height and a button below it, and passes the button's
 * tap on to a weakly held delegate. fromNib builds the views once through awakeFromNib.
 * sizeThatFits and layoutSubviews repeat the same arithmetic, one to report the row's height and
 * the other to fill it, so a change to a margin or gap must be made in both.
 */
#include "Kestrova/Scenes/BreachAlertsHomeScene/UIComponents/SubscribePremiumCell.h"

#include <algorithm>

#include "Kestrova/UI/Extensions/ButtonExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/UI/Text/Font.h"

namespace {
// Placed like the page's other cards: 16 points from the sides, 8 from the neighbours.
constexpr double subscribeMargin = 16;
constexpr double padding = 20;
constexpr double buttonHeight = 48;
}  // namespace

std::shared_ptr<SubscribePremiumCell> SubscribePremiumCell::fromNib(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<SubscribePremiumCell>(reuseIdentifier);
    cell->awakeFromNib();
    return cell;
}

SubscribePremiumCell::SubscribePremiumCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)) {}

void SubscribePremiumCell::awakeFromNib() {
    selectionStyle = SelectionStyle::none;
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::clearColor());
    setAccessibilityIdentifier("BreachAlertPremiumOffer");
    panel_ = ui::View::create();
    panel_->setBackgroundColor(ui::Color::whiteColor());
    panel_->layer().cornerRadius = 8;
    subscribePremiumDetailLabel_ = ui::Label::create();
    // Zero means no line limit, so the measured height covers the whole text at the given width.
    subscribePremiumDetailLabel_->setNumberOfLines(0);
    // The font lookup can come back empty; the label then keeps the font it already has.
    if (auto font = ui::Font::named("CorvaneObjektivApp-Regular", 15)) subscribePremiumDetailLabel_->setFont(*font);
    subscribePremiumDetailLabel_->setTextColor(ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0, 1));
    subscribePremiumDetailLabel_->setAccessibilityIdentifier("BreachAlertPremiumText");
    subscribePremiumDetailLabel_->setText(localizedString("QK_Questions_about_breach"));
    tryPremiumButtonLabel_ = ui::Button::create(ui::Button::Type::custom);
    tryPremiumButtonLabel_->setBackgroundColor(ui::Color::rgba(0, 0.2, 0.627451, 1));
    tryPremiumButtonLabel_->setTitle(localizedString("QK_BreachDetails_Try_Premium"));
    tryPremiumButtonLabel_->setTitleColor(ui::Color::whiteColor());
    if (auto font = ui::Font::named("CorvaneObjektivApp-Medium", 16))
        tryPremiumButtonLabel_->titleLabel()->setFont(*font);
    tryPremiumButtonLabel_->setAccessibilityIdentifier("BreachAlertTryPremiumButton");
    // The cell owns the button and the button keeps this action, so a strong binding would form a
    // cycle and keep the cell alive.
    tryPremiumButtonLabel_->addAction(ui::ControlEvent::touchUpInside,
                                      platform::bindWeak(this, &SubscribePremiumCell::tryPremiumButtonPressed));
    cornerRadius(*tryPremiumButtonLabel_);
    contentView()->addSubview(panel_);
    panel_->addSubview(subscribePremiumDetailLabel_);
    panel_->addSubview(tryPremiumButtonLabel_);
}

void SubscribePremiumCell::tryPremiumButtonPressed() {
    if (auto listener = cellDelegate.lock()) listener->tryPremiumButtonTapped();
}

void SubscribePremiumCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // Without awakeFromNib there is no panel, label or button to place; they are made together, so
    // checking the panel is enough.
    if (!panel_) return;
    auto bounds = contentView()->bounds();
    panel_->setFrame(
        {subscribeMargin, 8, std::max(0.0, bounds.width() - 2 * subscribeMargin), std::max(0.0, bounds.height() - 16)});
    double width = std::max(0.0, panel_->bounds().width() - 2 * padding);
    // The text is measured at the card's inner width, and the button's position below follows from
    // the result.
    double text = subscribePremiumDetailLabel_->sizeThatFits({width, 0}).height;
    subscribePremiumDetailLabel_->setFrame({padding, padding, width, text});
    tryPremiumButtonLabel_->setFrame({padding, padding + text + 16, width, buttonHeight});
}

// At a width of 390 the text gets 390 - 32 - 40 = 318. If it measures 40, the row is 16 + 40 + 40
// + 16 + 48 = 160, and layoutSubviews then makes a 144-point card: 20 above the text, 40 of text,
// a gap of 16, the 48-point button and 20 below.
ui::Size SubscribePremiumCell::sizeThatFits(ui::Size size) const {
    if (!panel_) return {size.width, 0};
    double width = std::max(0.0, size.width - 2 * subscribeMargin - 2 * padding);
    double text = subscribePremiumDetailLabel_->sizeThatFits({width, 0}).height;
    return {size.width, 16 + 2 * padding + text + 16 + buttonHeight};
}
