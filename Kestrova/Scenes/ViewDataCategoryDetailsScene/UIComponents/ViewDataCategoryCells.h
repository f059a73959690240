#pragma once
// The rows and headers of the data category page's table: the header row that says what the kind of data means,
// the titled section header, and an account row (letter badge on its orb, name, category and mailbox) that can
// also stand for further accounts ("+7", "View Accounts"). Each shows what it is handed and reports nothing; the
// page handles taps. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LayoutConstraint.h"
#include "Platform/UI/TableView.h"

class AccountModel;

class AccountHeaderCell final : public ui::TableViewCell {
public:
    // A row from its layout: one wrapping label.
    static std::shared_ptr<AccountHeaderCell> fromNib(const std::string& reuseIdentifier = {});
    explicit AccountHeaderCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::Label> accountDescriptionLabel;

    // The label's text for the category, looked up by "QK_Your_<category>_Information", unstyled.
    void loadContents(const std::optional<std::string>& selectedCategory);

    ui::Size sizeThatFits(ui::Size size) const override;
    void layoutSubviews() override;
    std::string className() const override { return "AccountHeaderCell"; }
};

class SectionTitleHeaderView final : public ui::View {
public:
    static std::shared_ptr<SectionTitleHeaderView> instanceFromNib();

    std::shared_ptr<ui::Label> sectionHeaderTitleLabel;

    void loadContents(const std::string& title);
    void layoutSubviews() override;
    std::string className() const override { return "SectionTitleHeaderView"; }
};

class ViewCategoryDataCell final : public ui::TableViewCell {
public:
    // A row from its layout: the orb with its badge, the name, the category line and the count of further accounts.
    static std::shared_ptr<ViewCategoryDataCell> fromNib(const std::string& reuseIdentifier = {});
    explicit ViewCategoryDataCell(std::string reuseIdentifier = {});

    // Centres the name in the row (priority 750) or leaves it above the category line (250).
    std::shared_ptr<ui::LayoutConstraint> userAccountLabelVerticalConstraint;
    std::shared_ptr<ui::Label> additionalAccountsLabel;
    std::shared_ptr<ui::Label> userAccountsClassificationLabel;
    std::shared_ptr<ui::Label> userAccountLabel;
    std::shared_ptr<ui::ImageView> favIconImageView;
    std::shared_ptr<ui::ImageView> favIconBackgroundImageView;

    // An account row. A reused row shows nothing of the account it showed before: what this account lacks (a
    // name, a category or mailbox) is left empty. `hasBreach` does not change the row.
    void loadContents(const AccountModel& account, bool hasBreach);
    // A row standing for `addtionalAccounts` further accounts.
    void loadContentsForViewAccounts(int addtionalAccounts);

    std::string className() const override { return "ViewCategoryDataCell"; }
};
