#pragma once
// One discovered account's page: a red (breached) or blue header with the two-page pager, its page indicator and,
// for a breached account, the view-breach button; the favourite star in the navigation bar; and a table of the
// privacy summary (or a no-policy row) and the questions on what the user can do. It shows what it is told and
// forwards the person's taps to its interactor and router, and reports page views and taps to analytics.
// Opened by routes through the storyboard registry, which hand it the account before it loads. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Scenes/AccountDetailsScene/AccountDetailDisplayModel.h"
#include "Kestrova/Scenes/AccountDetailsScene/AccountDetailsInteractor.h"
#include "Kestrova/Scenes/AccountDetailsScene/AccountDetailsPresenter.h"
#include "Kestrova/Scenes/AccountDetailsScene/AccountDetailsRouter.h"
#include "Kestrova/Scenes/AccountDetailsScene/UIComponents/AccountDetailHeaderPageViewController.h"
#include "Kestrova/Scenes/AccountDetailsScene/UIComponents/PolicyHeaderCategoryTableViewCell.h"
#include "Kestrova/Scenes/AccountDetailsScene/UIComponents/PolicyInfoHeaderTableViewCell.h"
#include "Kestrova/Scenes/AccountDetailsScene/UIComponents/PrivacyCategoryContentTableViewCell.h"
#include "Kestrova/UI/AccountDetailsRouteInput.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Views/PageControl.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Navigation/ViewController.h"

class AccountModel;
class TrackTopicModel;

class AccountDetailsViewController final : public ui::ViewController,
                                           public AccountDetailsDisplayLogic,
                                           public AccountDetailHeaderPageDelegate,
                                           public PolicyInfoHeaderTableViewCellDelegate,
                                           public PolicyHeaderCategoryTableViewCellDelegate,
                                           public PrivacyInfoTableViewCellDelegate,
                                           public ui::TableViewDataSource,
                                           public ui::TableViewDelegate,
                                           public AccountDetailsRouteInput {
public:
    static std::shared_ptr<AccountDetailsViewController> getInstance();
    static std::shared_ptr<AccountDetailsViewController> create();

    std::shared_ptr<AccountDetailsBusinessLogic> interactor;
    std::shared_ptr<AccountDetailsRouter> router;

    // The account shown: set by the opening route before the view loads; the screen never writes it.
    std::shared_ptr<AccountModel> selectedAccountDetails;
    void setSelectedAccountDetails(std::shared_ptr<AccountModel> account) override;

    std::string selectedCategory;
    std::shared_ptr<AccountDetailHeaderPageViewController> accountDetailHeaderPageViewController;
    std::shared_ptr<ui::PageControl> pageControl;
    std::shared_ptr<ui::TableView> accountDetailsTableView;
    std::shared_ptr<ui::ImageView> accountDetailsHeaderView;
    std::shared_ptr<ui::LayoutConstraint> accountDetailsGradientBottomConstraint;
    std::shared_ptr<ui::Button> viewBreachDetailButton;
    bool isFavoriteAccount = false;
    std::map<int, std::shared_ptr<AccountDetailDisplayModelContent>> accountDisplayModels;
    bool hasBreach = false;
    double navBarHeightConstant = 90.0;
    double headerHeightConstant = 220.0;

    std::string siteCatalystPageName() const;
    std::string siteCalalystVendorName() const;
    std::string getSiteCalalystEVar41(const std::string& middleModifier = "") const;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    std::string className() const override { return "AccountDetailsViewController"; }

    void registerNibs();
    void viewBreachDetailButtonPressed();
    void backButtonTapped();
    void favoriteButtonTapped();
    void pageControlValueChanged();

    void displayIsFavorite(bool isFavorite) override;
    void displayFavoriteAccountFailed(const std::string& errorMessage) override;

    void didSwipePage(int pageIndex) override;
    void didClickViewPrivacyPolicy() override;
    void didClickViewMoreSeeLessButton(bool isViewMore) override;
    void didSelectCategory(const std::string& category) override;

    int numberOfSections(ui::TableView&) override;
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAt(ui::TableView&, const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAt(ui::TableView&, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, int section) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, int section) override;
    void tableViewDidSelectRowAt(ui::TableView&, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

protected:
    AccountDetailsViewController();
    friend class platform::Factory;

private:
    void setup();
    void prepareHeaderPager(const std::shared_ptr<AccountDetailHeaderPageViewController>& pager);
    bool accountHasBreach() const;
    std::shared_ptr<AccountDetailDisplayModel> model(const ui::IndexPath& indexPath) const;
    // The account's name for the privacy link, only while the policy address is one the page may open.
    std::optional<std::string> privacyLinkTitle() const;
    void siteCatalystSelectedCategory(const std::string& category);
    void siteCalalystLearnMoreAction(const TrackTopicModel& topicModel);
    void trackWhatYouCanDoPageLoad(const TrackTopicModel& topicModel);

    std::shared_ptr<ui::View> headerContainerView_;
    std::shared_ptr<ui::View> viewBreachContainerView_;
};
