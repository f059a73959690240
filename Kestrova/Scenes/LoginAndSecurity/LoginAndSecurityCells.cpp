/*
 * Builds, fills and lays out the rows, and runs the live check of the two name fields. A keystroke
 * is judged at once for the characters it may add, and a delayed recheck then looks at both names
 * together. That recheck sets the colours, the inline error, the save button and errorConstraint.
 * layoutSubviews and sizeThatFits both derive the second block's position from errorConstraint, so
 * their sums must stay in step, and the table has to measure the row again whenever the value
 * changes. The contact row has no such state and uses fixed positions.
 */
#include "Kestrova/Scenes/LoginAndSecurity/LoginAndSecurityCells.h"

#include "Platform/UI/Lists/TableView.h"

#include <algorithm>

#include "Kestrova/UI/Appearance.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/SettingsIcons.h"
#include "Kestrova/UI/Extensions/TextFieldExtensions.h"
#include "Kestrova/Core/Validator.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/Drawing/Image.h"

namespace {
constexpr double side = 24;
constexpr double valueLeading = 62;
constexpr double headerTop = 22;
constexpr double headerHeight = 18;
constexpr double blockTop = 16;
constexpr double blockHeight = 58;
constexpr double iconSize = 22;
// Where a block's underline ends, from the block's top.
constexpr double secondLineBottom = 53;
// The names row's bottom rule, which the screen gives it.
constexpr double namesRowBottomRule = 55;

// The room the inline error opens between the two values, from the error spacing in force.
double errorRoom(double errorConstraint) {
    // Hidden, the spacing is 16.5 and the room is 0. Shown, it is 36 and the room is (36 - 16.5) *
    // 1.5 = 29.25 points.
    return (errorConstraint - LoginAndSecurityInfoCell::hideErrorConstraint) * 1.5;
}

// A caption keeps its text when only its colour changes.
void recolour(ui::Label& label, const ui::Color& color) {
    setStyleAndText(label, Appearance::Style::corvaneFootnote, label.text(), 0, color);
}

// Places one icon, caption, field and underline from the block's top y. In a row 320 wide the
// value column is 320 - 62 - 24 = 234 wide; the clamp stops a very narrow row from giving a
// negative width. The underline covers y + 52 to y + 53, which is where secondLineBottom comes
// from, so the two change together.
void placeBlock(double y, double width, ui::ImageView& icon, ui::Label& title, ui::TextField& field, ui::View& line) {
    double valueWidth = std::max(0.0, width - valueLeading - side);
    icon.setFrame({side, y + 20, iconSize, iconSize});
    title.setFrame({valueLeading, y, valueWidth, 18});
    field.setFrame({valueLeading, y + 20, valueWidth, 28});
    line.setFrame({valueLeading, y + 52, valueWidth, 1});
}
}  // namespace

// The outlets are made here, after construction. A cell built directly through the public
// constructor has null outlets, and methods such as loadContents would dereference them.
std::shared_ptr<LoginAndSecurityInfoCell> LoginAndSecurityInfoCell::fromNib(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<LoginAndSecurityInfoCell>(reuseIdentifier);
    cell->loadNib();
    return cell;
}

LoginAndSecurityInfoCell::LoginAndSecurityInfoCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)) {}

void LoginAndSecurityInfoCell::loadNib() {
    selectionStyle = SelectionStyle::none;
    headerLabel = ui::Label::create();
    firstIconImage = ui::ImageView::create();
    firstTitleLabel = ui::Label::create();
    firstInfoTextField = ui::TextField::create();
    // The tags 1 and 2 are how textFieldDidBeginEditing tells the two fields apart.
    firstInfoTextField->setTag(1);
    firstLine = ui::View::create();
    secondIconImage = ui::ImageView::create();
    secondTitleLabel = ui::Label::create();
    secondInfoTextField = ui::TextField::create();
    secondInfoTextField->setTag(2);
    secondLine = ui::View::create();
    firstLine->setBackgroundColor(idleColor());
    secondLine->setBackgroundColor(idleColor());
    changePasswordButton = ui::Button::create();
    setStyleAndText(*changePasswordButton->titleLabel(), Appearance::Style::corvaneBody,
                    localizedString("QK_Login_And_Security_Change_Password", "Change Password"), 0, focusColor());
    changePasswordButton->setTitle(localizedString("QK_Login_And_Security_Change_Password", "Change Password"));
    changePasswordButton->setTitleColor(focusColor());
    // The weak binding keeps the button, which the cell owns, from owning the cell in return.
    changePasswordButton->addAction(ui::ControlEvent::touchUpInside,
                                    platform::bindWeak(this, &LoginAndSecurityInfoCell::changePasswordButtonTapped));
    errorIcon = ui::ImageView::create();
    errorIcon->setImage(ui::Image::named("errorIcon"));
    errorIcon->setContentMode(ui::ContentMode::scaleAspectFit);
    errorMessageLabel = ui::Label::create();
    setStyleAndText(*errorMessageLabel, Appearance::Style::corvaneFootnote,
                    localizedString("QK_Login_And_Security_Name_Error", "Please enter your first and last name."), 0,
                    errorColor());
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             headerLabel, firstIconImage, firstTitleLabel, firstInfoTextField, firstLine, secondIconImage,
             secondTitleLabel, secondInfoTextField, secondLine, changePasswordButton, errorIcon, errorMessageLabel})
        contentView()->addSubview(view);
    // Needs errorIcon and errorMessageLabel to exist, so it comes after they are made.
    showErrorMessage(false);
}

void LoginAndSecurityInfoCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // A cell made without fromNib has no outlets yet, so there is nothing to place.
    if (!headerLabel) return;
    double width = contentView()->bounds().width();
    headerLabel->setFrame({side, headerTop, std::max(0.0, width - 2 * side), headerHeight});
    // 22 + 18 + 16 puts the first block at 56, and its height of 58 puts the error line at 114.
    double firstTop = headerTop + headerHeight + blockTop;
    placeBlock(firstTop, width, *firstIconImage, *firstTitleLabel, *firstInfoTextField, *firstLine);
    double errorTop = firstTop + blockHeight;
    errorIcon->setFrame({valueLeading, errorTop, 14, 14});
    errorMessageLabel->setFrame({valueLeading + 20, errorTop - 2, std::max(0.0, width - valueLeading - 20 - side), 18});
    // The second block starts at 114 while the error is hidden and at 143.25 while it shows. The
    // error label ends at 130, so the shown error clears the block below it.
    double secondTop = firstTop + blockHeight + errorRoom(errorConstraint);
    placeBlock(secondTop, width, *secondIconImage, *secondTitleLabel, *secondInfoTextField, *secondLine);
    // The button takes its natural width for the current title. With the error hidden it covers
    // 178 to 212 from the row's top.
    double buttonWidth = changePasswordButton->sizeThatFits({width, 34}).width;
    changePasswordButton->setFrame({valueLeading, secondTop + blockHeight + 6, buttonWidth, 34});
}

// Repeats the vertical sums of layoutSubviews without touching a view. With the default bottom
// constraint of 55 the row is 114 + 53 + 16 = 183 high, or 212.25 with the error. Each point above
// 55 adds one, so a row that shows the button, which ends at 212, needs at least 84.
ui::Size LoginAndSecurityInfoCell::sizeThatFits(ui::Size size) const {
    // Room for the inline error only while it shows (the re-check has the table measure the row again), so a
    // hidden error leaves no hole under the second value.
    double secondTop = headerTop + headerHeight + blockTop + blockHeight + errorRoom(errorConstraint);
    // The row ends the rows' own spacing under the second value's line, and further down by what the screen's
    // bottom rule gives beyond the names row's (the login row's change-password button).
    const double underLine = 16 + secondIconImageBottomConstraint - namesRowBottomRule;
    return {size.width, secondTop + secondLineBottom + underLine};
}

void LoginAndSecurityInfoCell::loadContents(const std::string& firstLabelData, const std::string& secondLabelData) {
    auto self = platform::strongSelf(this);
    firstInfoTextField->delegate = self;
    secondInfoTextField->delegate = self;
    setStyleAndText(*firstInfoTextField, Appearance::Style::corvaneBody, firstLabelData, 0, valueTextColor());
    setStyleAndText(*secondInfoTextField, Appearance::Style::corvaneBody, secondLabelData, 0, valueTextColor());
    // The error and its spacing are reset together, so a cell filled again does not keep the gap
    // from its earlier contents.
    showErrorMessage(false);
    errorConstraint = hideErrorConstraint;
    setNeedsLayout();
}

bool LoginAndSecurityInfoCell::isFirstNameValid() const {
    return Validator::validateWhiteSpaceCharacters(firstInfoTextField->text());
}

bool LoginAndSecurityInfoCell::isLastNameValid() const {
    return Validator::validateWhiteSpaceCharacters(secondInfoTextField->text());
}

// Caption and underline of a block change colour together; the value text keeps its own colour.
void LoginAndSecurityInfoCell::firstTextFieldState(const ui::Color& color) {
    recolour(*firstTitleLabel, color);
    firstLine->setBackgroundColor(color);
}

void LoginAndSecurityInfoCell::secondTextFieldState(const ui::Color& color) {
    recolour(*secondTitleLabel, color);
    secondLine->setBackgroundColor(color);
}

// Changes visibility only. The room for the error comes from errorConstraint, which the caller has
// to set as well.
void LoginAndSecurityInfoCell::showErrorMessage(bool show) {
    errorIcon->setHidden(!show);
    errorMessageLabel->setHidden(!show);
}

void LoginAndSecurityInfoCell::changePasswordButtonTapped() {
    if (auto listener = delegate.lock()) listener->changePasswordButtonTapped();
}

void LoginAndSecurityInfoCell::textFieldDidBeginEditing(ui::TextField& field) {
    // The colour depends on both names, so entering a filled field still turns it red while the
    // other name is invalid.
    auto color = namesValid() ? focusColor() : errorColor();
    if (field.tag() == 1) firstTextFieldState(color);
    if (field.tag() == 2) secondTextFieldState(color);
}

// The return value decides whether the edit is accepted, judged on the text before the change. The
// recheck is queued before that and runs for a refused edit too, where it finds the old text.
bool LoginAndSecurityInfoCell::textFieldShouldChangeCharactersIn(ui::TextField& field, ui::TextRange range,
                                                                 const std::string& replacement) {
    // The check waits for the keystroke to land in the field; the pending check keeps the row alive.
    platform::DispatchQueue::main().asyncAfter(recheckDelay,
                                               [self = platform::strongSelf(this)] { self->recheckNames(); });
    // The range is clamped before the cast because a negative number would turn into a huge
    // unsigned one.
    platform::text::Range textRange{static_cast<std::size_t>(std::max(range.location, 0)),
                                    static_cast<std::size_t>(std::max(range.length, 0))};
    return Validator::validateName(field.text(), textRange, replacement);
}

// Treats the two names as a pair: one invalid name marks both blocks red and disables saving. If
// the delegate is gone, the row still updates its own look.
void LoginAndSecurityInfoCell::recheckNames() {
    auto listener = delegate.lock();
    // Remembered so that the table is asked to measure again only when the error appears or goes.
    // Going from 16.5 to 36 does that; a further keystroke with a name still invalid finds 36 both
    // times and stops after the layout request.
    const double errorBefore = errorConstraint;
    if (!namesValid()) {
        if (listener) listener->disableSaveButton();
        firstTextFieldState(errorColor());
        secondTextFieldState(errorColor());
        showErrorMessage(true);
        errorConstraint = showErrorConstraint;
    } else {
        if (listener) listener->enableSaveButton();
        showErrorMessage(false);
        errorConstraint = hideErrorConstraint;
        // Once both names are valid, each block goes back to the colour of its own state: focused
        // for the field being edited, idle for the other.
        firstTextFieldState(firstInfoTextField->isFirstResponder() ? focusColor() : idleColor());
        secondTextFieldState(secondInfoTextField->isFirstResponder() ? focusColor() : idleColor());
    }
    setNeedsLayout();
    if (errorConstraint == errorBefore) return;
    // The cell holds no reference to its table, so it climbs the view tree to the nearest one.
    // Outside a table the loop ends and nothing is measured.
    for (auto view = superview(); view; view = view->superview())
        if (auto table = std::dynamic_pointer_cast<ui::TableView>(view)) return table->remeasureVisibleRows();
}

// Recolours both blocks whichever field ended, since the other one may carry a colour from the
// shared check. The error line and the save button are left to recheckNames.
void LoginAndSecurityInfoCell::textFieldDidEndEditing(ui::TextField&) {
    auto color = namesValid() ? idleColor() : errorColor();
    firstTextFieldState(color);
    secondTextFieldState(color);
}

std::shared_ptr<ContactEmailTableViewCell> ContactEmailTableViewCell::fromNib(const std::string& reuseIdentifier) {
    return std::make_shared<ContactEmailTableViewCell>(reuseIdentifier);
}

// The views are made in the constructor, so unlike the info cell this one is complete however it
// is created, and layoutSubviews needs no null check.
ContactEmailTableViewCell::ContactEmailTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)),
      contactImageIcon(ui::ImageView::create()),
      contactTitleLabel(ui::Label::create()),
      contactEmailLabel(ui::Label::create()) {
    selectionStyle = SelectionStyle::none;
    contentView()->addSubview(contactImageIcon);
    contentView()->addSubview(contactTitleLabel);
    contentView()->addSubview(contactEmailLabel);
}

void ContactEmailTableViewCell::loadContents(const std::shared_ptr<ui::Image>& image, const std::string& headerLabel,
                                             const std::optional<std::string>& titleLabel) {
    contactImageIcon->setImage(image);
    setStyleAndText(*contactTitleLabel, Appearance::Style::corvaneFootnote, headerLabel, 0, captionColor());
    if (titleLabel)
        setStyleAndText(*contactEmailLabel, Appearance::Style::corvaneBody, *titleLabel, 0, contactValueColor());
}

// The positions fit the fixed row height of 76: the caption ends at 32 and the value runs from 34
// to 60, leaving 16 below. The icon starts level with the value, not with the caption.
void ContactEmailTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    double width = std::max(0.0, contentView()->bounds().width() - valueLeading - side);
    contactImageIcon->setFrame({side, 34, iconSize, iconSize});
    contactTitleLabel->setFrame({valueLeading, 14, width, 18});
    contactEmailLabel->setFrame({valueLeading, 34, width, 26});
}
