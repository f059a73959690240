/*
 * Builds a white card with a header, a wrapping description and a call button stacked from top to
 * bottom, and passes taps on the button to a delegate. Creation builds the parts first and then
 * styles the header and button, which reads them back through their weak references. Both
 * measuring and layout walk the same stack of insets, gaps and fixed heights, with the description
 * as the one part whose height varies, so the two must be changed together.
 */
#include "Kestrova/UI/CustomCallSpecialistComponent/PremiumCallSpecialistView.h"

#include <algorithm>

#include "Kestrova/UI/Extensions/ButtonExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/Text/Font.h"

namespace {
constexpr double specialistInset = 16;
constexpr double headerHeight = 16;
constexpr double gap = 8;
constexpr double callButtonHeight = 44;
// The header's grey: 74 of 255 in each component, a little over half opaque.
const ui::Color headerGrey = ui::Color::rgba(0.2901961, 0.2901961, 0.2901961, 0.597683);
}  // namespace

PremiumCallSpecialistView::PremiumCallSpecialistView(const ui::Rect& frame) : ui::View(frame) {}

// The constructor alone gives a card without content; viewSetup runs once the card is owned by a
// shared_ptr, because the button's handler takes a weak reference to it.
std::shared_ptr<PremiumCallSpecialistView> PremiumCallSpecialistView::create(const ui::Rect& frame) {
    auto card = std::make_shared<PremiumCallSpecialistView>(frame);
    card->viewSetup();
    return card;
}

void PremiumCallSpecialistView::loadNib() {
    contentView_ = ui::View::create();
    contentView_->setBackgroundColor(ui::Color::whiteColor());
    auto header = ui::Label::create();
    auto description =
        ui::Label::create("Talk to a fraud specialist about a breach, a stolen identity or anything that looks wrong.");
    description->setNumberOfLines(0);
    description->setFont(ui::Font::systemFont(15));
    description->setTextColor(ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0));
    auto button = ui::Button::create(ui::Button::Type::custom);
    button->setBackgroundColor(ui::Color::rgba(0, 0.2, 0.627451, 1));
    button->layer().cornerRadius = 8;
    for (auto& view : std::vector<std::shared_ptr<ui::View>>{header, description, button})
        contentView_->addSubview(view);
    header->setAccessibilityIdentifier("PremiumCallSpecialistHeader");
    description->setAccessibilityIdentifier("PremiumCallSpecialistDescription");
    button->setAccessibilityIdentifier("PremiumCallSpecialistCallButton");
    premiumHeaderLabel_ = header;
    descriptionLabel_ = description;
    callButton_ = button;
    // Bound weakly, since the card owns the button through its content view: a strong reference in
    // the handler would form a cycle and the card would never be freed.
    button->addAction(ui::ControlEvent::touchUpInside,
                      platform::bindWeak(this, &PremiumCallSpecialistView::callButtonTapped));
}

void PremiumCallSpecialistView::viewSetup() {
    loadNib();
    contentView_->setFrame(bounds());
    setStyleAndText(*premiumHeaderLabel(), Appearance::Style::corvaneCaption1,
                    platform::text::uppercased(localizedString("QK_PremiumValueProp_Scene_Title", "Premium")), 0.5,
                    headerGrey, ui::TextAlignment::left);
    setStyleAndText(*callButton(), Appearance::Style::corvaneSubhead,
                    localizedString("QK_Fraud_Specialist_PhoneNumber"), 0.5, ui::Color::whiteColor());
    addSubview(contentView_);
}

ui::Size PremiumCallSpecialistView::sizeThatFits(ui::Size size) const {
    double width = std::max(0.0, size.width - 2 * specialistInset);
    auto description = descriptionLabel();
    double text = description ? description->sizeThatFits({width, 0}).height : 0;
    // The gap above the button is doubled. With a description 54 points tall the sum is 16 + 16 +
    // 8 + 54 + 16 + 44 + 16 = 170.
    return {size.width, specialistInset + headerHeight + gap + text + 2 * gap + callButtonHeight + specialistInset};
}

void PremiumCallSpecialistView::layoutSubviews() {
    ui::View::layoutSubviews();
    // The content keeps the card's size, so the rows that embed it may size it as they like.
    contentView_->setFrame(bounds());
    double width = std::max(0.0, bounds().width() - 2 * specialistInset);
    double y = specialistInset;
    if (auto header = premiumHeaderLabel()) header->setFrame({specialistInset, y, width, headerHeight});
    y += headerHeight + gap;
    if (auto description = descriptionLabel()) {
        // Measured at the same width as in sizeThatFits, so the heights agree. For 54 points of
        // text the description starts at 40, the button at 110 and ends at 154, which leaves the
        // bottom inset of 16 in a 170-point card.
        double height = description->sizeThatFits({width, 0}).height;
        description->setFrame({specialistInset, y, width, height});
        y += height + 2 * gap;
    }
    if (auto button = callButton()) button->setFrame({specialistInset, y, width, callButtonHeight});
}

// With no delegate set, or one already destroyed, the tap does nothing.
void PremiumCallSpecialistView::callButtonTapped(ui::Control&) {
    if (auto d = delegate.lock()) d->callButtonTapped();
}
