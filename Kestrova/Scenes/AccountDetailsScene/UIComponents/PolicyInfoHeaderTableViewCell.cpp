/*
 * Shows a title, a description and an optional link button, and passes taps on the link to a
 * delegate. setup fills the views and decides whether the button is hidden; frames then works out
 * the whole arrangement for a given width. Both layoutSubviews and sizeThatFits use frames, so the
 * height reported to the table and the positions on screen come from one calculation. setup has to
 * run before the row is measured, since the texts and the button's visibility change the height.
 */
#include "Kestrova/Scenes/AccountDetailsScene/UIComponents/PolicyInfoHeaderTableViewCell.h"

#include <algorithm>

#include "Kestrova/Scenes/AccountDetailsScene/AccountDetailDisplayModel.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/ButtonExtensions.h"
#include "Kestrova/UI/Extensions/ColorExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Platform/Core/BindWeak.h"

namespace {
constexpr double policyInset = 20;
}  // namespace

PolicyInfoHeaderTableViewCell::PolicyInfoHeaderTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)) {
    selectionStyle = SelectionStyle::none;
    titleLabel = ui::Label::create();
    titleLabel->setFont(appFont(DefaultFont::bold, 17));
    titleLabel->setTextColor(ui::Color::blackColor());
    titleLabel->setNumberOfLines(0);
    titleLabel->setAccessibilityIdentifier("AccountDetailsPolicyTitle");
    descriptionLabel = ui::Label::create();
    descriptionLabel->setFont(appFont(DefaultFont::regular, 14));
    descriptionLabel->setTextColor(palette::grayBorderColor());
    descriptionLabel->setNumberOfLines(0);
    descriptionLabel->setAccessibilityIdentifier("AccountDetailsPolicyDescription");
    viewPrivacyButton = ui::Button::create(ui::Button::Type::custom);
    viewPrivacyButton->setAccessibilityIdentifier("AccountDetailsPrivacyPolicyLink");
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{titleLabel, descriptionLabel, viewPrivacyButton})
        contentView()->addSubview(view);
}

void PolicyInfoHeaderTableViewCell::setup(const std::shared_ptr<AccountDetailDisplayModel>& model,
                                          const std::shared_ptr<PolicyInfoHeaderTableViewCellDelegate>& newDelegate,
                                          const std::optional<std::string>& accountTitle) {
    // Bound here rather than in the constructor, which cannot hand out a weak reference to the cell.
    viewPrivacyButton->removeActions(ui::ControlEvent::touchUpInside);
    // The earlier actions are removed first because a reused cell runs setup again; without that,
    // handlers would add up and one tap would be reported several times.
    viewPrivacyButton->addAction(ui::ControlEvent::touchUpInside,
                                 platform::bindWeak(this, &PolicyInfoHeaderTableViewCell::viewPrivacyInfo));
    delegate = newDelegate;
    displayModel = model;
    // Both branches set the visibility, so a reused cell does not keep the state of its previous
    // row. Only an absent name hides the link; an empty string still shows it.
    if (!accountTitle) {
        viewPrivacyButton->setHidden(true);
    } else {
        setStyleAndText(*viewPrivacyButton, Appearance::Style::corvaneFootnote,
                        localizedString("QK_PrivacyPolicy_link", "view Instagram's privacy policy", *accountTitle), 0,
                        palette::ui3());
        viewPrivacyButton->setHidden(false);
    }
    // A null model or a missing text gives an empty label, so nothing from the previous row stays
    // visible.
    titleLabel->setText(model && model->title ? *model->title : std::string());
    descriptionLabel->setText(model && model->itemDescription ? *model->itemDescription : std::string());
    setNeedsLayout();
}

void PolicyInfoHeaderTableViewCell::viewPrivacyInfo() {
    // The delegate is held weakly; if it is already gone, the tap does nothing.
    if (auto target = delegate.lock()) target->didClickViewPrivacyPolicy();
}

// Stacks the views from the top, with y as the running lower edge. For a title of 20 and a
// description of 34, the title sits at 20, the description at 48 and ends at 82. A visible button
// then sits at 90 and the height is 122 + 16 = 138; with the button hidden it is 82 + 16 = 98.
PolicyInfoHeaderTableViewCell::Frames PolicyInfoHeaderTableViewCell::frames(double width) const {
    const double textWidth = std::max(0.0, width - 2 * policyInset);
    // Zero-initialised, so a hidden button gets an empty rectangle.
    Frames result{};
    double y = 20;
    const double titleHeight = titleLabel->sizeThatFits({textWidth, 10000}).height;
    result.title = {policyInset, y, textWidth, titleHeight};
    y += titleHeight + 8;
    const double descriptionHeight = descriptionLabel->sizeThatFits({textWidth, 10000}).height;
    result.description = {policyInset, y, textWidth, descriptionHeight};
    y += descriptionHeight;
    if (!viewPrivacyButton->isHidden()) {
        const auto buttonSize = viewPrivacyButton->sizeThatFits({textWidth, 44});
        // Only the measured width is used, capped at the text width; the height is fixed at 32 and
        // must match the 32 added to y below.
        result.button = {policyInset, y + 8, std::min(textWidth, buttonSize.width), 32};
        y += 8 + 32;
    }
    result.height = y + 16;
    return result;
}

void PolicyInfoHeaderTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    auto layout = frames(contentView()->bounds().width());
    titleLabel->setFrame(layout.title);
    descriptionLabel->setFrame(layout.description);
    viewPrivacyButton->setFrame(layout.button);
}

ui::Size PolicyInfoHeaderTableViewCell::sizeThatFits(ui::Size size) const {
    return {size.width, frames(size.width).height};
}
