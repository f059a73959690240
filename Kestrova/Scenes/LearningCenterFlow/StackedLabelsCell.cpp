/*
 * Measures and places a vertical stack of wrapping labels for the cells built on it. Subclasses
 * add their labels and set the trailing room, card and minimum height in their constructors.
 * Sizing and layout both take the label width from labelsWidth, so the text wraps in the row as it
 * did when the row was measured.
 */
#include "Kestrova/Scenes/LearningCenterFlow/StackedLabelsCell.h"

#include <algorithm>
#include <limits>

StackedLabelsCell::StackedLabelsCell(std::string reuseIdentifier, ui::EdgeInsets margins, double spacing)
    : ui::TableViewCell(std::move(reuseIdentifier)), margins_(margins), spacing_(spacing) {
    selectionStyle = SelectionStyle::none;
}

std::shared_ptr<ui::Label> StackedLabelsCell::addLabel(const std::string& accessibilityIdentifier) {
    auto label = ui::Label::create();
    // Zero means no limit on lines, so the label can grow as tall as its text needs.
    label->setNumberOfLines(0);
    label->setAccessibilityIdentifier(accessibilityIdentifier);
    contentView()->addSubview(label);
    labels_.push_back(label);
    return label;
}

double StackedLabelsCell::labelsWidth(double rowWidth) const {
    // With side margins of 40 and 32 points of trailing room, a row 375 wide leaves 263 for text;
    // a row too narrow for its margins gives zero.
    return std::max(0.0, rowWidth - margins_.left - margins_.right - trailingRoom);
}

ui::Size StackedLabelsCell::sizeThatFits(ui::Size size) const {
    const double width = labelsWidth(size.width);
    double height = margins_.top + margins_.bottom;
    bool first = true;
    for (const auto& label : labels_) {
        if (label->isHidden()) continue;
        if (!first) height += spacing_;
        height += label->sizeThatFits({width, std::numeric_limits<double>::max()}).height;
        first = false;
    }
    return {size.width, std::max(height, minimumHeight)};
}

void StackedLabelsCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double width = labelsWidth(bounds().width());
    // A subclass that sets a card must also add it to the content view, before its labels.
    if (card)
        card->setFrame({cardInsets.left, cardInsets.top,
                        std::max(0.0, bounds().width() - cardInsets.left - cardInsets.right),
                        std::max(0.0, bounds().height() - cardInsets.top - cardInsets.bottom)});
    // Heights are gathered before any label is placed, because centring needs their total.
    double labelsHeight = 0;
    std::vector<double> heights;
    for (const auto& label : labels_) {
        double height = label->isHidden() ? 0 : label->sizeThatFits({width, std::numeric_limits<double>::max()}).height;
        heights.push_back(height);
        labelsHeight += height;
    }
    // The empty check keeps size() - 1 from wrapping round to a huge unsigned number.
    labelsHeight += spacing_ * static_cast<double>(labels_.empty() ? 0 : labels_.size() - 1);
    // Centred in a row kept taller than its text.
    double y = margins_.top + std::max(0.0, (bounds().height() - margins_.top - margins_.bottom - labelsHeight) / 2);
    for (std::size_t index = 0; index < labels_.size(); ++index) {
        labels_[index]->setFrame({margins_.left, y, width, heights[index]});
        y += heights[index] + spacing_;
    }
}
