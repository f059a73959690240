/*
 * Keeps two pages side by side in a paging scroll view, with a row of dots over them. fromNib
 * makes the scroll view and the dots, the first loadContents makes the pages, and later loads only
 * change their texts. Both that first load and layoutSubviews position the pages through
 * placePages, which also keeps each gradient the size of its page. When a swipe comes to rest, the
 * scroll offset decides which dot is lit.
 */
#include "Kestrova/Scenes/BreachAlertsHomeScene/UIComponents/BreachHeaderCell.h"

#include <cmath>

#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Platform/Core/Object.h"
#include "Platform/UI/App/Application.h"

namespace {
constexpr double dotsHeight = 28;
const ui::Color gradientTop = ui::Color::rgba(20 / 255.0, 9 / 255.0, 65 / 255.0, 1);
const ui::Color gradientBottom = ui::Color::rgba(115 / 255.0, 5 / 255.0, 38 / 255.0, 1);
}  // namespace

std::shared_ptr<BreachHeaderCell> BreachHeaderCell::fromNib(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<BreachHeaderCell>(reuseIdentifier);
    cell->loadNib();
    return cell;
}

BreachHeaderCell::BreachHeaderCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)),
      screenWidth(ui::Application::shared().deviceProfile().screenSize.width) {}

void BreachHeaderCell::loadNib() {
    selectionStyle = SelectionStyle::none;
    setAccessibilityIdentifier("BreachAlertHeader");
    setBackgroundColor(gradientTop);
    breachHeaderScrollView_ = ui::ScrollView::create();
    breachHeaderScrollView_->isPagingEnabled = true;
    breachHeaderScrollView_->showsHorizontalScrollIndicator = false;
    breachHeaderScrollView_->showsVerticalScrollIndicator = false;
    breachHeaderScrollView_->alwaysBounceVertical = false;
    breachHeaderScrollView_->setAccessibilityIdentifier("BreachAlertPager");
    pageControl_ = ui::PageControl::create();
    pageControl_->pageIndicatorTintColor = ui::Color::white(1, 0.4);
    pageControl_->currentPageIndicatorTintColor = ui::Color::whiteColor();
    // The dots only show where the user is; the pages move by swiping alone.
    pageControl_->setUserInteractionEnabled(false);
    pageControl_->setAccessibilityIdentifier("BreachAlertPageControl");
    contentView()->addSubview(breachHeaderScrollView_);
    contentView()->addSubview(pageControl_);
}

void BreachHeaderCell::loadContents(const std::string& title, const std::string& breachedDate,
                                    const std::string& verifiedDate, std::int64_t impactedAccountsCount) {
    breachHeaderScrollView_->delegate = platform::weakSelf(this);
    // Any pending layout has to run first, because placePages reads the scroll view's size to give
    // the new pages theirs.
    layoutIfNeeded();
    // The pages are made once per cell; a reused cell shows the new breach on the same two pages.
    if (!titlePage_) {
        titlePage_ = BreachTitleHeaderView::fromNib();
        detailsPage_ = BreachDetailsHeaderView::fromNib();
        // Must come before backgroundWithGradient, which lays the gradient at the size the page
        // has at that moment.
        placePages();
        backgroundWithGradient(*titlePage_, gradientTop, gradientBottom);
        backgroundWithGradient(*detailsPage_, gradientTop, gradientBottom);
        breachHeaderScrollView_->addSubview(titlePage_);
        breachHeaderScrollView_->addSubview(detailsPage_);
    }
    titlePage_->loadView(title);
    detailsPage_->loadContents(breachedDate, verifiedDate, std::to_string(impactedAccountsCount));
    // Two screen widths give the sideways range; a content height of 0 leaves nothing to scroll
    // vertically.
    breachHeaderScrollView_->setContentSize({2 * screenWidth, 0});
    pageControl_->setNumberOfPages(2);
    pageControl_->setCurrentPage(0);
}

void BreachHeaderCell::placePages() {
    auto size = breachHeaderScrollView_->bounds().size;
    const std::pair<ui::View*, double> pages[] = {{titlePage_.get(), 0}, {detailsPage_.get(), screenWidth}};
    for (auto [page, x] : pages) {
        // Layout can run before the first loadContents, when both pages are still null.
        if (!page) continue;
        page->setFrame({x, 0, size.width, size.height});
        // The gradient was laid at the page's size when it was made, before the row had its height.
        if (auto gradient = page->layer().sublayerNamed(GRADIENT_LAYER_MARK)) gradient->frame = page->bounds();
    }
}

void BreachHeaderCell::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    double x = scrollView.contentOffset().x;
    // Picks the nearest page. With a width of 390, offset 0 gives floor(-0.5) + 1 = 0 and offset
    // 390 gives floor(0.5) + 1 = 1; the switch falls at 195. The floor matters: a bare cast would
    // turn -0.5 into 0 and light the second dot on the first page.
    pageControl_->setCurrentPage(static_cast<int>(std::floor((x - screenWidth / 2) / screenWidth)) + 1);
}

void BreachHeaderCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // A cell made by the constructor alone has no subviews. The page control is created together
    // with the scroll view, so this one check covers both.
    if (!breachHeaderScrollView_) return;
    auto bounds = contentView()->bounds();
    breachHeaderScrollView_->setFrame({0, 0, bounds.width(), bounds.height()});
    // The dots are 20 high with 8 points free below them: in a 260-point row they run from 232 to
    // 252.
    pageControl_->setFrame({0, bounds.height() - dotsHeight, bounds.width(), dotsHeight - 8});
    placePages();
}
