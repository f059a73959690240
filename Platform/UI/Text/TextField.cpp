/*
 * Edits and paints one line of text, kept as UTF-8 with a selection and anchor in UTF-16 units.
 * Typing, deleting, pasting and cutting end in one routine that asks the delegate, changes the
 * text, places the caret and sends editingChanged; setters called by the program do neither the
 * asking nor the sending. Gaining and losing first responder status switches the editing state,
 * which those user edits require. Painting and click handling share the same layout box, text area
 * and scroll offset, so a click is measured against the positions that are drawn.
 */
#include "Platform/UI/Text/TextField.h"

#include <QPainter>
#include <cmath>

#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/App/Pasteboard.h"
#include "Platform/UI/Private/QtSupport.h"
#include "Platform/UI/Private/TextBox.h"
#include "Platform/UI/App/Window.h"

namespace ui {

namespace {
constexpr double clearButtonSize = 14;
constexpr double clearButtonMargin = 6;
constexpr double caretWidth = 2;
}  // namespace

std::shared_ptr<TextField> TextField::create(const Rect& frame) { return std::make_shared<TextField>(frame); }

TextField::TextField(const Rect& frame) : Control(frame), font_(Font::systemFont(17)) {}

// Drops any styled text and puts the caret at the end. The cached width needs no reset here,
// because intrinsicContentSize compares the text it was measured for.
void TextField::setText(const std::string& text) {
    text_ = text;
    attributedText_.reset();
    select({text16::length(text_), 0}, text16::length(text_));
    invalidateIntrinsicContentSize();
}

// Without stored styled text, one is built from the plain text with the field's font and colour,
// so the result always holds a value, even for an empty field.
std::optional<AttributedString> TextField::attributedText() const {
    if (attributedText_) return attributedText_;
    TextAttributes attributes;
    attributes.font = font_;
    attributes.foregroundColor = textColor_;
    return AttributedString(text_, attributes);
}

void TextField::setAttributedText(std::optional<AttributedString> text) {
    setText(text ? text->string() : std::string());
    // Must follow setText, which resets the styled text.
    attributedText_ = std::move(text);
}

void TextField::setPlaceholder(const std::string& placeholder) {
    placeholder_ = placeholder;
    attributedPlaceholder_.reset();
    invalidateIntrinsicContentSize();
}

void TextField::setAttributedPlaceholder(std::optional<AttributedString> placeholder) {
    placeholder_ = placeholder ? placeholder->string() : std::string();
    attributedPlaceholder_ = std::move(placeholder);
    invalidateIntrinsicContentSize();
}

void TextField::setFont(const Font& font) {
    font_ = font;
    // The cached width is keyed by the text alone, so a new font has to force a fresh measurement.
    measuredWidth_ = -1;
    invalidateIntrinsicContentSize();
}
void TextField::setTextColor(const Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}
void TextField::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}
void TextField::setSecureTextEntry(bool secure) {
    secure_ = secure;
    setNeedsDisplay();
}

// The anchor goes to the start of the clamped range, so a later extending move grows or shrinks
// its far end. In a text of 5 units, {3, 9} selects {3, 2}.
void TextField::setSelectedRange(TextRange range) {
    int length = text16::length(text_);
    int location = std::clamp(range.location, 0, length);
    select({location, std::clamp(range.length, 0, length - location)}, location);
}

// Takes the range as given, so callers must pass one that lies inside the text. The anchor is the
// end that stays put when moveCaret extends the selection.
void TextField::select(TextRange range, int anchor) {
    selection_ = range;
    anchor_ = anchor;
    setNeedsDisplay();
}

bool TextField::moveCaret(CaretMove move, bool extend) {
    if (!editing_) return false;
    int length = text16::length(text_);
    int caret = caretIndex();
    int to = caret;
    switch (move) {
    case CaretMove::left:
        // With a selection and no extending, left and right only collapse it to that side; they do
        // not step a further character.
        to = !extend && selection_.length > 0 ? selection_.location : text16::previousCharacter(text_, caret).location;
        break;
    case CaretMove::right:
        to = !extend && selection_.length > 0 ? selection_.end() : text16::nextCharacter(text_, caret).end();
        break;
    case CaretMove::home: to = 0; break;
    case CaretMove::end: to = length; break;
    }
    // The moving end may cross the anchor: with the anchor at 4, extending to 6 selects {4, 2},
    // and extending to 1 selects {1, 3}.
    if (extend) select({std::min(anchor_, to), std::abs(to - anchor_)}, anchor_);
    else select({to, 0}, to);
    return true;
}

void TextField::selectAll() {
    if (editing_ && allows(EditAction::selectAll)) select({0, text16::length(text_)}, 0);
}

bool TextField::canBecomeFirstResponder() const { return isEnabled() && window() != nullptr; }

// A field that already has focus answers true without asking the delegate again, and the delegate
// is asked only when the field is enabled and in a window.
bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (auto d = delegate.lock(); d && !d->textFieldShouldBeginEditing(*this)) return false;
    return Control::becomeFirstResponder();
}

bool TextField::canResignFirstResponder() const {
    auto d = delegate.lock();
    return !d || d->textFieldShouldEndEditing(const_cast<TextField&>(*this));
}

bool TextField::resignFirstResponder() { return Control::resignFirstResponder(); }

void TextField::didBecomeFirstResponder() {
    // Keeps the field alive through the delegate and action calls below, since either may drop its
    // last owner and members are still used afterwards.
    auto keep = platform::strongSelf(this);
    editing_ = true;
    // Comes before the next step, so a field emptied here does not arm the wipe at the first
    // keystroke.
    if (clearsOnBeginEditing) setText("");
    // The phone wipes a secure field's old text at the first keystroke after focus returns.
    clearOnNextEdit_ = secure_ && !text_.empty();
    select({text16::length(text_), 0}, text16::length(text_));
    if (auto d = delegate.lock()) d->textFieldDidBeginEditing(*this);
    sendActions(ControlEvent::editingDidBegin);
    // Side views can be shown or hidden according to the editing state, so a change of it needs a
    // new layout.
    setNeedsLayout();
}

void TextField::didResignFirstResponder() {
    auto keep = platform::strongSelf(this);
    editing_ = false;
    clearOnNextEdit_ = false;
    if (auto d = delegate.lock()) d->textFieldDidEndEditing(*this);
    sendActions(ControlEvent::editingDidEnd);
    setNeedsLayout();
}

// The delegate sees the field still unchanged, and a refusal returns false with text, styles and
// selection as they were. An accepted edit loses the styled text, because its runs no longer fit
// the new string.
bool TextField::userEdit(TextRange range, const std::string& replacement) {
    auto keep = platform::strongSelf(this);
    if (auto d = delegate.lock(); d && !d->textFieldShouldChangeCharactersIn(*this, range, replacement)) return false;
    text_ = text16::replacing(text_, range, replacement);
    attributedText_.reset();
    // The caret lands after the inserted text: replacing {1, 3} of "hello" with "ey" gives "heyo"
    // and a caret at 1 + 2 = 3. The outer limits keep it inside the text when the range reached
    // past the end.
    int caret =
        std::min(std::min(range.location, text16::length(text_)) + text16::length(replacement), text16::length(text_));
    select({caret, 0}, caret);
    invalidateIntrinsicContentSize();
    sendActions(ControlEvent::editingChanged);
    return true;
}

void TextField::insertText(const std::string& typed) {
    if (!editing_ || typed.empty()) return;
    // A lone line break is the Return key; breaks within longer input become spaces instead.
    if (typed == "\n" || typed == "\r") return pressReturn();
    std::string text = text16::joiningLines(typed);
    if (clearOnNextEdit_) {
        // Disarmed before the delegate is asked, so the wipe is attempted once for each time the
        // field gains focus, even if it is refused.
        clearOnNextEdit_ = false;
        userEdit({0, text16::length(text_)}, text);
        return;
    }
    userEdit(selection_, text);
}

void TextField::deleteBackward() {
    if (!editing_ || text_.empty()) return;  // an empty field changes nothing and asks nobody
    if (clearOnNextEdit_) {
        clearOnNextEdit_ = false;
        userEdit({0, text16::length(text_)}, "");
        return;
    }
    // With no selection, the whole grapheme cluster before the caret goes. At the start of the
    // text that range is empty, and the delegate is not asked.
    TextRange range = selection_.length > 0 ? selection_ : text16::previousCharacter(text_, selection_.location);
    if (range.length == 0) return;
    userEdit(range, "");
}

void TextField::pressReturn() {
    if (!editing_) return;
    auto keep = platform::strongSelf(this);
    auto d = delegate.lock();
    if (d && !d->textFieldShouldReturn(*this)) return;
    // Return gives up focus only when something listens for this event; otherwise the field goes
    // on editing.
    if (hasActions(ControlEvent::editingDidEndOnExit)) {
        resignFirstResponder();
        sendActions(ControlEvent::editingDidEndOnExit);
    }
}

// Has its own delegate question, textFieldShouldClear, and does not go through userEdit, so
// textFieldShouldChangeCharactersIn is not called.
void TextField::tapClearButton() {
    auto keep = platform::strongSelf(this);
    if (auto d = delegate.lock(); d && !d->textFieldShouldClear(*this)) return;
    if (!isFirstResponder()) becomeFirstResponder();
    // Taking focus may already have emptied the text through clearsOnBeginEditing; then no
    // editingChanged is sent.
    if (text_.empty()) return;
    text_.clear();
    attributedText_.reset();
    select({0, 0}, 0);
    // Taking focus on a secure field may have armed the wipe, and the old text it was meant for is
    // now gone.
    clearOnNextEdit_ = false;
    invalidateIntrinsicContentSize();
    sendActions(ControlEvent::editingChanged);
}

// False means that nothing changed: the field is not editing, pasting is not allowed, the
// pasteboard has no text, or the delegate refused.
bool TextField::paste() {
    if (!editing_ || !allows(EditAction::paste)) return false;
    std::string pasted = text16::joiningLines(Pasteboard::string().value_or(""));
    if (pasted.empty()) return false;
    if (clearOnNextEdit_) {
        clearOnNextEdit_ = false;
        return userEdit({0, text16::length(text_)}, pasted);
    }
    return userEdit(selection_, pasted);
}

// Unlike cut, this works without editing, since the text stays as it is. A secure field gives out
// nothing through either.
bool TextField::copy() {
    if (secure_ || selection_.length == 0 || !allows(EditAction::copy)) return false;
    Pasteboard::setString(text16::substring(text_, selection_));
    return true;
}

bool TextField::cut() {
    if (secure_ || !editing_ || selection_.length == 0 || !allows(EditAction::cut)) return false;
    // Taken before userEdit, which changes both the text and the selection. The pasteboard is
    // written only after the edit went through, so a refused cut leaves its old contents.
    std::string selected = text16::substring(text_, selection_);
    if (!userEdit(selection_, "")) return false;
    Pasteboard::setString(selected);
    return true;
}

// The program's counterpart of userEdit: same caret rule and loss of styles, but no delegate
// question and no editingChanged.
void TextField::replace(TextRange range, const std::string& text) {
    text_ = text16::replacing(text_, range, text);
    attributedText_.reset();
    int caret = std::min(range.location + text16::length(text), text16::length(text_));
    select({caret, 0}, caret);
    invalidateIntrinsicContentSize();
}

void TextField::clearAndSecure() {
    setText("");
    setSecureTextEntry(true);
}

bool TextField::showsMode(ViewMode mode) const {
    switch (mode) {
    case ViewMode::never: return false;
    case ViewMode::always: return true;
    case ViewMode::whileEditing: return editing_;
    case ViewMode::unlessEditing: return !editing_;
    }
    return false;
}

// An empty rectangle means that no button shows, and the callers test for that. In bounds 200 wide
// with a 30 wide right view, the right limit is 170 and the button starts at 170 - 14 - 6 = 150.
Rect TextField::clearButtonRect() const {
    if (!showsMode(clearButtonMode) || text_.empty()) return {};
    Rect b = bounds();
    double right = b.maxX() - (rightView && showsMode(rightViewMode) ? rightView->bounds().width() : 0);
    return {right - clearButtonSize - clearButtonMargin, b.midY() - clearButtonSize / 2, clearButtonSize,
            clearButtonSize};
}

Size TextField::intrinsicContentSize() const {
    std::string shown = text_.empty() ? placeholder_ : displayText();
    // Measures only when the shown string differs from the last one or setFont has voided the
    // width. A secure field is measured by its bullets, an empty one by its placeholder.
    if (measuredWidth_ < 0 || shown != measuredText_) {
        measuredWidth_ = font_.widthOfText(shown);
        measuredText_ = std::move(shown);
    }
    double width = measuredWidth_;
    if (leftView && showsMode(leftViewMode)) width += leftView->bounds().width();
    if (rightView && showsMode(rightViewMode)) width += rightView->bounds().width();
    return {std::ceil(width), std::ceil(font_.lineHeight())};
}

std::optional<std::pair<double, double>> TextField::baselineOffsetsFromCenter() const {
    double height = std::round(font_.lineHeight());
    // One line has one baseline, so both values are equal: a height of 20 and an ascender of 15
    // give -10 + 15 = 5 below the centre.
    return std::pair{-height / 2 + font_.ascender(), -height / 2 + font_.ascender()};
}

void TextField::layoutSubviews() {
    Rect b = bounds();
    for (auto& [view, mode, left] :
         {std::tuple{leftView, leftViewMode, true}, std::tuple{rightView, rightViewMode, false}}) {
        if (!view) continue;
        bool shown = showsMode(mode);
        // A side view joins the field the first time it is to show; after that it is only hidden
        // and shown again.
        if (shown && view->superview().get() != this) addSubview(view);
        view->setHidden(!shown);
        Size s = view->bounds().size;
        view->setFrame({left ? b.x() : b.maxX() - s.width, b.midY() - s.height / 2, s.width, s.height});
    }
}

std::string TextField::displayText() const {
    if (!secure_) return text_;
    std::string dots;
    // One bullet for each UTF-16 unit, not each character, so caret and selection positions in the
    // real text also fit the bullets. An emoji of two units shows two.
    for (int i = 0, n = text16::length(text_); i < n; ++i) dots += "\xE2\x80\xA2";
    return dots;
}

Rect TextField::textArea() const {
    Rect area = bounds();
    if (leftView && showsMode(leftViewMode)) area = area.inset({0, leftView->bounds().width(), 0, 0});
    if (rightView && showsMode(rightViewMode)) area = area.inset({0, 0, 0, rightView->bounds().width()});
    Rect clear = clearButtonRect();
    // The button lies left of any right view, so this width replaces the one set above and ends
    // the text 2 before the button.
    if (!clear.isEmpty()) area.size.width = clear.minX() - area.x() - 2;
    return area;
}

std::shared_ptr<const detail::TextBox> TextField::textBox() const {
    // Styled text is passed over while secure, since laying it out would show the real characters.
    AttributedString shown = attributedText_ && !secure_ ? *attributedText_ : AttributedString(displayText());
    // Laid out as one unbounded line; the field aligns and scrolls it itself.
    return detail::sharedTextBox(shown, {font_, TextAlignment::left, 1, LineBreakMode::byClipping}, 0);
}

// Gives the x where the text begins, which lies left of the area once scrolled, and updates the
// stored scroll offset although const. Caret room is held back so that a caret after the last
// character still fits.
double TextField::textStartX(const detail::TextBox& box, const Rect& area) const {
    double width = box.size().width;
    double room = area.width() - caretWidth;
    if (width <= room) {
        scrollX_ = 0;
        if (alignment_ == TextAlignment::center) return area.x() + (area.width() - width) / 2;
        if (alignment_ == TextAlignment::right) return area.maxX() - width - (editing_ ? caretWidth : 0);
        return area.x();
    }
    // Longer than the field: its start shows at rest; while editing it scrolls no further than needed to keep
    // the caret in view, and never past the text's end.
    if (!editing_) {
        scrollX_ = 0;
        return area.x();
    }
    double caret = box.caretX(caretIndex());
    // The old offset is limited first, as the text may have become shorter. With a width of 300
    // and room for 200, a caret at 250 scrolls from 0 to 50; moving it to 30 then scrolls back to
    // 30.
    scrollX_ = std::clamp(scrollX_, 0.0, width - room);
    if (caret - scrollX_ > room) scrollX_ = caret - room;
    if (caret < scrollX_) scrollX_ = caret;
    return area.x() - scrollX_;
}

int TextField::caretIndexAt(Point point) const {
    if (text_.empty()) return 0;
    auto box = textBox();
    double start = textStartX(*box, textArea());
    return std::clamp(box->caretIndexAt(point.x - start), 0, text16::length(text_));
}

void TextField::draw(GraphicsContext& context, const Rect&) {
    Rect area = textArea();
    Rect clear = clearButtonRect();
    QPainter& painter = *context.impl().painter;
    painter.save();
    // Scrolled text starts left of the area and may run past its right end; the clip keeps it off
    // the side views and the clear button.
    painter.setClipRect(detail::qt(area), Qt::IntersectClip);
    double caretX = area.x();
    double lineHeight = font_.lineHeight();
    if (text_.empty()) {
        if (!placeholder_.empty()) {
            AttributedString shown = attributedPlaceholder_ ? *attributedPlaceholder_ : AttributedString(placeholder_);
            // As a label's: laid out once, and where it fits drawn from its one unbounded line.
            const auto box = detail::sharedTextBoxToDraw(shown, {font_, alignment_, 1, LineBreakMode::byTruncatingTail},
                                                         area.width());
            box->draw(painter, {area.x(), area.y() + std::round((area.height() - box->size().height) / 2)},
                      Color::placeholderText(), box->lineXAt(area.width()).value_or(0));
        }
        // With no text there is no box to ask for the caret's place, so the alignment decides it.
        if (alignment_ == TextAlignment::center) caretX = area.midX();
        else if (alignment_ == TextAlignment::right) caretX = area.maxX() - caretWidth;
    } else {
        auto box = textBox();
        double start = textStartX(*box, area);
        if (editing_ && selection_.length > 0) {
            double from = start + box->caretX(selection_.location), to = start + box->caretX(selection_.end());
            QColor highlight = detail::qt(tintColor());
            highlight.setAlphaF(0.3f);
            painter.fillRect(QRectF(from, area.midY() - lineHeight / 2, to - from, lineHeight), highlight);
        }
        box->draw(painter, {start, area.y() + std::round((area.height() - box->size().height) / 2)}, textColor_);
        caretX = start + box->caretX(caretIndex());
    }
    // A selection shows as its highlight; the caret only when nothing is selected.
    if (editing_ && selection_.length == 0)
        painter.fillRect(QRectF(caretX, area.midY() - lineHeight / 2, caretWidth, lineHeight), detail::qt(tintColor()));
    // The text clip has to end here, because the clear button lies outside the text area.
    painter.restore();
    if (!clear.isEmpty()) {
        context.fillEllipse(clear, Color::rgba(0.55, 0.55, 0.58));
        BezierPath cross;
        Rect inner = clear.insetBy(4, 4);
        cross.moveTo({inner.minX(), inner.minY()});
        cross.lineTo({inner.maxX(), inner.maxY()});
        cross.moveTo({inner.maxX(), inner.minY()});
        cross.lineTo({inner.minX(), inner.maxY()});
        context.stroke(cross, Color::whiteColor(), 1.5);
    }
}

void TextField::touchesEnded(const std::vector<Touch>& touches) {
    auto keep = platform::strongSelf(this);
    // Read before the base class handles the touch, since its actions may enable or disable the
    // field.
    bool wasEnabled = isEnabled();
    Control::touchesEnded(touches);
    if (!wasEnabled || touches.empty()) return;
    Point p = touches.front().location(this);
    if (!bounds().contains(p)) return;
    Rect clear = clearButtonRect();
    // The button takes touches 8 beyond each edge, so its 14 wide circle answers over 30.
    if (!clear.isEmpty() && clear.insetBy(-8, -8).contains(p)) return tapClearButton();
    // The caret goes where the click fell, measured against the text as it was shown when clicked. A secure
    // field coming back to focus keeps its caret at the end: the next keystroke replaces the text anyway.
    int index = caretIndexAt(p);
    bool wasEditing = editing_;
    if (!isFirstResponder() && !becomeFirstResponder()) return;
    if (wasEditing || !secure_) select({index, 0}, index);
}

}  // namespace ui
