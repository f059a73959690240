#pragma once
// One kind of personal data (a data category, such as "Financial") as it concerns the user: a header with the
// category's picture, title and a one-line description, then one table of what the data means for the user, the
// accounts that hold it and have a breach, and the accounts that hold it without one. Header and table scroll as
// one page. Tapping an account opens its page. The opener sets the category, the accounts and the breach flag
// before the view loads. Calls no service and reports nothing. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Scenes/ViewDataCategoryDetailsScene/ViewDataCategoryDetailsInteractor.h"
#include "Kestrova/Scenes/ViewDataCategoryDetailsScene/ViewDataCategoryDetailsPresenter.h"
#include "Kestrova/Scenes/ViewDataCategoryDetailsScene/ViewDataCategoryDetailsRouter.h"
#include "Kestrova/Scenes/ViewDataCategoryDetailsScene/ViewDataCategoryScrolling.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Navigation/ViewController.h"

class AccountModel;

class ViewDataCategoryDetailsViewController : public ui::ViewController,
                                              public ViewDataCategoryDetailsDisplayLogic,
                                              public ui::TableViewDataSource,
                                              public ui::TableViewDelegate {
public:
    static std::shared_ptr<ViewDataCategoryDetailsViewController> getInstance();
    static std::shared_ptr<ViewDataCategoryDetailsViewController> create();

    std::shared_ptr<ViewDataCategoryDetailsBusinessLogic> interactor;
    std::shared_ptr<ViewDataCategoryDetailsRouter> router;

    std::shared_ptr<ViewDataCategoryCustomTableView> viewDataCategoryTableView;
    // Outlets.
    std::shared_ptr<ui::ImageView> dataCategoryImageView;
    std::shared_ptr<ui::Label> dataCategoryHeaderTitleLabel;
    std::shared_ptr<ui::Label> dataDescriptionLabel;
    std::shared_ptr<ViewDataCategoryCustomScrollView> outerScrollView;
    std::shared_ptr<ui::View> outerScrollContainerView;
    std::shared_ptr<ui::View> viewDataCategoryHeaderView;
    std::shared_ptr<ui::ScrollView> dataTablesScrollView;

    // The status bar's height when the page was made: the page starts that far above the top, under the bar.
    const double statusBarHeight;
    // Where the outer view sticks for the shared scroll helper.
    double scrollableContentHeight = 0;

    // Inputs, set before the view loads. After loading, the related accounts are those without a breach.
    std::optional<std::vector<std::shared_ptr<AccountModel>>> relatedAccountsToDisplay;
    std::vector<std::shared_ptr<AccountModel>> breachAccounts;
    std::optional<std::string> selectedCategory;
    // The sections when some account has a breach; one fewer without.
    static constexpr int sectionsWithBreaches = 3;
    bool hasBreach = false;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void backButtonTapped();

    int numberOfSections(ui::TableView&) override;
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAt(ui::TableView&, const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAt(ui::TableView&, const ui::IndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, int section) override;
    void tableViewDidSelectRowAt(ui::TableView&, const ui::IndexPath& indexPath) override;

    std::string className() const override { return "ViewDataCategoryDetailsViewController"; }

protected:
    ViewDataCategoryDetailsViewController();
    friend class platform::Factory;

private:
    void setup();
    void setupViewDataTableView();
    void intializeData();
    void initializeBreachAccountIfNeeded();
    void initializeUnbreachedAccountsBasedOnBreachedAccounts();
    void layoutPage();
    void layoutHeader();
    std::string categoryName() const { return selectedCategory.value_or(""); }
    std::string accountsTitle() const;
    std::shared_ptr<ui::TableViewCell> buildViewDataCategoryCell(int row);
    std::shared_ptr<ui::TableViewCell> buildBreachedAccountsCell(int row);

    std::shared_ptr<ui::ImageView> headerGradient_;
};
