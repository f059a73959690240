#pragma once
// The layout the learning center's text rows share: labels stacked top to bottom inside the row's margins, each
// wrapping to the row's width, the row as tall as its labels need. A row may keep room on its trailing side
// (for an arrow) and draw a card behind its labels. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Layout/Geometry.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/TableView.h"

class StackedLabelsCell : public ui::TableViewCell {
public:
    explicit StackedLabelsCell(std::string reuseIdentifier, ui::EdgeInsets margins, double spacing = 8);

    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override;

protected:
    // A wrapping label added to the stack, in order.
    std::shared_ptr<ui::Label> addLabel(const std::string& accessibilityIdentifier);
    // Points kept free at the trailing side, beside the labels.
    double trailingRoom = 0;
    // Points between the row's edges and the card (when a card is drawn).
    ui::EdgeInsets cardInsets;
    std::shared_ptr<ui::View> card;
    double minimumHeight = 0;

private:
    double labelsWidth(double rowWidth) const;
    ui::EdgeInsets margins_;
    double spacing_;
    std::vector<std::shared_ptr<ui::Label>> labels_;
};
