/*
 * Feeds the activity table from the account store and turns its taps into routes. At load and
 * before each appearance it copies the accounts and breaches into its members, works out the
 * growth from them, and hands all four values to the table helper. That order matters, because the
 * growth is counted from the accounts just read. The stored count and date carry the growth
 * baseline from one run to the next, while the resulting gain and weeks live only in this object.
 * Once the screen has appeared, the one-time introduction gets its chance.
 */
#include "Kestrova/Scenes/ActivityHomeScene/ActivityHomeViewController.h"

#include <algorithm>
#include <cmath>

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/CustomActionSheetController/CustomActionSheetAction.h"
#include "Kestrova/UI/CustomActionSheetController/Theme.h"
#include "Kestrova/UI/Extensions/GeneratedImages.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/TableViewExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Time/Date.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;
const ui::Color feedBackground = ui::Color::rgba(244 / 255.0, 246 / 255.0, 250 / 255.0, 1);
const ui::Color sheetTextColor = ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0, 1);
}  // namespace

std::shared_ptr<ActivityHomeViewController> ActivityHomeViewController::getInstance() {
    return ui::Storyboard::named(ACTIVITY_HOME_STORYBOARD_NAME)
        ->instantiate<ActivityHomeViewController>(ACTIVITY_HOME_STORYBOARD_ID);
}

std::shared_ptr<ActivityHomeViewController> ActivityHomeViewController::create() {
    return platform::Factory::make<ActivityHomeViewController>();
}

ActivityHomeViewController::ActivityHomeViewController()
    : settingsButton(ui::BarButtonItem::create("")), siteCatalystPageName(std::string(APP_HEADER) + "/Activity") {}

void ActivityHomeViewController::setup() {
    screen::wire<ActivityHomeInteractor, ActivityHomePresenter, ActivityHomeRouter>(*this);
}

void ActivityHomeViewController::loadView() {
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    root->setBackgroundColor(feedBackground);
    setView(root);
    // The full-size frame is only a start, since layout later fits it between the safe area
    // insets. The table must be made here because layout and viewDidLoad use it without a null
    // check.
    activityHomeTableView = ui::TableView::create(root->bounds());
    activityHomeTableView->setAccessibilityIdentifier("ActivityHomeTable");
    activityHomeTableView->setBackgroundColor(ui::Color::clearColor());
    activityHomeTableView->rowHeight = ui::TableView::automaticDimension;
    root->addSubview(activityHomeTableView);
}

void ActivityHomeViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    // The feed starts under the bar, whatever its height.
    auto bounds = view()->bounds();
    double top = safeAreaInsets().top;
    double bottom = safeAreaInsets().bottom;
    // The clamp keeps the height from going negative when the insets exceed the view: a height of
    // 60 with insets of 44 and 34 would give -18 and becomes 0.
    activityHomeTableView->setFrame({0, top, bounds.width(), std::max(0.0, bounds.height() - top - bottom)});
}

void ActivityHomeViewController::readAccountStore() {
    auto& store = AccountManager::sharedInstance();
    accounts = store.scannedAccounts();
    breachAccounts = store.getAllBreachedAccounts();
}

void ActivityHomeViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    addRefreshControl(*activityHomeTableView, platform::bindWeak(this, &ActivityHomeViewController::refreshTableView));
    readAccountStore();
    getNumberOfAccounts();
    // Comes last because the helper takes copies of the values as they stand. It gets a weak
    // reference to this controller, which owns it; a strong one would form a cycle and keep both
    // alive.
    tableViewHelper =
        ActivityHomeTableViewHelper::create(activityHomeTableView, breachAccounts, accounts, numberOfAccountsAdded,
                                            numberOfWeeksSinceAccountGrew, platform::weakSelf(this));
}

void ActivityHomeViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The helper holds copies, so changes made in the store while the screen was away reach the
    // feed only through this read and the reload below.
    readAccountStore();
    getNumberOfAccounts();
    settingsButton->setImage(settingsImage(AccountManager::sharedInstance().hasFaultyConnectedAccounts()));
    if (tableViewHelper)
        tableViewHelper->reloadWith(breachAccounts, accounts, numberOfAccountsAdded, numberOfWeeksSinceAccountGrew);
    setUpNavBar();
}

void ActivityHomeViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Runs before the screen's own tracking call, so when the introduction shows, its page view is
    // reported ahead of the tab's.
    showCustomActionSheetIfNeeded();
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, siteCatalystPageName,
                                                SiteCatalystTaggingHelper::ContextData{});
}

// Runs twice around the first appearance, from viewDidLoad and viewWillAppear. The second run
// normally finds no new gain and returns early, leaving the members as they are, so the gain found
// by the first run still reaches the feed.
void ActivityHomeViewController::getNumberOfAccounts() {
    const auto count = static_cast<std::int64_t>(accounts.size());
    const double now = platform::Date::now().timeIntervalSince1970();
    auto stored = UserKeychainStorageWorker::getNumberOfAccounts();
    if (!stored) {
        // Nothing else records a starting point, so the first count the user sees becomes it: growth is measured
        // from here on.
        UserKeychainStorageWorker::storeNumberOfAccounts(count);
        UserKeychainStorageWorker::storeNumberOfAccountsSavedDate(now);
        return;
    }
    // With 20 stored, a count of 29 stops here and leaves the baseline at 20, so small gains add
    // up over several visits. A count of 33 passes and gives a gain of 13. A count that has
    // dropped stops here too and does not lower the baseline.
    if (count < *stored + numberOfAccountsMoreThan10) return;
    numberOfAccountsAdded = static_cast<int>(count - *stored);
    // The new count becomes the baseline at once, even if the week test below then stops. The next
    // gain must be another ten on top of it.
    UserKeychainStorageWorker::storeNumberOfAccounts(count);
    auto savedDate = UserKeychainStorageWorker::getNumberOfAccountsSavedDate();
    if (!savedDate) return;
    auto elapsed = static_cast<std::int64_t>(std::trunc(now - *savedDate));
    // Also catches a negative span, which arises when the device clock was set back after the date
    // was saved. The date and the weeks then stay as they were.
    if (elapsed < numberOfSecondsInWeek) return;
    // Whole weeks only: 1,500,000 seconds divided by 604,800 gives 2. The remaining 290,400
    // seconds are dropped, because the saved date then moves to now.
    numberOfWeeksSinceAccountGrew = static_cast<int>(elapsed / numberOfSecondsInWeek);
    UserKeychainStorageWorker::storeNumberOfAccountsSavedDate(now);
}

void ActivityHomeViewController::showCustomActionSheetIfNeeded() {
    auto seen = UserDefaultsHelper::didNavigateToActivityTab();
    // Shows the introduction only when the flag is present and false. A missing flag counts as a
    // reason to stay silent, not as a first visit.
    if (!seen || *seen) return;
    // The texts start out for several breaches and are then adjusted. None replaces the title,
    // description and tracked page; exactly one replaces only the description; three keep all the
    // defaults. A missing list counts as none.
    const auto breaches = breachAccounts ? breachAccounts->size() : 0;
    std::string titleKey = "Qk_Monitor_Your_Activity";
    std::string descriptionKey = "QK_Action_Sheet_Few_Breach_Descrption";
    std::string overlayPage = siteCatalystPageName + "/Overlay/MonitorYourActivity";
    if (breaches == 0) {
        titleKey = "QK_Look_For_Breaches";
        descriptionKey = "QK_Action_Sheet_Breaches_Description";
        overlayPage = siteCatalystPageName + "/Overlay/LookForBreaches";
    } else if (breaches == 1) {
        descriptionKey = "QK_Action_Sheet_One_Breach_Descrption";
    }
    auto& appearance = ::Appearance::shared();
    auto title = appearance.styleText(
        localizedString(titleKey), appearance.styleDefinitionFromStyle(::Appearance::Style::corvaneHeadline, 0,
                                                                       sheetTextColor.withAlphaComponent(0.90480524)));
    auto description =
        appearance.styleText(localizedString(descriptionKey),
                             appearance.styleDefinitionFromStyle(::Appearance::Style::corvaneBody, 0,
                                                                 sheetTextColor.withAlphaComponent(0.80062073)));
    auto gotIt = CustomActionSheetAction::create(
        appearance.styleText(
            localizedString("QK_Got_It", "Got it"),
            appearance.styleDefinitionFromStyle(::Appearance::Style::corvaneSubhead, 0, ui::Color::whiteColor())),
        CustomActionSheetActionStyle::proceed, std::nullopt, [](CustomActionSheetAction&) {});
    showCustomActionSheet(*this, title, description, Theme::ui4, {gotIt});
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, overlayPage,
                                                SiteCatalystTaggingHelper::ContextData{});
    // Set only on the path that showed the sheet, so an early return leaves the introduction for a
    // later appearance.
    UserDefaultsHelper::setDidNavigateToActivityTab(true);
}

// Runs at every appearance and makes a new settings button each time, so its image follows the
// current state of the connected accounts. Without a navigation controller the title and button
// are still set, and only the bar's large title and shadow are skipped.
void ActivityHomeViewController::setUpNavBar() {
    navigationItem().setTitle(localizedString("QK_Activity_Home_Title", "Activity"));
    auto stack = navigationController();
    if (stack) enableLargeTitle(*stack, setBlueNavBarGradient());
    settingsButton =
        ui::BarButtonItem::createWithImage(settingsImage(AccountManager::sharedInstance().hasFaultyConnectedAccounts()),
                                           platform::bindWeak(this, &ActivityHomeViewController::settingsButtonTapped));
    settingsButton->accessibilityIdentifier = "ActivityHomeSettingsButton";
    // This belongs to the whole application, not to this screen, so it is set again each time the
    // tab appears.
    ui::Application::shared().statusBarStyle = ui::StatusBarStyle::lightContent;
    settingsButton->setTintColor(ui::Color::whiteColor());
    navigationItem().setLeftBarButtonItem(settingsButton);
    if (stack) addShadowBelow(*stack, ui::Color::rgba(0, 0.2, 0.627451, 1));
}

void ActivityHomeViewController::settingsButtonTapped() {
    auto action = toString(SiteCatalystTaggingHelper::PageReference::settings);
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, action,
                                                {{"prop12", siteCatalystPageName}, {"prop13", action}});
    if (router) router->navigateToSettingsScene();
}

// Redraws from the values the helper already holds and stops the spinner at once. The account
// store's lists and the growth are not read again here; that happens at the next appearance. The
// mailbox limit and first-time flag are picked up, since the helper reads them live.
void ActivityHomeViewController::refreshTableView() {
    activityHomeTableView->reloadData();
    stopAnimatingRefreshControl(*activityHomeTableView);
}

void ActivityHomeViewController::tableViewHelperSelectedBreach(ActivityHomeTableViewHelper&,
                                                               const std::shared_ptr<BreachModel>& selectedBreach) {
    // The object is shared with the feed's list, so the mark is already there when the feed is
    // redrawn on return. It is set before routing, so it holds even if the router is gone.
    if (selectedBreach) selectedBreach->breachSeenStatus = true;
    if (router) router->navigateToAlertsHome(selectedBreach);
}

void ActivityHomeViewController::tableViewHelperShowTipCellSelected(ActivityHomeTableViewHelper&) {
    if (router) router->navigateToConnectedEmailScene();
}

void ActivityHomeViewController::tableViewHelperShowSyncSelected(ActivityHomeTableViewHelper&) {
    if (router) router->navigateToVizSyncedAccounts();
}
