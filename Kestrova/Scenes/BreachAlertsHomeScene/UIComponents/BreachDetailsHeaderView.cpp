/*
 * Builds and lays out three heading-and-value pairs for one page of the breach header. fromNib
 * creates the views and gives the headings their localized text; loadContents then writes the
 * three value strings and can run again with new ones. Layout is plain arithmetic on the page's
 * bounds with fixed label heights, so it does not depend on the texts.
 */
#include "Kestrova/Scenes/BreachAlertsHomeScene/UIComponents/BreachDetailsHeaderView.h"

#include <algorithm>

#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"

namespace {
constexpr double headerInset = 24;
constexpr double contentTop = 64;
// BreachHeaderCell starts its dots 28 points above the bottom edge, so 36 points here leave 8
// points clear between the last value and the dots.
constexpr double bottomSpace = 36;
constexpr double headerHeadingHeight = 14;
constexpr double valueHeight = 20;
constexpr double rowGap = 12;
const ui::Color headerHeadingColor = ui::Color::white(1, 0.6);

std::shared_ptr<ui::Label> heading(const std::string& key) {
    auto label = ui::Label::create();
    setStyleAndText(*label, Appearance::Style::corvaneCaption1, localizedString(key), 0.5, headerHeadingColor);
    return label;
}

std::shared_ptr<ui::Label> value(const std::string& identifier) {
    auto label = ui::Label::create();
    label->setAccessibilityIdentifier(identifier);
    return label;
}
}  // namespace

// loadNib is reached only from here, and loadContents and layoutSubviews use the child views
// without a null check, so get a page from this function rather than from the constructor alone.
std::shared_ptr<BreachDetailsHeaderView> BreachDetailsHeaderView::fromNib() {
    auto page = std::make_shared<BreachDetailsHeaderView>();
    page->loadNib();
    return page;
}

BreachDetailsHeaderView::BreachDetailsHeaderView(const ui::Rect& frame) : ui::View(frame) {}

void BreachDetailsHeaderView::loadNib() {
    containerView_ = ui::View::create();
    breachedLabel_ = heading("QK_BreachDetails_Breached");
    breachedDateLabel_ = value("BreachAlertBreachedDate");
    verifiedSubHeadingLabel_ = heading("QK_BreachDetails_Verified");
    verifiedDateLabel_ = value("BreachAlertVerifiedDate");
    impactedAccountsHeadingLabel_ = heading("QK_BreachDetails_ImpactedAccounts");
    impactedAccountsCountLabel_ = value("BreachAlertImpactedAccounts");
    for (const auto& label : {breachedLabel_, breachedDateLabel_, verifiedSubHeadingLabel_, verifiedDateLabel_,
                              impactedAccountsHeadingLabel_, impactedAccountsCountLabel_})
        containerView_->addSubview(label);
    addSubview(containerView_);
}

void BreachDetailsHeaderView::loadContents(const std::string& breachedDate, const std::string& verifiedDate,
                                           const std::string& impactedAccountsCount) {
    setStyleAndText(*breachedDateLabel_, Appearance::Style::corvaneFootnote, breachedDate, 0, ui::Color::whiteColor());
    setStyleAndText(*verifiedDateLabel_, Appearance::Style::corvaneFootnote, verifiedDate, 0, ui::Color::whiteColor());
    setStyleAndText(*impactedAccountsCountLabel_, Appearance::Style::corvaneFootnote, impactedAccountsCount, 0,
                    ui::Color::whiteColor());
}

void BreachDetailsHeaderView::layoutSubviews() {
    ui::View::layoutSubviews();
    auto area = bounds();
    // The max calls keep the size from going negative while the page is smaller than its margins,
    // as with the default empty frame.
    containerView_->setFrame({headerInset, contentTop, std::max(0.0, area.width() - 2 * headerInset),
                              std::max(0.0, area.height() - contentTop - bottomSpace)});
    double width = containerView_->bounds().width();
    // The dates side by side, the count below them, all resting on the bottom of the content area.
    double rowHeight = headerHeadingHeight + 4 + valueHeight;
    // The two rows are measured back from the bottom. On a 260-point page the container is 160
    // high and a row is 14 + 4 + 20 = 38, so y is 160 - 88 = 72; the second row starts at 122 and
    // its value ends at 160.
    double y = containerView_->bounds().height() - (2 * rowHeight + rowGap);
    double half = width / 2;
    // The left column gives up 8 points as a gap between the dates: with a width of 342, it is 163
    // wide and the right column starts at 171.
    breachedLabel_->setFrame({0, y, half - 8, headerHeadingHeight});
    breachedDateLabel_->setFrame({0, y + headerHeadingHeight + 4, half - 8, valueHeight});
    verifiedSubHeadingLabel_->setFrame({half, y, half, headerHeadingHeight});
    verifiedDateLabel_->setFrame({half, y + headerHeadingHeight + 4, half, valueHeight});
    y += rowHeight + rowGap;
    impactedAccountsHeadingLabel_->setFrame({0, y, width, headerHeadingHeight});
    impactedAccountsCountLabel_->setFrame({0, y + headerHeadingHeight + 4, width, valueHeight});
}
