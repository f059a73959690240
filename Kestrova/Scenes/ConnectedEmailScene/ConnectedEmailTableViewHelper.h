#pragma once
// Drives the connected mailboxes list from three shared sources, read afresh at every question the table asks:
// the account store's connected mailboxes, the mailboxes in scanning and the mailbox limit. Sections, in
// order: the connected mailboxes not being scanned (at most the limit), the mailboxes being scanned (spinning
// rows), the add row (while there is room under the limit) and the information row (the limit message once it
// is reached, an empty line while a scan runs). Selections are reported to the analytics tracker; the add row
// and a mailbox's menu button go to the delegate (the screen). Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Scenes/ConnectedEmailScene/UIComponents/ConnectedEmailCells.h"
#include "Kestrova/Core/Workers/EmailAccountsResponseModel.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"
#include "Platform/UI/Lists/TableView.h"

class ConnectedEmailTableViewHelperDelegate {
public:
    virtual ~ConnectedEmailTableViewHelperDelegate() = default;
    virtual void selectedAddNewEmail() = 0;
    virtual void onTapEllipsisButton(ui::View& sender, const std::optional<std::string>& email) = 0;
};

class ConnectedEmailTableViewHelper : public platform::Object,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public ConnectedEmailCellDelegate {
public:
    enum class ConnectedEmailTableViewSection {
        connectedEmails = 0,
        syncingEmails = 1,
        addNewEmail = 2,
        infoSection = 3,
        count = 4
    };

    // Serves the table from now on (made by the screen once its view has loaded).
    static std::shared_ptr<ConnectedEmailTableViewHelper> create(
        std::shared_ptr<ui::TableView> connectedEmailTableView,
        std::weak_ptr<ConnectedEmailTableViewHelperDelegate> helperDelegate);

    std::weak_ptr<ConnectedEmailTableViewHelperDelegate> helperDelegate;
    std::weak_ptr<ui::TableView> connectedEmailTableView;
    const std::string siteCatalystPageName;

    void configureTableView();
    // The connected mailboxes with an address that are not being scanned, in stored order.
    static std::vector<std::shared_ptr<EmailAccountsResponseModel>> getConnectedEmailsFilteringInScanning();

    int numberOfSections(ui::TableView&) override;
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAt(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double tableViewHeightForFooterInSection(ui::TableView& table, int section) override;
    double tableViewHeightForHeaderInSection(ui::TableView& table, int section) override;
    double tableViewHeightForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;

    void onTapEllipsisButton(ui::View& sender, const std::optional<std::string>& email) override;

    void addSiteCatalystTagging(ui::TableView& table, const ui::IndexPath& indexPath);
    void siteCatalystTaggingForMaximumEmailsReached();

protected:
    ConnectedEmailTableViewHelper();
    friend class platform::Factory;

private:
    std::shared_ptr<ui::TableViewCell> connectedEmailCell(ui::TableView& table, const ui::IndexPath& indexPath);
    std::shared_ptr<ui::TableViewCell> connectedEmailSpinnerCell(ui::TableView& table, const ui::IndexPath& indexPath);
    std::shared_ptr<ui::TableViewCell> addNewEmailCell(ui::TableView& table);
    std::shared_ptr<ui::TableViewCell> bottomConnectedEmailCell(ui::TableView& table);
};
