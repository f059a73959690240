#pragma once
// Further views of an account page that no screen shows yet: the account summary header (name, category and
// mailbox over a red or plain picture, with a breach button), the privacy-link section header, the expert-advice
// row, the collected-data title row and the no-privacy-policy section header. Each sets its own texts and hands
// its one action, if any, to a delegate. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Lists/TableView.h"

class AccountModel;
class AccountDetailsHeaderTableViewCell;
class AccountDetailsFortifyFootprintCell;

class AccountDetailsHeaderTableViewCellDelegate {
public:
    virtual ~AccountDetailsHeaderTableViewCellDelegate() = default;
    virtual void accountDetailsHeaderCellBreachDetailsPressed(AccountDetailsHeaderTableViewCell& cell) = 0;
};

class AccountDetailsHeaderTableViewCell final : public ui::TableViewCell {
public:
    static std::shared_ptr<AccountDetailsHeaderTableViewCell> fromNib(const std::string& reuseIdentifier = {});
    explicit AccountDetailsHeaderTableViewCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::View> headerView;
    std::shared_ptr<ui::Label> headerTitleLabel;
    std::shared_ptr<ui::Label> subHeadingTitleLabel;
    std::shared_ptr<ui::Button> breachButton;
    std::shared_ptr<ui::ImageView> backGroundImage;
    // Held strongly: the caller decides how long it lives.
    std::shared_ptr<AccountDetailsHeaderTableViewCellDelegate> cellDelagete;

    void awakeFromNib();
    // Whether the account counts as breached is the caller's to say.
    void setupCell(const std::shared_ptr<AccountModel>& selectedAccount,
                   const std::shared_ptr<AccountDetailsHeaderTableViewCellDelegate>& delegate, bool isBreachedAccount);
    void viewBreachButtonPressed();
    std::string className() const override { return "AccountDetailsHeaderTableViewCell"; }
};

class AccountActionsHeaderCellDelegate {
public:
    virtual ~AccountActionsHeaderCellDelegate() = default;
    virtual void privacyPolicyLinkTapped() = 0;
};

class AccountActionsHeaderCell final : public ui::View {
public:
    static std::shared_ptr<AccountActionsHeaderCell> fromNib();

    std::shared_ptr<ui::Button> privacyPolicyLink;
    std::shared_ptr<ui::LayoutConstraint> privacyPolicyLinkVerticalSpaceConstraint;
    std::shared_ptr<ui::LayoutConstraint> titleConstraint;
    std::shared_ptr<ui::ImageView> privacyPolicyDetailImageView;
    std::shared_ptr<ui::Label> privacyLabel;
    std::weak_ptr<AccountActionsHeaderCellDelegate> delegate;
    std::optional<std::string> userAccount;
    std::shared_ptr<AccountModel> selectedAccountModel;

    // Only the empty text counts as no name; the name only ever fills the link's format as its argument.
    void loadContents(const std::string& accountName);
    void privacyPolicyLinkTapped();
    std::string className() const override { return "AccountActionsHeaderCell"; }
};

class AccountDetailsFortifyFootprintCellDelegate {
public:
    virtual ~AccountDetailsFortifyFootprintCellDelegate() = default;
    virtual void learnMorePressedFortifyFootprint(AccountDetailsFortifyFootprintCell& cell) = 0;
};

class AccountDetailsFortifyFootprintCell final : public ui::TableViewCell {
public:
    static std::shared_ptr<AccountDetailsFortifyFootprintCell> fromNib(const std::string& reuseIdentifier = {});
    explicit AccountDetailsFortifyFootprintCell(std::string reuseIdentifier = {});

    std::shared_ptr<AccountDetailsFortifyFootprintCellDelegate> cellDelegate;
    std::shared_ptr<ui::Label> detailLabel;
    std::shared_ptr<ui::Label> fortifyHeaderLabel;
    std::shared_ptr<ui::Label> buttonTextLabel;
    std::shared_ptr<ui::Button> fortifyButton;

    void awakeFromNib();
    void setupCell(const std::shared_ptr<AccountDetailsFortifyFootprintCellDelegate>& delegate);
    void loadContents();
    void pressedFortifyFootprint();
    std::string className() const override { return "AccountDetailsFortifyFootprintCell"; }
};

class CollectedDataCell final : public ui::TableViewCell {
public:
    static std::shared_ptr<CollectedDataCell> fromNib(const std::string& reuseIdentifier = {});
    explicit CollectedDataCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::Label> collectedDataLabel;

    void loadContents();
    std::string className() const override { return "CollectedDataCell"; }
};

class NoPrivacyPolicySummaryCell final : public ui::View {
public:
    static std::shared_ptr<NoPrivacyPolicySummaryCell> fromNib();

    std::shared_ptr<ui::Label> summaryLabel;
    std::shared_ptr<ui::Label> titleHeaderLabel;

    void loadContents();
    std::string className() const override { return "NoPrivacyPolicySummaryCell"; }
};
