/*
 * Runs the phone-number row: it filters what is typed, formats it, judges it and shows the result
 * in the title, the underline, the error label and Next's state. A keystroke enters
 * textFieldShouldChangeCharactersIn, which schedules delayedCheck; that asks isValidPhoneNumber
 * and goes on to updateUIState for an acceptable start or to displayError and the delegate's
 * refreshCell for a rejected one. The refresh comes back as loadContents(true), and if the cell is
 * outside a window then, didMoveToWindow finishes the job by taking the keyboard. create() has to
 * be used to obtain a cell, because the other methods rely on the subviews that build() makes.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpResendCodeScene/UIComponents/ResendCodeTableViewCell.h"

#include <algorithm>

#include "Kestrova/Scenes/SignUpFlow/SignUpVerificationViews.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/TextFieldExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Utils.h"
#include "Kestrova/Core/Validator.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/Core/Object.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Text/Text.h"

namespace {
ui::Color resendActiveColor() { return ui::Color::rgba(8 / 255.0, 174 / 255.0, 1.0); }
ui::Color errorColor() { return ui::Color::rgba(1.0, 105 / 255.0, 105 / 255.0); }
ui::Color idleColor() { return ui::Color::whiteColor(); }
ui::Color resendEmptyColor() { return ui::Color::rgba(184 / 255.0, 184 / 255.0, 184 / 255.0); }
ui::Color placeholderColor() { return ui::Color::white(1.0, 0.5); }
using signupviews::activate;
}  // namespace

std::shared_ptr<ResendCodeTableViewCell> ResendCodeTableViewCell::create() {
    auto cell = std::make_shared<ResendCodeTableViewCell>(SIGNUP_RESEND_CODE_CELL_ID);
    cell->build();
    return cell;
}

// Leaves the subview pointers null; create() calls build() right after this to fill them.
ResendCodeTableViewCell::ResendCodeTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(reuseIdentifier) {}

void ResendCodeTableViewCell::build() {
    selectionStyle = SelectionStyle::none;
    setBackgroundColor(ui::Color::clearColor());
    const auto& content = contentView();
    titleCellLabel = ui::Label::create();
    titleCellLabel->setAccessibilityIdentifier("ResendCodeTitle");
    titleCellLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    setStyleAndText(*titleCellLabel, ::Appearance::Style::corvaneFootnote,
                    localizedString("QK_ChangePhoneNumber_Placeholder", "Change Phone Number"), 0, resendActiveColor());
    content->addSubview(titleCellLabel);
    phoneNumberTextField = ui::TextField::create();
    phoneNumberTextField->setAccessibilityIdentifier("ResendCodePhoneField");
    phoneNumberTextField->setTranslatesAutoresizingMaskIntoConstraints(false);
    phoneNumberTextField->setFont(appFont(DefaultFont::regular, 20));
    phoneNumberTextField->setTextColor(ui::Color::whiteColor());
    phoneNumberTextField->keyboardType = ui::KeyboardType::numberPad;
    phoneNumberTextField->clearButtonMode = ui::ViewMode::whileEditing;
    content->addSubview(phoneNumberTextField);
    separatorLine = ui::View::create();
    separatorLine->setAccessibilityIdentifier("ResendCodeUnderline");
    separatorLine->setTranslatesAutoresizingMaskIntoConstraints(false);
    content->addSubview(separatorLine);
    errorLabel = ui::Label::create();
    errorLabel->setAccessibilityIdentifier("ResendCodeError");
    errorLabel->setNumberOfLines(0);
    errorLabel->setFont(appFont(DefaultFont::regular, 14));
    errorLabel->setTextColor(errorColor());
    // The label sits in a stack view that is hidden and shown as a whole, so the visibility of the
    // error is read from errorStackView and not from the label.
    errorStackView = ui::StackView::create({errorLabel});
    errorStackView->setTranslatesAutoresizingMaskIntoConstraints(false);
    errorStackView->setHidden(true);
    content->addSubview(errorStackView);
    // These constants are repeated in sizeThatFits, so a change to a margin or a height here has
    // to be made there too. Trailing edges are written from the content to the subview, which
    // keeps their constants positive.
    activate({
        titleCellLabel->topAnchor().constraintEqualTo(content->topAnchor(), 16),
        titleCellLabel->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 32),
        phoneNumberTextField->topAnchor().constraintEqualTo(titleCellLabel->bottomAnchor(), 6),
        phoneNumberTextField->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 32),
        content->trailingAnchor().constraintEqualTo(phoneNumberTextField->trailingAnchor(), 32),
        phoneNumberTextField->heightAnchor().constraintEqualToConstant(36),
        separatorLine->topAnchor().constraintEqualTo(phoneNumberTextField->bottomAnchor(), 4),
        separatorLine->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 32),
        content->trailingAnchor().constraintEqualTo(separatorLine->trailingAnchor(), 32),
        separatorLine->heightAnchor().constraintEqualToConstant(1),
        errorStackView->topAnchor().constraintEqualTo(separatorLine->bottomAnchor(), 8),
        errorStackView->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 32),
        content->trailingAnchor().constraintEqualTo(errorStackView->trailingAnchor(), 32),
        content->bottomAnchor().constraintEqualTo(errorStackView->bottomAnchor(), 16),
    });
}

ui::Size ResendCodeTableViewCell::sizeThatFits(ui::Size size) const {
    // 64 is the 32-point margin on both sides: a row 320 wide leaves 256 for text. A row narrower
    // than 64 gives 0 and not a negative width.
    const double width = std::max(0.0, size.width - 64);
    // The fixed parts add up to 87, so a title 17 high makes a row of 104. The 8 above the error
    // and the 16 below it count even while the error is hidden; only the label's own height is
    // added when it shows.
    double height = 16 + titleCellLabel->sizeThatFits({width, 10000}).height + 6 + 36 + 4 + 1 + 8 + 16;
    if (!errorStackView->isHidden()) height += errorLabel->sizeThatFits({width, 10000}).height;
    return {size.width, height};
}

void ResendCodeTableViewCell::loadContents(bool isError) {
    phoneNumberTextField->delegate = std::static_pointer_cast<ResendCodeTableViewCell>(shared_from_this());
    // With a record, its number replaces what the field held, and a record without a number
    // empties the field. Without a record the field's text stays.
    if (const auto& record = KestrovaManager::registrationWSModel())
        phoneNumberTextField->setText(record->mobileNumber.value_or(""));
    // Painted before the branch so that displayError can overwrite it with the error colour;
    // updateUIState leaves the underline alone, so a normal load keeps this one.
    separatorLine->setBackgroundColor(resendEmptyColor());
    if (isError) {
        displayError(localizedString("QK_SignUp_PhoneNumber_Error", "Error"), "");
        // A reload configures the row while its cell is out of the window, where the field cannot take the
        // keyboard: it takes it as soon as the cell is back, so the next keys still reach it.
        focusWhenShown_ = !phoneNumberTextField->becomeFirstResponder() && !window();
        phoneNumberTextField->clearsOnBeginEditing = true;
    } else {
        updateUIState();
    }
}

void ResendCodeTableViewCell::didMoveToWindow() {
    ui::TableViewCell::didMoveToWindow();
    if (!focusWhenShown_ || !window()) return;
    // Lowered before the keyboard is requested, so a further move to a window does not repeat the
    // request.
    focusWhenShown_ = false;
    // The keyboard stays up on the rejected number: the field empties only when editing begins anew.
    phoneNumberTextField->clearsOnBeginEditing = false;
    phoneNumberTextField->becomeFirstResponder();
    phoneNumberTextField->clearsOnBeginEditing = true;
    // Taking the keyboard starts editing, and textFieldDidBeginEditing paints the underline in the
    // active colour; while an error text is set, the error colour is put back.
    if (!errorLabel->text().empty()) separatorLine->setBackgroundColor(errorColor());
}

void ResendCodeTableViewCell::updateUIState() {
    // Formatting comes first because the length below counts the dashes: "2125550123" has 10
    // characters and would pass as incomplete, while "212-555-0123" has the 12 that enable Next.
    phoneNumberTextField->setText(Utils::formattedNumber(phoneNumberTextField->text()));
    auto length = platform::text::characterCount(phoneNumberTextField->text());
    signupviews::recolour(*titleCellLabel, resendActiveColor());
    // The text is emptied as well as hidden, since didMoveToWindow takes a non-empty text as the
    // sign of an error.
    errorLabel->setText("");
    hideErrorLabel();
    if (length >= completeLength) {
        titleCellLabel->setHidden(false);
        enableBottomButton();
    } else if (length == 0) {
        // With an empty field the placeholder carries the same words as the title, so the title
        // would only repeat it.
        titleCellLabel->setHidden(true);
        setStyleAndTextForPlaceHolder(*phoneNumberTextField, ::Appearance::Style::corvaneBody,
                                      localizedString("QK_ChangePhoneNumber_Placeholder", "Change Phone Number"),
                                      placeholderColor());
        disableBottomButton();
    } else {
        titleCellLabel->setHidden(false);
        disableBottomButton();
    }
}

bool ResendCodeTableViewCell::textFieldShouldChangeCharactersIn(ui::TextField& field, ui::TextRange range,
                                                                const std::string& replacement) {
    auto current = static_cast<long>(platform::text::utf16Length(field.text()));
    // Length the text will have after the edit, in UTF-16 units. Deleting the last remaining digit
    // gives 1 - 1 + 0 = 0, which paints the underline active.
    auto newLength = current - range.length + static_cast<long>(platform::text::utf16Length(replacement));
    if (!Validator::isNumericCharacters(replacement)) return false;
    if (newLength == 0) separatorLine->setBackgroundColor(resendActiveColor());
    // The field takes the edit only after this method returns true, so the check has to run later
    // to see the new text. It is bound weakly and is dropped if the cell is gone. Fast typing
    // queues several checks, and each reads the text as it stands when it runs.
    platform::DispatchQueue::main().asyncAfter(checkDelay,
                                               platform::bindWeak(this, &ResendCodeTableViewCell::delayedCheck));
    auto candidate = field.text() + replacement;
    if (platform::text::characterCount(candidate) <= completeLength) return true;
    // The cut text is set directly, and false keeps the field from applying the edit a second
    // time. Adding "2345" to "212-555-01" makes 14 characters, so "212-555-0123" is kept.
    field.setText(platform::text::prefix(candidate, completeLength));
    return false;
}

void ResendCodeTableViewCell::delayedCheck() {
    if (isValidPhoneNumber()) {
        updateUIState();
        return;
    }
    displayError(localizedString("QK_SignUp_PhoneNumber_Error", "Error"), "");
    // The error is already visible on this cell; the reload then configures the row again through
    // loadContents(true).
    if (auto delegate = cellDelegate.lock()) delegate->refreshCell(true);
}

// Judges the first character only: "0" and "1" fail, while "212" and an empty text pass, and
// completeness is left to updateUIState. It also changes the view, formatting a rejected text and
// painting the underline active for an accepted one.
bool ResendCodeTableViewCell::isValidPhoneNumber() {
    const auto& text = phoneNumberTextField->text();
    if (!text.empty() && (text.front() == '0' || text.front() == '1')) {
        phoneNumberTextField->setText(Utils::formattedNumber(text));
        return false;
    }
    separatorLine->setBackgroundColor(resendActiveColor());
    return true;
}

void ResendCodeTableViewCell::textFieldDidBeginEditing(ui::TextField& field) {
    setStyleAndTextForPlaceHolder(field, ::Appearance::Style::corvaneBody,
                                  localizedString("QK_ChangePhoneNumber_Placeholder", "Change Phone Number"),
                                  placeholderColor());
    separatorLine->setBackgroundColor(resendActiveColor());
}

void ResendCodeTableViewCell::textFieldDidEndEditing(ui::TextField& field) {
    signupviews::recolour(*titleCellLabel, idleColor());
    separatorLine->setBackgroundColor(idleColor());
    // Overrides the idle colour just set, so an empty field ends up grey and a filled one white.
    if (field.text().empty()) separatorLine->setBackgroundColor(resendEmptyColor());
}

bool ResendCodeTableViewCell::textFieldShouldClear(ui::TextField&) {
    updateUIState();
    return true;
}

void ResendCodeTableViewCell::displayError(const std::string& message, const std::string& title) {
    signupviews::recolour(*titleCellLabel, errorColor());
    separatorLine->setBackgroundColor(errorColor());
    // With an empty title the message stands alone; otherwise the title takes the first line and
    // the message the next, so "A" and "B" give "A" above "B".
    errorLabel->setText(title.empty() ? message : title + "\n" + message);
    showErrorLabel();
    // updateUIState hides the title while the field is empty, so it has to be brought back for its
    // error colour to be seen.
    titleCellLabel->setHidden(false);
}

void ResendCodeTableViewCell::showErrorLabel() {
    // An error that is already up is not animated again; a new text simply replaces the old one in
    // the label.
    if (!errorStackView->isHidden()) return;
    auto weak = platform::weakSelf(this);
    ui::View::animate(errorAnimationDuration, [weak] {
        if (auto self = weak.lock()) {
            self->errorStackView->setHidden(false);
            // Laying out inside the block makes the shift in layout part of the animation instead
            // of a jump. The weak pointer lets the cell go away before the block runs.
            self->layoutIfNeeded();
        }
    });
}

void ResendCodeTableViewCell::hideErrorLabel() {
    if (errorStackView->isHidden()) return;
    auto weak = platform::weakSelf(this);
    ui::View::animate(errorAnimationDuration, [weak] {
        if (auto self = weak.lock()) {
            self->errorStackView->setHidden(true);
            self->layoutIfNeeded();
        }
    });
}

void ResendCodeTableViewCell::enableBottomButton() {
    // Does nothing while no delegate is set or once the screen is gone, since the cell holds it
    // weakly.
    if (auto delegate = cellDelegate.lock()) delegate->enableBottomButton();
}

void ResendCodeTableViewCell::disableBottomButton() {
    if (auto delegate = cellDelegate.lock()) delegate->disableBottomButton();
}
