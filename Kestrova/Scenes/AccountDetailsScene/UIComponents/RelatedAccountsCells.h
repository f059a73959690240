#pragma once
// The views of a related-accounts section on an account's page: its header, a row of four slots (three accounts
// with their letter circles, then a "View All" orb counting the rest) and a detail row for one account or the
// closing "View Accounts" row. They show what they are handed and report nothing. No screen shows them yet.
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/UI/GlobalViews/AccountRowCell.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Layout/StackView.h"
#include "Platform/UI/Lists/TableView.h"

class AccountModel;

class RelatedAccountsTableViewCell final : public ui::TableViewCell {
public:
    // A row from its layout: four slot stacks, each with its orb button and name label.
    static std::shared_ptr<RelatedAccountsTableViewCell> fromNib(const std::string& reuseIdentifier = {});
    explicit RelatedAccountsTableViewCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::StackView> relatedAccountsStackView;
    static constexpr int totalRelatedAccountItems = 4;
    std::shared_ptr<ui::ImageView> firstAccountImageView;
    std::shared_ptr<ui::ImageView> secondAccountImageView;
    std::shared_ptr<ui::ImageView> thirdAccountImageView;
    std::shared_ptr<ui::Label> relatedAccountsLabel;
    std::optional<std::vector<std::shared_ptr<AccountModel>>> relatedAccountsForAccount;

    void loadContents(const std::vector<std::shared_ptr<AccountModel>>& accounts);
    void configure(ui::StackView& stackView, const std::shared_ptr<AccountModel>& account);
    void configureViewAll(ui::StackView& stackView, int moreAccountsCount);
    void configureEmpty(ui::StackView& stackView);
    void setFirstLetterImage(const std::shared_ptr<AccountModel>& account);

    std::string className() const override { return "RelatedAccountsTableViewCell"; }

private:
    std::shared_ptr<ui::StackView> slot(int number) const;
};

// The detail row of one related account, or the closing "View Accounts" row, is the app's account list row; a
// reused row keeps the category line and badge it showed when the new account lacks them (make it with
// `AccountRowCell::Reuse::keepsEarlierDetails`).
using RelatedAccountsDetailsTableViewCell = AccountRowCell;

class RelatedAccountsHeaderTableViewCell final : public ui::View {
public:
    static std::shared_ptr<RelatedAccountsHeaderTableViewCell> fromNib();

    std::shared_ptr<ui::Label> relatedAccountHeaderLabel;

    void loadContents();
    std::string className() const override { return "RelatedAccountsHeaderTableViewCell"; }
};

// The named asset put on an image view, findable there by its name.
void showNamedImage(ui::ImageView& imageView, const std::string& name);
