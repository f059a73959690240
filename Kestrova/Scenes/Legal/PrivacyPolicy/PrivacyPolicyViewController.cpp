/*
 * Shows three fixed rows in a table and fills them as the page loads. Loading the view builds the
 * table, registers the cells and then asks the interactor for the download. The answer comes back
 * through displayPrivacyPolicy, which stores the text and reloads the table, or through
 * displayError, which shows an alert or holds it until the page has appeared. Taps in the header
 * row arrive through the cell's delegate and either scroll the table or go on to the router.
 */
#include <algorithm>

#include "Kestrova/Scenes/Legal/PrivacyPolicy/PrivacyPolicyViewController.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/GeneratedImages.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"

using Row = PrivacyPolicyViewController::privacyPolicyTableViewCell;

std::shared_ptr<PrivacyPolicyViewController> PrivacyPolicyViewController::getInstance() {
    return ui::Storyboard::named(PRIVACY_POLICY_STORYBOARD_NAME)
        ->instantiate<PrivacyPolicyViewController>(PRIVACY_POLICY_STORYBOARD_ID);
}

std::shared_ptr<PrivacyPolicyViewController> PrivacyPolicyViewController::create() {
    return platform::Factory::make<PrivacyPolicyViewController>();
}

void PrivacyPolicyViewController::setup() {
    screen::wire<PrivacyPolicyInteractor, PrivacyPolicyPresenter, PrivacyPolicyRouter>(*this);
}

void PrivacyPolicyViewController::loadView() {
    // The screen size is a starting frame; viewDidLayoutSubviews gives the table its real one.
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    setView(root);
    privacyPolicyTableView = ui::TableView::create(root->bounds());
    privacyPolicyTableView->setAccessibilityIdentifier("PrivacyPolicyTableView");
    privacyPolicyTableView->setBackgroundColor(ui::Color::clearColor());
    // Automatic height lets the third row grow from empty to the full policy on a reload.
    privacyPolicyTableView->rowHeight = ui::TableView::automaticDimension;
    privacyPolicyTableView->allowsSelection = false;
    root->addSubview(privacyPolicyTableView);
    setStandardBackArrow(*this);
}

// The order matters: the cell types are registered and the data source is set before the download
// is asked for, so that an early answer can already reload the table.
void PrivacyPolicyViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    registerCells();
    privacyPolicyTableView->dataSource = platform::strongSelf(this);
    privacyPolicyTableView->setDelegate(platform::strongSelf(this));
    if (interactor) interactor->getPrivacyPolicy();
    view()->setBackgroundColor(ui::Color::pattern(setBlueBackgroundGradient()));
    privacyPolicyTableView->indicatorStyle = ui::ScrollIndicatorStyle::white;
}

void PrivacyPolicyViewController::registerCells() {
    privacyPolicyTableView->registerCell(
        PRIVACY_POLICY_PARTONE_CELLID, [] { return PrivacyPolicyInBriefCell::fromNib(PRIVACY_POLICY_PARTONE_CELLID); });
    privacyPolicyTableView->registerCell(
        PRIVACY_POLICY_PARTTWO_CELLID, [] { return PrivacyPolicyPartTwoCell::fromNib(PRIVACY_POLICY_PARTTWO_CELLID); });
    privacyPolicyTableView->registerCell(PRIVACY_POLICY_HEADER_CELLID,
                                         [] { return PrivacyPolicyHeaderCell::fromNib(PRIVACY_POLICY_HEADER_CELLID); });
}

void PrivacyPolicyViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto stack = navigationController()) makeNavigationBarClear(*stack);
}

void PrivacyPolicyViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    onDisplay_ = true;
    // Taking the message out with exchange leaves pendingError_ empty, so coming back to this page
    // does not show the same alert again.
    if (auto message = std::exchange(pendingError_, std::nullopt)) present(createErrorAlert(*message), true);
}

void PrivacyPolicyViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    // The gradient runs behind the transparent bar; the rows start under it.
    auto bounds = view()->bounds();
    double top = safeAreaInsets().top;
    // With a height of 800 and a top inset of 44 the table is 756 high. Should the view have no
    // height yet, 0 - 44 is held at 0 instead of going negative.
    privacyPolicyTableView->setFrame({0, top, bounds.width(), std::max(0.0, bounds.height() - top)});
}

// The table must get a cell for each row, so a case whose dequeue gives null or another class
// breaks out to the plain cell at the end.
std::shared_ptr<ui::TableViewCell> PrivacyPolicyViewController::tableViewCellForRowAt(ui::TableView& table,
                                                                                      const ui::IndexPath& indexPath) {
    switch (static_cast<Row>(indexPath.row)) {
    case Row::privacyPolicyHeader:
        if (auto cell = std::dynamic_pointer_cast<PrivacyPolicyHeaderCell>(
                table.dequeueReusableCell(PRIVACY_POLICY_HEADER_CELLID))) {
            // Set on each request, so that a new or a reused cell reports its taps to this page.
            cell->delegate = platform::strongSelf(this);
            cell->loadContents();
            return cell;
        }
        break;
    case Row::privacyPolicyPartOne:
        if (auto cell = std::dynamic_pointer_cast<PrivacyPolicyInBriefCell>(
                table.dequeueReusableCell(PRIVACY_POLICY_PARTONE_CELLID))) {
            cell->loadContents();
            return cell;
        }
        break;
    case Row::privacyPolicyPartTwo:
        if (auto cell = std::dynamic_pointer_cast<PrivacyPolicyPartTwoCell>(
                table.dequeueReusableCell(PRIVACY_POLICY_PARTTWO_CELLID))) {
            // Until the download arrives the cell is returned with no text loaded; the reload in
            // displayPrivacyPolicy asks for this row again.
            if (privacyPolicyAttributedString) cell->loadContents(*privacyPolicyAttributedString);
            return cell;
        }
        break;
    }
    return ui::TableViewCell::create();
}

void PrivacyPolicyViewController::scrollToDetailPrivacyPolicy() {
    // The row count is fixed at three, so row 2 of section 0 exists even while the download is
    // still running.
    privacyPolicyTableView->scrollToRow({0, static_cast<int>(Row::privacyPolicyPartTwo)},
                                        ui::TableView::ScrollPosition::top, true);
}

void PrivacyPolicyViewController::navigateToTermsAndConditionsScene() {
    if (router) router->navigateToTermsAndConditionsScene();
}

void PrivacyPolicyViewController::displayPrivacyPolicy(const ui::AttributedString& privacyPolicy) {
    // Stored before the reload, because the reload asks for the cells again and the third one
    // reads its text from here.
    privacyPolicyAttributedString = privacyPolicy;
    privacyPolicyTableView->reloadData();
}

// An alert needs a page on display to be presented from. A missing policy address is reported
// while viewDidLoad is still running, so that error is kept for viewDidAppear; a second early
// error replaces the first.
void PrivacyPolicyViewController::displayError(const std::string& error) {
    if (onDisplay_) {
        present(createErrorAlert(error), true);
    } else {
        pendingError_ = error;
    }
}
