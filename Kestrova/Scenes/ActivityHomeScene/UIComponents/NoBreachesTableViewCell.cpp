/*
 * Builds and lays out a bordered box with a wrapped text above a button. The views are made once,
 * by fromNib or by the first configuration, and both layout and measuring cope with their absence.
 * Layout and measuring share the same margins, padding and gap, so a change to one must be made in
 * the other. A tap travels from the button through the cell to a weakly held delegate.
 */
#include "Kestrova/Scenes/ActivityHomeScene/UIComponents/NoBreachesTableViewCell.h"

#include <algorithm>

#include "Kestrova/UI/Extensions/ButtonExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Platform/Core/BindWeak.h"

namespace {
// Level with the other cards of the feed, whose panels keep 8 points from the screen's edges.
constexpr double marginX = 8;
// The margins lie outside the white box, the padding between its edge and its contents.
constexpr double marginY = 8;
constexpr double padding = 20;
constexpr double buttonHeight = 32;
const ui::Color borderColor = ui::Color::rgba(65 / 255.0, 94 / 255.0, 1, 0.260220);
const ui::Color noBreachesTextColor = ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0, 1);
const ui::Color linkColor = ui::Color::rgba(55 / 255.0, 106 / 255.0, 251 / 255.0, 1);
}  // namespace

std::shared_ptr<NoBreachesTableViewCell> NoBreachesTableViewCell::fromNib(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<NoBreachesTableViewCell>(reuseIdentifier);
    cell->loadNib();
    return cell;
}

NoBreachesTableViewCell::NoBreachesTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)) {}

// Must run once per cell: a second run would add another box on top of the first. The callers
// ensure this, fromNib by working on a new cell and loadContents by checking for the container.
void NoBreachesTableViewCell::loadNib() {
    setAccessibilityIdentifier("ActivityNoBreachCard");
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::clearColor());
    containerView_ = ui::View::create();
    containerView_->setBackgroundColor(ui::Color::whiteColor());
    containerView_->layer().cornerRadius = 8;
    descriptionLabel_ = ui::Label::create();
    descriptionLabel_->setNumberOfLines(0);
    descriptionLabel_->setAccessibilityIdentifier("ActivityNoBreachDescription");
    learnButton_ = ui::Button::create(ui::Button::Type::custom);
    learnButton_->setAccessibilityIdentifier("ActivityNoBreachButton");
    setStyleAndText(*learnButton_, Appearance::Style::corvaneSubhead, localizedString("QK_Activity_NoBreach_Button"), 0,
                    linkColor);
    learnButton_->setTitleColor(linkColor);
    // The cell owns the button, so a strong reference back to the cell in its action would keep
    // both alive.
    learnButton_->addAction(ui::ControlEvent::touchUpInside,
                            platform::bindWeak(this, &NoBreachesTableViewCell::learnBreachesButtonTapped));
    contentView()->addSubview(containerView_);
    containerView_->addSubview(descriptionLabel_);
    containerView_->addSubview(learnButton_);
}

void NoBreachesTableViewCell::loadContents(const std::string& email) {
    // Covers a cell made by the constructor alone, which has no views yet.
    if (!containerView_) loadNib();
    selectionStyle = SelectionStyle::none;
    setBorder(*containerView_, borderColor);
    setStyleAndText(*descriptionLabel_, Appearance::Style::corvaneFootnote,
                    localizedString("QK_Activity_NoBreach_Descritption", "no breach description", email), 0,
                    noBreachesTextColor, ui::TextAlignment::center);
    setNeedsLayout();
}

void NoBreachesTableViewCell::learnBreachesButtonTapped(ui::Control& sender) {
    // The pointer form of the cast gives null for a control that is not a button, and the tap is
    // then dropped.
    auto* button = dynamic_cast<ui::Button*>(&sender);
    // The locked pointer keeps the delegate alive until the call returns.
    if (auto delegate = noBreachCellDelegate.lock(); delegate && button) delegate->learnBreachesButtonTap(*button);
}

void NoBreachesTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // A layout pass may come before the views exist.
    if (!containerView_) return;
    auto bounds = contentView()->bounds();
    containerView_->setFrame(
        {marginX, marginY, std::max(0.0, bounds.width() - 2 * marginX), std::max(0.0, bounds.height() - 2 * marginY)});
    // In a row 320 points wide the box is 304 wide and the text 264. The clamps keep a very narrow
    // row from giving negative sizes.
    double width = std::max(0.0, containerView_->bounds().width() - 2 * padding);
    double height = descriptionLabel_->sizeThatFits({width, 0}).height;
    descriptionLabel_->setFrame({padding, padding, width, height});
    learnButton_->setFrame({padding, padding + height + 8, width, buttonHeight});
}

ui::Size NoBreachesTableViewCell::sizeThatFits(ui::Size size) const {
    if (!descriptionLabel_) return {size.width, 0};
    // The same text width as in layoutSubviews, 264 for a row of 320; a different one could wrap
    // the text into another number of lines than was measured.
    double width = std::max(0.0, size.width - 2 * marginX - 2 * padding);
    double text = descriptionLabel_->sizeThatFits({width, 0}).height;
    // Everything but the text adds up to 88 points. With 40 points of text the row is 128 high and
    // the box 112; the button ends at 100, leaving the 12 points that padding * 0.6 stands for.
    return {size.width, 2 * marginY + padding + text + 8 + buttonHeight + padding * 0.6};
}
