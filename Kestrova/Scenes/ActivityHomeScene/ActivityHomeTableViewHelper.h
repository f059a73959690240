#pragma once
// The activity feed: the data source and delegate of the activity tab's table. It chooses the feed's sections
// (the breach alerts or the clean-record card, then the tip or the growth card, and for a first-time user below
// the mailbox limit a second tip), configures their cards with the values the scene hands it, draws the section
// headers and reports the taps to the scene. It reads the first-time flag, the mailbox limit and the connected
// mailboxes live at every table callback, calls no service and keeps nothing else. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Scenes/ActivityHomeScene/UIComponents/NoBreachesTableViewCell.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"
#include "Platform/UI/Lists/TableView.h"

class AccountModel;
class BreachModel;
class ActivityHomeTableViewHelper;

class ActivityHomeTableViewHelperDelegate {
public:
    virtual ~ActivityHomeTableViewHelperDelegate() = default;
    virtual void tableViewHelperSelectedBreach(ActivityHomeTableViewHelper& helper,
                                               const std::shared_ptr<BreachModel>& selectedBreach) = 0;
    virtual void tableViewHelperShowTipCellSelected(ActivityHomeTableViewHelper& helper) = 0;
    virtual void tableViewHelperShowSyncSelected(ActivityHomeTableViewHelper& helper) = 0;
};

class ActivityHomeTableViewHelper final : public platform::Object,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate,
                                          public NoBreachesTableViewCellDelegate {
public:
    // Takes over the table's data source and delegate and registers the four cards.
    static std::shared_ptr<ActivityHomeTableViewHelper> create(
        std::shared_ptr<ui::TableView> activityHomeTableView,
        std::optional<std::vector<std::shared_ptr<BreachModel>>> breachAccounts,
        std::vector<std::shared_ptr<AccountModel>> accounts, int numberOfAccountsAdded,
        int numberOfWeeksSinceAccountGrew, std::weak_ptr<ActivityHomeTableViewHelperDelegate> delegate);

    std::shared_ptr<ui::TableView> activityHomeTableView;
    std::optional<std::vector<std::shared_ptr<BreachModel>>> breachAccounts;
    std::vector<std::shared_ptr<AccountModel>> accounts;
    int numberOfAccountsAdded = 0;
    int numberOfWeeksSinceAccountGrew = 0;
    std::weak_ptr<ActivityHomeTableViewHelperDelegate> helperDelegate;
    // The section count last worked out (the table asks through numberOfSections(table)).
    int calculatedNumberOfSections = 1;

    // Replaces the four values and reloads the table.
    void reloadWith(std::optional<std::vector<std::shared_ptr<BreachModel>>> breachAccounts,
                    std::vector<std::shared_ptr<AccountModel>> accounts, int numberOfAccountsAdded,
                    int numberOfWeeksSinceAccountGrew);
    void registerCustomCells();
    void calculateNumberOfsections();

    // Table.
    int numberOfSections(ui::TableView&) override;
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAt(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& table, int section) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, int section) override;
    double tableViewHeightForFooterInSection(ui::TableView&, int section) override;
    double tableViewHeightForRowAt(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;

    void learnBreachesButtonTap(ui::Button& sender) override;

private:
    enum class ActivityAccountSection { showTip, showBreaches, showSync, noBreaches };

    ActivityHomeTableViewHelper();
    friend class platform::Factory;

    bool hasBeaches() const;
    bool maxConnectedEmailsReached() const;
    std::optional<ActivityAccountSection> sectionKind(int section) const;
    std::shared_ptr<BreachModel> breachAt(int row) const;

    std::shared_ptr<ui::TableViewCell> showTipTableViewCell(ui::TableView& table, const ui::IndexPath& indexPath);
    std::shared_ptr<ui::TableViewCell> showBreachTableViewCell(ui::TableView& table, const ui::IndexPath& indexPath);
    std::shared_ptr<ui::TableViewCell> showSyncTableViewCell(ui::TableView& table, const ui::IndexPath& indexPath);
    std::shared_ptr<ui::TableViewCell> showNoBreachTableViewCell(ui::TableView& table, const ui::IndexPath& indexPath);
    std::shared_ptr<ui::TableViewCell> showEmptyCell();

    const std::string siteCatalystPageName;
};
