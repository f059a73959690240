#pragma once
// One breach alert: a swipeable header with the breach's name, dates and reach, the details card with the exposed
// data, an invitation to change the password on the breached site (opened in the in-app browser), and by the
// user's tier the call-a-specialist card or the premium offer. The breach is the account store's selected breach,
// read afresh for every row and report; the page changes nothing in the store. Opened without a selected breach it
// shows nothing and goes back. The navigation bar turns red once the header has scrolled away. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Scenes/BreachAlertsHomeScene/BreachAlertsHomeInteractor.h"
#include "Kestrova/Scenes/BreachAlertsHomeScene/BreachAlertsHomePresenter.h"
#include "Kestrova/Scenes/BreachAlertsHomeScene/BreachAlertsHomeRouter.h"
#include "Kestrova/Scenes/BreachAlertsHomeScene/UIComponents/AlertsHomeChangePasswordCell.h"
#include "Kestrova/Scenes/BreachAlertsHomeScene/UIComponents/AlertsPremiumCallCell.h"
#include "Kestrova/Scenes/BreachAlertsHomeScene/UIComponents/BreachDetailsCell.h"
#include "Kestrova/Scenes/BreachAlertsHomeScene/UIComponents/SubscribePremiumCell.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Navigation/SafariViewController.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Navigation/ViewController.h"

class BreachModel;

class BreachAlertsHomeViewController : public ui::ViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public ui::SafariViewControllerDelegate,
                                       public BreachAlertsHomeDisplayLogic,
                                       public BreachDetailsCellDelegate,
                                       public AlertsHomeChangePasswordCellDelegate,
                                       public AlertsPremiumCallCellDelegate,
                                       public SubscribePremiumCellDelegate {
public:
    enum class breachAlertsHomeTableViewCell {
        breachHeaderCell = 0,
        breachDetailsCell,
        changePasswordCell,
        tryPremiumCell
    };

    // A new breach-alert page from the storyboard registry (registered in SceneRegistration.cpp).
    static std::shared_ptr<BreachAlertsHomeViewController> getInstance();
    // Made by the storyboard's factory; runs setup().
    static std::shared_ptr<BreachAlertsHomeViewController> create();

    std::shared_ptr<ui::TableView> breachAlertsHomeTableView;
    std::shared_ptr<ui::ImageView> backgroundGradient;
    std::shared_ptr<ui::LayoutConstraint> backgroundGradientBottomConstraint;
    std::shared_ptr<BreachAlertsHomeBusinessLogic> interactor;
    std::shared_ptr<BreachAlertsHomeRouter> router;
    const double navBarHeightConstant = 90.0;
    const double xHeaderHeightConstant = 190.0;
    const double headerHeightConstant = 220.0;
    static constexpr int numberOfRowsInTable = 4;

    // The account store's selected breach; null when the page was opened without one.
    std::shared_ptr<BreachModel> breachAccount() const;
    std::optional<std::string> selectedBreachName() const;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void backButtonTapped();
    void tryPremiumButtonTapped() override;
    void refreshCell() override;
    void callFraudSpecialist() override;
    void changePasswordButtonTapped(const std::string& url) override;
    void safariViewControllerDidFinish(ui::SafariViewController& controller) override;

    // Table.
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAt(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAt(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForFooterInSection(ui::TableView&, int section) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    std::string className() const override { return "BreachAlertsHomeViewController"; }

protected:
    BreachAlertsHomeViewController();
    friend class platform::Factory;

private:
    void setup();
    std::string pageSuffix() const;
    std::string siteCatalystPageName() const;
    void setNavBarGradient();
    void clearNavBarGradient();
    // Leaves a page that has no breach to show.
    bool leaveWithoutBreach();
};
