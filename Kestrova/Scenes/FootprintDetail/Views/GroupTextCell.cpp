/*
 * Builds a row with one centred label and leaves the text to its user; the label is created in
 * setup, which the factory runs, so a cell made with the constructor alone has a null titleLabel.
 */
#include "Kestrova/Scenes/FootprintDetail/Views/GroupTextCell.h"

#include "KestrovaViz/Extensions/FontExtensions.h"

std::shared_ptr<GroupTextCell> GroupTextCell::create(const ui::Rect& frame) {
    auto cell = std::make_shared<GroupTextCell>(frame);
    cell->setup();
    return cell;
}

GroupTextCell::GroupTextCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {}

void GroupTextCell::setup() {
    setAccessibilityIdentifier("footprintDetailEmptyRow");
    titleLabel = ui::Label::create();
    titleLabel->setAccessibilityIdentifier("footprintDetailEmptyText");
    titleLabel->setFont(viz::objektivMk2Font(viz::ObjektivMk2Type::regular, 15));
    titleLabel->setTextColor(ui::Color::whiteColor().withAlphaComponent(0.7));
    titleLabel->setTextAlignment(ui::TextAlignment::center);
    // Zero lifts the line limit, so a long text wraps between the side margins. Nothing ties the
    // label's height to the row's, so the row must be tall enough.
    titleLabel->setNumberOfLines(0);
    titleLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    const auto& content = contentView();
    content->addSubview(titleLabel);
    ui::LayoutConstraint::activate({titleLabel->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 25),
                                    titleLabel->trailingAnchor().constraintEqualTo(content->trailingAnchor(), -25),
                                    titleLabel->centerYAnchor().constraintEqualTo(content->centerYAnchor())});
}
