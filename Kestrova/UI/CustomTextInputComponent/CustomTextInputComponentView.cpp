/*
 * Turns events of the field, the button and the message list into changes of header, separator and
 * rows, and passes them on to a weakly held delegate. create() builds the subviews and wires the
 * callbacks, then configureWithInputType picks secure entry and the button's state. Recolouring is
 * requested through the delegate, whose default calls back into enforceDefaultViewColoringRules,
 * so without a live delegate these events leave the colours as they are. New messages go through
 * setMessageLists, which reloads the table, measures it and reports the height; a changed width
 * found in layoutSubviews queues the same reload.
 */
#include "Kestrova/UI/CustomTextInputComponent/CustomTextInputComponentView.h"

#include <algorithm>

#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/CustomTextInputComponent/ErrorMessageTableViewCell.h"
#include "Kestrova/UI/Extensions/TextFieldExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/Text/Font.h"
#include "Platform/UI/Drawing/Image.h"

// Delegate defaults.

bool CustomTextInputComponentViewDelegate::customTextInputShouldChangeCharactersIn(CustomTextInputComponentView&,
                                                                                   ui::TextRange, const std::string&) {
    return true;
}
void CustomTextInputComponentViewDelegate::customTextFieldDidBeginEditing(CustomTextInputComponentView&) {}
void CustomTextInputComponentViewDelegate::customTextFieldDidEndEditing(CustomTextInputComponentView&) {}
bool CustomTextInputComponentViewDelegate::customTextInputShouldReturn(CustomTextInputComponentView&) { return true; }
void CustomTextInputComponentViewDelegate::customTextInputInfoButtonTapped(CustomTextInputComponentView&) {}
// Called on configuration, on a list change and at the start and end of editing, but not on each
// keystroke. The default runs straight back into the input; the colouring rules do not notify the
// delegate, so the round trip ends there.
void CustomTextInputComponentViewDelegate::customTextInputUpdateColors(CustomTextInputComponentView& input) {
    input.enforceDefaultViewColoringRules();
}
// The input's screenMode starts as changePassword, so a host that leaves it alone reports the
// settings page while a user is logged in and nothing otherwise. The forgotPassword mode reports
// without looking at the login state. An override replaces this report entirely, as the input
// itself sends none.
void CustomTextInputComponentViewDelegate::customTextInputInfoButtonTouchDown(CustomTextInputComponentView& input) {
    using Helper = SiteCatalystTaggingHelper;
    std::string page;
    if (input.screenMode == PasswordScreenMode::changePassword && KestrovaManager::isLoggedIn())
        page = std::string(APP_HEADER) + "/Settings/ChangePassword";
    else if (input.screenMode == PasswordScreenMode::forgotPassword)
        page = std::string(APP_HEADER) + "/Login/NeedHelp/ForgotPassword/VerifyIdentity/CreateNewPassword";
    else return;  // the sign-up password step reports nothing
    const std::string name = toString(Helper::PageReference::showPasswords);
    Helper::callAdobeTracker(Helper::AdobeTrackingHelperMethods::trackSCActionContextData, name,
                             Helper::ContextData{{"prop12", page}, {"prop13", name}});
}
void CustomTextInputComponentViewDelegate::customTextInputInfoButtonTouchUpOutside(CustomTextInputComponentView&) {}
void CustomTextInputComponentViewDelegate::customTextInputMinRequiredHeight(CustomTextInputComponentView&, double) {}

// The input.

namespace {
// The layout, top to bottom: header, field (with the button at its trailing end), separator, then the rows,
// which take all the height that is left, so the rows always start below everything else.
constexpr double inputHeaderHeight = 18;
constexpr double headerToField = 4;
constexpr double fieldHeight = 30;
constexpr double fieldToSeparator = 4;
constexpr double separatorHeight = 1;
constexpr double separatorToTable = 8;
constexpr double buttonSize = 30;
constexpr double fieldButtonGap = 8;
constexpr double estimatedMessageHeight = 20;
}  // namespace

CustomTextInputComponentView::CustomTextInputComponentView(const ui::Rect& frame) : ui::View(frame) {}

// Setup cannot move into the constructor: viewSetup and loadNib take strong and weak references to
// this object, which exist only once make_shared has given it an owner. Until setup has run,
// contentView_ is null and the outlets are empty.
std::shared_ptr<CustomTextInputComponentView> CustomTextInputComponentView::create(const ui::Rect& frame) {
    auto input = std::make_shared<CustomTextInputComponentView>(frame);
    input->viewSetup();
    return input;
}

// Builds the layout in code. Only contentView_ is held strongly; the other outlets are weak and
// live as long as the view tree holds them, which is why the accessors can return null and callers
// test them. The locals keep the new views alive until they have been added.
void CustomTextInputComponentView::loadNib() {
    contentView_ = ui::View::create();
    auto header = ui::Label::create();
    header->setFont(ui::Font::systemFont(13));
    header->setTextColor(completedWhite());
    auto field = ui::TextField::create();
    field->setFont(ui::Font::systemFont(17));
    field->setTextColor(ui::Color::whiteColor());
    auto button = ui::Button::create(ui::Button::Type::custom);
    auto separator = ui::ImageView::create();
    separator->setBackgroundColor(neutralGrey());
    auto table = ui::TableView::create();
    table->setBackgroundColor(ui::Color::clearColor());
    table->allowsSelection = false;
    for (auto& view : std::vector<std::shared_ptr<ui::View>>{header, field, button, separator, table})
        contentView_->addSubview(view);
    headerLabel_ = header;
    textField_ = field;
    infoButton_ = button;
    separatorImageView_ = separator;
    tableView_ = table;

    // The handlers are stored in controls that this object owns through contentView_, so a strong
    // capture would form a cycle and neither side would be freed. The static casts hold because
    // each handler is attached to a control of exactly that type.
    auto weak = platform::weakSelf(this);
    button->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control& sender) {
        if (auto self = weak.lock()) self->infoButtonTapped(static_cast<ui::Button&>(sender));
    });
    button->addAction(ui::ControlEvent::touchDown, [weak](ui::Control& sender) {
        if (auto self = weak.lock()) self->infoButtonTouchDown(static_cast<ui::Button&>(sender));
    });
    button->addAction(ui::ControlEvent::touchUpOutside, [weak](ui::Control& sender) {
        if (auto self = weak.lock()) self->infoButtonTouchUpOutside(static_cast<ui::Button&>(sender));
    });
    field->addAction(ui::ControlEvent::editingChanged, [weak](ui::Control& sender) {
        if (auto self = weak.lock()) self->textFieldDidChange(static_cast<ui::TextField&>(sender));
    });
}

void CustomTextInputComponentView::viewSetup() {
    loadNib();
    auto table = tableView();
    // Both identifiers are registered before the table gets its data source, so the first request
    // for a row already finds a way to make its cell.
    table->registerCell(ErrorMessageTableViewCell::reuseIdentifier,
                        [] { return ErrorMessageTableViewCell::fromNib(ErrorMessageTableViewCell::reuseIdentifier); });
    table->registerCell(plainCellIdentifier, [] { return ui::TableViewCell::create(plainCellIdentifier); });
    table->estimatedRowHeight = estimatedMessageHeight;
    contentView_->setFrame(bounds());
    auto self = std::static_pointer_cast<CustomTextInputComponentView>(platform::strongSelf(this));
    textField()->delegate = std::weak_ptr<ui::TextFieldDelegate>(self);
    table->dataSource = std::weak_ptr<ui::TableViewDataSource>(self);
    table->setDelegate(self);
    headerLabel()->setHidden(false);
    addSubview(contentView_);
}

// At a width of 320 the header takes y 0 to 18, the field starts at 22 with width 320 - 30 - 8 =
// 282, the button sits at x 290, the separator at y 56 and the table at 65. The field's width and
// the table's height are clamped at 0, so a frame smaller than the fixed parts gives no negative
// sizes. The button's space stays reserved even when it is hidden.
void CustomTextInputComponentView::layoutSubviews() {
    ui::View::layoutSubviews();
    contentView_->setFrame(bounds());
    double width = bounds().width();
    double y = 0;
    if (auto header = headerLabel()) header->setFrame({0, y, width, inputHeaderHeight});
    y += inputHeaderHeight + headerToField;
    if (auto field = textField())
        field->setFrame({0, y, std::max(0.0, width - buttonSize - fieldButtonGap), fieldHeight});
    if (auto button = infoButton())
        button->setFrame({width - buttonSize, y + (fieldHeight - buttonSize) / 2, buttonSize, buttonSize});
    y += fieldHeight + fieldToSeparator;
    if (auto separator = separatorImageView()) separator->setFrame({0, y, width, separatorHeight});
    y += separatorHeight + separatorToTable;
    if (auto table = tableView()) table->setFrame({0, y, width, std::max(0.0, bounds().height() - y)});
    // Wrapped rows take their height from the width. Rows listed before the input had its final width (a screen
    // that checks the empty field as it appears) are measured again once it has it, and the new height reported.
    if (width != measuredWidth_) {
        // Recorded before the reload is queued, so further passes at the same width queue nothing;
        // the initial -1 makes the first pass count as a change. The reload is queued rather than
        // run here because reloadData calls minRequiredHeight, which calls layoutIfNeeded and
        // would re-enter layout.
        measuredWidth_ = width;
        if (!messageLists_.empty())
            platform::DispatchQueue::main().async(platform::bindWeak(this, &CustomTextInputComponentView::reloadData));
    }
}

std::optional<std::string> CustomTextInputComponentView::text() const {
    auto field = textField();
    // An empty field yields an empty string; nullopt means that the field itself is gone. setText
    // treats nullopt as an empty text.
    return field ? std::optional(field->text()) : std::nullopt;
}

void CustomTextInputComponentView::setText(const std::optional<std::string>& text) {
    if (auto field = textField()) field->setText(text.value_or(""));
}

bool CustomTextInputComponentView::isSecureTextEntry() const {
    auto field = textField();
    return field && field->isSecureTextEntry();
}

void CustomTextInputComponentView::setSecureTextEntry(bool secure) {
    auto field = textField();
    if (!field) return;
    // Read before the mode changes, so that the rewrite below puts back exactly what the user had
    // typed. Revealing the text, or securing an empty field, needs no rewrite and returns early.
    std::string previous = field->text();
    field->setSecureTextEntry(secure);
    if (previous.empty() || !secure) return;
    // Rewriting the whole content by code puts the caret at the end and spares the text the wipe that a
    // re-secured field would otherwise get at the next keystroke.
    field->replace({0, ui::text16::length(field->text())}, previous);
}

double CustomTextInputComponentView::minRequiredHeight() {
    auto table = tableView();
    if (!table) return 0;
    // Pending layout has to finish first, since both the table's position and the wrapped row
    // heights depend on it. With the table at 65 and two rows of 20, the result is 65 + 40 = 105.
    // It does not depend on the table's current height, so it can exceed the input's own bounds.
    layoutIfNeeded();
    auto holder = table->superview();
    double top = holder ? holder->convertRectTo(table->frame(), this).y() : table->frame().y();
    return top + table->contentSize().height;
}

void CustomTextInputComponentView::configureWithInputType(
    TextFieldType type, const std::optional<std::string>& headerText,
    const std::shared_ptr<CustomTextInputComponentViewDelegate>& newDelegate) {
    // The delegate is stored weakly, so the caller must keep it alive. A null argument keeps the
    // earlier one, which then receives the colour update below.
    if (newDelegate) delegate = newDelegate;
    auto header = headerLabel();
    auto field = textField();
    auto button = infoButton();
    if (headerText && header) header->setText(*headerText);
    inputType_ = type;
    switch (type) {
    case TextFieldType::general:
        if (button) button->setHidden(true);
        setSecureTextEntry(false);
        break;
    case TextFieldType::secure:
        if (button) {
            button->setHidden(false);
            button->setImage(ui::Image::named("showPassword"), ui::ControlState::normal);
        }
        setSecureTextEntry(true);
        break;
    case TextFieldType::extraInfoAccess:
        // The image is not touched here: the button shows whatever the host gave it, or the one
        // left by an earlier secure configuration.
        if (button) button->setHidden(false);
        setSecureTextEntry(false);
        break;
    }
    if (auto d = liveDelegate()) d->customTextInputUpdateColors(*this);
    // Runs after the header text is set, because showPlaceholder copies that text into the field.
    // A field that holds text or is being edited keeps its header and placeholder as they are.
    if (field && field->text().empty() && !field->isEditing()) {
        if (header) header->setHidden(true);
        showPlaceholder();
    }
}

void CustomTextInputComponentView::clearAndSecure() {
    // The leading :: is needed: inside the class the plain name finds this member, which takes no
    // argument, and hides the free function.
    if (auto field = textField()) ::clearAndSecure(*field);
}

// Touch down has revealed a secure text, so a release inside hides it again before the delegate
// hears of the tap. The strong reference keeps this object alive through the delegate call, which
// might drop the last other owner.
void CustomTextInputComponentView::infoButtonTapped(ui::Button&) {
    auto keep = platform::strongSelf(this);
    if (inputType_ == TextFieldType::secure) {
        auto current = text();
        setSecureTextEntry(true);
        setText(current);
    }
    if (auto d = liveDelegate()) d->customTextInputInfoButtonTapped(*this);
}

void CustomTextInputComponentView::infoButtonTouchDown(ui::Button&) {
    auto keep = platform::strongSelf(this);
    if (inputType_ == TextFieldType::secure) setSecureTextEntry(false);
    if (auto d = liveDelegate()) d->customTextInputInfoButtonTouchDown(*this);
}

// The counterpart of infoButtonTapped for a finger that slides off before lifting; without it a
// revealed password would stay readable.
void CustomTextInputComponentView::infoButtonTouchUpOutside(ui::Button&) {
    auto keep = platform::strongSelf(this);
    if (inputType_ == TextFieldType::secure) setSecureTextEntry(true);
    if (auto d = liveDelegate()) d->customTextInputInfoButtonTouchUpOutside(*this);
}

void CustomTextInputComponentView::setMessageLists(std::vector<CustomMessage> messages) {
    auto keep = platform::strongSelf(this);
    messageLists_ = std::move(messages);
    // The list is stored before this call because the table's callbacks read messageLists_. The
    // delegate hears the new height first and is asked for colours second, when the failure check
    // already sees the new rows.
    reloadData();
    if (auto d = liveDelegate()) d->customTextInputUpdateColors(*this);
}

void CustomTextInputComponentView::reloadData() {
    auto table = tableView();
    if (!table) return;
    table->reloadData();
    double height = minRequiredHeight();
    if (auto d = liveDelegate()) d->customTextInputMinRequiredHeight(*this, height);
}

// The header's text doubles as the placeholder, even while the header is hidden. Callers hide the
// header themselves, so that the same words do not show twice.
void CustomTextInputComponentView::showPlaceholder() {
    auto field = textField();
    if (!field) return;
    auto header = headerLabel();
    setStyleAndTextForPlaceHolder(*field, Appearance::Style::corvaneBody, header ? header->text() : std::string(),
                                  neutralGrey());
}

void CustomTextInputComponentView::setHeaderAndSeparatorColor(const ui::Color& color) {
    if (auto header = headerLabel()) header->setTextColor(color);
    if (auto separator = separatorImageView()) separator->setBackgroundColor(color);
}

// The only colour state that also unhides the header. White and red leave its visibility alone, so
// an empty idle field with a failure row gets a red separator while its header stays hidden.
void CustomTextInputComponentView::makeHeaderAndSeparatorBlueOnActiveTextField() {
    if (auto header = headerLabel()) header->setHidden(false);
    setHeaderAndSeparatorColor(activeBlue());
}

void CustomTextInputComponentView::makeHeaderAndSeparatorWhiteOnCompletedTextField() {
    setHeaderAndSeparatorColor(completedWhite());
}

void CustomTextInputComponentView::makeHeaderAndSeparatorRedOnError() { setHeaderAndSeparatorColor(errorRed()); }

// Only failure rows count; requirement, success and hint rows have no effect on the colours. A
// focused field with one success and one failure row turns red, and goes back to blue once the
// list is replaced by one without a failure. The last branch recolours the separator alone, so the
// header keeps its previous colour.
void CustomTextInputComponentView::enforceDefaultViewColoringRules() {
    bool failure = std::any_of(messageLists_.begin(), messageLists_.end(), [](const CustomMessage& message) {
        return message.errorStatus() == CustomMessage::MessageType::failure;
    });
    auto field = textField();
    if (failure) {
        makeHeaderAndSeparatorRedOnError();
    } else if (field && field->isFirstResponder()) {
        makeHeaderAndSeparatorBlueOnActiveTextField();
    } else if (field && !field->text().empty()) {
        makeHeaderAndSeparatorWhiteOnCompletedTextField();
    } else if (auto separator = separatorImageView()) {
        separator->setBackgroundColor(neutralGrey());
    }
}

int CustomTextInputComponentView::tableViewNumberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(messageLists_.size());
}

std::shared_ptr<ui::TableViewCell> CustomTextInputComponentView::tableViewCellForRowAt(ui::TableView& table,
                                                                                       const ui::IndexPath& indexPath) {
    auto row = static_cast<std::size_t>(indexPath.row);
    auto cell = std::dynamic_pointer_cast<ErrorMessageTableViewCell>(
        table.dequeueReusableCell(ErrorMessageTableViewCell::reuseIdentifier));
    // A row past the end of the list, or a cell of another type, gets a plain cell instead of an
    // out-of-range read.
    if (!cell || row >= messageLists_.size()) return ui::TableViewCell::create(plainCellIdentifier);
    const auto& message = messageLists_[row];
    auto image = cell->errorImageView();
    auto label = cell->messageLabel();
    if (!image || !label) return ui::TableViewCell::create(plainCellIdentifier);
    // Cells are reused, so every case sets both the image and its visibility; otherwise a row that
    // follows a hint could inherit a hidden mark.
    switch (message.errorStatus()) {
    case CustomMessage::MessageType::requirement:
        image->setImage(ui::Image::named("whiteCheckMark"));
        image->setHidden(false);
        break;
    case CustomMessage::MessageType::success:
        image->setImage(ui::Image::named("greenCheckMark"));
        image->setHidden(false);
        break;
    case CustomMessage::MessageType::failure:
        image->setImage(ui::Image::named("redCrossMark"));
        image->setHidden(false);
        break;
    case CustomMessage::MessageType::hint:
        image->setImage(nullptr);
        image->setHidden(true);
        break;
    }
    label->setTextColor(textColor);
    label->setText(message.message());
    cell->setBackgroundColor(ui::Color::clearColor());
    // Showing or hiding the mark moves the text by 20 points, so a reused cell must be laid out
    // again even if its size is unchanged.
    cell->setNeedsLayout();
    return cell;
}

double CustomTextInputComponentView::tableViewHeightForRowAt(ui::TableView&, const ui::IndexPath&) {
    return ui::TableView::automaticDimension;
}

void CustomTextInputComponentView::textFieldDidBeginEditing(ui::TextField& field) {
    auto keep = platform::strongSelf(this);
    // Reverses the idle state: the placeholder is cleared and the header takes over the label's
    // role. The delegate is told of the start before it is asked for colours.
    if (field.isFirstResponder()) {
        field.setPlaceholder("");
        if (auto header = headerLabel()) header->setHidden(false);
    }
    if (auto d = liveDelegate()) {
        d->customTextFieldDidBeginEditing(*this);
        d->customTextInputUpdateColors(*this);
    }
}

bool CustomTextInputComponentView::textFieldShouldChangeCharactersIn(ui::TextField&, ui::TextRange range,
                                                                     const std::string& replacement) {
    // An edit that deletes from the very start, such as range {0, 1} with an empty replacement,
    // may empty the field, so the header is shown to keep the input labelled. This happens before
    // the delegate decides, even if it then refuses the edit.
    if (range.location == 0 && replacement.empty())
        if (auto header = headerLabel()) header->setHidden(false);
    auto d = liveDelegate();
    return d ? d->customTextInputShouldChangeCharactersIn(*this, range, replacement) : true;
}

void CustomTextInputComponentView::textFieldDidChange(ui::TextField&) {
    if (auto d = liveDelegate()) d->customTextInputDidChangeText(*this);
}

void CustomTextInputComponentView::textFieldDidEndEditing(ui::TextField& field) {
    auto keep = platform::strongSelf(this);
    // The header moves back into the field only when nothing was typed; resignFirstResponder is
    // not called for a field with text. Without a delegate this part still runs, but no
    // recolouring follows.
    if (field.text().empty() && field.resignFirstResponder()) {
        if (auto header = headerLabel()) header->setHidden(true);
        showPlaceholder();
    }
    if (auto d = liveDelegate()) {
        d->customTextFieldDidEndEditing(*this);
        d->customTextInputUpdateColors(*this);
    }
}

bool CustomTextInputComponentView::textFieldShouldReturn(ui::TextField&) {
    auto d = liveDelegate();
    return d ? d->customTextInputShouldReturn(*this) : true;
}
