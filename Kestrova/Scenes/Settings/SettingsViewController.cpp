/*
 * Shows the settings list and turns taps into routes or interactor calls. settingsScreenModel is
 * the state that the data source and delegate methods share; it is rebuilt on each appearance, and
 * they reach its sections through sectionAt. Opening a screen goes straight to the router.
 * Sign-out makes a round trip: the button asks the interactor, the presenter calls back to show
 * the alert, and confirming it runs the sign-out, which comes back once more to change the
 * screens.
 */
#include "Kestrova/Scenes/Settings/SettingsViewController.h"

#include <algorithm>
#include <limits>

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/Settings/SettingsCells.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/DeviceExtensions.h"
#include "Kestrova/UI/Extensions/GeneratedImages.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/Core/Workers/EmailAccountsResponseModel.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;
// The smallest positive normal double, about 2.2e-308: a footer height that is not zero yet takes
// no visible room.
constexpr double noHeight = std::numeric_limits<double>::min();

ui::Color headerTextColor() { return ui::Color::rgba(74 / 255.0, 74 / 255.0, 74 / 255.0, 0.6); }
}  // namespace

// Goes through the storyboard by name and identifier, whereas create() makes the object directly
// and is the form that screen::entry needs.
std::shared_ptr<SettingsViewController> SettingsViewController::getInstance() {
    return ui::Storyboard::named(SETTINGS_STORYBOARD_NAME)->instantiate<SettingsViewController>(SETTING_VC_ID);
}

std::shared_ptr<SettingsViewController> SettingsViewController::create() {
    return platform::Factory::make<SettingsViewController>();
}

// The model is filled here already, so the table has its sections from the start.
SettingsViewController::SettingsViewController()
    : settingsScreenModel(SettingScreenModel().getSettingScreenDetails()),
      siteCatalystPageName(std::string(APP_HEADER) + "/Settings") {}

// Until this has run, interactor and router are null, which is why their users check them. It
// cannot move into the constructor, since wire needs a shared reference to the screen.
void SettingsViewController::setup() { screen::wire<SettingsInteractor, SettingsPresenter, SettingsRouter>(*this); }

void SettingsViewController::loadView() {
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    root->setBackgroundColor(ui::Color::whiteColor());
    setView(root);
    // This frame is provisional; viewDidLayoutSubviews replaces it once the bar's height is known.
    tableView = ui::TableView::create(root->bounds());
    tableView->setAccessibilityIdentifier("SettingsTableView");
    tableView->setBackgroundColor(ui::Color::whiteColor());
    tableView->rowHeight = ui::TableView::automaticDimension;
    root->addSubview(tableView);
}

void SettingsViewController::viewDidLoad() {
    tableView->dataSource = platform::strongSelf(this);
    tableView->setDelegate(platform::strongSelf(this));
    // tableViewCellForRowAt asks for cells by these same three identifiers and casts them to the
    // classes made here. If only one side is changed, the cast fails and the row comes out as a
    // plain empty cell.
    tableView->registerCell(SETTING_ITEM_CELL_ID,
                            [] { return SettingsItemTableViewCell::fromNib(SETTING_ITEM_CELL_ID); });
    tableView->registerCell(SETTING_TITLE_CELL_ID,
                            [] { return SettingsTitleTableViewCell::fromNib(SETTING_TITLE_CELL_ID); });
    tableView->registerCell(BUTTON_CELL_ID, [] { return ButtonTableViewCell::fromNib(BUTTON_CELL_ID); });
}

void SettingsViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Done on every appearance, so a return from the mailbox screen refreshes the attention marker
    // and a change of language shows in the texts.
    reloadPremiumCell();
    navigationItem().setTitle(localizedString("QK_Setting_Title", "Settings Title"));
    if (auto stack = navigationController()) enableLargeTitle(*stack, setBlueNavBarGradient());
    // Bound weakly, so the arrow's callback does not keep the screen alive.
    setStandardBackArrow(*this, platform::bindWeak(this, &SettingsViewController::backButtonTapped));
}

// Counts a page view each time the screen appears, so coming back from a pushed screen counts
// again.
void SettingsViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, siteCatalystPageName,
                                                SiteCatalystTaggingHelper::ContextData{});
}

void SettingsViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    // The list starts under the bar, whatever its height.
    auto bounds = view()->bounds();
    // With a view 800 high and a top inset of 100, the table starts at y 100 and is 700 high. An
    // inset larger than the view gives height 0.
    double top = safeAreaInsets().top;
    tableView->setFrame({0, top, bounds.width(), std::max(0.0, bounds.height() - top)});
}

void SettingsViewController::backButtonTapped() {
    if (router) router->moveToPreviousViewController();
}

// Rebuilds the whole list, not a single cell. The model has to be replaced before reloadData,
// because the table reads it through the data source. Pointers taken earlier from sectionAt are
// invalid afterwards.
void SettingsViewController::reloadPremiumCell() {
    settingsScreenModel = SettingScreenModel().getSettingScreenDetails();
    if (tableView) tableView->reloadData();
}

// Null for a section outside the model: with four sections, 0 to 3 are found, while -1 and 4 are
// not. The pointer leads into settingsScreenModel, so use it at once and do not store it.
const SettingSection* SettingsViewController::sectionAt(int section) const {
    if (section < 0 || section >= static_cast<int>(settingsScreenModel.size())) return nullptr;
    return &settingsScreenModel[static_cast<std::size_t>(section)];
}

// Reads the account manager's current list on each call and stops at the first mailbox that must
// sign in again. Null entries are skipped.
bool SettingsViewController::mailboxNeedsAttention() {
    for (const auto& mailbox : AccountManager::sharedInstance().getConnectedEmailAddressArray())
        if (mailbox && mailbox->status == EmailAccountStatus::reAuthenticate) return true;
    return false;
}

int SettingsViewController::numberOfSections(ui::TableView&) { return static_cast<int>(settingsScreenModel.size()); }

int SettingsViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
    auto found = sectionAt(section);
    return found && found->settingItems ? static_cast<int>(found->settingItems->size()) : 0;
}

// The section's type decides the cell class. An unknown section gives a plain cell; a row out of
// range leaves item null, so the cell has the right class but is not filled.
std::shared_ptr<ui::TableViewCell> SettingsViewController::tableViewCellForRowAt(ui::TableView& table,
                                                                                 const ui::IndexPath& indexPath) {
    auto section = sectionAt(indexPath.section);
    const SettingItem* item = nullptr;
    if (section && section->settingItems && indexPath.row >= 0 &&
        indexPath.row < static_cast<int>(section->settingItems->size()))
        item = &(*section->settingItems)[static_cast<std::size_t>(indexPath.row)];
    if (!section) return ui::TableViewCell::create();
    switch (section->sectionType) {
    case SettingSectionType::accountSection:
    case SettingSectionType::supportSection: {
        auto cell =
            std::dynamic_pointer_cast<SettingsItemTableViewCell>(table.dequeueReusableCell(SETTING_ITEM_CELL_ID));
        if (!cell) return ui::TableViewCell::create();
        if (item) {
            // Only row 1 of the account section, the mailboxes, can show the marker. The tests run
            // left to right, so the mailbox list is searched for that row alone. For example, one
            // mailbox in reAuthenticate makes isScanPassed false there, while the other rows get
            // true, which also clears a reused cell.
            cell->isScanPassed = !(section->sectionType == SettingSectionType::accountSection && indexPath.row == 1 &&
                                   mailboxNeedsAttention());
            cell->loadContents(*item);
        }
        return cell;
    }
    case SettingSectionType::otherSection: {
        auto cell =
            std::dynamic_pointer_cast<SettingsTitleTableViewCell>(table.dequeueReusableCell(SETTING_TITLE_CELL_ID));
        if (!cell) return ui::TableViewCell::create();
        if (item) cell->loadContents(*item);
        return cell;
    }
    case SettingSectionType::signOutSection: {
        auto cell = std::dynamic_pointer_cast<ButtonTableViewCell>(table.dequeueReusableCell(BUTTON_CELL_ID));
        if (!cell) return ui::TableViewCell::create();
        // The cell is given this screen, and a press of its button arrives in buttonPressed. A
        // missing item gives an empty caption.
        cell->setupCell(item && item->itemName ? *item->itemName : std::string(), platform::strongSelf(this));
        if (auto button = cell->cellButton()) button->setAccessibilityIdentifier("SettingsSignOutButton");
        return cell;
    }
    }
    // Reached only by a value outside the enum. With no default label, a compiler can warn when a
    // new section type is not handled above.
    return ui::TableViewCell::create();
}

std::shared_ptr<ui::View> SettingsViewController::tableViewViewForHeaderInSection(ui::TableView& table, int section) {
    auto found = sectionAt(section);
    // The sign-out section has no header view, in step with its header height of 0.
    if (!found || found->sectionType == SettingSectionType::signOutSection) return nullptr;
    // Taken from the delegate's own height method, so the label below is placed from the bottom
    // edge of the header as it is really laid out.
    double height = tableViewHeightForHeaderInSection(table, section);
    auto header = ui::View::create({0, 0, table.bounds().width(), height});
    header->setBackgroundColor(ui::Color::clearColor());
    auto label = ui::Label::create();
    label->setFrame({26, height - headerBottomMargin, 200, 25});
    setStyleAndText(*label, ::Appearance::Style::corvaneCaption1, found->headerName.value_or(""), 0.5,
                    headerTextColor());
    header->addSubview(label);
    return header;
}

double SettingsViewController::tableViewHeightForHeaderInSection(ui::TableView&, int section) {
    auto found = sectionAt(section);
    if (!found) return 0;
    switch (found->sectionType) {
    case SettingSectionType::accountSection: return accountSectionHeight;
    case SettingSectionType::supportSection: return supportSectionHeight;
    case SettingSectionType::otherSection: return otherSectionHeight;
    case SettingSectionType::signOutSection: return 0;
    }
    return 0;
}

// Only the last section gets bottom room, and only on the screen types named here. With four
// sections that is section 3; an empty model gives -1, which matches no section.
double SettingsViewController::tableViewHeightForFooterInSection(ui::TableView&, int section) {
    if (section != static_cast<int>(settingsScreenModel.size()) - 1) return noHeight;
    switch (screenType()) {
    case ScreenType::iPhones_5_5s_5c_SE:
    case ScreenType::iPhones_6_6s_7_8:
    case ScreenType::iPhones_6Plus_6sPlus_7Plus_8Plus: return bottomCellFooterHeight;
    case ScreenType::iPhoneX: return bottomCellFooterHeightX;
    default: return noHeight;
    }
}

// Leaves the height to the cells; the item and title cells answer 60 and 48 in sizeThatFits.
double SettingsViewController::tableViewHeightForRowAt(ui::TableView&, const ui::IndexPath&) {
    return ui::TableView::automaticDimension;
}

void SettingsViewController::tableViewWillDisplay(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    // A tapped row shows no highlight.
    cell.setBackgroundColor(ui::Color::clearColor());
    cell.contentView()->setBackgroundColor(ui::Color::clearColor());
    cell.selectionStyle = ui::TableViewCell::SelectionStyle::none;
}

void SettingsViewController::tableViewDidSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    // Tracked before the router check and before any navigation, while the tapped cell still shows
    // the text that is reported.
    addSiteCatalystDataForSelectedCell(table, indexPath);
    auto section = sectionAt(indexPath.section);
    if (!section || !router) return;
    // Account and support rows are told apart by number, which must match the order built in
    // SettingScreenModel.
    switch (section->sectionType) {
    case SettingSectionType::accountSection:
        if (indexPath.row == 0) router->navigateToLoginAndSecurityScene();
        if (indexPath.row == 1) router->navigateToConnectedEmailViewController();
        break;
    case SettingSectionType::supportSection:
        if (indexPath.row == 0) router->navigateToSupportScene();
        if (indexPath.row == 1) {
            // Asked at the moment of the tap. The alert is shown here because the interactor
            // returns silently when mail cannot be sent.
            if (ui::MailComposeViewController::canSendMail()) {
                if (interactor) interactor->composeMailViewController();
            } else {
                present(createAlert(localizedString("QK_Alert", "Alert"),
                                    localizedString("QK_Settings_ProvideFeedback_MailServicesNotAvailable",
                                                    "Mail Not Available")),
                        true);
            }
        }
        break;
    case SettingSectionType::otherSection:
        // The row is checked before it is used as an index. The title handed on is the localized
        // text, and the legal screen is told its document by it.
        if (section->settingItems && indexPath.row >= 0 &&
            indexPath.row < static_cast<int>(section->settingItems->size()))
            router->moveToLegalViewController(
                (*section->settingItems)[static_cast<std::size_t>(indexPath.row)].itemName);
        break;
    // Sign-out works through the button inside the cell, so a tap on the row itself does nothing.
    case SettingSectionType::signOutSection: break;
    }
}

// Reports the text the cell is showing, not the model's. A tap on "Privacy Policy" sends that
// title as the action and as prop13, with the settings page name as prop12.
void SettingsViewController::addSiteCatalystDataForSelectedCell(ui::TableView& table, const ui::IndexPath& indexPath) {
    auto section = sectionAt(indexPath.section);
    if (!section) return;
    auto cell = table.cellForRowAt(indexPath);
    std::optional<std::string> text;
    switch (section->sectionType) {
    case SettingSectionType::accountSection:
    case SettingSectionType::supportSection:
        if (auto item = std::dynamic_pointer_cast<SettingsItemTableViewCell>(cell))
            text = item->customView()->titleLabel()->text();
        break;
    case SettingSectionType::otherSection:
        if (auto title = std::dynamic_pointer_cast<SettingsTitleTableViewCell>(cell))
            text = title->settingTitleLabel()->text();
        break;
    case SettingSectionType::signOutSection: break;
    }
    // Still empty for the sign-out section, which buttonPressed reports, and when the table has no
    // cell of the expected class at this row. Nothing is sent then.
    if (!text) return;
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, *text,
                                                {{"prop12", siteCatalystPageName}, {"prop13", *text}});
}

// Only asks for the confirmation; nobody is signed out yet. The press is counted here, so it
// counts even if the user then cancels.
void SettingsViewController::buttonPressed(ButtonTableViewCell&) {
    if (interactor) interactor->showSignOutAlert();
    auto action = localizedString("QK_Log_Out");
    SiteCatalystTaggingHelper::SiteCatalystTagsData tags;
    tags.prop12 = siteCatalystPageName;
    tags.prop13 = action;
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, action, tags);
}

// Runs when the alert is confirmed. The interactor clears the signed-in state first and then calls
// back through displayLoginScreen.
void SettingsViewController::signOutButtonAction() {
    if (interactor) interactor->doSignOut();
}

void SettingsViewController::displayLoginScreen() {
    if (router) router->navigateToLoginScene();
}

// The confirm action is bound weakly, so the alert does not keep this screen alive, and confirming
// after the screen is gone does nothing.
void SettingsViewController::displaySignOutAlert() {
    present(createGenericAlert(localizedString("QK_SETTING_SING_OUT_OF_APP", "Sign out of app"), std::string(),
                               localizedString("QK_Cancel", "Cancel"),
                               localizedString("QK_Sign_Out_Alert_Title", "Log out"),
                               platform::bindWeak(this, &SettingsViewController::signOutButtonAction)),
            true);
}

// The sheet is not closed here: the interactor dismisses it in mailComposeControllerDidFinish.
void SettingsViewController::displayMailViewController(
    const std::shared_ptr<ui::MailComposeViewController>& mailViewController) {
    present(mailViewController, true);
}

// The interactor calls this from the completion of the composer's dismissal, so the alert does not
// collide with a sheet that is still closing.
void SettingsViewController::displayMailViewController(const platform::Error& error) {
    present(createErrorAlert(error.localizedDescription), true);
}
