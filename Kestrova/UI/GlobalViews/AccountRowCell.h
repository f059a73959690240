#pragma once
// One account in a list row (its orb with a letter badge, its name, and its category with the mailbox it was
// found in), or the row closing a list that stands for further accounts ("+7", "View Accounts"). The data
// category page lists its accounts in these rows, and an account page's related accounts use the same row.
// It shows what it is handed and reports nothing; its owner handles taps. Main thread only.

#include <memory>
#include <string>

#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Lists/TableView.h"

class AccountModel;

class AccountRowCell final : public ui::TableViewCell {
public:
    // What an account row does with what the new account lacks (a category or mailbox, a name for the badge)
    // when the table reuses it: keep what the row showed before, or show nothing in its place.
    enum class Reuse { keepsEarlierDetails, clearsMissingDetails };

    // A row from its layout: the orb with its badge, the name, the category line and the count of further accounts.
    static std::shared_ptr<AccountRowCell> fromNib(const std::string& reuseIdentifier, Reuse reuse);
    explicit AccountRowCell(std::string reuseIdentifier = {}, Reuse reuse = Reuse::clearsMissingDetails);

    // Centres the name in the row (priority 750) or leaves it above the category line (250).
    std::shared_ptr<ui::LayoutConstraint> userAccountLabelVerticalConstraint;
    std::shared_ptr<ui::Label> additionalAccountsLabel;
    std::shared_ptr<ui::Label> userAccountsClassificationLabel;
    std::shared_ptr<ui::Label> userAccountLabel;
    std::shared_ptr<ui::ImageView> favIconImageView;
    std::shared_ptr<ui::ImageView> favIconBackgroundImageView;
    // Held for the row's owner; the row neither reads nor sets them.
    std::shared_ptr<AccountModel> selectedAccountModel;
    bool isviewAllAccountsCell = false;

    // An account row: the breached orb or the plain one, the name, the category line and the letter badge.
    void loadContents(const AccountModel& account);
    // The same; the flag some owners pass does not change the row.
    void loadContents(const AccountModel& account, bool hasBreach);
    // A row standing for `addtionalAccounts` further accounts.
    void loadContentsForViewAccounts(int addtionalAccounts);

    std::string className() const override { return "AccountRowCell"; }

private:
    Reuse reuse_;
};
