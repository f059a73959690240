#pragma once
// The signed-in user's settings: account (profile and login, connected mailboxes), support (help list, feedback
// mail), the three legal documents and the sign-out button, under a large title on the blue bar. The list is
// rebuilt at every appearance, so the mailbox row's attention marker follows the account store. Row taps that
// only open a screen go straight to the router; sign-out and the feedback mail go through the interactor. Every
// appearance and every row tap is reported. Main thread only.

#include <memory>
#include <vector>

#include "Kestrova/Scenes/Settings/SettingsInteractor.h"
#include "Kestrova/Scenes/Settings/SettingsModels.h"
#include "Kestrova/Scenes/Settings/SettingsPresenter.h"
#include "Kestrova/Scenes/Settings/SettingsRouter.h"
#include "Kestrova/UI/ButtonTableViewCell/ButtonTableViewCell.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Navigation/ViewController.h"

class SettingsViewController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public SettingsDisplayLogic,
                               public ButtonTableViewCellDelegate {
public:
    // A new settings screen from the storyboard registry (registered in SceneRegistration.cpp).
    static std::shared_ptr<SettingsViewController> getInstance();
    // Made by the storyboard's factory; runs setup().
    static std::shared_ptr<SettingsViewController> create();

    std::shared_ptr<SettingsBusinessLogic> interactor;
    std::shared_ptr<SettingsRouter> router;
    std::vector<SettingSection> settingsScreenModel;
    const double accountSectionHeight = 46;
    const double supportSectionHeight = 54;
    const double otherSectionHeight = 55;
    const double headerBottomMargin = 25;
    const double bottomCellFooterHeight = 60;
    const double bottomCellFooterHeightX = 26;
    std::shared_ptr<ui::TableView> tableView;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void backButtonTapped();
    void reloadPremiumCell();
    void signOutButtonAction();

    // Display operations.
    void displayLoginScreen() override;
    void displaySignOutAlert() override;
    void displayMailViewController(const std::shared_ptr<ui::MailComposeViewController>& mailViewController) override;
    void displayMailViewController(const platform::Error& error) override;

    // Table.
    int numberOfSections(ui::TableView&) override;
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAt(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, int section) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, int section) override;
    double tableViewHeightForFooterInSection(ui::TableView&, int section) override;
    double tableViewHeightForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void tableViewWillDisplay(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;
    void tableViewDidSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;

    void buttonPressed(ButtonTableViewCell& buttonTableViewCell) override;

    std::string className() const override { return "SettingsViewController"; }

protected:
    SettingsViewController();
    friend class platform::Factory;

private:
    void setup();
    void addSiteCatalystDataForSelectedCell(ui::TableView& table, const ui::IndexPath& indexPath);
    const SettingSection* sectionAt(int section) const;
    // Whether a connected mailbox must sign in again.
    static bool mailboxNeedsAttention();

    const std::string siteCatalystPageName;
};
