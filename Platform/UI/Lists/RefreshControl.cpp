/*
 * Shows a spinner above a scroll view's content, fading it in as the content is pulled down and
 * starting a refresh once the pull is long enough. The scroll view drives it: each offset change
 * goes to scrollViewDidScroll, and the end of a drag to scrollViewWillEndDragging, which makes
 * room by enlarging the top inset. That room is recorded in addedInset_, so endRefreshing or
 * detach takes back exactly what was added.
 */
#include "Platform/UI/Lists/RefreshControl.h"

#include <algorithm>

#include "Platform/UI/Views/ActivityIndicator.h"
#include "Platform/UI/Lists/ScrollView.h"

namespace ui {

std::shared_ptr<RefreshControl> RefreshControl::create() {
    auto control = std::make_shared<RefreshControl>();
    // The constructor leaves spinner_ null and layout dereferences it, so controls must come from
    // create.
    control->setup();
    return control;
}

RefreshControl::RefreshControl() : Control(Rect{0, 0, 0, height}) {}

void RefreshControl::setup() {
    spinner_ = ActivityIndicator::create();
    // A stopped spinner has to stay drawable, since the pull fades it in through alpha before it
    // spins.
    spinner_->hidesWhenStopped = false;
    spinner_->setAlpha(0);
    addSubview(spinner_);
}

void RefreshControl::layoutSubviews() {
    Control::layoutSubviews();
    spinner_->sizeToFit();
    spinner_->setCenter({bounds().midX(), bounds().midY()});
}

double RefreshControl::baseInsetTop(const ScrollView& scrollView) const {
    return scrollView.adjustedContentInset().top - addedInset_;
}

void RefreshControl::attach(ScrollView& scrollView) {
    if (auto previous = scrollView_.lock(); previous && previous.get() != &scrollView)
        previous->setRefreshControl(nullptr);
    scrollView_ = platform::weakSelf(&scrollView);
    // Behind the content, so rows pulled down slide over nothing but the spinner's space.
    scrollView.insertSubview(platform::strongSelf(this), 0);
    scrollView.setNeedsLayout();
}

void RefreshControl::detach() {
    auto keep = platform::strongSelf(this);
    if (auto scrollView = scrollView_.lock(); scrollView && addedInset_ != 0) {
        EdgeInsets insets = scrollView->contentInset();
        insets.top -= addedInset_;
        scrollView->setContentInset(insets);
    }
    addedInset_ = 0;
    removeFromSuperview();
    scrollView_.reset();
}

void RefreshControl::setRefreshing(bool refreshing) {
    refreshing_ = refreshing;
    if (refreshing) {
        spinner_->setAlpha(1);
        spinner_->startAnimating();
    } else {
        spinner_->stopAnimating();
        spinner_->setAlpha(0);
    }
}

void RefreshControl::scrollViewDidScroll(ScrollView& scrollView) {
    auto keep = platform::strongSelf(this);
    // With a base inset of 20, an offset of -60 gives a pull of 40 and alpha 0.5; -100 gives 80
    // and triggers.
    if (!scrollView.isDragging()) triggeredThisDrag_ = false;
    // How far the content's top has been pulled below where it rests.
    double pulled = -baseInsetTop(scrollView) - scrollView.contentOffset().y;
    if (refreshing_) return;
    spinner_->setAlpha(std::clamp(pulled / triggerDistance, 0.0, 1.0));
    if (scrollView.isDragging() && !triggeredThisDrag_ && pulled >= triggerDistance) {
        // Set before the actions run, so a handler that ends the refresh at once cannot let the
        // same pull start another.
        triggeredThisDrag_ = true;
        setRefreshing(true);
        sendActions(ControlEvent::valueChanged);
    }
}

void RefreshControl::scrollViewWillEndDragging(ScrollView& scrollView) {
    triggeredThisDrag_ = false;
    // A non-zero addedInset_ means the room already exists, so further drags during one refresh
    // don't add it again.
    if (!refreshing_ || addedInset_ != 0) return;
    addedInset_ = height;
    EdgeInsets insets = scrollView.contentInset();
    insets.top += height;
    scrollView.setContentInset(insets);
}

void RefreshControl::beginRefreshing() {
    if (refreshing_) return;
    setRefreshing(true);
    auto scrollView = scrollView_.lock();
    // While the finger is down the room is made when it lifts.
    if (scrollView && !scrollView->isDragging()) scrollViewWillEndDragging(*scrollView);
}

void RefreshControl::endRefreshing() {
    if (!refreshing_) return;
    auto keep = platform::strongSelf(this);
    setRefreshing(false);
    auto scrollView = scrollView_.lock();
    // Ending before the finger lifts finds no inset added, so there is nothing to give back.
    if (!scrollView || addedInset_ == 0) return;
    EdgeInsets insets = scrollView->contentInset();
    insets.top -= addedInset_;
    addedInset_ = 0;
    scrollView->setContentInset(insets);
    Point offset = scrollView->contentOffset();
    double top = scrollView->minimumContentOffset().y;
    // Content scrolled further down stays put, and a drag in progress settles on release.
    if (!scrollView->isDragging() && offset.y < top) scrollView->setContentOffset({offset.x, top}, true);
}

}  // namespace ui
