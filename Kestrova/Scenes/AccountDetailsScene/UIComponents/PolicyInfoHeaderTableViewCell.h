#pragma once
// The row that opens an account's privacy summary: a title, a description and a link to the account's
// privacy-policy page that names the account. Without an account name there is no link. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/TableView.h"

class AccountDetailDisplayModel;

class PolicyInfoHeaderTableViewCellDelegate {
public:
    virtual ~PolicyInfoHeaderTableViewCellDelegate() = default;
    virtual void didClickViewPrivacyPolicy() = 0;
};

class PolicyInfoHeaderTableViewCell final : public ui::TableViewCell {
public:
    explicit PolicyInfoHeaderTableViewCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> descriptionLabel;
    std::shared_ptr<ui::Button> viewPrivacyButton;
    std::weak_ptr<PolicyInfoHeaderTableViewCellDelegate> delegate;
    std::shared_ptr<AccountDetailDisplayModel> displayModel;

    // The account's name only ever fills the link's format as its argument.
    void setup(const std::shared_ptr<AccountDetailDisplayModel>& displayModel,
               const std::shared_ptr<PolicyInfoHeaderTableViewCellDelegate>& delegate,
               const std::optional<std::string>& accountTitle);
    void viewPrivacyInfo();

    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override;
    std::string className() const override { return "PolicyInfoHeaderTableViewCell"; }

private:
    struct Frames {
        ui::Rect title, description, button;
        double height;
    };
    Frames frames(double width) const;
};
