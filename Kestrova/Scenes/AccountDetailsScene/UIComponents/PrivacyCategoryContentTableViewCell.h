#pragma once
// The bulleted items an account's privacy policy collects in the selected category. A list of more than four
// items opens collapsed to its first four under a white fade, with a toggle that expands and collapses it; the
// state is kept per category in the row's display model, so it survives reuse and reloads. The toggle only
// reports: the list changes when the screen reloads the table. Main thread only.

#include <memory>
#include <string>

#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Layout/StackView.h"
#include "Platform/UI/Lists/TableView.h"

class AccountDetailDisplayModel;

class PrivacyInfoTableViewCellDelegate {
public:
    virtual ~PrivacyInfoTableViewCellDelegate() = default;
    // True when the list has just been collapsed, false when it has just been expanded.
    virtual void didClickViewMoreSeeLessButton(bool isViewMore) = 0;
};

class PrivacyCategoryContentTableViewCell final : public ui::TableViewCell {
public:
    explicit PrivacyCategoryContentTableViewCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::StackView> categoryListImteStackView;
    std::shared_ptr<ui::Button> morelessButton;
    std::shared_ptr<ui::View> shadeView;
    std::shared_ptr<AccountDetailDisplayModel> displayModel;
    std::string selectedCategory;
    std::weak_ptr<PrivacyInfoTableViewCellDelegate> delegate;
    int viewMoreCount = 4;
    const std::string viewMore;
    const std::string seeLess;

    // An empty selection means the first category of the list; the account title is not shown.
    void setup(const std::shared_ptr<AccountDetailDisplayModel>& displayModel,
               const std::shared_ptr<PrivacyInfoTableViewCellDelegate>& delegate, const std::string& selectedCategory,
               const std::optional<std::string>& accountTitle);
    void setButtonAsViewMore();
    void setButtonAsSeeLess();
    void setupCategoryListItemStackView();
    void clearStackView(ui::StackView& stackView);
    void viewMoreButtonPressed();

    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override;
    std::string className() const override { return "PrivacyCategoryContentTableViewCell"; }

private:
    double listHeight() const;
};
