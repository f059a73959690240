#pragma once
// A header that shows an account's personal-data categories as a row of icons, one of them drawn as selected, and
// reports the user's choice; its icon cell; and the fixed list of ten categories it maps names onto. Icons are the
// category's name followed by "_Enabled", "_Breached" or "_Highlighted" (and "_Breached" for a breached account's
// selected icon). No screen shows it yet: the account page uses its category buttons instead. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Lists/CollectionView.h"
#include "Platform/UI/Views/ImageView.h"

class AccountModel;

class AccountCatgoryCellModel final {
public:
    const std::vector<std::string> categoryArray{"Financial", "Account",   "Medical",  "Device",  "Online",
                                                 "Social",    "Lifestyle", "Personal", "Contact", "Other"};
    // The indexes of the categories whose name one of the given names contains (ignoring case), in list order,
    // each once.
    std::vector<int> getCategoryIndexes(const std::vector<std::string>& names) const;
};

class AccountCategoryCellDelegate {
public:
    virtual ~AccountCategoryCellDelegate() = default;
    virtual void userCategorySelected(const std::string& category) = 0;
};

class AccountCategoryCollectionViewCell final : public ui::CollectionViewCell {
public:
    AccountCategoryCollectionViewCell();
    std::shared_ptr<ui::ImageView> categoryImage;
    // Shows the named asset; the image is findable by that name.
    void loadContents(const std::string& imageName);
    void layoutSubviews() override;
    std::string className() const override { return "AccountCategoryCollectionViewCell"; }
};

class AccountCategoryCell final : public ui::View,
                                  public ui::CollectionViewDataSource,
                                  public ui::CollectionViewDelegate {
public:
    // A header from its layout, after its `awakeFromNib`.
    static std::shared_ptr<AccountCategoryCell> fromNib();

    std::shared_ptr<ui::CollectionView> categoryCollectionView;
    std::vector<int> categoryCellIndex;
    bool isBreached = false;
    const AccountCatgoryCellModel accountCategoryCellModel{};  // braced: clang refuses a const member left to default
    std::weak_ptr<AccountCategoryCellDelegate> delegate;
    std::shared_ptr<AccountModel> selectedAccountModel;
    std::optional<int> selectedCategoryIndex;
    std::vector<int> selectedItemsIndexPath;
    const std::string breachImageNameExtention = "_Breached";
    std::string highlightedImageNameExtention = "_Highlighted";
    const std::string enabledImageNameExtention = "_Enabled";

    void awakeFromNib();
    // Does not reload the icons itself.
    void loadContents(const std::vector<std::string>& categories, bool hasBreach,
                      const std::optional<std::string>& selectedCategory,
                      const std::shared_ptr<AccountModel>& selectedAccountModel,
                      const std::shared_ptr<AccountCategoryCellDelegate>& cellDelegate = nullptr);

    int collectionViewNumberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> collectionViewCellForItemAt(ui::CollectionView&,
                                                                        const ui::IndexPath& indexPath) override;
    void collectionViewDidSelectItemAt(ui::CollectionView&, const ui::IndexPath& indexPath) override;
    void collectionViewDidDeselectItemAt(ui::CollectionView&, const ui::IndexPath& indexPath) override;
    ui::Size collectionViewSizeForItemAt(ui::CollectionView&, const ui::IndexPath&) override;

    void layoutSubviews() override;
    std::string className() const override { return "AccountCategoryCell"; }

private:
    std::string categoryName(int position) const;
    std::string plainImageName(const std::string& category) const;
};
