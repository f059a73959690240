#pragma once
// The premium tab. A free user sees the offer: a headline, the free-trial button, the terms link, a details
// control that opens the price and how the service works, and what premium gives in three rows; accepting the
// get-started sheet sends the upgrade and opens the premium welcome pages. A member sees a greeting, whether the
// support line is staffed now, the support number on the main button (a tap dials it) and the common topics.
// Which of the two it shows is decided afresh at every appearance; a member who is no longer one gets a freshly
// loaded offer. At the root of its stack it has the settings button, deeper the back arrow. Main thread only.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Kestrova/Scenes/Premium/PremiumInteractor.h"
#include "Kestrova/Scenes/Premium/PremiumPresenter.h"
#include "Kestrova/Scenes/Premium/PremiumRouter.h"
#include "Kestrova/Scenes/Premium/PremiumViews.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Drawing/Layer.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Navigation/ViewController.h"

class PremiumViewController : public ui::ViewController,
                              public PremiumDisplayLogic,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
public:
    // A new premium tab from the storyboard registry (registered in SceneRegistration.cpp).
    static std::shared_ptr<PremiumViewController> getInstance();
    // Made by the storyboard's factory; runs setup().
    static std::shared_ptr<PremiumViewController> create();

    // Outlets.
    std::shared_ptr<ui::Button> startTrialButton;
    std::shared_ptr<ui::LayoutConstraint> detailsViewHeight;
    std::shared_ptr<ui::LayoutConstraint> bodyViewHeight;
    std::shared_ptr<ui::ScrollView> mainScrollView;
    std::shared_ptr<ui::TableView> bodyTableView;
    std::shared_ptr<ui::Button> showDetails;
    std::shared_ptr<ui::ImageView> downArrowView;
    std::shared_ptr<ui::Label> topBodyLabel;
    std::shared_ptr<ui::Button> termsButton;
    std::shared_ptr<PremiumHeaderView> headerView;
    std::shared_ptr<PremiumDetailView> detailView;

    // A member's row icons, by row; their number is the number of rows.
    struct TableIcon {
        std::string name;
        ui::Color color;
    };
    const std::vector<TableIcon> premiumTableIcons;

    std::shared_ptr<PremiumBusinessLogic> interactor;
    std::shared_ptr<PremiumRouter> router;

    static constexpr double expandedDetailsHeight = 644;
    static constexpr double premiumBodyHeight = 657;
    static constexpr double freeBodyHeight = 480;
    // Room below the body, over what the scroll view keeps clear of the tab bar.
    static constexpr double contentBottomInset = 32;
    // Where the page's night blue starts to blend into its near-white, and where it ends, below the body's top.
    static constexpr double blendStart = 60;
    static constexpr double blendEnd = 140;
    // Seconds after each appearance before a free user's main button shows the trial offer.
    static constexpr double trialTitleDelay = 0.2;
    // Seconds between looks for a screen that is not on its way in or out, to put an alert on.
    static constexpr double alertRetryDelay = 0.1;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // Actions.
    void startTrialTapped();
    void showDetailsTap();
    void termsApplyButtonTapped();
    void settingsButtonTapped();

    // Display operations.
    void displayLayout(const Premium::ViewModel& viewModel) override;
    void displayGetStartedSheet() override;
    void displaySupportCall() override;
    void displayWelcomeScene() override;
    void displayUpgradeError(const std::string& message) override;

    // Table.
    int tableViewNumberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAt(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;

    std::string className() const override { return "PremiumViewController"; }

protected:
    PremiumViewController();
    friend class platform::Factory;

private:
    void setup();
    void setupNavBar();
    void setupTableView();
    void setShowDetailsButton();
    void toggleDetailsView();
    void updateContentSize();
    // Decodes the pictures only a member's layout shows off the main thread, and keeps them.
    void prepareMemberImages();
    // Fills the closed details panel on a later turn of the main queue, once the window has painted the frame
    // that shows the tab.
    void loadDetailsAfterFrame();
    std::shared_ptr<ui::BarButtonItem> settingsButton();

    bool detailsViewExpanded_ = false;
    bool premiumLayout_ = false;
    std::shared_ptr<ui::BarButtonItem> settingsButton_;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::View> bodyView_;
    std::shared_ptr<ui::GradientLayer> contentGradient_;
    // Held so the named images stay decoded until a member's layout is shown.
    std::vector<std::shared_ptr<ui::Image>> memberImages_;
};
