#pragma once
// The activity tab: a feed of cards about the user's footprint (breach alerts or the clean-record card, a tip to
// connect another mailbox, the footprint's growth) under a large title on the blue bar, with the settings button on
// the left. It reads the account store and the growth counters at load and at every appearance, shows a one-time
// introduction per user, and routes the cards' taps: a breach alert (marked seen first), the connected mailboxes,
// the sphere of all accounts. It calls no service. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Scenes/ActivityHomeScene/ActivityHomeInteractor.h"
#include "Kestrova/Scenes/ActivityHomeScene/ActivityHomePresenter.h"
#include "Kestrova/Scenes/ActivityHomeScene/ActivityHomeRouter.h"
#include "Kestrova/Scenes/ActivityHomeScene/ActivityHomeTableViewHelper.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Navigation/ViewController.h"

class AccountModel;
class BreachModel;

class ActivityHomeViewController : public ui::ViewController,
                                   public ActivityHomeDisplayLogic,
                                   public ActivityHomeTableViewHelperDelegate {
public:
    // A new activity screen from the storyboard registry (registered in SceneRegistration.cpp).
    static std::shared_ptr<ActivityHomeViewController> getInstance();
    // Made by the storyboard's factory; runs setup().
    static std::shared_ptr<ActivityHomeViewController> create();

    std::shared_ptr<ui::TableView> activityHomeTableView;
    std::optional<std::vector<std::shared_ptr<BreachModel>>> breachAccounts;
    std::vector<std::shared_ptr<AccountModel>> accounts;
    int numberOfAccountsAdded = 0;
    int numberOfWeeksSinceAccountGrew = 0;
    std::shared_ptr<ui::BarButtonItem> settingsButton;
    std::shared_ptr<ActivityHomeBusinessLogic> interactor;
    std::shared_ptr<ActivityHomeRouter> router;
    std::shared_ptr<ActivityHomeTableViewHelper> tableViewHelper;
    static constexpr int numberOfSecondsInWeek = 604800;
    static constexpr int numberOfAccountsMoreThan10 = 10;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void refreshTableView();
    // The growth rule: counts the accounts gained since the stored count once they reach ten, and the whole weeks
    // since the stored date once a week has passed.
    void getNumberOfAccounts();
    void showCustomActionSheetIfNeeded();
    void setUpNavBar();
    void settingsButtonTapped();

    void tableViewHelperSelectedBreach(ActivityHomeTableViewHelper& helper,
                                       const std::shared_ptr<BreachModel>& selectedBreach) override;
    void tableViewHelperShowTipCellSelected(ActivityHomeTableViewHelper& helper) override;
    void tableViewHelperShowSyncSelected(ActivityHomeTableViewHelper& helper) override;

    std::string className() const override { return "ActivityHomeViewController"; }

protected:
    ActivityHomeViewController();
    friend class platform::Factory;

private:
    void setup();
    void readAccountStore();

    const std::string siteCatalystPageName;
};
