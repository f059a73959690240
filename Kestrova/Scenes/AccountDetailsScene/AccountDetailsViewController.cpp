/*
 * Builds and runs one account's page: a gradient with a two-page header, a breach button and a
 * table of privacy and advice rows. The account is taken at construction, the views are made in
 * loadView, and viewDidLoad builds the section models once and picks the breach or normal look.
 * The table callbacks then read those models, while taps in the cells come back here, change page
 * state and reload the table. Favourite changes go to the interactor and return through the
 * display methods. Many user actions are also reported to analytics, with values derived from the
 * account and its breach state.
 */
#include "Kestrova/Scenes/AccountDetailsScene/AccountDetailsViewController.h"

#include <algorithm>

#include "Kestrova/Scenes/AccountDetailsScene/UIComponents/AccountDetailHeaderTableViewCell.h"
#include "Kestrova/Scenes/AccountDetailsScene/UIComponents/AccountLearnMoreActionsCell.h"
#include "Kestrova/Scenes/AccountDetailsScene/UIComponents/NoPrivacyInfoTableViewCell.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/AccountDetailsRouteInput.h"
#include "Kestrova/UI/AppHelper.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/ButtonExtensions.h"
#include "Kestrova/UI/Extensions/ColorExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/GeneratedImages.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Kestrova/Core/Models/CorvaneDomainCategory.h"
#include "Kestrova/Core/Models/TrackModel.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;
using Tags = SiteCatalystTaggingHelper::SiteCatalystTagsData;
using DisplayType = AccountDetailDisplayModel::DisplayType;

// Heights of the header parts, stacked from topBand() downwards. loadView uses them for the
// gradient's minimum height and viewDidLayoutSubviews for the frames, so both must keep using the
// same values.
constexpr double pagerHeight = 150;
constexpr double pageControlHeight = 24;
constexpr double breachContainerHeight = 64;
constexpr double breachButtonHeight = 44;
constexpr double privacyCategoryHeaderHeight = 70.0;

// The star is drawn in the picture's own colours, not in the bar's tint, so the active and
// inactive pictures stay distinct. A missing asset gives null.
std::shared_ptr<ui::Image> starImage(bool isFavorite) {
    auto image = ui::Image::named(isFavorite ? "starActive" : "star");
    return image ? image->withRenderingMode(ui::Image::RenderingMode::alwaysOriginal) : nullptr;
}

// The y at which the pager starts. With a top safe area of 47 it is 47 + 64 = 111.
double topBand() { return ui::Application::shared().deviceProfile().safeAreaInsets.top + 64; }
}  // namespace

std::vector<ui::Font> accountPageFaces() {
    // The header's name first: it is drawn in the first frame whatever the account shows.
    using Style = ::Appearance::Style;
    std::vector<ui::Font> faces;
    appendStyleFaces(faces, {Style::corvaneTitle1, Style::corvaneBody, Style::corvaneFootnote, Style::corvaneSubhead,
                             Style::corvaneCaption1, Style::noPrivacyHeader, Style::noPrivacyText});
    // The list's type is deduced from the spelled-out std::pair; the bare braces after it give the
    // compiler nothing to deduce from, so at least one entry must name the type.
    for (auto [face, size] : {std::pair{DefaultFont::medium, 17.0},
                              {DefaultFont::regular, 14.0},
                              {DefaultFont::bold, 13.0},
                              {DefaultFont::bold, 17.0},
                              {DefaultFont::light, 28.0},
                              {DefaultFont::medium, 14.0}})
        faces.push_back(appFont(face, size));
    return faces;
}

std::vector<std::string> accountPageImages() {
    std::vector<std::string> names{"whiteBackArrow", "star", "starActive"};
    using Item = AccountDetailDisplayModel::CategoryItems;
    // Walks the enum by number, so its values must run from 0 without gaps and `other` must stay
    // last: a value declared after it would get no picture name here.
    for (int item = 0; item <= static_cast<int>(Item::other); ++item)
        names.push_back(toString(static_cast<Item>(item)) + "_Enabled");
    // The header's glyph of the account's category, or the breach mark in its place.
    names.push_back("exclamationRed");
    for (auto category : allDomainCategories()) names.push_back(markerImageName(category));
    return names;
}

std::shared_ptr<AccountDetailsViewController> AccountDetailsViewController::getInstance() {
    return ui::Storyboard::named(ACCOUNT_DETAIL_STORYBOARD_NAME)
        ->instantiate<AccountDetailsViewController>(ACCOUNT_DETAIL_STORYBOARD_ID);
}

std::shared_ptr<AccountDetailsViewController> AccountDetailsViewController::create() {
    return platform::Factory::make<AccountDetailsViewController>();
}

// The account is read from the shared store once, here. A later change of the store's selection
// does not reach this page.
AccountDetailsViewController::AccountDetailsViewController()
    : selectedAccountDetails(AccountManager::sharedInstance().selectedAccount()) {}

void AccountDetailsViewController::setup() {
    screen::wire<AccountDetailsInteractor, AccountDetailsPresenter, AccountDetailsRouter>(*this);
}

// Call this before the view loads: the pager and the table models are built from the account while
// loading and are not rebuilt here.
void AccountDetailsViewController::setSelectedAccountDetails(std::shared_ptr<AccountModel> account) {
    selectedAccountDetails = std::move(account);
}

// ---------------------------------------------------------------------------------------------------------------
// Analytics values

bool AccountDetailsViewController::accountHasBreach() const {
    // Asked afresh on each call, so the analytics values follow the manager's current data. The
    // `hasBreach` member is different: viewDidLoad sets it and the row heights read it.
    return selectedAccountDetails && selectedAccountDetails->hasBreach(AccountManager::sharedInstance());
}

std::string AccountDetailsViewController::siteCatalystPageName() const {
    // The page name is APP_HEADER followed by "/AccountDetails", and by "/AccountDetails/Breach"
    // for an account with a breach.
    return std::string(APP_HEADER) + "/AccountDetails" + (accountHasBreach() ? "/Breach" : "");
}

std::string AccountDetailsViewController::siteCalalystVendorName() const {
    // Empty when there is no account or it has no name, so the values built from it end in or
    // contain an empty part instead of failing.
    return selectedAccountDetails ? selectedAccountDetails->friendlyName.value_or("") : std::string();
}

// For a breached account named Example and the modifier "PrivacyPolicy" this gives
// "Kestrova|AccountDetailsBreachPrivacyPolicy|Example"; without the breach it gives
// "Kestrova|AccountDetailsPrivacyPolicy|Example".
std::string AccountDetailsViewController::getSiteCalalystEVar41(const std::string& middleModifier) const {
    return std::string("Kestrova|AccountDetails") + (accountHasBreach() ? "Breach" : "") + middleModifier + "|" +
           siteCalalystVendorName();
}

// ---------------------------------------------------------------------------------------------------------------
// Views

void AccountDetailsViewController::loadView() {
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    root->setBackgroundColor(ui::Color::whiteColor());
    setView(root);

    // Added to the root first, so the pager, dots, button and table lie on top of the gradient.
    accountDetailsHeaderView = ui::ImageView::create();
    accountDetailsHeaderView->setContentMode(ui::ContentMode::scaleToFill);
    accountDetailsHeaderView->setAccessibilityIdentifier("AccountDetailsHeaderGradient");
    // The gradient is placed by constraints, while its sibling views get frames in
    // viewDidLayoutSubviews. Left on, this flag would add constraints made from the frame that
    // compete with the ones below.
    accountDetailsHeaderView->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The gradient's own picture size must not hold the header's height against the scroll rule.
    accountDetailsHeaderView->setContentHuggingPriority(1, ui::LayoutAxis::vertical);
    accountDetailsHeaderView->setContentCompressionResistancePriority(1, ui::LayoutAxis::vertical);
    root->addSubview(accountDetailsHeaderView);

    headerContainerView_ = ui::View::create();
    root->addSubview(headerContainerView_);

    pageControl = ui::PageControl::create();
    // didSwipePage clamps its index to this count, and pageControlValueChanged treats page 1 as
    // the last one, so a third page means changing that method too.
    pageControl->setNumberOfPages(2);
    pageControl->setAccessibilityIdentifier("AccountDetailsPageControl");
    pageControl->addAction(ui::ControlEvent::valueChanged,
                           platform::bindWeak(this, &AccountDetailsViewController::pageControlValueChanged));
    root->addSubview(pageControl);

    viewBreachContainerView_ = ui::View::create();
    viewBreachDetailButton = ui::Button::create(ui::Button::Type::custom);
    cornerRadius(*viewBreachDetailButton);
    viewBreachDetailButton->setBackgroundColor(palette::ui6());
    setStyleAndText(*viewBreachDetailButton, ::Appearance::Style::corvaneSubhead,
                    localizedString("QK_AccountDetails_View_Breach", "View Breach"), 0, ui::Color::whiteColor());
    viewBreachDetailButton->setAccessibilityIdentifier("AccountDetailsViewBreachButton");
    viewBreachDetailButton->addAction(
        ui::ControlEvent::touchUpInside,
        platform::bindWeak(this, &AccountDetailsViewController::viewBreachDetailButtonPressed));
    viewBreachContainerView_->addSubview(viewBreachDetailButton);
    root->addSubview(viewBreachContainerView_);

    accountDetailsTableView = ui::TableView::create();
    accountDetailsTableView->setBackgroundColor(ui::Color::whiteColor());
    accountDetailsTableView->setAccessibilityIdentifier("AccountDetailsTable");
    root->addSubview(accountDetailsTableView);

    // Over the whole page at rest; once the page scrolls past the header it gives way to the navigation bar's band,
    // but never uncovers the header's own content.
    accountDetailsGradientBottomConstraint =
        root->bottomAnchor().constraintEqualTo(accountDetailsHeaderView->bottomAnchor(), 0);
    // Below the required priority, so the minimum height wins when the two conflict. With a top
    // safe area of 47 that minimum is 111 + 150 + 24 + 64 = 349: a scroll that asks for a shorter
    // gradient still leaves it 349 high.
    accountDetailsGradientBottomConstraint->setPriority(750);
    for (const auto& constraint : {
             accountDetailsHeaderView->topAnchor().constraintEqualTo(root->topAnchor()),
             accountDetailsHeaderView->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
             accountDetailsHeaderView->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
             accountDetailsHeaderView->heightAnchor().constraintGreaterThanOrEqualToConstant(
                 topBand() + pagerHeight + pageControlHeight + breachContainerHeight),
             accountDetailsGradientBottomConstraint,
         }) {
        constraint->setActive(true);
    }

    // The pager is embedded while the view loads, so it holds the account before its own view loads.
    prepareHeaderPager(AccountDetailHeaderPageViewController::create());
}

void AccountDetailsViewController::prepareHeaderPager(
    const std::shared_ptr<AccountDetailHeaderPageViewController>& pager) {
    // A null pager leaves the member unset; layout and the page control both check for that.
    if (!pager) return;
    accountDetailHeaderPageViewController = pager;
    // The delegate and the account must be set before the pager's view() is called below, since
    // that call makes its view load.
    pager->accountPageDelegate = std::static_pointer_cast<AccountDetailsViewController>(shared_from_this());
    pager->selectedAccount = selectedAccountDetails;
    addChild(pager);
    headerContainerView_->addSubview(pager->view());
    // Ends the containment steps, which have a fixed order: add the child, add its view, then tell
    // it that the move is done.
    pager->didMoveToParent(this);
}

void AccountDetailsViewController::viewDidLayoutSubviews() {
    const auto bounds = view()->bounds();
    // Example for a page 393 wide and 852 high with a top safe area of 47: the pager spans 111 to
    // 261 and the dots 261 to 285. Without a breach the table starts at 285 + 8 = 293 and is 559
    // high; with one the button's band spans 285 to 349 and the table starts at 349, 503 high.
    const double top = topBand();
    headerContainerView_->setFrame({0, top, bounds.width(), pagerHeight});
    if (accountDetailHeaderPageViewController)
        accountDetailHeaderPageViewController->view()->setFrame(headerContainerView_->bounds());
    pageControl->setFrame({0, top + pagerHeight, bounds.width(), pageControlHeight});
    double tableTop = top + pagerHeight + pageControlHeight + 8;
    // viewDidLoad decides whether this band is hidden; a hidden band takes no room.
    if (!viewBreachContainerView_->isHidden()) {
        viewBreachContainerView_->setFrame(
            {0, top + pagerHeight + pageControlHeight, bounds.width(), breachContainerHeight});
        // Centred in the band: for a width of 393 the x is (393 - 200) / 2 = 96.5, and the y is
        // (64 - 44) / 2 = 10.
        viewBreachDetailButton->setFrame(
            {(bounds.width() - 200) / 2, (breachContainerHeight - breachButtonHeight) / 2, 200, breachButtonHeight});
        tableTop = top + pagerHeight + pageControlHeight + breachContainerHeight;
    }
    // On a page shorter than the header the height stops at 0 instead of going negative.
    accountDetailsTableView->setFrame({0, tableTop, bounds.width(), std::max(0.0, bounds.height() - tableTop)});
}

void AccountDetailsViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    accountDetailsTableView->setUserInteractionEnabled(true);
    // The models and the cell registrations come before the data source is set, so the table has
    // sections to count and cells to dequeue from its first question on.
    accountDisplayModels = AccountDetailDisplayModel::getAccountDisplayModels(selectedAccountDetails);
    registerNibs();
    auto self = std::static_pointer_cast<AccountDetailsViewController>(shared_from_this());
    accountDetailsTableView->dataSource = self;
    accountDetailsTableView->setDelegate(self);

    // Starts as the inactive star; the displayIsFavorite call at the end puts in the account's
    // real state. That call changes the picture of the bar's right item, so the item must be in
    // place by then.
    auto star = ui::BarButtonItem::createWithImage(
        starImage(false), platform::bindWeak(this, &AccountDetailsViewController::favoriteButtonTapped));
    star->accessibilityIdentifier = "AccountDetailsFavoriteButton";
    navigationItem().setRightBarButtonItem(star);
    setStandardBackArrow(*this, platform::bindWeak(this, &AccountDetailsViewController::backButtonTapped));

    if (accountHasBreach()) {
        accountDetailsHeaderView->setImage(setRedNavBarGradient());
        pageControl->pageIndicatorTintColor = palette::ui6WithAlpha(0.3);
        pageControl->currentPageIndicatorTintColor = palette::ui6();
        viewBreachContainerView_->setHidden(false);
        // Read by tableViewHeightForRowAt to size the first title row under the breach button.
        hasBreach = true;
    } else {
        accountDetailsHeaderView->setImage(setBlueNavBarGradient());
        pageControl->currentPageIndicatorTintColor = palette::ui8();
        pageControl->pageIndicatorTintColor = palette::ui8WithAlpha(0.3);
        viewBreachContainerView_->setHidden(true);
    }
    displayIsFavorite(selectedAccountDetails && selectedAccountDetails->isFavorite.value_or(false));
}

void AccountDetailsViewController::registerNibs() {
    // Each id must stay tied to the cell type made here: tableViewCellForRowAt casts the dequeued
    // cells without a check, so another type under the same id would be undefined behaviour.
    auto& table = *accountDetailsTableView;
    table.registerCell(ACCOUNT_LEARNMORE_ACTION_CELL_ID,
                       [] { return std::make_shared<AccountLearnMoreActionsCell>(ACCOUNT_LEARNMORE_ACTION_CELL_ID); });
    table.registerCell(NO_PRIVACY_INFO_TABLE_VIEW_CELL,
                       [] { return std::make_shared<NoPrivacyInfoTableViewCell>(NO_PRIVACY_INFO_TABLE_VIEW_CELL); });
    table.registerCell(ACCOUNT_DETAIL_HEADER_TABLE_VIEW_CELL, [] {
        return std::make_shared<AccountDetailHeaderTableViewCell>(ACCOUNT_DETAIL_HEADER_TABLE_VIEW_CELL);
    });
    table.registerCell(PRIVACY_CATEGORY_CONTENT_TABLE_VIEW_CELL, [] {
        return std::make_shared<PrivacyCategoryContentTableViewCell>(PRIVACY_CATEGORY_CONTENT_TABLE_VIEW_CELL);
    });
    table.registerCell(POLICY_INFO_HEADER_TABLE_VIEW_CELL, [] {
        return std::make_shared<PolicyInfoHeaderTableViewCell>(POLICY_INFO_HEADER_TABLE_VIEW_CELL);
    });
    table.registerCell(POLICY_HEADER_CATEGORY_TABLE_VIEW_CELL, [] {
        return std::make_shared<PolicyHeaderCategoryTableViewCell>(POLICY_HEADER_CATEGORY_TABLE_VIEW_CELL);
    });
}

void AccountDetailsViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The bar belongs to the whole navigation stack, so the clear look is set at each appearance
    // and taken back in viewWillDisappear; otherwise the stack's other screens would keep it.
    if (auto stack = navigationController()) makeNavigationBarClear(*stack);
    setLargeTitlesToFalse(*this);
    // Only an account whose status is new is queued, so opening an account already seen queues
    // nothing.
    if (selectedAccountDetails && selectedAccountDetails->status() == StatusType::new_ && interactor)
        interactor->addToChangeNewStatus(selectedAccountDetails);
    // Sent at each appearance, so coming back from a pushed screen counts as another page view.
    Tags tags;
    tags.eVar41 = getSiteCalalystEVar41();
    if (accountHasBreach()) tags.event272 = siteCalalystVendorName();
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, siteCatalystPageName(), tags);
}

void AccountDetailsViewController::viewWillDisappear(bool animated) {
    if (auto stack = navigationController()) revertNavBarClearProps(*stack);
    ui::ViewController::viewWillDisappear(animated);
}

// ---------------------------------------------------------------------------------------------------------------
// Actions

void AccountDetailsViewController::backButtonTapped() { navigateToPreviousViewController(*this); }

void AccountDetailsViewController::viewBreachDetailButtonPressed() {
    if (!selectedAccountDetails) return;
    // Looked up at the time of the tap. When no breach is found, nothing is reported and no screen
    // opens.
    auto breach = selectedAccountDetails->getAccountBreach(AccountManager::sharedInstance());
    if (!breach) return;
    Tags tags;
    tags.prop12 = siteCatalystPageName();
    tags.prop13 = "ViewBreachDetails";
    tags.eVar41 = getSiteCalalystEVar41();
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, "View Breach", tags);
    if (router) router->navigateToAlertDetailsScene(breach);
}

void AccountDetailsViewController::favoriteButtonTapped() {
    if (!selectedAccountDetails) return;
    // The toggle starts from the state the star shows, not from the account's own flag. The
    // interactor presents the new state at once, so a second tap asks for the opposite even if the
    // service has not yet answered.
    const bool isFavorite = isFavoriteAccount;
    // Only marking as a favourite is reported; removing the mark is not.
    if (!isFavorite) {
        Tags tags;
        tags.prop12 = siteCatalystPageName();
        tags.prop13 = "Favorite";
        tags.eVar41 = getSiteCalalystEVar41();
        SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, siteCatalystPageName(), tags);
    }
    if (interactor) interactor->changeFavoriteStatus(selectedAccountDetails, !isFavorite);
}

void AccountDetailsViewController::pageControlValueChanged() {
    auto pager = accountDetailHeaderPageViewController;
    const int page = pageControl->currentPage();
    // The pager's own list may hold fewer pages than the control has dots; an index outside it is
    // ignored.
    if (!pager || page < 0 || static_cast<int>(pager->pages.size()) <= page) return;
    // With two pages, reaching page 1 slides forward and reaching page 0 slides back, in line with
    // the order of the dots.
    pager->setViewControllers({pager->pages[static_cast<std::size_t>(page)]},
                              page == 1 ? ui::PageViewController::NavigationDirection::forward
                                        : ui::PageViewController::NavigationDirection::reverse,
                              true);
}

// ---------------------------------------------------------------------------------------------------------------
// Display logic

void AccountDetailsViewController::displayIsFavorite(bool isFavorite) {
    // Kept even when the bar has no item, since favoriteButtonTapped derives the next request from
    // it.
    isFavoriteAccount = isFavorite;
    if (auto item = navigationItem().rightBarButtonItem()) item->setImage(starImage(isFavorite));
}

void AccountDetailsViewController::displayFavoriteAccountFailed(const std::string& errorMessage) {
    // By now the interactor has already had the star put back, so only the report and the alert
    // are left.
    Tags tags;
    tags.prop29 = "KESTROVA:T:SomethingWentWrongWithOurSystem";
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, siteCatalystPageName(), tags);
    present(createErrorAlert(errorMessage), true);
}

// ---------------------------------------------------------------------------------------------------------------
// Header pager and cells

void AccountDetailsViewController::didSwipePage(int pageIndex) {
    // The pager reports -1 and 2 at the ends: the dots stay on the pages there are.
    pageControl->setCurrentPage(std::clamp(pageIndex, 0, std::max(0, pageControl->numberOfPages() - 1)));
}

void AccountDetailsViewController::didClickViewPrivacyPolicy() {
    // Opens the policy only when privacyLinkTitle finds an address on some row. The tap itself is
    // reported in either case.
    if (selectedAccountDetails && router && privacyLinkTitle())
        router->navigateToPrivacyPolicyWebViewScene(selectedAccountDetails);
    Tags tags;
    tags.prop12 = siteCatalystPageName();
    // For an account named Example this reads "View<Example>PrivacyPolicy".
    tags.prop13 = "View<" + siteCalalystVendorName() + ">PrivacyPolicy";
    tags.eVar41 = getSiteCalalystEVar41("PrivacyPolicy");
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, "PrivacyPolicy", tags);
}

void AccountDetailsViewController::didClickViewMoreSeeLessButton(bool isViewMore) {
    // The expanded or collapsed state lives in the model, so a reload is enough to redraw the cell
    // and measure its row again.
    accountDetailsTableView->reloadData();
    // Collapsing a list is not reported.
    if (!isViewMore) return;
    Tags tags;
    tags.prop12 = siteCatalystPageName();
    tags.prop13 = "ViewMore";
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, siteCatalystPageName(), tags);
}

void AccountDetailsViewController::didSelectCategory(const std::string& category) {
    // Set before the reload: the category header and the content cell both receive this value as
    // they are set up again, which keeps the highlighted button and the listed items in step.
    selectedCategory = category;
    siteCatalystSelectedCategory(category);
    accountDetailsTableView->reloadData();
}

void AccountDetailsViewController::siteCatalystSelectedCategory(const std::string& category) {
    Tags tags;
    tags.prop12 = siteCatalystPageName();
    tags.prop13 = category;
    tags.eVar41 = getSiteCalalystEVar41("Favorite");
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, "Favorite", tags);
}

void AccountDetailsViewController::siteCalalystLearnMoreAction(const TrackTopicModel& topicModel) {
    // The topic's name is the reported value, so a topic without one sends nothing.
    if (!topicModel.topicName) return;
    Tags tags;
    tags.prop12 = siteCatalystPageName();
    tags.prop13 = *topicModel.topicName;
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, siteCatalystPageName(), tags);
}

void AccountDetailsViewController::trackWhatYouCanDoPageLoad(const TrackTopicModel& topicModel) {
    // The name becomes the last part of the page name, as in "/AccountDetails/Breach/<topic>"
    // after the app header for a breached account. Without a name there is no page to report.
    if (!topicModel.topicName) return;
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData,
                                                siteCatalystPageName() + "/" + *topicModel.topicName,
                                                SiteCatalystTaggingHelper::ContextData{});
}

std::optional<std::string> AccountDetailsViewController::privacyLinkTitle() const {
    // The result is both the link's title and the sign that a policy can be opened: the header
    // cell receives it, and didClickViewPrivacyPolicy tests it. An account without a name
    // therefore has no link, even when a row holds an address.
    if (!selectedAccountDetails || !selectedAccountDetails->friendlyName) return std::nullopt;
    // Looks at the rows only; an address set on a section's header model would not be found.
    for (const auto& [index, section] : accountDisplayModels)
        for (const auto& row : section->rows)
            if (row->privacyUrl) return selectedAccountDetails->friendlyName;
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------------------------
// Table

std::shared_ptr<AccountDetailDisplayModel> AccountDetailsViewController::model(const ui::IndexPath& indexPath) const {
    // An unknown section or a row out of range gives null, which the callers turn into a blank
    // cell, an automatic height or an ignored tap.
    auto section = accountDisplayModels.find(indexPath.section);
    if (section == accountDisplayModels.end() || indexPath.row < 0 ||
        indexPath.row >= static_cast<int>(section->second->rows.size()))
        return nullptr;
    return section->second->rows[static_cast<std::size_t>(indexPath.row)];
}

int AccountDetailsViewController::numberOfSections(ui::TableView&) {
    // The count serves as the range of section numbers only because the map's keys run from 0
    // without gaps.
    return static_cast<int>(accountDisplayModels.size());
}

int AccountDetailsViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
    auto entry = accountDisplayModels.find(section);
    return entry == accountDisplayModels.end() ? 0 : static_cast<int>(entry->second->rows.size());
}

std::shared_ptr<ui::TableViewCell> AccountDetailsViewController::tableViewCellForRowAt(ui::TableView& table,
                                                                                       const ui::IndexPath& indexPath) {
    auto row = model(indexPath);
    // The table must get a cell for each row it asks about, so a row without a model or a type
    // becomes a blank one.
    if (!row || !row->displayType) return ui::TableViewCell::create();
    auto self = std::static_pointer_cast<AccountDetailsViewController>(shared_from_this());
    // The name whether or not a policy address exists, unlike privacyLinkTitle(), which the header
    // cell gets.
    const auto accountTitle = selectedAccountDetails ? selectedAccountDetails->friendlyName : std::nullopt;
    switch (*row->displayType) {
    case DisplayType::header: {
        auto cell = std::static_pointer_cast<AccountDetailHeaderTableViewCell>(
            table.dequeueReusableCell(ACCOUNT_DETAIL_HEADER_TABLE_VIEW_CELL, indexPath));
        cell->titleLabel->setText(row->headerTitle.value_or(""));
        return cell;
    }
    case DisplayType::privacyInfoHeader: {
        auto cell = std::static_pointer_cast<PolicyInfoHeaderTableViewCell>(
            table.dequeueReusableCell(POLICY_INFO_HEADER_TABLE_VIEW_CELL, indexPath));
        cell->setup(row, self, privacyLinkTitle());
        return cell;
    }
    case DisplayType::privacyCategoryInfo: {
        auto cell = std::static_pointer_cast<PrivacyCategoryContentTableViewCell>(
            table.dequeueReusableCell(PRIVACY_CATEGORY_CONTENT_TABLE_VIEW_CELL, indexPath));
        cell->setup(row, self, selectedCategory, accountTitle);
        return cell;
    }
    case DisplayType::noPrivacyInfo: {
        auto cell = std::static_pointer_cast<NoPrivacyInfoTableViewCell>(
            table.dequeueReusableCell(NO_PRIVACY_INFO_TABLE_VIEW_CELL, indexPath));
        cell->setUp(*row);
        return cell;
    }
    case DisplayType::whatYouCanDo: {
        auto cell = std::static_pointer_cast<AccountLearnMoreActionsCell>(
            table.dequeueReusableCell(ACCOUNT_LEARNMORE_ACTION_CELL_ID, indexPath));
        cell->setup(row->title.value_or(""));
        return cell;
    }
    // This type is drawn as a section header by tableViewViewForHeaderInSection, so as a row it
    // falls through to the blank cell. With no default case, the compiler can warn when a new
    // display type is not handled.
    case DisplayType::privacyCategoryHeader: break;
    }
    return ui::TableViewCell::create();
}

double AccountDetailsViewController::tableViewHeightForRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    if (!accountDisplayModels.count(indexPath.section)) return 0;
    auto row = model(indexPath);
    if (row && row->displayType == DisplayType::header) {
        // Layout gives the button a height of 44, so this row is 60 - 22 = 38 high; title rows
        // elsewhere, or without a breach, are 40. viewDidLayoutSubviews sizes the button before
        // the table for this reason too: the value is read from its frame.
        if (indexPath.section == 0 && hasBreach) return 60 - viewBreachDetailButton->frame().height() / 2;
        return 40;
    }
    return ui::TableView::automaticDimension;
}

std::shared_ptr<ui::View> AccountDetailsViewController::tableViewViewForHeaderInSection(ui::TableView& table,
                                                                                        int section) {
    auto entry = accountDisplayModels.find(section);
    // Other header models get no view here; titles such as DisplayType::header are drawn as rows
    // instead.
    if (entry == accountDisplayModels.end() || !entry->second->header ||
        entry->second->header->displayType != DisplayType::privacyCategoryHeader)
        return nullptr;
    // This cast is checked, unlike those for the rows, so a missing cell or one of another type
    // gives no header view.
    auto cell = std::dynamic_pointer_cast<PolicyHeaderCategoryTableViewCell>(
        table.dequeueReusableCell(POLICY_HEADER_CATEGORY_TABLE_VIEW_CELL));
    if (!cell) return nullptr;
    cell->setup(entry->second->header, std::static_pointer_cast<AccountDetailsViewController>(shared_from_this()),
                selectedCategory);
    return cell;
}

double AccountDetailsViewController::tableViewHeightForHeaderInSection(ui::TableView&, int section) {
    auto entry = accountDisplayModels.find(section);
    // The same test as in tableViewViewForHeaderInSection. The two must change together, or a
    // header would get a view without height or an empty band.
    if (entry == accountDisplayModels.end() || !entry->second->header ||
        entry->second->header->displayType != DisplayType::privacyCategoryHeader)
        return 0;
    return privacyCategoryHeaderHeight;
}

void AccountDetailsViewController::tableViewDidSelectRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    auto row = model(indexPath);
    if (!row || row->displayType != DisplayType::whatYouCanDo) return;
    auto topics = AppHelper::getWhatCanYouDoQuestionsInfo();
    // A packaged list shorter than the questions leaves the tap without a topic to open.
    if (!topics || indexPath.row >= static_cast<int>(topics->size())) return;
    // The row's place in its section is used as the topic's place in the list, so the question
    // rows and the topics must keep the same order.
    auto topic = (*topics)[static_cast<std::size_t>(indexPath.row)];
    if (!topic) return;
    // The tap is reported under this page's name first, then the topic opens, then the topic's
    // page view is sent. The two reports do not depend on the router.
    siteCalalystLearnMoreAction(*topic);
    if (router) router->navigateToLearningCenterTrackDetailsScene(topic, *topics, indexPath.row);
    trackWhatYouCanDoPageLoad(*topic);
}

void AccountDetailsViewController::scrollViewDidScroll(ui::ScrollView&) {
    // The gradient's bottom lies this constant above the page's bottom. At 0 it covers the page;
    // past the threshold the constant is the page height less navBarHeightConstant, which asks for
    // a gradient just navBarHeightConstant high. It switches in one step at headerHeightConstant,
    // with no values between, and the minimum height from loadView still holds.
    const double y = accountDetailsTableView->contentOffset().y;
    accountDetailsGradientBottomConstraint->setConstant(
        y >= headerHeightConstant ? view()->bounds().height() - navBarHeightConstant : 0);
}
