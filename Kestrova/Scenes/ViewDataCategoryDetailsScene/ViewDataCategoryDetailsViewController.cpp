/*
 * Shows one data category: a blue header above a table that lists breached accounts apart from the
 * others. viewDidLoad builds the table, fills the header and splits the accounts before it
 * attaches the data source, because the section numbers depend on that split. Section 0 is the
 * description; section 1 holds the breached accounts if there are some, otherwise the related
 * ones, and the table callbacks must agree on that test. The table is stretched to its full
 * content height inside an outer scroll view, so header and rows scroll as one page.
 */
#include "Kestrova/Scenes/ViewDataCategoryDetailsScene/ViewDataCategoryDetailsViewController.h"

#include <algorithm>
#include <cctype>

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/ViewDataCategoryDetailsScene/UIComponents/ViewDataCategoryCells.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/GeneratedImages.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
// Also the header's height until the first layout pass; layoutHeader lets it grow for a long
// description but not shrink below this.
constexpr double headerMinimumHeight = 250;
constexpr double navigationBarHeight = 44;
constexpr double pictureSide = 64;
// Has to equal the height SectionTitleHeaderView gives itself, as its title is placed from the
// bottom of that band.
constexpr double detailsSectionHeaderHeight = 70;
constexpr double accountRowHeight = 60;
constexpr double descriptionInset = 32;
// Layout passes the page makes for its table's rows to settle at their measured heights.
constexpr int layoutPasses = 4;

// Every word with its first letter in capitals and the others in lower case.
std::string titleCased(const std::string& text) {
    // Lowering everything first means the loop only has to raise first letters: "PERSONAL iD"
    // becomes "Personal Id".
    std::string out = platform::text::lowercased(text);
    bool wordStart = true;
    for (auto& c : out) {
        // The cast matters because isalpha is undefined for negative char values. A character that
        // is not a letter also uses up the word's start, so "401k plan" becomes "401k Plan".
        if (wordStart && std::isalpha(static_cast<unsigned char>(c))) c = static_cast<char>(std::toupper(c));
        wordStart = std::isspace(static_cast<unsigned char>(c)) != 0;
    }
    return out;
}

// The text and the picture of a category are filed under its first word ("Account Access" under "Account",
// "Personal ID" under "Personal"), so that every category, whatever its letter case, finds both.
std::string resourceStem(const std::string& category) { return titleCased(category.substr(0, category.find(' '))); }
}  // namespace

std::shared_ptr<ViewDataCategoryDetailsViewController> ViewDataCategoryDetailsViewController::getInstance() {
    return ui::Storyboard::named(VIEW_DATA_CATEGORY_CELL)
        ->instantiate<ViewDataCategoryDetailsViewController>(VIEW_DATA_CATEGORY_CELL_ID);
}

// The constructor is not called directly: the platform's factory makes the object and hands it
// back in a shared pointer, which viewDidLoad needs for shared_from_this.
std::shared_ptr<ViewDataCategoryDetailsViewController> ViewDataCategoryDetailsViewController::create() {
    return platform::Factory::make<ViewDataCategoryDetailsViewController>();
}

// Read once, at construction; both the header's layout and the outer scroll view's offset use this
// one value and so stay in step.
ViewDataCategoryDetailsViewController::ViewDataCategoryDetailsViewController()
    : statusBarHeight(ui::Application::shared().deviceProfile().statusBarHeight) {}

void ViewDataCategoryDetailsViewController::setup() {
    screen::wire<ViewDataCategoryDetailsInteractor, ViewDataCategoryDetailsPresenter, ViewDataCategoryDetailsRouter>(
        *this);
}

// Creates the fixed views with provisional frames; viewDidLayoutSubviews gives them their final
// ones. The table is not made here but in viewDidLoad, inside `dataTablesScrollView`.
void ViewDataCategoryDetailsViewController::loadView() {
    const auto screen = ui::Application::shared().deviceProfile().screenSize;
    auto root = ui::View::create(ui::Rect({0, 0}, screen));
    root->setBackgroundColor(ui::Color::whiteColor());
    setView(root);
    outerScrollView = ViewDataCategoryCustomScrollView::create(ui::Rect({0, 0}, screen));
    outerScrollView->alwaysBounceVertical = true;
    outerScrollView->setAccessibilityIdentifier("ViewDataCategoryOuterScrollView");
    root->addSubview(outerScrollView);
    outerScrollContainerView = ui::View::create();
    outerScrollView->addSubview(outerScrollContainerView);

    viewDataCategoryHeaderView = ui::View::create(ui::Rect(0, 0, screen.width, headerMinimumHeight));
    viewDataCategoryHeaderView->setClipsToBounds(true);
    viewDataCategoryHeaderView->setAccessibilityIdentifier("ViewDataCategoryHeader");
    outerScrollContainerView->addSubview(viewDataCategoryHeaderView);
    // Added to the header first, so that the picture and the labels added after it lie on top of
    // the gradient.
    headerGradient_ = ui::ImageView::create();
    headerGradient_->setContentMode(ui::ContentMode::scaleToFill);
    viewDataCategoryHeaderView->addSubview(headerGradient_);
    dataCategoryImageView = ui::ImageView::create();
    dataCategoryImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    dataCategoryImageView->setAccessibilityIdentifier("ViewDataCategoryPicture");
    viewDataCategoryHeaderView->addSubview(dataCategoryImageView);
    dataCategoryHeaderTitleLabel = ui::Label::create();
    dataCategoryHeaderTitleLabel->setAccessibilityIdentifier("ViewDataCategoryTitle");
    viewDataCategoryHeaderView->addSubview(dataCategoryHeaderTitleLabel);
    dataDescriptionLabel = ui::Label::create();
    dataDescriptionLabel->setNumberOfLines(0);
    dataDescriptionLabel->setAccessibilityIdentifier("ViewDataCategoryHeaderDescription");
    viewDataCategoryHeaderView->addSubview(dataDescriptionLabel);

    // Takes the screen below the header, for example 844 - 250 = 594; the lower bound of 0 keeps a
    // screen shorter than the header from giving a negative height. The table copies this size
    // when it is made.
    dataTablesScrollView = ui::ScrollView::create(
        ui::Rect(0, headerMinimumHeight, screen.width, std::max(0.0, screen.height - headerMinimumHeight)));
    // This view is resized to hold the whole table, so scrolling is left to the outer scroll view.
    dataTablesScrollView->isScrollEnabled = false;
    outerScrollContainerView->addSubview(dataTablesScrollView);
}

void ViewDataCategoryDetailsViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The order of these four calls matters at two points: the table must exist before it is used
    // below, and the breached accounts must be collected before they are taken out of the related
    // ones.
    setupViewDataTableView();
    intializeData();
    initializeBreachAccountIfNeeded();
    initializeUnbreachedAccountsBasedOnBreachedAccounts();
    auto& table = *viewDataCategoryTableView;
    // Both cell kinds are registered before the data source is attached, so the table cannot ask
    // for a row whose kind it does not know.
    table.registerCell(VIEW_CATEGORY_DATA_CELL_ID, [] {
        return ViewCategoryDataCell::fromNib(VIEW_CATEGORY_DATA_CELL_ID, AccountRowCell::Reuse::clearsMissingDetails);
    });
    table.registerCell(ACCOUNT_HEADER_CELL_ID, [] { return AccountHeaderCell::fromNib(ACCOUNT_HEADER_CELL_ID); });
    // shared_from_this works only on an object already held by a shared pointer, and so not in the
    // constructor.
    auto self = std::static_pointer_cast<ViewDataCategoryDetailsViewController>(shared_from_this());
    table.dataSource = self;
    table.setDelegate(self);
    dataTablesScrollView->scrollRectToVisible(
        {0, 0, outerScrollView->bounds().width(), dataTablesScrollView->bounds().height()}, true);
    // Puts the left bar item in place; the next line dereferences that item, so the two cannot
    // change places.
    setStandardBackArrow(*this, platform::bindWeak(this, &ViewDataCategoryDetailsViewController::backButtonTapped));
    navigationItem().leftBarButtonItem()->accessibilityIdentifier = "ViewDataCategoryBackButton";
}

void ViewDataCategoryDetailsViewController::setupViewDataTableView() {
    viewDataCategoryTableView = ViewDataCategoryCustomTableView::create(
        {0, 0, dataTablesScrollView->bounds().width(), dataTablesScrollView->bounds().height()});
    // The delegate's tableViewHeightForRowAt answers for each row, so in practice measuring
    // applies to the description row alone. The estimate stands in for a height not measured yet,
    // which is why the content height can change between layout passes.
    viewDataCategoryTableView->rowHeight = ui::TableView::automaticDimension;
    viewDataCategoryTableView->estimatedRowHeight = 300;
    viewDataCategoryTableView->bounces = false;
    viewDataCategoryTableView->alwaysBounceVertical = false;
    // Once laid out, the table is as tall as its content and has nothing left to scroll by itself;
    // with bouncing off, it does not pull against the outer scroll view either.
    viewDataCategoryTableView->isScrollEnabled = true;
    viewDataCategoryTableView->showsVerticalScrollIndicator = false;
    viewDataCategoryTableView->setAccessibilityIdentifier("ViewDataCategoryTable");
    dataTablesScrollView->addSubview(viewDataCategoryTableView);
}

// The title uses the whole name and the lookups use its first word: "Personal ID" gives the title
// "Personal Id Information", the text key "QK_Your_Personal" and the picture
// "Personal_Highlighteds". A name without a space is used whole.
void ViewDataCategoryDetailsViewController::intializeData() {
    const auto name = categoryName();
    headerGradient_->setImage(setBlueBackgroundGradient());
    setStyleAndText(*dataCategoryHeaderTitleLabel, ::Appearance::Style::corvaneBody, titleCased(name) + " Information",
                    0, ui::Color::whiteColor());
    setStyleAndText(*dataDescriptionLabel, ::Appearance::Style::corvaneFootnote,
                    localizedString("QK_Your_" + resourceStem(name), "Selected Account"), 0, ui::Color::whiteColor(),
                    ui::TextAlignment::center);
    dataCategoryImageView->setImage(ui::Image::named(resourceStem(name) + "_Highlighteds"));
}

// Copies the breached accounts in their given order and leaves the related list as it is. It
// appends without clearing, so a second run would list them twice.
void ViewDataCategoryDetailsViewController::initializeBreachAccountIfNeeded() {
    if (!relatedAccountsToDisplay) return;
    for (const auto& account : *relatedAccountsToDisplay)
        if (account && account->hasBreach(AccountManager::sharedInstance())) breachAccounts.push_back(account);
}

// Rebuilds the related list without the breached accounts, keeping its order: from A, B, C with B
// breached, `breachAccounts` holds B and this list keeps A and C. Accounts are compared by
// pointer, which works because the breached list holds the same shared pointers.
void ViewDataCategoryDetailsViewController::initializeUnbreachedAccountsBasedOnBreachedAccounts() {
    if (!relatedAccountsToDisplay) return;
    std::vector<std::shared_ptr<AccountModel>> unbreached;
    for (const auto& account : *relatedAccountsToDisplay)
        if (std::find(breachAccounts.begin(), breachAccounts.end(), account) == breachAccounts.end())
            unbreached.push_back(account);
    // The optional still holds a list even if that list is now empty, so "no accounts left" and
    // "no list given" stay distinct; both show no related rows.
    relatedAccountsToDisplay = std::move(unbreached);
}

void ViewDataCategoryDetailsViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto stack = navigationController()) {
        // The bar belongs to the whole stack, and a screen before this one may have hidden it; the
        // back arrow needs it visible.
        stack->setNavigationBarHidden(false, false);
        // The header's blue runs up behind the bar and the status bar.
        makeNavigationBarClear(*stack);
    }
}

void ViewDataCategoryDetailsViewController::viewWillDisappear(bool animated) {
    // Undoes the clear look set in viewWillAppear; without this the next screen on the stack would
    // inherit a transparent bar.
    if (auto stack = navigationController()) revertNavBarClearProps(*stack);
    ui::ViewController::viewWillDisappear(animated);
}

void ViewDataCategoryDetailsViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    // Comes first because layoutPage adds the header's height to the content and places the table
    // below it.
    layoutHeader();
    // The table is as tall as its content, and its rows measure themselves once they are laid out at that
    // height: lay out again until the content height holds still.
    for (int pass = 0; pass < layoutPasses; ++pass) {
        // If the height is unchanged after a pass, the frames just set already fit the content and
        // the loop can stop. If it keeps changing, the frames of the last permitted pass stand.
        const double before = viewDataCategoryTableView->contentSize().height;
        layoutPage();
        viewDataCategoryTableView->layoutIfNeeded();
        if (viewDataCategoryTableView->contentSize().height == before) break;
    }
}

// Sets the frames from the outside in, each from the one before: outer scroll view, container,
// tables view, table. Changing the order would size an inner view from an outdated outer one.
void ViewDataCategoryDetailsViewController::layoutPage() {
    const auto bounds = view()->bounds();
    const double bottomInset = view()->safeAreaInsets().bottom;
    // These views are positioned by frame, so each is switched to follow its frame before that
    // frame is set.
    outerScrollView->setTranslatesAutoresizingMaskIntoConstraints(true);
    // The view starts one status bar higher and grows by as much, so its lower edge stays put.
    // With bounds 844 high, a status bar of 47 and a bottom inset of 34 it starts at -47 and is
    // 857 high, ending at 810, just above the inset.
    outerScrollView->setFrame({0, -statusBarHeight, bounds.width(), bounds.height() + statusBarHeight - bottomInset});
    // The sum of header and table content: 250 + 900 gives a page 1150 high.
    outerScrollView->setContentSize(
        {outerScrollView->bounds().width(),
         viewDataCategoryHeaderView->frame().height() + viewDataCategoryTableView->contentSize().height});
    outerScrollContainerView->setTranslatesAutoresizingMaskIntoConstraints(true);
    outerScrollContainerView->setFrame({outerScrollContainerView->frame().origin, outerScrollView->contentSize()});
    dataTablesScrollView->setTranslatesAutoresizingMaskIntoConstraints(true);
    // Taking the header off again leaves the table's own content height: 1150 - 250 = 900. The
    // table receives this as its frame height.
    const double tablesHeight =
        outerScrollContainerView->bounds().height() - viewDataCategoryHeaderView->frame().height();
    dataTablesScrollView->setFrame({dataTablesScrollView->frame().origin.x, viewDataCategoryHeaderView->frame().maxY(),
                                    outerScrollView->frame().width(), tablesHeight});
    dataTablesScrollView->setContentSize({outerScrollView->frame().width(), tablesHeight});
    viewDataCategoryTableView->setTranslatesAutoresizingMaskIntoConstraints(true);
    viewDataCategoryTableView->setFrame(
        {0, 0, dataTablesScrollView->bounds().width(), dataTablesScrollView->bounds().height()});
}

void ViewDataCategoryDetailsViewController::layoutHeader() {
    // The header starts under the status bar and the clear navigation bar: its content begins below them.
    const double width = view()->bounds().width();
    // The status bar counts twice because the outer scroll view begins that much above the page's
    // view. At 47 the bars end at 2 * 47 + 44 = 138 in the header, which is 91 in the page's view.
    // The picture then starts at 142 and the title at 142 + 64 + 12 = 218.
    const double barsBottom = 2 * statusBarHeight + navigationBarHeight;
    const double pictureTop = barsBottom + 4;
    const double titleTop = pictureTop + pictureSide + 12;
    const double titleHeight = dataCategoryHeaderTitleLabel->sizeThatFits({width, 0}).height;
    // The label is made as wide as its text and then centred by its frame. A long title is held to
    // the width between the insets, 326 on a page 390 wide.
    const double titleWidth =
        std::min(width - 2 * descriptionInset, dataCategoryHeaderTitleLabel->sizeThatFits({0, 0}).width);
    const double descriptionTop = titleTop + titleHeight + 6;
    const double descriptionWidth = width - 2 * descriptionInset;
    const double descriptionHeight = dataDescriptionLabel->sizeThatFits({descriptionWidth, 0}).height;
    // With a title 20 high the description starts at 218 + 20 + 6 = 244; if it is 36 high, the
    // header needs 244 + 36 + 24 = 304 and outgrows the minimum of 250.
    const double height = std::max(headerMinimumHeight, descriptionTop + descriptionHeight + 24);
    viewDataCategoryHeaderView->setFrame({0, 0, width, height});
    headerGradient_->setFrame({0, 0, width, height});
    dataCategoryImageView->setFrame({(width - pictureSide) / 2, pictureTop, pictureSide, pictureSide});
    dataCategoryHeaderTitleLabel->setFrame({(width - titleWidth) / 2, titleTop, titleWidth, titleHeight});
    dataDescriptionLabel->setFrame({descriptionInset, descriptionTop, descriptionWidth, descriptionHeight});
}

void ViewDataCategoryDetailsViewController::backButtonTapped() { navigateToPreviousViewController(*this); }

// Heads the related accounts. For "Personal ID" the text ends in "PERSONAL ID INFORMATION", after
// the localized opening words.
std::string ViewDataCategoryDetailsViewController::accountsTitle() const {
    return localizedString("QK_Accounts_Header_Title", "ACCOUNTS COLLECTING") + " " +
           platform::text::uppercased(categoryName()) + " INFORMATION";
}

// Without breached accounts their section is dropped, not left empty, and the related accounts
// move up from section 2 to section 1.
int ViewDataCategoryDetailsViewController::numberOfSections(ui::TableView&) {
    return breachAccounts.empty() ? sectionsWithBreaches - 1 : sectionsWithBreaches;
}

int ViewDataCategoryDetailsViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
    // A missing list counts as 0, so the section then shows its header and no rows.
    const int related = relatedAccountsToDisplay ? static_cast<int>(relatedAccountsToDisplay->size()) : 0;
    if (section == 0) return 1;
    if (section == 1 && !breachAccounts.empty()) return static_cast<int>(breachAccounts.size());
    return related;
}

std::shared_ptr<ui::TableViewCell> ViewDataCategoryDetailsViewController::tableViewCellForRowAt(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        auto cell =
            std::dynamic_pointer_cast<AccountHeaderCell>(table.dequeueReusableCell(ACCOUNT_HEADER_CELL_ID, indexPath));
        // A dequeued cell of another kind is answered with a plain empty one, since the table must
        // be given a cell.
        if (!cell) return ui::TableViewCell::create();
        // The row and the page header look up the same key, so both show the same text for a
        // category, in different styles.
        setStyleAndText(*cell->accountDescriptionLabel, ::Appearance::Style::corvaneBody,
                        localizedString("QK_Your_" + resourceStem(categoryName()), "Selected Category"));
        return cell;
    }
    if (indexPath.section == 1 && !breachAccounts.empty()) return buildBreachedAccountsCell(indexPath.row);
    return buildViewDataCategoryCell(indexPath.row);
}

std::shared_ptr<ui::TableViewCell> ViewDataCategoryDetailsViewController::buildViewDataCategoryCell(int row) {
    auto cell = std::dynamic_pointer_cast<ViewCategoryDataCell>(
        viewDataCategoryTableView->dequeueReusableCell(VIEW_CATEGORY_DATA_CELL_ID));
    // Also covers a missing list, so the index below is reached only when there is a list to read.
    // The row itself is not checked: it must come from the count given in
    // tableViewNumberOfRowsInSection.
    if (!cell || !relatedAccountsToDisplay) return std::make_shared<ViewCategoryDataCell>();
    cell->loadContents(*(*relatedAccountsToDisplay)[static_cast<std::size_t>(row)], hasBreach);
    return cell;
}

std::shared_ptr<ui::TableViewCell> ViewDataCategoryDetailsViewController::buildBreachedAccountsCell(int row) {
    auto cell = std::dynamic_pointer_cast<ViewCategoryDataCell>(
        viewDataCategoryTableView->dequeueReusableCell(VIEW_CATEGORY_DATA_CELL_ID));
    if (!cell) return std::make_shared<ViewCategoryDataCell>();
    // The row indexes the breached list directly, which holds because this is called only for
    // section 1 while that list has entries.
    cell->loadContents(*breachAccounts[static_cast<std::size_t>(row)], hasBreach);
    return cell;
}

double ViewDataCategoryDetailsViewController::tableViewHeightForRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    // The description row is measured by AccountHeaderCell::sizeThatFits since its text varies in
    // length; account rows have a fixed height.
    return indexPath.section == 0 ? ui::TableView::automaticDimension : accountRowHeight;
}

double ViewDataCategoryDetailsViewController::tableViewHeightForHeaderInSection(ui::TableView&, int) {
    return detailsSectionHeaderHeight;
}

std::shared_ptr<ui::View> ViewDataCategoryDetailsViewController::tableViewViewForHeaderInSection(ui::TableView&,
                                                                                                 int section) {
    // A new header is made for each request; none is kept or reused.
    auto header = SectionTitleHeaderView::instanceFromNib();
    if (section == 0) {
        header->loadContents(localizedString("QK_Description_Header_Title", "WHAT DOES THAT MEAN FOR YOU"));
    } else if (section == 1 && !breachAccounts.empty()) {
        header->loadContents(localizedString("QK_Breach_Header_Title", "BREACHES and DETAILS"));
    } else {
        header->loadContents(accountsTitle());
    }
    return header;
}

void ViewDataCategoryDetailsViewController::tableViewDidSelectRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    std::shared_ptr<AccountModel> account;
    // Returns null for a row outside the list, so a tap that no longer matches the data opens
    // nothing.
    const auto pick = [](const std::vector<std::shared_ptr<AccountModel>>& list, int row) {
        return row >= 0 && row < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(row)] : nullptr;
    };
    // Section 0 matches neither branch, so a tap on the description leaves `account` null. With no
    // breached accounts, section 1 falls to the second branch and picks from the related list.
    if (indexPath.section == 1 && !breachAccounts.empty()) {
        account = pick(breachAccounts, indexPath.row);
    } else if (indexPath.section >= 1 && relatedAccountsToDisplay) {
        account = pick(*relatedAccountsToDisplay, indexPath.row);
    }
    if (account && router) router->navigateToAccountDetailsWithSelectedAccount(account);
}
