/*
 * Shows the account store's selected breach as a table over a gradient. The breach is never kept
 * here: breachAccount reads it on demand, so the row count, the cells and the analytics tags
 * follow the store. viewWillAppear reloads the table, and viewDidAppear either leaves, if there is
 * no breach, or reports the page view. The cells reach the page through weak delegates, and the
 * handlers for the premium, call and password actions send a tag before they act. Scrolling
 * switches between two looks, a full gradient under clear bars and a short strip under coloured
 * ones.
 */
#include "Kestrova/Scenes/BreachAlertsHomeScene/BreachAlertsHomeViewController.h"

#include "Kestrova/UI/DesktopHandOff.h"

#include <limits>

#include "Kestrova/Scenes/BreachAlertsHomeScene/UIComponents/BreachHeaderCell.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/ApplicationExtensions.h"
#include "Kestrova/UI/Extensions/DeviceExtensions.h"
#include "Kestrova/UI/Extensions/GeneratedImages.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/Core/Models/BreachModels.h"
#include "Kestrova/Core/Utils.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;
using Row = BreachAlertsHomeViewController::breachAlertsHomeTableViewCell;
// The smallest positive normal double, not a negative number: a footer of this height takes no
// visible room yet is still greater than zero.
constexpr double noHeight = std::numeric_limits<double>::min();
const ui::Color pageBackground = ui::Color::rgba(0.08711926, 0.034439504, 0.25079677, 1);
// The top of the header's gradient.
const ui::Color headerTop = ui::Color::rgba(20 / 255.0, 9 / 255.0, 65 / 255.0, 1);
}  // namespace

std::shared_ptr<BreachAlertsHomeViewController> BreachAlertsHomeViewController::getInstance() {
    return ui::Storyboard::named(BREACH_ALERTS_HOME_STORYBOARD_NAME)
        ->instantiate<BreachAlertsHomeViewController>(BREACH_ALERTS_HOME_STORYBOARD_ID);
}

std::shared_ptr<BreachAlertsHomeViewController> BreachAlertsHomeViewController::create() {
    return platform::Factory::make<BreachAlertsHomeViewController>();
}

BreachAlertsHomeViewController::BreachAlertsHomeViewController() = default;

void BreachAlertsHomeViewController::setup() {
    screen::wire<BreachAlertsHomeInteractor, BreachAlertsHomePresenter, BreachAlertsHomeRouter>(*this);
}

// May return null, and the answer can differ from one call to the next, so callers take it once
// into a local and test that.
std::shared_ptr<BreachModel> BreachAlertsHomeViewController::breachAccount() const {
    return AccountManager::sharedInstance().selectedBreach();
}

// A missing breach and a breach without a name both come out as no value; the tags then carry an
// empty name.
std::optional<std::string> BreachAlertsHomeViewController::selectedBreachName() const {
    auto breach = breachAccount();
    return breach ? breach->breachName : std::nullopt;
}

// Ends both the page name and the eVar41 tags, so a change of wording here changes several reports
// at once.
std::string BreachAlertsHomeViewController::pageSuffix() const {
    return AccountManager::sharedInstance().isPremiumUser() ? "Premium" : "Free";
}

std::string BreachAlertsHomeViewController::siteCatalystPageName() const {
    return std::string(APP_HEADER) + "/BreachAlert/" + pageSuffix();
}

// The gradient goes in first and the table over it with a clear background, so the gradient shows
// through wherever the cells leave it free.
void BreachAlertsHomeViewController::loadView() {
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    root->setBackgroundColor(pageBackground);
    setView(root);
    backgroundGradient = ui::ImageView::create();
    backgroundGradient->setImage(setRedNavBarGradientForBreachDetails());
    backgroundGradient->setContentMode(ui::ContentMode::scaleToFill);
    backgroundGradient->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(backgroundGradient);
    // Kept as a member because scrolling changes its constant. It is written from the root to the
    // gradient, so a positive constant lifts the gradient's lower edge: on a view 800 high, a
    // constant of 700 leaves a strip 100 high.
    backgroundGradientBottomConstraint = root->bottomAnchor().constraintEqualTo(backgroundGradient->bottomAnchor());
    ui::LayoutConstraint::activate({
        backgroundGradient->topAnchor().constraintEqualTo(root->topAnchor()),
        backgroundGradient->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
        backgroundGradient->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
        backgroundGradientBottomConstraint,
    });
    breachAlertsHomeTableView = ui::TableView::create(root->bounds());
    breachAlertsHomeTableView->setAccessibilityIdentifier("BreachAlertTable");
    breachAlertsHomeTableView->setBackgroundColor(ui::Color::clearColor());
    breachAlertsHomeTableView->rowHeight = ui::TableView::automaticDimension;
    breachAlertsHomeTableView->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(breachAlertsHomeTableView);
    ui::LayoutConstraint::activate({
        breachAlertsHomeTableView->topAnchor().constraintEqualTo(root->topAnchor()),
        breachAlertsHomeTableView->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
        breachAlertsHomeTableView->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
        breachAlertsHomeTableView->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
    });
    auto back = ui::Image::named("whiteBackArrow");
    // Template rendering makes the arrow take the white tint set below instead of its own colours.
    // If the image cannot be found, the item is created with a null image.
    auto backItem = ui::BarButtonItem::createWithImage(
        back ? back->withRenderingMode(ui::Image::RenderingMode::alwaysTemplate) : nullptr,
        platform::bindWeak(this, &BreachAlertsHomeViewController::backButtonTapped));
    backItem->setTintColor(ui::Color::whiteColor());
    backItem->accessibilityIdentifier = "BreachAlertBackButton";
    navigationItem().setLeftBarButtonItem(backItem);
}

void BreachAlertsHomeViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle(std::string());
    auto self = platform::strongSelf(this);
    breachAlertsHomeTableView->dataSource = self;
    breachAlertsHomeTableView->setDelegate(self);
    auto& table = *breachAlertsHomeTableView;
    // Each identifier registered here must match the one asked for in tableViewCellForRowAt, and
    // its factory must build the class that method casts to; otherwise the row falls back to a
    // blank cell.
    table.registerCell(BREACH_HEADER_CELL_ID, [] { return BreachHeaderCell::fromNib(BREACH_HEADER_CELL_ID); });
    table.registerCell(BREACH_DETAILS_CELL_ID, [] { return BreachDetailsCell::fromNib(BREACH_DETAILS_CELL_ID); });
    table.registerCell(ALERTS_HOME_CHANGE_PASSWORD_CELL_ID,
                       [] { return AlertsHomeChangePasswordCell::fromNib(ALERTS_HOME_CHANGE_PASSWORD_CELL_ID); });
    table.registerCell(ALERTS_PREMIUM_CALL_CELL_ID,
                       [] { return AlertsPremiumCallCell::fromNib(ALERTS_PREMIUM_CALL_CELL_ID); });
    table.registerCell(SUBSCRIBE_PREMIUM_CELL_ID,
                       [] { return SubscribePremiumCell::fromNib(SUBSCRIBE_PREMIUM_CELL_ID); });
    // Without automatic insets the header starts at the very top, beneath the clear bar, and the
    // resting offset is 0. Both the reset in viewWillAppear and the threshold in
    // scrollViewDidScroll count from there.
    table.setContentInsetAdjustmentBehavior(ui::ScrollView::ContentInsetAdjustmentBehavior::never);
    table.setContentInset({0, 0, 0, 0});
    backgroundGradient->setBackgroundColor(pageBackground);
    // The clear bar sits over the header at rest; once the header moves, the breach's name would rise through the
    // bar and over the back arrow, so the bar takes the header's own top colour and the name passes under it.
    setContentScrollView(breachAlertsHomeTableView);
    ui::NavigationBarAppearance scrolled;
    scrolled.backgroundColor = headerTop;
    navigationItem().setStandardAppearance(scrolled);
}

// Returns true when the page is on its way out, which tells the caller to do nothing more.
bool BreachAlertsHomeViewController::leaveWithoutBreach() {
    if (breachAccount()) return false;
    navigateToPreviousViewController(*this);
    return true;
}

void BreachAlertsHomeViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The selected breach or the premium status may have changed while the page was covered, and
    // both decide what the rows show.
    refreshCell();
    // Back to the top, the position that the clear bar set below is meant for.
    breachAlertsHomeTableView->setContentOffset({0, 0}, false);
    setLargeTitlesToFalse(*this);
    if (auto stack = navigationController()) makeNavigationBarClear(*stack);
}

void BreachAlertsHomeViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Tested before the tag is sent, so a page that leaves at once is not counted as a view.
    if (leaveWithoutBreach()) return;
    auto name = selectedBreachName().value_or("");
    // For a premium user and a breach named "X", eVar41 becomes
    // "Kestrova|ViewBreachAlertPremium|X" and event272 becomes "X".
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCPageViewContextData, siteCatalystPageName(),
        {{"eVar41", "Kestrova|ViewBreachAlert" + pageSuffix() + "|" + name}, {"event272", name}});
}

// The status bar belongs to the whole application, so the colour that scrolling gave it has to be
// taken off before another screen shows.
void BreachAlertsHomeViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    if (auto statusBar = statusBarView(ui::Application::shared())) statusBar->setBackgroundColor(std::nullopt);
    ui::Application::shared().statusBarStyle = ui::StatusBarStyle::defaultStyle;
}

void BreachAlertsHomeViewController::backButtonTapped() { navigateToPreviousViewController(*this); }

void BreachAlertsHomeViewController::refreshCell() {
    // The table does not exist until loadView has run; a refresh before that does nothing, and
    // viewWillAppear reloads anyway.
    if (breachAlertsHomeTableView) breachAlertsHomeTableView->reloadData();
}

// The tag goes first, because the route then changes the tab and pops this page off its stack.
void BreachAlertsHomeViewController::tryPremiumButtonTapped() {
    auto page = siteCatalystPageName();
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, page,
                                                {{"prop12", page}, {"prop13", "LearnMore"}});
    if (router) router->navigateToPremiumScene();
}

// Sends two tags around the call: the tap as an action on this page, then the call overlay as a
// page view of its own. The call itself is handed a third page name.
void BreachAlertsHomeViewController::callFraudSpecialist() {
    auto page = siteCatalystPageName();
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, page,
                                                {{"prop12", page}, {"prop13", "CallSpecialist"}});
    handoff::call(localizedString("QK_Premium_Support_PhoneNumber"),
                  std::string(APP_HEADER) + "/BreachAlert/Activity/Overlay/Call");
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData,
                                                std::string(APP_HEADER) + "/BreachAlert/Overlay/CallSpecialist",
                                                SiteCatalystTaggingHelper::ContextData{});
}

void BreachAlertsHomeViewController::changePasswordButtonTapped(const std::string& url) {
    auto page = siteCatalystPageName();
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCActionContextData, page,
        {{"prop12", page},
         {"prop13", "Change Your Password"},
         {"eVar41", "Kestrova|BreachActionTaken" + pageSuffix() + "|" + selectedBreachName().value_or("")}});
    auto browser = ui::SafariViewController::create(url);
    // Held weakly, so the browser does not keep this page alive. Its finish callback below is what
    // closes it.
    browser->delegate = platform::weakSelf(this);
    present(browser, true);
}

void BreachAlertsHomeViewController::safariViewControllerDidFinish(ui::SafariViewController&) { dismiss(true); }

int BreachAlertsHomeViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) {
    // Nothing to show without a breach; the page leaves as soon as it has appeared.
    return breachAccount() ? numberOfRowsInTable : 0;
}

std::shared_ptr<ui::TableViewCell> BreachAlertsHomeViewController::tableViewCellForRowAt(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto breach = breachAccount();
    // The selection is read again for each cell, so it can be gone even though rows were counted
    // earlier. The table still needs a cell, so it gets a blank one.
    if (!breach) return ui::TableViewCell::create();
    // The row number is the enum value, so the order of the enum is the order on screen and has to
    // agree with numberOfRowsInTable.
    switch (static_cast<Row>(indexPath.row)) {
    case Row::breachHeaderCell: {
        auto cell = std::dynamic_pointer_cast<BreachHeaderCell>(table.dequeueReusableCell(BREACH_HEADER_CELL_ID));
        if (!cell) return ui::TableViewCell::create();
        // Missing fields become empty strings, and a missing count becomes 0, so the header can be
        // filled from a partial record.
        cell->loadContents(breach->breachName.value_or(""), breach->breachDate.value_or(""),
                           breach->statusDisplayDate.value_or(""), breach->noOfAccountsImpacted.value_or(0));
        return cell;
    }
    case Row::breachDetailsCell: {
        auto cell = std::dynamic_pointer_cast<BreachDetailsCell>(table.dequeueReusableCell(BREACH_DETAILS_CELL_ID));
        if (!cell) return ui::TableViewCell::create();
        cell->delegate = platform::weakSelf(this);
        // If there are no combined data classes, the cell gets a list holding one empty string,
        // not an empty list.
        cell->loadContents(
            breach->breachDetails.value_or(""),
            breach->getCombinedDataClasses(AccountManager::sharedInstance()).value_or(std::vector<std::string>{""}));
        return cell;
    }
    case Row::changePasswordCell: {
        auto cell = std::dynamic_pointer_cast<AlertsHomeChangePasswordCell>(
            table.dequeueReusableCell(ALERTS_HOME_CHANGE_PASSWORD_CELL_ID));
        if (!cell) return ui::TableViewCell::create();
        cell->delegate = platform::weakSelf(this);
        cell->loadContents();
        return cell;
    }
    case Row::tryPremiumCell: {
        // One row, two cells: premium users get the call cell, others the subscribe cell. The
        // status is read when the cell is built, so a change shows after the next reload.
        if (AccountManager::sharedInstance().isPremiumUser()) {
            auto cell = std::dynamic_pointer_cast<AlertsPremiumCallCell>(
                table.dequeueReusableCell(ALERTS_PREMIUM_CALL_CELL_ID));
            if (!cell) return ui::TableViewCell::create();
            cell->delegate = platform::weakSelf(this);
            return cell;
        }
        auto cell =
            std::dynamic_pointer_cast<SubscribePremiumCell>(table.dequeueReusableCell(SUBSCRIBE_PREMIUM_CELL_ID));
        if (!cell) return ui::TableViewCell::create();
        // This cell's delegate field is named cellDelegate, unlike in the other cells.
        cell->cellDelegate = platform::weakSelf(this);
        cell->subscribePremiumDetailLabel()->setText(localizedString("QK_Questions_about_breach"));
        return cell;
    }
    }
    // Reached for a row number outside the cases above.
    return ui::TableViewCell::create();
}

double BreachAlertsHomeViewController::tableViewHeightForRowAt(ui::TableView&, const ui::IndexPath&) {
    return ui::TableView::automaticDimension;
}

// The footer leaves room under the last row: 50 points on the listed older screen sizes, 16 on the
// iPhone X size and practically none elsewhere.
double BreachAlertsHomeViewController::tableViewHeightForFooterInSection(ui::TableView&, int) {
    switch (screenType()) {
    case ScreenType::iPhones_5_5s_5c_SE:
    case ScreenType::iPhones_6_6s_7_8:
    case ScreenType::iPhones_6Plus_6sPlus_7Plus_8Plus: return 50.0;
    case ScreenType::iPhoneX: return 16.0;
    default: return noHeight;
    }
}

void BreachAlertsHomeViewController::scrollViewDidScroll(ui::ScrollView&) {
    // The iPhone X size has its own header height, so the switch comes at a different offset. The
    // threshold itself counts as scrolled: with 100, an offset of 100 colours the bars and 99
    // clears them.
    double threshold = screenType() == ScreenType::iPhoneX ? xHeaderHeightConstant : headerHeightConstant;
    if (breachAlertsHomeTableView->contentOffset().y >= threshold) {
        setNavBarGradient();
    } else {
        clearNavBarGradient();
    }
}

// Runs again on every scroll event past the threshold, so it sets fixed values and never adds to
// earlier ones.
void BreachAlertsHomeViewController::setNavBarGradient() {
    // The constant is the view's height less the bar's, which leaves a gradient exactly
    // navBarHeightConstant high at the top.
    backgroundGradientBottomConstraint->setConstant(view()->frame().height() - navBarHeightConstant);
    auto red = [] { return ui::Color::pattern(setRedNavBarGradientForBreachDetails()); };
    if (auto statusBar = statusBarView(ui::Application::shared())) statusBar->setBackgroundColor(red());
    if (auto stack = navigationController()) {
        stack->navigationBar()->setBarTintColor(red());
        stack->navigationBar()->setBackgroundColor(red());
    }
}

// Undoes setNavBarGradient property by property; anything newly coloured there needs its reset
// here, or it stays coloured when the user scrolls back up. A constant of 0 stretches the gradient
// over the whole view again.
void BreachAlertsHomeViewController::clearNavBarGradient() {
    backgroundGradientBottomConstraint->setConstant(0);
    if (auto statusBar = statusBarView(ui::Application::shared()))
        statusBar->setBackgroundColor(ui::Color::clearColor());
    if (auto stack = navigationController()) {
        stack->navigationBar()->setBarTintColor(ui::Color::clearColor());
        stack->navigationBar()->setBackgroundColor(ui::Color::clearColor());
    }
}
