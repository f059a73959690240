/*
 * Fills a row of account slots, with a final slot that counts the accounts left over, and a header
 * with a fixed caption. The fromNib functions create the views, and loadContents must only run on
 * cells made that way. For the row, loadContents stores the account list and then hands each slot
 * to one of three configure methods: account, view-all or empty. An account's letter image goes to
 * one of three separate image views, chosen by the account's position in the stored list.
 */
#include "Kestrova/Scenes/AccountDetailsScene/UIComponents/RelatedAccountsCells.h"

#include "Kestrova/Scenes/AccountDetailsScene/UIComponents/AccountPageTexts.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/UI/Extensions/ColorExtensions.h"
#include "Kestrova/UI/Extensions/GeneratedImages.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Kestrova/Core/Models/AccountModelExtensions.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/Views/Button.h"

// The image's name is also set as the accessibility identifier, so the identifier tells which
// image was asked for.
void showNamedImage(ui::ImageView& imageView, const std::string& name) {
    imageView.setImage(ui::Image::named(name));
    imageView.setAccessibilityIdentifier(name);
}

namespace {
// The name's first character, capitalised; empty for an empty name.
std::string firstLetter(const std::string& name) {
    if (name.empty()) return {};
    return platform::text::capitalized(platform::text::prefix(name, 1));
}
}  // namespace

RelatedAccountsTableViewCell::RelatedAccountsTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)) {}

// Creates the views that the rest of the class uses without null checks; the constructor alone
// does not make them.
std::shared_ptr<RelatedAccountsTableViewCell> RelatedAccountsTableViewCell::fromNib(
    const std::string& reuseIdentifier) {
    auto cell = std::make_shared<RelatedAccountsTableViewCell>(reuseIdentifier);
    cell->relatedAccountsStackView = ui::StackView::create();
    cell->relatedAccountsStackView->setDistribution(ui::StackView::Distribution::fillEqually);
    for (int number = 0; number < totalRelatedAccountItems; ++number) {
        auto button = ui::Button::create(ui::Button::Type::custom);
        auto label = ui::Label::create();
        label->setTextAlignment(ui::TextAlignment::center);
        // A slot is a vertical stack with a button above a label. The configure methods find the
        // two by type, not by position, so a second button or label in a slot would be given the
        // same content.
        auto slot = ui::StackView::create({button, label});
        slot->setAxis(ui::LayoutAxis::vertical);
        cell->relatedAccountsStackView->addArrangedSubview(slot);
    }
    cell->firstAccountImageView = ui::ImageView::create();
    cell->secondAccountImageView = ui::ImageView::create();
    cell->thirdAccountImageView = ui::ImageView::create();
    cell->relatedAccountsLabel = ui::Label::create();
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             cell->relatedAccountsStackView, cell->firstAccountImageView, cell->secondAccountImageView,
             cell->thirdAccountImageView, cell->relatedAccountsLabel})
        cell->contentView()->addSubview(view);
    return cell;
}

// Returns null for a number outside the row or for an arranged view that is not a stack; callers
// skip such a slot.
std::shared_ptr<ui::StackView> RelatedAccountsTableViewCell::slot(int number) const {
    const auto& slots = relatedAccountsStackView->arrangedSubviews();
    if (number < 0 || number >= static_cast<int>(slots.size())) return nullptr;
    return std::dynamic_pointer_cast<ui::StackView>(slots[static_cast<std::size_t>(number)]);
}

void RelatedAccountsTableViewCell::loadContents(const std::vector<std::shared_ptr<AccountModel>>& accounts) {
    // Stored before the loop, because setFirstLetterImage looks up each account's position in this
    // list.
    relatedAccountsForAccount = accounts;
    for (std::size_t position = 0; position < accounts.size(); ++position) {
        // The last slot is kept for view-all and never shows an account. If the total were four,
        // six accounts would fill slots 0 to 2 and the last would read +3; exactly four accounts
        // would give +1.
        if (static_cast<int>(position) < totalRelatedAccountItems - 1) {
            if (auto stack = slot(static_cast<int>(position))) configure(*stack, accounts[position]);
        } else {
            if (auto stack = slot(totalRelatedAccountItems - 1))
                configureViewAll(*stack, static_cast<int>(accounts.size()) - (totalRelatedAccountItems - 1));
            break;
        }
    }
    // Starts at the first slot without an account: two accounts and four slots empty slots 2 and
    // 3. With as many accounts as slots, or more, it does not run.
    for (int number = static_cast<int>(accounts.size()); number < totalRelatedAccountItems; ++number)
        if (auto stack = slot(number)) configureEmpty(*stack);
}

// Sets the name on the slot's label and builds the button's identifier from it, so an account
// called Savings gives "relatedAccountButtonSavings". The letter image is drawn outside the slot,
// in the image view for the account's position.
void RelatedAccountsTableViewCell::configure(ui::StackView& stackView, const std::shared_ptr<AccountModel>& account) {
    if (!stackView.arrangedSubviews().empty()) setFirstLetterImage(account);
    for (const auto& view : stackView.arrangedSubviews()) {
        if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) label->setText(account->friendlyName.value_or(""));
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view))
            button->setAccessibilityIdentifier("relatedAccountButton" + account->friendlyName.value_or(""));
    }
}

// The count covers the accounts that have no slot of their own, including the one that would have
// stood in this place.
void RelatedAccountsTableViewCell::configureViewAll(ui::StackView& stackView, int moreAccountsCount) {
    for (const auto& view : stackView.arrangedSubviews()) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
            button->setBackgroundImage(ui::Image::named("orbViewAll"));
            button->setTitle("+" + std::to_string(moreAccountsCount));
        }
        if (auto label = std::dynamic_pointer_cast<ui::Label>(view))
            label->setText(localizedString("QK_AccountDetails_RelatedAccounts_ViewAll", "View All"));
    }
}

// Blanks the slot but leaves it in the stack, so the equal distribution still gives the remaining
// slots the same width as in a full row.
void RelatedAccountsTableViewCell::configureEmpty(ui::StackView& stackView) {
    for (const auto& view : stackView.arrangedSubviews()) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
            button->setBackgroundImage(nullptr);
            button->titleLabel()->setText("");
        }
        if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) label->setText("");
    }
}

// Does nothing for an account without a name, before a list is stored, or for a position past the
// third.
void RelatedAccountsTableViewCell::setFirstLetterImage(const std::shared_ptr<AccountModel>& account) {
    if (!account || !account->friendlyName || !relatedAccountsForAccount) return;
    const auto letter = firstLetter(*account->friendlyName);
    const auto& list = *relatedAccountsForAccount;
    // Compares pointers, not names, so two accounts with the same name are still told apart; the
    // same object listed twice resolves to its first position.
    auto found = std::find(list.begin(), list.end(), account);
    if (found == list.end()) return;
    std::shared_ptr<ui::ImageView> target;
    switch (found - list.begin()) {
    case 0: target = firstAccountImageView; break;
    case 1: target = secondAccountImageView; break;
    case 2: target = thirdAccountImageView; break;
    default: return;
    }
    // If no placeholder can be made, the image view keeps what it had.
    if (auto image = placeHolderImage(letter, *target)) target->setImage(image);
}

std::shared_ptr<RelatedAccountsHeaderTableViewCell> RelatedAccountsHeaderTableViewCell::fromNib() {
    auto header = std::make_shared<RelatedAccountsHeaderTableViewCell>();
    header->relatedAccountHeaderLabel = ui::Label::create();
    header->addSubview(header->relatedAccountHeaderLabel);
    return header;
}

// Takes no data, so it can be run again without harm, but needs the label made in fromNib. As the
// translation goes through the formatter, a literal percent sign in it has to be doubled.
void RelatedAccountsHeaderTableViewCell::loadContents() {
    setStyleAndText(*relatedAccountHeaderLabel, ::Appearance::Style::corvaneCaption1,
                    formattedWithoutArguments(localizedString("QK_ACCOUNTS_COLLECTING_FINANCIAL_INFORMATION",
                                                              "ACCOUNTS COLLECTING FINANCIAL INFORMATION")),
                    0, palette::bg1(), ui::TextAlignment::left);
}
