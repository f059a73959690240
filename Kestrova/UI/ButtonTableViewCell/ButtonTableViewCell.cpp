/*
 * Builds a table row around one rounded button and passes its taps to a weakly held delegate. The
 * layout step creates the button and wires its tap, the awake step rounds it, and each setup call
 * then fills in text, colours and delegate. The order matters, since the later steps skip their
 * button work when there is no button yet.
 */
#include "Kestrova/UI/ButtonTableViewCell/ButtonTableViewCell.h"

#include <algorithm>

#include "Kestrova/UI/Extensions/ButtonExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"

namespace {
constexpr double rowHeight = 88;
constexpr double sideInset = 24;
constexpr double buttonHeight = 50;
}  // namespace

ButtonTableViewCell::ButtonTableViewCell(std::string reuseIdentifier) : ui::TableViewCell(std::move(reuseIdentifier)) {}

std::shared_ptr<ButtonTableViewCell> ButtonTableViewCell::fromNib(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<ButtonTableViewCell>(reuseIdentifier);
    cell->loadNib();
    cell->awakeFromNib();
    return cell;
}

void ButtonTableViewCell::loadNib() {
    auto button = ui::Button::create(ui::Button::Type::custom);
    // The content view owns the button; the cell keeps only a weak reference, so the button must
    // be added before this function ends.
    contentView()->addSubview(button);
    cellButton_ = button;
    // The button holds this closure and the cell holds the button through its content view, so a
    // strong capture would keep the cell alive for good.
    auto weak = platform::weakSelf(this);
    button->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control& sender) {
        if (auto self = weak.lock()) self->cellButtonPressed(static_cast<ui::Button&>(sender));
    });
}

void ButtonTableViewCell::awakeFromNib() {
    if (auto button = cellButton()) setRoundViewCorners(*button, true);
    selectionStyle = SelectionStyle::none;
}

void ButtonTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // At the row height of 88 the button starts at y = (88 - 50) / 2 = 19; a width of 320 leaves
    // it 320 - 48 = 272 wide. Below 48 the width stops at 0 instead of going negative.
    if (auto button = cellButton())
        button->setFrame({sideInset, (bounds().height() - buttonHeight) / 2,
                          std::max(0.0, bounds().width() - 2 * sideInset), buttonHeight});
}

ui::Size ButtonTableViewCell::sizeThatFits(ui::Size size) const { return {size.width, rowHeight}; }

void ButtonTableViewCell::setupCell(const std::string& buttonText,
                                    const std::shared_ptr<ButtonTableViewCellDelegate>& delegate,
                                    const ui::Color& buttonColor, const ui::Color& titleTextColor) {
    if (auto button = cellButton()) {
        setStyleAndText(*button, Appearance::Style::corvaneSubhead, buttonText, 0, titleTextColor);
        button->setBackgroundColor(buttonColor);
    }
    cellDelegate = delegate;
}

void ButtonTableViewCell::cellButtonPressed(ui::Button&) {
    // Holds the cell through the call, as the delegate may reload the table and drop it.
    auto keep = platform::strongSelf(this);
    if (auto d = cellDelegate.lock()) d->buttonPressed(*this);
}
