/*
 * Draws one help question by wrapping the shared inline row view and adding a separator line. The
 * constructor builds both once, loadContents replaces the text, and layoutSubviews places them by
 * frame. sizeThatFits measures that same inline view, so the text must be loaded before the height
 * is asked for.
 */
#include "Kestrova/Scenes/Support/SupportCell.h"

#include <algorithm>

#include "Kestrova/UI/Appearance.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/SettingsIcons.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"

namespace {
constexpr double separatorInset = 24;
constexpr double minimumRowHeight = 60;
}  // namespace

std::shared_ptr<SupportCell> SupportCell::fromNib(const std::string& reuseIdentifier) {
    return std::make_shared<SupportCell>(reuseIdentifier);
}

SupportCell::SupportCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)), supportCellView_(CustomInLineView::create()) {
    selectionStyle = SelectionStyle::none;
    contentView()->addSubview(supportCellView_);
    if (auto arrow = supportCellView_->rightFatArrow())
        arrow->setImage(chevronIcon(ui::Color::rgba(0.62, 0.64, 0.67, 1)));
    separator_ = ui::View::create();
    separator_->setBackgroundColor(ui::Color::rgba(74 / 255.0, 74 / 255.0, 74 / 255.0, 0.15));
    contentView()->addSubview(separator_);
}

void SupportCell::loadContents(const SupportItem& item) {
    // A missing name becomes empty text, so a reused row can't keep its previous question.
    setStyleAndText(*supportCellView_->titleLabel(), Appearance::Style::corvaneBody, item.itemName.value_or(""));
    setNeedsLayout();
}

void SupportCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    auto bounds = contentView()->bounds();
    supportCellView_->setFrame({0, 0, bounds.width(), bounds.height()});
    separator_->setFrame({separatorInset, bounds.height() - 0.5, std::max(0.0, bounds.width() - separatorInset), 0.5});
}

ui::Size SupportCell::sizeThatFits(ui::Size size) const {
    // The offered width has to be in place before contentHeight is read. This frame is
    // provisional, as layoutSubviews sets the final one. A content height of 48 gives a row of 60,
    // and 85 gives 85.
    supportCellView_->setFrame({0, 0, size.width, minimumRowHeight});
    return {size.width, std::max(minimumRowHeight, supportCellView_->contentHeight())};
}
