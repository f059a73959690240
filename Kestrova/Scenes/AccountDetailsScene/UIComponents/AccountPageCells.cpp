/*
 * Builds five account-page views in code, each through a fromNib factory that creates the
 * subviews, adds them and connects the button if there is one. The constructors leave the subviews
 * null and the later methods use them unchecked, so instances have to come from fromNib. Texts
 * arrive in a second step, through setupCell or loadContents, and a tap goes from the button to a
 * method of the view and on to its delegate. The table cells hold that delegate strongly, the
 * privacy-link header weakly.
 */
#include "Kestrova/Scenes/AccountDetailsScene/UIComponents/AccountPageCells.h"

#include <vector>

#include "Kestrova/Scenes/AccountDetailsScene/UIComponents/AccountPageTexts.h"
#include "Kestrova/Scenes/AccountDetailsScene/UIComponents/RelatedAccountsCells.h"
#include "Kestrova/UI/Extensions/ButtonExtensions.h"
#include "Kestrova/UI/Extensions/ColorExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Kestrova/Core/Models/AccountModelExtensions.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/Text/Text.h"

namespace {
using Style = ::Appearance::Style;
}  // namespace

AccountDetailsHeaderTableViewCell::AccountDetailsHeaderTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)) {}

std::shared_ptr<AccountDetailsHeaderTableViewCell> AccountDetailsHeaderTableViewCell::fromNib(
    const std::string& reuseIdentifier) {
    auto cell = std::make_shared<AccountDetailsHeaderTableViewCell>(reuseIdentifier);
    cell->headerView = ui::View::create();
    cell->backGroundImage = ui::ImageView::create();
    cell->headerTitleLabel = ui::Label::create();
    cell->subHeadingTitleLabel = ui::Label::create();
    cell->subHeadingTitleLabel->setNumberOfLines(2);
    cell->breachButton = ui::Button::create(ui::Button::Type::custom);
    cell->breachButton->setTitle(localizedString("QK_AccountDetails_View_Breach", "View Breach"));
    // The picture goes in first so that the views added after it lie over it.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             cell->backGroundImage, cell->headerView, cell->headerTitleLabel, cell->subHeadingTitleLabel,
             cell->breachButton})
        cell->contentView()->addSubview(view);
    // Bound weakly because the cell owns the button and the button its action; a strong reference
    // back to the cell would keep all three alive.
    cell->breachButton->addAction(
        ui::ControlEvent::touchUpInside,
        platform::bindWeak(cell.get(), &AccountDetailsHeaderTableViewCell::viewBreachButtonPressed));
    cell->awakeFromNib();
    return cell;
}

void AccountDetailsHeaderTableViewCell::awakeFromNib() { selectionStyle = SelectionStyle::none; }

// The delegate, the button and the picture follow the arguments even when there is no account;
// only the texts depend on one.
void AccountDetailsHeaderTableViewCell::setupCell(
    const std::shared_ptr<AccountModel>& selectedAccount,
    const std::shared_ptr<AccountDetailsHeaderTableViewCellDelegate>& delegate, bool isBreachedAccount) {
    cellDelagete = delegate;
    // Hidden and disabled go together, so the button can be used only on a breached account.
    breachButton->setHidden(!isBreachedAccount);
    breachButton->setEnabled(isBreachedAccount);
    showNamedImage(*backGroundImage, isBreachedAccount ? "BreachHeaderRedBackground" : "accountDetailsHeader");
    if (!selectedAccount) return;
    headerTitleLabel->setText(selectedAccount->friendlyName.value_or(""));
    // Needs both parts: the category fills the first line and the mailbox the second, in capitals,
    // which matches the label's limit of two lines.
    if (const auto category = accountType(*selectedAccount); category && selectedAccount->emailAccount)
        subHeadingTitleLabel->setText(platform::text::uppercased(::title(*category)) + "\n" +
                                      platform::text::uppercased(*selectedAccount->emailAccount));
}

void AccountDetailsHeaderTableViewCell::viewBreachButtonPressed() {
    // Without a delegate the tap does nothing.
    if (cellDelagete) cellDelagete->accountDetailsHeaderCellBreachDetailsPressed(*this);
}

std::shared_ptr<AccountActionsHeaderCell> AccountActionsHeaderCell::fromNib() {
    auto header = std::make_shared<AccountActionsHeaderCell>();
    header->privacyPolicyLink = ui::Button::create(ui::Button::Type::custom);
    header->privacyPolicyDetailImageView = ui::ImageView::create();
    header->privacyLabel = ui::Label::create();
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             header->privacyPolicyLink, header->privacyPolicyDetailImageView, header->privacyLabel})
        header->addSubview(view);
    // Despite its name this fixes the link's height. Both constraints are kept as members because
    // loadContents changes their constants.
    header->privacyPolicyLinkVerticalSpaceConstraint =
        header->privacyPolicyLink->heightAnchor().constraintEqualToConstant(30);
    header->titleConstraint = header->privacyLabel->topAnchor().constraintEqualTo(header->topAnchor(), 60);
    header->privacyPolicyLinkVerticalSpaceConstraint->setActive(true);
    header->titleConstraint->setActive(true);
    header->privacyPolicyLink->addAction(
        ui::ControlEvent::touchUpInside,
        platform::bindWeak(header.get(), &AccountActionsHeaderCell::privacyPolicyLinkTapped));
    return header;
}

// An empty name folds the link away: its height goes from 30 to 0 and the title's distance from
// the top from 60 to 10, so the title moves up by 50. That branch returns before any text is
// styled.
void AccountActionsHeaderCell::loadContents(const std::string& accountName) {
    userAccount = accountName;
    if (accountName.empty()) {
        privacyPolicyLink->setHidden(true);
        privacyPolicyDetailImageView->setHidden(true);
        privacyPolicyLinkVerticalSpaceConstraint->setConstant(0);
        titleConstraint->setConstant(10);
        return;
    }
    setStyleAndText(*privacyPolicyLink, Style::corvaneBody,
                    localizedString("QK_PrivacyPolicy_link", "view Instagram's privacy policy", accountName), 0.2,
                    palette::azure());
    // The colour components run from 0 to 1, hence the division: 66 / 255 is about 0.26.
    setStyleAndText(*privacyLabel, Style::onboardingPage,
                    formattedWithoutArguments(localizedString("QK_Learn_What_You_Can_Do", "Learn What You Can Do")), 0,
                    ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0, 0.7), ui::TextAlignment::left);
    titleConstraint->setConstant(60);
}

void AccountActionsHeaderCell::privacyPolicyLinkTapped() {
    // The lock fails once the delegate is gone, and the tap is then ignored.
    if (auto target = delegate.lock()) target->privacyPolicyLinkTapped();
}

AccountDetailsFortifyFootprintCell::AccountDetailsFortifyFootprintCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)) {}

// The labels are still without text on return; loadContents fills them.
std::shared_ptr<AccountDetailsFortifyFootprintCell> AccountDetailsFortifyFootprintCell::fromNib(
    const std::string& reuseIdentifier) {
    auto cell = std::make_shared<AccountDetailsFortifyFootprintCell>(reuseIdentifier);
    cell->detailLabel = ui::Label::create();
    cell->fortifyHeaderLabel = ui::Label::create();
    cell->buttonTextLabel = ui::Label::create();
    cell->fortifyButton = ui::Button::create(ui::Button::Type::custom);
    // The button's caption is a separate label, added after the button so that it lies over it.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             cell->fortifyHeaderLabel, cell->fortifyButton, cell->buttonTextLabel, cell->detailLabel})
        cell->contentView()->addSubview(view);
    cell->fortifyButton->addAction(
        ui::ControlEvent::touchUpInside,
        platform::bindWeak(cell.get(), &AccountDetailsFortifyFootprintCell::pressedFortifyFootprint));
    cell->awakeFromNib();
    return cell;
}

void AccountDetailsFortifyFootprintCell::awakeFromNib() { selectionStyle = SelectionStyle::none; }

// The delegate stays alive for as long as the cell refers to it; passing null lets it go. This is
// independent of loadContents, so the two can be called in either order.
void AccountDetailsFortifyFootprintCell::setupCell(
    const std::shared_ptr<AccountDetailsFortifyFootprintCellDelegate>& delegate) {
    cellDelegate = delegate;
}

// Sets texts and styles only, so it can be called again at no risk to the delegate or the button's
// action.
void AccountDetailsFortifyFootprintCell::loadContents() {
    setStyleAndText(*detailLabel, Style::corvaneCaption1,
                    formattedWithoutArguments(
                        localizedString("QK_LEARN_MORE_KNOWLEDGE_CENTER", "LEARN MORE IN THE KNOWLEDGE CENTER")),
                    0.2, palette::azure(), ui::TextAlignment::left);
    setStyleAndText(
        *fortifyHeaderLabel, Style::corvaneBody,
        formattedWithoutArguments(localizedString("QK_Get_expert_advice", "Get expert advice to keep your accounts")),
        0.2, ui::Color::blackColor(), ui::TextAlignment::left);
    setStyleAndText(
        *buttonTextLabel, Style::corvaneBody,
        formattedWithoutArguments(localizedString("QK_Help_me_Fortify_My_Footprint", "Help me Fortify my Footprint")),
        0.2, ui::Color::whiteColor(), ui::TextAlignment::left);
}

void AccountDetailsFortifyFootprintCell::pressedFortifyFootprint() {
    if (cellDelegate) cellDelegate->learnMorePressedFortifyFootprint(*this);
}

CollectedDataCell::CollectedDataCell(std::string reuseIdentifier) : ui::TableViewCell(std::move(reuseIdentifier)) {}

// There is no button here and so no delegate; the title appears once loadContents has run.
std::shared_ptr<CollectedDataCell> CollectedDataCell::fromNib(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<CollectedDataCell>(reuseIdentifier);
    cell->collectedDataLabel = ui::Label::create();
    cell->contentView()->addSubview(cell->collectedDataLabel);
    return cell;
}

void CollectedDataCell::loadContents() {
    setStyleAndText(*collectedDataLabel, Style::corvaneBody,
                    formattedWithoutArguments(localizedString("QK_Collected_Data", "Collected Data")), 0.2,
                    palette::bg1(), ui::TextAlignment::left);
}

// The summary may wrap over as many lines as it needs, hence the line limit of 0.
std::shared_ptr<NoPrivacyPolicySummaryCell> NoPrivacyPolicySummaryCell::fromNib() {
    auto header = std::make_shared<NoPrivacyPolicySummaryCell>();
    header->summaryLabel = ui::Label::create();
    header->summaryLabel->setNumberOfLines(0);
    header->titleHeaderLabel = ui::Label::create();
    header->addSubview(header->titleHeaderLabel);
    header->addSubview(header->summaryLabel);
    return header;
}

// The keys are easy to confuse: the one ending in DescriptionText supplies the title, the one
// ending in NoPrivacyPolicy_Description the body.
void NoPrivacyPolicySummaryCell::loadContents() {
    setStyleAndText(*titleHeaderLabel, Style::noPrivacyHeader,
                    localizedString("QK_AccountBreach_DescriptionText", "No Privacy Policy"), 0,
                    ui::Color::blackColor(), ui::TextAlignment::left);
    setStyleAndText(*summaryLabel, Style::noPrivacyText,
                    localizedString("QK_AccountBreach_NoPrivacyPolicy_Description", "No Privacy Policy Description"), 0,
                    ui::Color::blackColor(), ui::TextAlignment::left);
}
