/*
 * Builds and fills the rows of the connected mailboxes list. For the three inline rows, fromNib
 * makes the cell and then runs loadNib, which creates the inline view and the separator;
 * loadContents and layoutSubviews return early on a row that skipped that step. A mailbox row
 * needs its connectedEmail set before loadContents, which looks the address up in the account
 * store at that moment, so a later change of status shows only after another call. A tap on the
 * menu button travels from the inline view to the cell and on to the cell's weakly held delegate.
 * The information row needs no such second step, as its constructor makes its label.
 */
#include "Kestrova/Scenes/ConnectedEmailScene/UIComponents/ConnectedEmailCells.h"

#include <algorithm>

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/UI/Extensions/ColorExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/MailboxIcons.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Kestrova/Core/Utils.h"
#include "Kestrova/Core/Workers/EmailAccountsResponseModel.h"
#include "Platform/Core/BindWeak.h"

namespace {
// Applied on the left only: the separator runs on to the right edge. The label's inset below
// applies on both sides.
constexpr double separatorInset = 24;
constexpr double bottomLabelInset = 24;

// 0.2901961 is 74/255, so the titles and the separator share one grey, the separator at 15%
// opacity.
ui::Color titleColor() { return ui::Color::rgba(0.2901961, 0.2901961, 0.2901961, 1); }
ui::Color separatorColor() { return ui::Color::rgba(74 / 255.0, 74 / 255.0, 74 / 255.0, 0.15); }
// The app's error red, 4.8:1 on the white row.
ui::Color attentionColor() { return ui::Color::rgba(218 / 255.0, 38 / 255.0, 81 / 255.0, 1); }
}  // namespace

ConnectedEmailInlineRow::ConnectedEmailInlineRow(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)) {}

void ConnectedEmailInlineRow::loadNib() {
    selectionStyle = SelectionStyle::none;
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::clearColor());
    inlineView_ = CustomInLineView::create();
    contentView()->addSubview(inlineView_);
    separator_ = ui::View::create();
    separator_->setBackgroundColor(separatorColor());
    contentView()->addSubview(separator_);
    // The button's image is set once here; loadContents only shows or hides the button, so a
    // reused row keeps the image.
    if (auto button = inlineView_->ellipsisButton()) button->setImage(mailboxIcon("ellipsis"));
}

void ConnectedEmailInlineRow::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (!inlineView_) return;
    auto bounds = contentView()->bounds();
    inlineView_->setFrame(bounds);
    // In a content view 375 wide and 72 high the line sits at x 24 and y 71.5, 351 wide and 0.5
    // high. The lower bound of 0 keeps the width from turning negative while the row is narrower
    // than the inset, as before its first layout.
    separator_->setFrame({separatorInset, bounds.height() - 0.5, std::max(0.0, bounds.width() - separatorInset), 0.5});
}

// A connected mailbox.

std::shared_ptr<ConnectedEmailCell> ConnectedEmailCell::fromNib(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<ConnectedEmailCell>(reuseIdentifier);
    cell->loadNib();
    return cell;
}

void ConnectedEmailCell::loadContents() {
    if (!inlineView_) return;
    std::size_t reconnects = 0;
    if (connectedEmail) {
        // Looks for records of exactly this address that wait for a new sign-in; null entries are
        // skipped. The result drives both the icon and the note below, so the two cannot disagree.
        for (const auto& mailbox : AccountManager::sharedInstance().getConnectedEmailAddressArray())
            if (mailbox && mailbox->status == EmailAccountStatus::reAuthenticate &&
                mailbox->emailAddress == connectedEmail)
                ++reconnects;
    }
    if (auto self = platform::strongSelf(this))
        inlineView_->customViewDelegate = std::shared_ptr<CustomInLineViewDelegate>(self);
    inlineView_->imageView()->setImage(mailboxIcon(reconnects == 1 ? "mailRed" : "mailBlue"));
    if (connectedEmail) {
        setStyleAndText(*inlineView_->titleLabel(), ::Appearance::Style::corvaneBody,
                        Utils::trimEmailAndShowEllipsis(*connectedEmail), 0, titleColor());
        // Both identifiers carry the full address, while the title may show a shortened one, so
        // rows whose titles look alike can still be told apart.
        inlineView_->ellipsisButton()->setAccessibilityIdentifier("ConnectedEmailEllipsis-" + *connectedEmail);
        setAccessibilityIdentifier("ConnectedEmailRow-" + *connectedEmail);
    }
    // A mailbox to reconnect says so under its address, not by the icon's colour alone. The row keeps the height
    // its icon gives it either way, and a reused row drops the note of the mailbox it showed before.
    auto note = inlineView_->subtitleLabel();
    if (reconnects == 1) {
        setStyleAndText(*note, ::Appearance::Style::corvaneFootnote,
                        localizedString("QK_ConnectedEmail_Needs_Reconnect", "Needs to be reconnected"), 0,
                        attentionColor());
        note->setAccessibilityIdentifier("ConnectedEmailNeedsReconnect");
    }
    note->setHidden(reconnects != 1);
    // The two bottom constraints tied to the labels go off before the fixed one goes on, so that
    // competing bottoms are at no point active together.
    inlineView_->sizableViewBottomConstraintToSubTitleLabel()->setActive(false);
    inlineView_->sizableViewBottomConstraintToTitleLabel()->setActive(false);
    inlineView_->sizableBottonConstraint()->setActive(true);
    inlineView_->updateTitlePlacement();
    inlineView_->rightFatArrow()->setHidden(true);
    inlineView_->ellipsisButton()->setHidden(false);
}

void ConnectedEmailCell::onTapEllipsisButton(ui::View& sender) {
    // Locking first keeps the delegate alive for the length of the call. A tap is dropped when the
    // delegate is gone or the row has no address; the listener gets the full address, not the
    // shortened title.
    auto delegate = connectedEmailCellDelegate.lock();
    if (connectedEmail && delegate) delegate->onTapEllipsisButton(sender, connectedEmail);
}

// A mailbox being scanned.

std::shared_ptr<ConnectedEmailSpinnerCell> ConnectedEmailSpinnerCell::fromNib(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<ConnectedEmailSpinnerCell>(reuseIdentifier);
    cell->loadNib();
    return cell;
}

// Sets the icon, its spin and the two hidden accessories, but no text: the address and the status
// line have to be written through inlineView().
void ConnectedEmailSpinnerCell::loadContents() {
    if (!inlineView_) return;
    auto image = inlineView_->imageView();
    image->setImage(mailboxIcon("syncing"));
    // One spin, also for a reused row.
    image->removeAllAnimations();
    rotate360Degrees(*image);
    inlineView_->rightFatArrow()->setHidden(true);
    inlineView_->ellipsisButton()->setHidden(true);
}

// The add row.

std::shared_ptr<AddNewEmailCell> AddNewEmailCell::fromNib(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<AddNewEmailCell>(reuseIdentifier);
    cell->loadNib();
    cell->setAccessibilityIdentifier("ConnectedEmailAddRow");
    return cell;
}

void AddNewEmailCell::loadContents() {
    if (!inlineView_) return;
    setStyleAndText(*inlineView_->titleLabel(), ::Appearance::Style::corvaneBody,
                    localizedString("QK_ConnectedEmail_Add_Email", "Add Email"), 0, titleColor());
    inlineView_->ellipsisButton()->setHidden(true);
}

// The information line.

std::shared_ptr<ConnectedEmailsBottomLabelCell> ConnectedEmailsBottomLabelCell::fromNib(
    const std::string& reuseIdentifier) {
    return std::make_shared<ConnectedEmailsBottomLabelCell>(reuseIdentifier);
}

ConnectedEmailsBottomLabelCell::ConnectedEmailsBottomLabelCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)), connectedEmailsBottomLabel_(ui::Label::create()) {
    selectionStyle = SelectionStyle::none;
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::clearColor());
    // Zero means no limit on lines, so a long message wraps; sizeThatFits relies on this to report
    // the wrapped height.
    connectedEmailsBottomLabel_->setNumberOfLines(0);
    connectedEmailsBottomLabel_->setAccessibilityIdentifier("ConnectedEmailBottomLabel");
    contentView()->addSubview(connectedEmailsBottomLabel_);
}

void ConnectedEmailsBottomLabelCell::loadContents() {
    setStyleAndText(*connectedEmailsBottomLabel_, ::Appearance::Style::corvaneBody,
                    localizedString("QK_ConnectedEmail_MaximumAccounts_Message", "Maximum Emails Reached"), 0,
                    palette::t1());
}

void ConnectedEmailsBottomLabelCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    auto bounds = contentView()->bounds();
    // The insets must match those in sizeThatFits, or the text is cut or left with spare room. A
    // content view of 375 by 76 gives a label 327 wide and 44 high at (24, 16).
    connectedEmailsBottomLabel_->setFrame({bottomLabelInset, 16, std::max(0.0, bounds.width() - 2 * bottomLabelInset),
                                           std::max(0.0, bounds.height() - 32)});
}

ui::Size ConnectedEmailsBottomLabelCell::sizeThatFits(ui::Size size) const {
    // Measures the text at the width layoutSubviews will give it, with 10000 as a height it should
    // not reach. For a width of 375 the text is measured at 327; if it is 44 high the row becomes
    // 76, with 16 above and 16 below. Without text the row is still 32 high.
    auto text = connectedEmailsBottomLabel_->sizeThatFits({std::max(0.0, size.width - 2 * bottomLabelInset), 10000});
    return {size.width, text.height > 0 ? text.height + 32 : 32};
}
