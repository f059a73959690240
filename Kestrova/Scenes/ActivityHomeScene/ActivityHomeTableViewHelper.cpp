/*
 * Builds a feed of one to three sections from values handed in by its owner and from account state
 * read afresh when the table asks. Everything turns on one mapping from section number to card
 * kind: row counts, cells, headers and taps ask it again instead of keeping its answer. The
 * section count is worked out separately from the same conditions, so the two must be changed
 * together. Taps leave through a weakly held delegate, and new values arrive through a reload that
 * stores them before the table asks again.
 */
#include "Kestrova/Scenes/ActivityHomeScene/ActivityHomeTableViewHelper.h"

#include <limits>

#include "Kestrova/Scenes/ActivityHomeScene/UIComponents/BreachTableViewCell.h"
#include "Kestrova/Scenes/ActivityHomeScene/UIComponents/SyncTableViewCell.h"
#include "Kestrova/Scenes/ActivityHomeScene/UIComponents/TipTableViewCell.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/Workers/EmailAccountsResponseModel.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;
// This is the smallest positive normal double, about 2.2e-308, not the most negative value. A
// section edge given this height takes no visible space, yet its height is still above zero.
constexpr double noHeight = std::numeric_limits<double>::min();
// Must match the controller's own limit of ten. If only this one were raised to 15, a gain of 12
// would become the new starting count there, while a returning user below the mailbox limit would
// still see the tip here.
constexpr int growthThreshold = 10;
const ui::Color headerColor = ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0, 0.6);
}  // namespace

std::shared_ptr<ActivityHomeTableViewHelper> ActivityHomeTableViewHelper::create(
    std::shared_ptr<ui::TableView> activityHomeTableView,
    std::optional<std::vector<std::shared_ptr<BreachModel>>> breachAccounts,
    std::vector<std::shared_ptr<AccountModel>> accounts, int numberOfAccountsAdded, int numberOfWeeksSinceAccountGrew,
    std::weak_ptr<ActivityHomeTableViewHelperDelegate> delegate) {
    auto helper = platform::Factory::make<ActivityHomeTableViewHelper>();
    helper->activityHomeTableView = std::move(activityHomeTableView);
    helper->breachAccounts = std::move(breachAccounts);
    helper->accounts = std::move(accounts);
    helper->numberOfAccountsAdded = numberOfAccountsAdded;
    helper->numberOfWeeksSinceAccountGrew = numberOfWeeksSinceAccountGrew;
    helper->helperDelegate = std::move(delegate);
    // A null table is tolerated: the helper is still returned with its values, and registration
    // and reloads then do nothing. The values are filled in before the table is attached, so no
    // callback can meet a half-filled helper.
    if (helper->activityHomeTableView) {
        helper->activityHomeTableView->setDelegate(helper);
        helper->activityHomeTableView->dataSource = helper;
    }
    // The card builders dequeue by these identifiers, so they must be registered before the table
    // asks for its first row.
    helper->registerCustomCells();
    return helper;
}

ActivityHomeTableViewHelper::ActivityHomeTableViewHelper()
    : siteCatalystPageName(std::string(APP_HEADER) + "/Activity") {}

void ActivityHomeTableViewHelper::reloadWith(std::optional<std::vector<std::shared_ptr<BreachModel>>> breachAccounts,
                                             std::vector<std::shared_ptr<AccountModel>> accounts,
                                             int numberOfAccountsAdded, int numberOfWeeksSinceAccountGrew) {
    // All four values are replaced before the reload, because the counts and cells the table then
    // asks for are computed from them.
    this->breachAccounts = std::move(breachAccounts);
    this->accounts = std::move(accounts);
    this->numberOfAccountsAdded = numberOfAccountsAdded;
    this->numberOfWeeksSinceAccountGrew = numberOfWeeksSinceAccountGrew;
    if (activityHomeTableView) activityHomeTableView->reloadData();
}

void ActivityHomeTableViewHelper::registerCustomCells() {
    if (!activityHomeTableView) return;
    auto& table = *activityHomeTableView;
    table.registerCell(BREACH_CELL_ID, [] { return BreachTableViewCell::fromNib(BREACH_CELL_ID); });
    table.registerCell(ACTIVITY_HOME_TIP_CELL_ID, [] { return TipTableViewCell::fromNib(ACTIVITY_HOME_TIP_CELL_ID); });
    table.registerCell(ACTIVITY_HOME_SYNC_CELL_ID,
                       [] { return SyncTableViewCell::fromNib(ACTIVITY_HOME_SYNC_CELL_ID); });
    table.registerCell(ACTIVITY_HOME_NOBREACH_CELL_ID,
                       [] { return NoBreachesTableViewCell::fromNib(ACTIVITY_HOME_NOBREACH_CELL_ID); });
}

// A missing list and an empty one mean the same here: the first section shows the no-breach card.
bool ActivityHomeTableViewHelper::hasBeaches() const { return breachAccounts && !breachAccounts->empty(); }

// Equality, not "at least": a limit of 0 (no mailbox list yet) with no mailbox counts as reached.
bool ActivityHomeTableViewHelper::maxConnectedEmailsReached() const {
    return static_cast<int>(AccountManager::sharedInstance().getConnectedEmailAddressArray().size()) ==
           GlobalVariables::maxAccountsAllowed();
}

// Maps a section to its card, or to nothing when it has none. For a first-time user with 3 of 5
// mailboxes connected, section 0 is the breach state and sections 1 and 2 are both tips. For a
// returning user with the same mailboxes and 12 accounts gained, section 1 is the growth card and
// section 2 is empty.
std::optional<ActivityHomeTableViewHelper::ActivityAccountSection> ActivityHomeTableViewHelper::sectionKind(
    int section) const {
    const bool atLimit = maxConnectedEmailsReached();
    const bool growth = numberOfAccountsAdded >= growthThreshold;
    switch (section) {
    case 0: return hasBeaches() ? ActivityAccountSection::showBreaches : ActivityAccountSection::noBreaches;
    case 1:
        // Growth does not count for a first-time user: below the mailbox limit the tip shows even
        // when 12 accounts were added.
        if (GlobalVariables::isFirstTimeUser())
            return atLimit ? ActivityAccountSection::showSync : ActivityAccountSection::showTip;
        return atLimit || growth ? ActivityAccountSection::showSync : ActivityAccountSection::showTip;
    case 2:
        // The same condition brings the section count to three, so a counted third section has a
        // card as long as the state has not changed since.
        if (GlobalVariables::isFirstTimeUser() && !atLimit) return ActivityAccountSection::showTip;
        return std::nullopt;
    default: return std::nullopt;
    }
}

// Must agree with sectionKind, which names the card for each section counted here. A first-time
// user below the limit gets 1 + 2 = 3 sections. A returning user at the limit with 4 accounts
// gained gets 1: sectionKind would still answer showSync for section 1, but this count keeps the
// table from asking for it.
void ActivityHomeTableViewHelper::calculateNumberOfsections() {
    calculatedNumberOfSections = 1;
    const bool atLimit = maxConnectedEmailsReached();
    if (GlobalVariables::isFirstTimeUser()) {
        calculatedNumberOfSections += atLimit ? 1 : 2;
    } else if (!atLimit || numberOfAccountsAdded >= growthThreshold) {
        calculatedNumberOfSections += 1;
    }
}

// Gives null for a missing list or a row outside it, so callers must check. The negative test has
// to come before the cast, which would turn -1 into a huge index.
std::shared_ptr<BreachModel> ActivityHomeTableViewHelper::breachAt(int row) const {
    if (!breachAccounts || row < 0 || row >= static_cast<int>(breachAccounts->size())) return nullptr;
    return (*breachAccounts)[static_cast<std::size_t>(row)];
}

int ActivityHomeTableViewHelper::numberOfSections(ui::TableView&) {
    calculateNumberOfsections();
    return calculatedNumberOfSections > 0 ? calculatedNumberOfSections : 1;
}

int ActivityHomeTableViewHelper::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
    // An empty section kind never equals showBreaches, so an unknown section falls through to one
    // row, which is then filled by the empty cell.
    if (sectionKind(section) == ActivityAccountSection::showBreaches && breachAccounts)
        return static_cast<int>(breachAccounts->size());
    return 1;
}

std::shared_ptr<ui::TableViewCell> ActivityHomeTableViewHelper::tableViewCellForRowAt(ui::TableView& table,
                                                                                      const ui::IndexPath& indexPath) {
    auto kind = sectionKind(indexPath.section);
    // The kind is worked out again for each row, so it can be empty if the mailboxes or the
    // first-time flag changed after the sections were counted. The table still gets a cell.
    if (!kind) return showEmptyCell();
    switch (*kind) {
    case ActivityAccountSection::showTip: return showTipTableViewCell(table, indexPath);
    case ActivityAccountSection::showBreaches: return showBreachTableViewCell(table, indexPath);
    case ActivityAccountSection::showSync: return showSyncTableViewCell(table, indexPath);
    case ActivityAccountSection::noBreaches: return showNoBreachTableViewCell(table, indexPath);
    }
    return showEmptyCell();
}

std::shared_ptr<ui::TableViewCell> ActivityHomeTableViewHelper::showTipTableViewCell(ui::TableView& table,
                                                                                     const ui::IndexPath& indexPath) {
    auto cell =
        std::dynamic_pointer_cast<TipTableViewCell>(table.dequeueReusableCell(ACTIVITY_HOME_TIP_CELL_ID, indexPath));
    if (!cell) return showEmptyCell();
    cell->loadContents();
    return cell;
}

std::shared_ptr<ui::TableViewCell> ActivityHomeTableViewHelper::showBreachTableViewCell(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<BreachTableViewCell>(table.dequeueReusableCell(BREACH_CELL_ID, indexPath));
    auto breach = breachAt(indexPath.row);
    // Both can fail on their own: the dequeued cell may be of another type, and the row may lie
    // outside the current list.
    if (!cell || !breach) return showEmptyCell();
    cell->loadContents(*breach);
    return cell;
}

std::shared_ptr<ui::TableViewCell> ActivityHomeTableViewHelper::showSyncTableViewCell(ui::TableView& table,
                                                                                      const ui::IndexPath& indexPath) {
    auto cell =
        std::dynamic_pointer_cast<SyncTableViewCell>(table.dequeueReusableCell(ACTIVITY_HOME_SYNC_CELL_ID, indexPath));
    if (!cell) return showEmptyCell();
    cell->loadContents(accounts, numberOfAccountsAdded, numberOfWeeksSinceAccountGrew);
    return cell;
}

std::shared_ptr<ui::TableViewCell> ActivityHomeTableViewHelper::showNoBreachTableViewCell(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<NoBreachesTableViewCell>(
        table.dequeueReusableCell(ACTIVITY_HOME_NOBREACH_CELL_ID, indexPath));
    if (!cell) return showEmptyCell();
    // The weak reference keeps a card held by the table from keeping this helper alive.
    cell->noBreachCellDelegate = platform::weakSelf(this);
    auto mailboxes = AccountManager::sharedInstance().getConnectedEmailAddressArray();
    std::optional<std::string> address;
    // Only the first mailbox is looked at. If it is null the placeholder text is shown, even when
    // later mailboxes have an address.
    if (!mailboxes.empty() && mailboxes.front()) address = mailboxes.front()->emailAddress;
    cell->loadContents(address.value_or(localizedString("QK_Activity_NoBreach_Placeholder_Email")));
    return cell;
}

std::shared_ptr<ui::TableViewCell> ActivityHomeTableViewHelper::showEmptyCell() {
    auto cell = ui::TableViewCell::create();
    cell->setBackgroundColor(ui::Color::clearColor());
    cell->setUserInteractionEnabled(false);
    return cell;
}

std::shared_ptr<ui::View> ActivityHomeTableViewHelper::tableViewViewForHeaderInSection(ui::TableView& table,
                                                                                       int section) {
    auto kind = sectionKind(section);
    if (!kind) return nullptr;
    std::string key;
    switch (*kind) {
    case ActivityAccountSection::showBreaches:
    case ActivityAccountSection::noBreaches: key = "QK_ActivityComponent_Alert"; break;
    case ActivityAccountSection::showTip:
    case ActivityAccountSection::showSync:
        // The second tip, in section 2, belongs under the heading already drawn above section 1,
        // so it gets no heading of its own. The height callback gives that section next to no
        // header space to match.
        if (section != 1) return nullptr;
        key = "QK_ActivityComponent_FootPrint";
        break;
    }
    // The height comes from the same method the table asks, so the view and the space reserved for
    // it cannot drift apart.
    auto header = ui::View::create({0, 0, table.bounds().width(), tableViewHeightForHeaderInSection(table, section)});
    header->setBackgroundColor(ui::Color::clearColor());
    auto label = ui::Label::create();
    // The text ends at 15 + 13 = 28, which leaves 16 points below it in the 44-point first header
    // and 10 in the 38-point second one.
    label->setFrame({38, 15, 200, 13});
    setStyleAndText(*label, Appearance::Style::corvaneCaption1, localizedString(key), 0.5, headerColor);
    header->addSubview(label);
    return header;
}

double ActivityHomeTableViewHelper::tableViewHeightForHeaderInSection(ui::TableView&, int section) {
    if (section == 0) return 44;
    if (section == 1) return 38;
    return noHeight;
}

double ActivityHomeTableViewHelper::tableViewHeightForFooterInSection(ui::TableView&, int section) {
    // Only a feed with the second tip has a section 2, so the space at the bottom appears for a
    // first-time user below the mailbox limit.
    return section == 2 ? 44 : noHeight;
}

double ActivityHomeTableViewHelper::tableViewHeightForRowAt(ui::TableView&, const ui::IndexPath&) {
    return ui::TableView::automaticDimension;
}

void ActivityHomeTableViewHelper::tableViewDidSelectRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    auto kind = sectionKind(indexPath.section);
    if (!kind) return;
    // Locked once for the whole tap. If the owner is gone the tap leads nowhere, though a tap in
    // the breach section is still tracked.
    auto delegate = helperDelegate.lock();
    switch (*kind) {
    case ActivityAccountSection::showBreaches: {
        auto viewAlert = toString(SiteCatalystTaggingHelper::PageReference::viewAlert);
        SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, siteCatalystPageName,
                                                    {{"prop12", siteCatalystPageName},
                                                     {"prop13", viewAlert},
                                                     {"eVar60", "Alert Card:" + viewAlert},
                                                     {"event60", "event60"}});
        // Looked up after the tracking call, so the tap is counted even when the row no longer has
        // a breach; only the report to the delegate is dropped.
        auto breach = breachAt(indexPath.row);
        if (delegate && breach) delegate->tableViewHelperSelectedBreach(*this, breach);
        break;
    }
    case ActivityAccountSection::showTip:
        if (delegate) delegate->tableViewHelperShowTipCellSelected(*this);
        break;
    case ActivityAccountSection::showSync:
        if (delegate) delegate->tableViewHelperShowSyncSelected(*this);
        break;
    // Tapping this card itself does nothing. Its button reaches the helper through
    // learnBreachesButtonTap.
    case ActivityAccountSection::noBreaches: break;
    }
}

// Only records the tap; no page is opened and the delegate is not told.
void ActivityHomeTableViewHelper::learnBreachesButtonTap(ui::Button&) {
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCActionContextData, "LearnHowWeFindOutAboutBreaches",
        {{"prop12", siteCatalystPageName}, {"prop13", "LearnHowWeFindOutAboutBreaches"}});
}
