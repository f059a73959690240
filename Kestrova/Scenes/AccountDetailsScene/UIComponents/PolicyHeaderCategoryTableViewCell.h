#pragma once
// The header of an account's privacy categories: one image button per category of collected data, the selected
// one tinted blue. A tap reports the category; the tint moves when the screen sets the header up again.
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Layout/StackView.h"
#include "Platform/UI/Lists/TableView.h"

class AccountDetailDisplayModel;

class PolicyHeaderCategoryTableViewCellDelegate {
public:
    virtual ~PolicyHeaderCategoryTableViewCellDelegate() = default;
    virtual void didSelectCategory(const std::string& category) = 0;
};

class PolicyHeaderCategoryTableViewCell final : public ui::TableViewCell {
public:
    explicit PolicyHeaderCategoryTableViewCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::StackView> categoryStackView;
    std::weak_ptr<PolicyHeaderCategoryTableViewCellDelegate> delegate;
    std::string selectedCategory;
    std::shared_ptr<AccountDetailDisplayModel> displayModel;

    // An empty selection means the first category of the list.
    void setup(const std::shared_ptr<AccountDetailDisplayModel>& displayModel,
               const std::shared_ptr<PolicyHeaderCategoryTableViewCellDelegate>& delegate,
               const std::string& selectedCategory);
    void setupCategoryStackView();
    void clearStackView(ui::StackView& stackView);
    void categoryButtonPressed(ui::Control& sender);

    void layoutSubviews() override;
    std::string className() const override { return "PolicyHeaderCategoryTableViewCell"; }

private:
    std::vector<std::string> categoryList() const;
    std::shared_ptr<ui::View> bottomLine_;
};
