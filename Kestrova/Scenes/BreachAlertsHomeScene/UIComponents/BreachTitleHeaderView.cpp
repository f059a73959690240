/*
 * Shows one label that rests on the bottom of the content area and grows upward with its text.
 * fromNib makes the views, loadView sets the name and layoutSubviews measures it; the last two use
 * the views unchecked, so fromNib has to come first.
 */
#include "Kestrova/Scenes/BreachAlertsHomeScene/UIComponents/BreachTitleHeaderView.h"

#include <algorithm>

#include "Kestrova/UI/Extensions/LabelExtensions.h"

namespace {
constexpr double titleInset = 24;
// The page sits under the clear navigation bar; its content starts below it.
constexpr double titleContentTop = 64;
constexpr double titleBottomSpace = 36;
}  // namespace

std::shared_ptr<BreachTitleHeaderView> BreachTitleHeaderView::fromNib() {
    auto page = std::make_shared<BreachTitleHeaderView>();
    page->loadNib();
    return page;
}

BreachTitleHeaderView::BreachTitleHeaderView(const ui::Rect& frame) : ui::View(frame) {}

void BreachTitleHeaderView::loadNib() {
    containerView_ = ui::View::create();
    breachName_ = ui::Label::create();
    breachName_->setNumberOfLines(3);
    breachName_->setLineBreakMode(ui::LineBreakMode::byTruncatingTail);
    breachName_->setAccessibilityIdentifier("BreachAlertTitle");
    containerView_->addSubview(breachName_);
    addSubview(containerView_);
}

void BreachTitleHeaderView::loadView(const std::string& breachTitle) {
    setStyleAndText(*breachName_, Appearance::Style::corvaneTitle2, breachTitle, 0, ui::Color::whiteColor());
    // The label's height and position depend on the text, so a new name needs a new layout even
    // when the page's frame stays the same.
    setNeedsLayout();
}

void BreachTitleHeaderView::layoutSubviews() {
    ui::View::layoutSubviews();
    auto area = bounds();
    containerView_->setFrame({titleInset, titleContentTop, std::max(0.0, area.width() - 2 * titleInset),
                              std::max(0.0, area.height() - titleContentTop - titleBottomSpace)});
    double width = containerView_->bounds().width();
    // In a 160-point container, a name measuring 60 starts at y 100; one measuring 200 is cut to
    // 160 and starts at 0, so it cannot rise above the container.
    double height = std::min(containerView_->bounds().height(), breachName_->sizeThatFits({width, 0}).height);
    // The name rests on the bottom of the content area, above the page dots.
    breachName_->setFrame({0, containerView_->bounds().height() - height, width, height});
}
