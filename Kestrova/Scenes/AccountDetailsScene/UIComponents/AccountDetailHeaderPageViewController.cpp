/*
 * Feeds a pager with two instances of one content controller, told apart by contentToShow: one
 * shows the name half of its view, the other the mailbox half. The pager becomes its own data
 * source when its view loads, builds the two pages, and from then on answers requests for a
 * neighbour by position in that list. The pages hold no account of their own but look it up
 * through their parent while their view loads. So the order matters: account on the pager, content
 * on the page, then the views.
 */
#include "Kestrova/Scenes/AccountDetailsScene/UIComponents/AccountDetailHeaderPageViewController.h"

#include <algorithm>
#include <cmath>

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Kestrova/Core/Models/AccountModelExtensions.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
// Diameter of the icon's disc. With the inset below taken off both sides, the glyph gets 72 - 2 *
// 16 = 40.
constexpr double iconSize = 72;
constexpr double iconInset = 16;
}  // namespace

// The result becomes part of each page's accessibility identifier, so renaming a value here
// changes what a page is found by.
std::string toString(AccountDetailPageContentViewController::PageContent content) {
    return content == AccountDetailPageContentViewController::PageContent::accountNameContent ? "accountNameContent"
                                                                                              : "accountInfoContent";
}

std::shared_ptr<AccountDetailHeaderPageViewController> AccountDetailHeaderPageViewController::create() {
    return platform::Factory::make<AccountDetailHeaderPageViewController>();
}

void AccountDetailHeaderPageViewController::viewDidLoad() {
    ui::PageViewController::viewDidLoad();
    // shared_from_this needs a shared_ptr that already owns the pager, so this step cannot move
    // into the constructor.
    dataSource = std::static_pointer_cast<AccountDetailHeaderPageViewController>(shared_from_this());
    view()->setBackgroundColor(ui::Color::clearColor());
    view()->setAccessibilityIdentifier("AccountDetailsHeaderPager");
    configurePages();
}

// Appends to pages without clearing it, so it must run once per pager. The order of the two calls
// fixes the indexes the delegate receives: 0 for the name page, 1 for the mailbox page.
void AccountDetailHeaderPageViewController::configurePages() {
    pages.push_back(AccountDetailPageContentViewController::getInstance(
        AccountDetailPageContentViewController::PageContent::accountNameContent));
    pages.push_back(AccountDetailPageContentViewController::getInstance(
        AccountDetailPageContentViewController::PageContent::accountInfoContent));
    if (!pages.empty()) setViewControllers({pages.front()}, NavigationDirection::forward, true);
}

// Finds the page by address and steps from there. From page 0 a step of 1 reports 1 and returns
// the second page; from page 1 the same step reports 2 and returns null. A page that is not in the
// list returns null and reports nothing.
std::shared_ptr<ui::ViewController> AccountDetailHeaderPageViewController::neighbour(ui::ViewController& page,
                                                                                     int step) {
    int position = -1;
    for (std::size_t index = 0; index < pages.size(); ++index)
        if (pages[index].get() == &page) position = static_cast<int>(index);
    if (position < 0) return nullptr;
    const int next = position + step;
    // Reported before the range check: the receiver pins the index.
    if (auto delegate = accountPageDelegate.lock()) delegate->didSwipePage(next);
    // Null means there is no page on that side; the list does not wrap round.
    if (next < 0 || next >= static_cast<int>(pages.size())) return nullptr;
    return pages[static_cast<std::size_t>(next)];
}

std::shared_ptr<ui::ViewController> AccountDetailHeaderPageViewController::pageViewControllerViewControllerBefore(
    ui::PageViewController&, ui::ViewController& page) {
    return neighbour(page, -1);
}

std::shared_ptr<ui::ViewController> AccountDetailHeaderPageViewController::pageViewControllerViewControllerAfter(
    ui::PageViewController&, ui::ViewController& page) {
    return neighbour(page, 1);
}

std::shared_ptr<AccountDetailPageContentViewController> AccountDetailPageContentViewController::getInstance(
    PageContent pageContent) {
    auto page = ui::Storyboard::named(ACCOUNT_DETAIL_STORYBOARD_NAME)
                    ->instantiate<AccountDetailPageContentViewController>(ACCOUNT_DETAIL_PAGE_CONTENT_ID);
    // Must be set before anything loads the page's view, because viewDidLoad reads it with
    // value(), which throws on an empty optional.
    page->contentToShow = pageContent;
    return page;
}

// Leaves contentToShow empty, so the caller has to fill it before the view loads.
std::shared_ptr<AccountDetailPageContentViewController> AccountDetailPageContentViewController::create() {
    return platform::Factory::make<AccountDetailPageContentViewController>();
}

// The cast gives null both for a page without a parent and for one whose parent is not this pager.
// The account is looked up on each call, not kept in the page.
std::shared_ptr<AccountModel> AccountDetailPageContentViewController::selectedAccount() const {
    auto pager = std::dynamic_pointer_cast<AccountDetailHeaderPageViewController>(parent());
    return pager ? pager->selectedAccount : nullptr;
}

// Both halves are built whichever content the page shows; viewDidLoad then hides one. Frames are
// left to viewDidLayoutSubviews.
void AccountDetailPageContentViewController::loadView() {
    auto root = ui::View::create();
    setView(root);

    accountNameContentView = ui::View::create();
    categoryImageContainerView = ui::View::create();
    categoryImageContainerView->setBackgroundColor(ui::Color::whiteColor());
    categoryImageView = ui::ImageView::create();
    categoryImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    categoryImageView->setAccessibilityIdentifier("AccountDetailsHeaderIcon");
    nameLabel = ui::Label::create();
    nameLabel->setAccessibilityIdentifier("AccountDetailsHeaderName");
    nameLabel->setTextAlignment(ui::TextAlignment::center);
    categoryImageContainerView->addSubview(categoryImageView);
    accountNameContentView->addSubview(categoryImageContainerView);
    accountNameContentView->addSubview(nameLabel);

    accountInfoContentView = ui::View::create();
    emailLabel = ui::Label::create();
    emailLabel->setFont(appFont(DefaultFont::medium, 17));
    emailLabel->setTextColor(ui::Color::whiteColor());
    emailLabel->setTextAlignment(ui::TextAlignment::center);
    emailLabel->setAccessibilityIdentifier("AccountDetailsHeaderEmail");
    categoryLabel = ui::Label::create();
    categoryLabel->setFont(appFont(DefaultFont::regular, 14));
    categoryLabel->setTextColor(ui::Color::whiteColor().withAlphaComponent(0.75));
    categoryLabel->setTextAlignment(ui::TextAlignment::center);
    categoryLabel->setAccessibilityIdentifier("AccountDetailsHeaderCategory");
    accountInfoContentView->addSubview(emailLabel);
    accountInfoContentView->addSubview(categoryLabel);

    root->addSubview(accountNameContentView);
    root->addSubview(accountInfoContentView);
}

void AccountDetailPageContentViewController::viewDidLayoutSubviews() {
    const auto bounds = view()->bounds();
    accountNameContentView->setFrame(bounds);
    accountInfoContentView->setFrame(bounds);
    const double width = bounds.width();
    const double nameHeight = 34;
    // Centres the icon, a gap of 12 and the name as one block. In a height of 200, top is (200 -
    // 72 - 12 - 34) / 2 = 41 and the name starts at 125. Below a height of 118 the block stays at
    // 0 and runs past the lower edge.
    const double top = std::max(0.0, (bounds.height() - iconSize - 12 - nameHeight) / 2);
    categoryImageContainerView->setFrame({(width - iconSize) / 2, top, iconSize, iconSize});
    // Relative to the disc, the glyph's superview, and not to the page.
    categoryImageView->setFrame({iconInset, iconInset, iconSize - 2 * iconInset, iconSize - 2 * iconInset});
    // Each one-line label is as wide as its text (at most the page's width less the margins) and centred under the
    // icon: a short text stays in the middle whatever the text layout makes of a wide one-line box.
    const auto centred = [width](ui::Label& label, double y, double height) {
        const double room = std::max(0.0, width - 32);
        // Rounded up so that a fractional width does not cut the text. In a width of 320, room is
        // 288; a text 100.4 wide gets 101 and starts at 109.5.
        const double textWidth = std::min(room, std::ceil(label.sizeThatFits({room, height}).width));
        label.setFrame({(width - textWidth) / 2, y, textWidth, height});
    };
    centred(*nameLabel, top + iconSize + 12, nameHeight);
    // The two lines straddle the middle: the mailbox ends 4 above it and the category starts 2
    // below, a gap of 6.
    centred(*emailLabel, bounds.height() / 2 - 30, 26);
    centred(*categoryLabel, bounds.height() / 2 + 2, 22);
    // Repeated here because the disc has its frame only now; the call in viewDidLoad comes before
    // this layout.
    makeCircle(*categoryImageContainerView);
}

void AccountDetailPageContentViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::clearColor());
    view()->setAccessibilityIdentifier("AccountDetailsHeaderPage_" + toString(contentToShow.value()));
    makeCircle(*categoryImageContainerView);
    const bool showsName = contentToShow == PageContent::accountNameContent;
    accountNameContentView->setHidden(!showsName);
    accountInfoContentView->setHidden(showsName);
    // Both halves are filled, the hidden one too. This happens once, at load, so an account set on
    // the pager later does not reach the labels from here.
    setupAccountNameView();
    setupAccountInfoView();
}

void AccountDetailPageContentViewController::setupAccountNameView() {
    auto account = selectedAccount();
    setStyleAndText(*nameLabel, ::Appearance::Style::corvaneTitle1,
                    account && account->friendlyName ? *account->friendlyName : std::string(), 0,
                    ui::Color::whiteColor(), ui::TextAlignment::center);
    auto pager = std::dynamic_pointer_cast<AccountDetailHeaderPageViewController>(parent());
    if (!pager) return;
    // A breach takes precedence over the category, so a breached account shows the warning icon
    // even when its category is known. With neither, the disc keeps the white background from
    // loadView and no image.
    if (pager->selectedAccount && pager->selectedAccount->hasBreach(AccountManager::sharedInstance())) {
        categoryImageView->setImage(ui::Image::named("exclamationRed"));
        categoryImageContainerView->setBackgroundColor(ui::Color::whiteColor());
    } else if (auto category = account ? accountType(*account) : std::nullopt) {
        // The category glyphs are white: they sit on a lighter disc of the header's own colour.
        categoryImageView->setImage(ui::Image::named(markerImageName(*category)));
        categoryImageContainerView->setBackgroundColor(ui::Color::whiteColor().withAlphaComponent(0.2));
    }
}

// A missing account, mailbox or category empties the label concerned and leaves the other as it
// is.
void AccountDetailPageContentViewController::setupAccountInfoView() {
    auto account = selectedAccount();
    emailLabel->setText(account && account->emailAccount ? *account->emailAccount : std::string());
    const auto category = account ? accountType(*account) : std::nullopt;
    categoryLabel->setText(category ? ::title(*category) : std::string());
}
