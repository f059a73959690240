/*
 * Fills the connected mailboxes table and passes its taps on to a weakly held delegate. No row
 * data is kept here: counts and cells are worked out on each call from AccountManager's mailboxes,
 * the list in scanning and the account limit. When any of these changes, the owner has to reload
 * the table, as nothing here does so. The row counts and the cell methods must go by the same
 * lists, which is why both use getConnectedEmailsFilteringInScanning.
 */
#include "Kestrova/Scenes/ConnectedEmailScene/ConnectedEmailTableViewHelper.h"

#include <algorithm>
#include <limits>

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/AccountsInScanning.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Platform/Core/Factory.h"

namespace {
using Section = ConnectedEmailTableViewHelper::ConnectedEmailTableViewSection;
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;

// A negative limit is raised to 0 first: cast straight to an unsigned type, -1 would become a huge
// number and the add row would never go away.
std::size_t limit() { return static_cast<std::size_t>(std::max(0, GlobalVariables::maxAccountsAllowed())); }
}  // namespace

std::shared_ptr<ConnectedEmailTableViewHelper> ConnectedEmailTableViewHelper::create(
    std::shared_ptr<ui::TableView> connectedEmailTableView,
    std::weak_ptr<ConnectedEmailTableViewHelperDelegate> helperDelegate) {
    auto helper = platform::Factory::make<ConnectedEmailTableViewHelper>();
    helper->connectedEmailTableView = connectedEmailTableView;
    helper->helperDelegate = std::move(helperDelegate);
    // Done after construction and not in the constructor, because configureTableView hands out
    // shared pointers to the helper, which needs an owner by then.
    helper->configureTableView();
    return helper;
}

ConnectedEmailTableViewHelper::ConnectedEmailTableViewHelper()
    : siteCatalystPageName(std::string(APP_HEADER) + "/Settings/ConnectedEmails") {}

void ConnectedEmailTableViewHelper::configureTableView() {
    // The helper holds the table weakly, so it does not keep the table alive; with no table there
    // is nothing to set up.
    auto table = connectedEmailTableView.lock();
    if (!table) return;
    table->dataSource = platform::strongSelf(this);
    table->setDelegate(platform::strongSelf(this));
    // The ids registered here are the ones the cell methods dequeue by. If a dequeued cell is
    // missing or of another type, those methods return a bare cell without contents.
    table->registerCell(CONNECTED_EMAIL_CELL_ID, [] { return ConnectedEmailCell::fromNib(CONNECTED_EMAIL_CELL_ID); });
    table->registerCell(CONNECTED_EMAIL_SPINNER_CELL_ID,
                        [] { return ConnectedEmailSpinnerCell::fromNib(CONNECTED_EMAIL_SPINNER_CELL_ID); });
    table->registerCell(CONNECTED_EMAIL_ADD_NEW_CELL_ID,
                        [] { return AddNewEmailCell::fromNib(CONNECTED_EMAIL_ADD_NEW_CELL_ID); });
    table->registerCell(CONNECTED_EMAIL_BOTTOMCELL_ID,
                        [] { return ConnectedEmailsBottomLabelCell::fromNib(CONNECTED_EMAIL_BOTTOMCELL_ID); });
}

// A mailbox being scanned again is in both lists and would otherwise show twice, as connected and
// as syncing. Records without an address are dropped as well, which lets connectedEmailCell
// dereference the address unchecked. The erasing works on a local copy, so the account store keeps
// its full list.
std::vector<std::shared_ptr<EmailAccountsResponseModel>>
ConnectedEmailTableViewHelper::getConnectedEmailsFilteringInScanning() {
    auto mailboxes = AccountManager::sharedInstance().getConnectedEmailAddressArray();
    const auto& scanning = AccountsInScanning::sharedInstance();
    std::erase_if(mailboxes, [&scanning](const auto& mailbox) {
        return !mailbox || !mailbox->emailAddress || scanning.contains(*mailbox->emailAddress);
    });
    return mailboxes;
}

int ConnectedEmailTableViewHelper::numberOfSections(ui::TableView&) { return static_cast<int>(Section::count); }

int ConnectedEmailTableViewHelper::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
    // With a limit of 5, three listed and one syncing give 3 + 1 = 4, so the add row shows, and
    // the info row too because of the sync. Four listed and one syncing reach 5: the add row goes
    // and the info row stays. Three listed and none syncing show the add row alone. The limit caps
    // the listed rows but not the syncing ones.
    auto listed = getConnectedEmailsFilteringInScanning().size();
    auto syncing = AccountsInScanning::sharedInstance().emailsInScanning().size();
    switch (static_cast<Section>(section)) {
    case Section::connectedEmails: return static_cast<int>(std::min(listed, limit()));
    case Section::syncingEmails: return static_cast<int>(syncing);
    case Section::addNewEmail: return listed + syncing < limit() ? 1 : 0;
    case Section::infoSection: return syncing > 0 || listed + syncing >= limit() ? 1 : 0;
    case Section::count: return 0;
    }
    return 0;
}

std::shared_ptr<ui::TableViewCell> ConnectedEmailTableViewHelper::tableViewCellForRowAt(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    switch (static_cast<Section>(indexPath.section)) {
    case Section::connectedEmails: return connectedEmailCell(table, indexPath);
    case Section::syncingEmails: return connectedEmailSpinnerCell(table, indexPath);
    case Section::addNewEmail: return addNewEmailCell(table);
    case Section::infoSection: return bottomConnectedEmailCell(table);
    case Section::count: break;
    }
    return ui::TableViewCell::create();
}

std::shared_ptr<ui::TableViewCell> ConnectedEmailTableViewHelper::connectedEmailCell(ui::TableView& table,
                                                                                     const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ConnectedEmailCell>(table.dequeueReusableCell(CONNECTED_EMAIL_CELL_ID));
    if (!cell) return std::make_shared<ConnectedEmailCell>();
    cell->connectedEmailCellDelegate = std::shared_ptr<ConnectedEmailCellDelegate>(platform::strongSelf(this));
    auto listed = getConnectedEmailsFilteringInScanning();
    // A row asked for after the list shrank, before the table reloads, shows as a plain row with no menu.
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(listed.size())) {
        cell->connectedEmail.reset();
        if (auto view = cell->inLineComponentView()) view->ellipsisButton()->setHidden(true);
        return cell;
    }
    const auto& record = listed[static_cast<std::size_t>(indexPath.row)];
    cell->connectedEmail = record->emailAddress;
    // An active mailbox with no scanned accounts stored is shown at half strength and takes no
    // touches. Mailboxes of any other status stay usable even without results.
    bool dimmed = record->status == EmailAccountStatus::active &&
                  !AccountManager::sharedInstance().getScannedAccountsArray(*record->emailAddress);
    // Both the alpha and the touch setting are written for either case, because a reused cell
    // still has those of the row it showed before.
    if (auto view = cell->inLineComponentView()) view->titleLabel()->setAlpha(dimmed ? 0.5 : 1.0);
    cell->setUserInteractionEnabled(!dimmed);
    cell->loadContents();
    // Counts only mailboxes that are not in scanning: with two connected and one of them being
    // scanned again, the other has its menu hidden until that scan ends.
    if (auto view = cell->inLineComponentView()) view->ellipsisButton()->setHidden(listed.size() <= 1);
    return cell;
}

std::shared_ptr<ui::TableViewCell> ConnectedEmailTableViewHelper::connectedEmailSpinnerCell(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ConnectedEmailSpinnerCell>(
        table.dequeueReusableCell(CONNECTED_EMAIL_SPINNER_CELL_ID, indexPath));
    if (!cell) return std::make_shared<ConnectedEmailSpinnerCell>();
    cell->loadContents();
    auto syncing = AccountsInScanning::sharedInstance().emailsInScanning();
    auto view = cell->inlineView();
    if (!view) return cell;
    std::string address;
    // If the scan list shrank after the rows were counted, the address stays empty and the row
    // still shows the syncing text, instead of reading past the end.
    if (indexPath.row >= 0 && indexPath.row < static_cast<int>(syncing.size()))
        address = syncing[static_cast<std::size_t>(indexPath.row)];
    auto& appearance = ::Appearance::shared();
    view->titleLabel()->setAttributedText(
        appearance.styleText(address, appearance.styleDefinitionFromStyle(::Appearance::Style::corvaneBody)));
    view->subtitleLabel()->setText(localizedString("QK_ConnectedEmail_Syncing"));
    view->subtitleLabel()->setTextColor(ui::Color::rgba(0.2901961, 0.2901961, 0.2901961, 0.7));
    cell->setAccessibilityIdentifier("ConnectedEmailSyncingRow-" + address);
    return cell;
}

std::shared_ptr<ui::TableViewCell> ConnectedEmailTableViewHelper::addNewEmailCell(ui::TableView& table) {
    auto cell = std::dynamic_pointer_cast<AddNewEmailCell>(table.dequeueReusableCell(CONNECTED_EMAIL_ADD_NEW_CELL_ID));
    if (!cell) return std::make_shared<AddNewEmailCell>();
    cell->loadContents();
    return cell;
}

std::shared_ptr<ui::TableViewCell> ConnectedEmailTableViewHelper::bottomConnectedEmailCell(ui::TableView& table) {
    auto cell = std::dynamic_pointer_cast<ConnectedEmailsBottomLabelCell>(
        table.dequeueReusableCell(CONNECTED_EMAIL_BOTTOMCELL_ID));
    if (!cell) return std::make_shared<ConnectedEmailsBottomLabelCell>();
    auto listed = getConnectedEmailsFilteringInScanning().size();
    auto syncing = AccountsInScanning::sharedInstance().emailsInScanning().size();
    // The row is there for one of two reasons. At the limit it gets its own contents, and the
    // event is reported each time the row is built. Below the limit it shows only because a scan
    // is running, and its text is cleared, since a reused cell may still have the limit text.
    if (listed + syncing >= limit()) {
        siteCatalystTaggingForMaximumEmailsReached();
        cell->loadContents();
    } else {
        cell->connectedEmailsBottomLabel()->setText(std::string());
    }
    return cell;
}

void ConnectedEmailTableViewHelper::tableViewDidSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    // Checked before the cast to Section, so that a section number outside the table is neither
    // tagged nor passed on.
    if (indexPath.section < 0 || indexPath.section >= static_cast<int>(Section::count)) return;
    // Tagged before the delegate is called, while the tapped cell can still be looked up in the
    // table. Taps outside the add section end after this step.
    addSiteCatalystTagging(table, indexPath);
    if (static_cast<Section>(indexPath.section) != Section::addNewEmail) return;
    if (auto delegate = helperDelegate.lock()) delegate->selectedAddNewEmail();
}

double ConnectedEmailTableViewHelper::tableViewHeightForFooterInSection(ui::TableView&, int) {
    // For a double this is the smallest positive normal value, about 2.2e-308, and not the most
    // negative one: no visible height, yet not zero.
    return std::numeric_limits<double>::min();
}

double ConnectedEmailTableViewHelper::tableViewHeightForHeaderInSection(ui::TableView&, int) {
    return std::numeric_limits<double>::min();
}

double ConnectedEmailTableViewHelper::tableViewHeightForRowAt(ui::TableView&, const ui::IndexPath&) {
    return ui::TableView::automaticDimension;
}

void ConnectedEmailTableViewHelper::onTapEllipsisButton(ui::View& sender, const std::optional<std::string>& email) {
    // The address may be missing, because a row without a record has none; it is passed on as it
    // came.
    if (auto delegate = helperDelegate.lock()) delegate->onTapEllipsisButton(sender, email);
}

void ConnectedEmailTableViewHelper::addSiteCatalystTagging(ui::TableView& table, const ui::IndexPath& indexPath) {
    // The event is chosen by the type of the cell, not by its section. Syncing and info rows match
    // neither type and send nothing, and a null cell fails both casts in the same way.
    auto cell = table.cellForRowAt(indexPath);
    if (std::dynamic_pointer_cast<ConnectedEmailCell>(cell)) {
        SiteCatalystTaggingHelper::callAdobeTracker(
            Methods::trackSCActionContextData, "View Connected Email",
            {{"prop12", siteCatalystPageName}, {"prop13", "View Connected Email"}});
    } else if (std::dynamic_pointer_cast<AddNewEmailCell>(cell)) {
        SiteCatalystTaggingHelper::callAdobeTracker(
            Methods::trackSCActionContextData, "Add Email",
            {{"prop12", siteCatalystPageName}, {"prop13", "Add Email"}, {"event61", "event61"}});
    }
}

void ConnectedEmailTableViewHelper::siteCatalystTaggingForMaximumEmailsReached() {
    // The page name is built here and not read from siteCatalystPageName, so a change to that
    // member does not reach this event.
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCActionContextData, "MaxNumberOfEmailsLinked",
        {{"prop12", std::string(APP_HEADER) + "/Settings/ConnectedEmails"}, {"prop13", "MaxNumberOfEmailsLinked"}});
}
