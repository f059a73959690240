/*
 * Builds a header at screen width and 48 points high, with its title placed by constraints.
 * `instanceFromNib` creates and pins the label and stores weak handles to it and to two
 * constraints; `loadSectionHeader` later locks the label to set its text.
 */
#include "Kestrova/UI/GlobalViews/QKLabelViewSectionHeader.h"

#include "Platform/UI/App/Application.h"

namespace {
constexpr double headerHeight = 48;
constexpr double leadingSpace = 24;
constexpr double topSpace = 20;
}  // namespace

QKLabelViewSectionHeader::QKLabelViewSectionHeader(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<QKLabelViewSectionHeader> QKLabelViewSectionHeader::instanceFromNib() {
    double width = ui::Application::shared().deviceProfile().screenSize.width;
    auto header = std::make_shared<QKLabelViewSectionHeader>(ui::Rect{0, 0, width, headerHeight});
    auto title = ui::Label::create();
    // Zero means no line limit, so a long title wraps.
    title->setNumberOfLines(0);
    title->setTranslatesAutoresizingMaskIntoConstraints(false);
    header->addSubview(title);
    auto leading = title->leadingAnchor().constraintEqualTo(header->leadingAnchor(), leadingSpace);
    auto top = title->topAnchor().constraintEqualTo(header->topAnchor(), topSpace);
    // The trailing side is only a limit: a short title keeps its own width, and a long one stops
    // 24 points before the edge.
    ui::LayoutConstraint::activate(
        {leading, top, title->trailingAnchor().constraintLessThanOrEqualTo(header->trailingAnchor(), -leadingSpace)});
    header->titleLabel_ = title;
    header->leadingSpaceConstraint_ = leading;
    header->topSpaceToSuperView_ = top;
    return header;
}

void QKLabelViewSectionHeader::loadSectionHeader(const ui::AttributedString& attributedString) {
    if (auto title = titleLabel()) title->setAttributedText(attributedString);
}
