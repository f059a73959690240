/*
 * Builds and lays out the two kinds of settings row. A plain row places the shared inline view in
 * a container and adds a hairline; a legal row is a single label. The table gets its cells from
 * fromNib, the screen fills them with loadContents, and layoutSubviews then sets the frames by
 * hand from the content view's bounds. Cells are reused, so loadContents has to write every part
 * that differs between rows.
 */
#include "Kestrova/Scenes/Settings/SettingsCells.h"

#include "Kestrova/UI/Appearance.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/SettingsIcons.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Layout/LayoutConstraint.h"

namespace {
// Left inset of the hairline, and the inset on both sides of a legal title, so that the two line
// up.
constexpr double separatorInset = 24;

// Colour parts run from 0 to 1. The divisor must stay 255.0: 64 / 255.0 is about 0.25, while 64 /
// 255 divides as integers and gives 0.
ui::Color itemTextColor() { return ui::Color::rgba(64 / 255.0, 70 / 255.0, 74 / 255.0, 1); }
ui::Color legalTextColor() { return ui::Color::rgba(65 / 255.0, 94 / 255.0, 246 / 255.0, 1); }
ui::Color separatorColor() { return ui::Color::rgba(74 / 255.0, 74 / 255.0, 74 / 255.0, 0.15); }

// True for a constraint that places the view, false for one that sizes it. Only the first item is
// compared, so a constraint that merely refers to the view as its second item does not count.
bool isPositionOf(const ui::LayoutConstraint& constraint, const ui::View& view) {
    if (constraint.firstItem().get() != &view) return false;
    auto attribute = constraint.firstAttribute();
    return attribute != ui::LayoutAttribute::width && attribute != ui::LayoutAttribute::height;
}
}  // namespace

std::shared_ptr<SettingsItemTableViewCell> SettingsItemTableViewCell::fromNib(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<SettingsItemTableViewCell>(reuseIdentifier);
    cell->loadNib();
    return cell;
}

SettingsItemTableViewCell::SettingsItemTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)), customView_(CustomInLineView::create()) {}

// Runs once for a cell: fromNib calls it, and loadContents does so for a cell made straight from
// the constructor. A set cellView_ is the sign that it has run.
void SettingsItemTableViewCell::loadNib() {
    selectionStyle = SelectionStyle::none;
    cellView_ = ui::View::create();
    contentView()->addSubview(cellView_);
    separator_ = ui::View::create();
    separator_->setBackgroundColor(separatorColor());
    contentView()->addSubview(separator_);
    if (auto arrow = customView_->rightFatArrow()) arrow->setImage(chevronIcon(ui::Color::rgba(0.62, 0.64, 0.67, 1)));
    // On a settings row the marker sits at the row's end, before the chevron, rather than on a missing image.
    if (auto badge = customView_->cornerBadge()) {
        badge->setImage(attentionBadgeIcon());
        if (auto holder = badge->superview()) {
            std::vector<std::shared_ptr<ui::LayoutConstraint>> placed;
            // Width and height constraints are left active, so the marker keeps its size and only
            // its place changes.
            for (const auto& constraint : badge->constraints())
                if (isPositionOf(*constraint, *badge)) placed.push_back(constraint);
            ui::LayoutConstraint::deactivate(placed);
            // The old placing constraints are off by now, so these two cannot conflict with them.
            // In a holder 375 wide the marker ends at 375 - 52 = 323.
            ui::LayoutConstraint::activate({
                badge->trailingAnchor().constraintEqualTo(holder->trailingAnchor(), -52),
                badge->centerYAnchor().constraintEqualTo(customView_->titleLabel()->centerYAnchor()),
            });
        }
        badge->setAccessibilityIdentifier("SettingsAttentionMarker");
    }
}

void SettingsItemTableViewCell::loadContents(const SettingItem& item) {
    if (!cellView_) loadNib();
    customView_->setFrame(cellView_->bounds());
    // A reused cell already has the inline view in place, so it is added only the first time.
    if (customView_->superview().get() != cellView_.get()) cellView_->addSubview(customView_);
    setStyleAndText(*customView_->titleLabel(), Appearance::Style::corvaneBody, item.itemName.value_or(""), 0,
                    itemTextColor());
    // Set on every load, so a reused cell does not keep the marker state of its former row.
    customView_->cornerBadge()->setHidden(isScanPassed);
    setNeedsLayout();
}

void SettingsItemTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // Before loadNib the container and the hairline are both null.
    if (!cellView_) return;
    auto bounds = contentView()->bounds();
    cellView_->setFrame(bounds);
    customView_->setFrame(cellView_->bounds());
    // For a cell 375 by 60 this gives x 24, y 59.5, width 351 and height 0.5. A cell narrower than
    // the inset gets width 0, not a negative one.
    separator_->setFrame({separatorInset, bounds.height() - 0.5, std::max(0.0, bounds.width() - separatorInset), 0.5});
}

std::shared_ptr<SettingsTitleTableViewCell> SettingsTitleTableViewCell::fromNib(const std::string& reuseIdentifier) {
    return std::make_shared<SettingsTitleTableViewCell>(reuseIdentifier);
}

SettingsTitleTableViewCell::SettingsTitleTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)), settingTitleLabel_(ui::Label::create()) {
    selectionStyle = SelectionStyle::none;
    contentView()->addSubview(settingTitleLabel_);
}

void SettingsTitleTableViewCell::loadContents(const SettingItem& item) {
    setStyleAndText(*settingTitleLabel_, Appearance::Style::corvaneBody, item.itemName.value_or(""), 0,
                    legalTextColor());
}

void SettingsTitleTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    auto bounds = contentView()->bounds();
    // Inset on both sides: a width of 375 leaves 375 - 48 = 327 for the title.
    settingTitleLabel_->setFrame(
        {separatorInset, 0, std::max(0.0, bounds.width() - 2 * separatorInset), bounds.height()});
}
