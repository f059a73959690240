/*
 * Keeps an attributed string and a caret index, and lays the text out in a word-wrapped box
 * whenever a size, a hit test or a drawing is needed. These layouts share the link-styled copy,
 * font and alignment, so a tapped point maps to the character drawn there. Typing, paste and
 * backspace meet in one edit step, which replaces the text, moves the caret, scrolls to it and
 * reports the change last. The laid-out height becomes the content size, by which the scroll view
 * base scrolls.
 */
#include "Platform/UI/Text/TextView.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Platform/UI/App/Application.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/App/Pasteboard.h"
#include "Platform/UI/Private/QtSupport.h"
#include "Platform/UI/Private/TextBox.h"

namespace ui {

// Setup waits until make_shared has finished, because no shared pointer to the view exists while
// its constructor runs.
std::shared_ptr<TextView> TextView::create() {
    auto view = std::make_shared<TextView>();
    view->setup();
    return view;
}

TextView::TextView() : font_(Font::systemFont(12)) { linkTextAttributes.foregroundColor = Color::systemBlue(); }

void TextView::setText(const std::string& text) { setAttributedText(AttributedString(text)); }

void TextView::setAttributedText(AttributedString text) {
    text_ = std::move(text);
    // The old caret could lie past the end of a shorter text: when "hi" replaces "hello", it goes
    // from 5 to 2.
    caret_ = text16::length(text_.string());
    invalidateIntrinsicContentSize();
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setFont(const Font& font) {
    font_ = font;
    invalidateIntrinsicContentSize();
    updateContentSize();
}

void TextView::setTextColor(const Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

// Link styling goes onto a copy, so the stored text keeps its own attributes. Indices are the same
// in both, so an index found in the shown text can be looked up in text_.
AttributedString TextView::shown() const {
    AttributedString out = text_;
    for (auto& run : text_.runs())
        if (run.attributes().link) out.addAttributes(linkTextAttributes, run.range);
    return out;
}

namespace {
detail::TextBoxStyle styleFor(const Font& font, TextAlignment alignment) {
    return {font, alignment, 0, LineBreakMode::byWordWrapping};
}
}  // namespace

Size TextView::intrinsicContentSizeForWidth(double width) const {
    // At least 1, since the box takes a width of 0 as no wrapping and a view without a frame would
    // measure as unwrapped.
    double inner = std::max(1.0, width - textContainerInset.left - textContainerInset.right);
    const auto box = detail::sharedTextBox(shown(), styleFor(font_, textAlignment), inner);
    return {ViewNoIntrinsicMetric, box->size().height + textContainerInset.top + textContainerInset.bottom};
}

Size TextView::intrinsicContentSize() const { return intrinsicContentSizeForWidth(bounds().width()); }

Size TextView::sizeThatFits(Size size) const {
    // Without a positive width the current one is used; the height offered is ignored.
    double width = size.width > 0 ? size.width : bounds().width();
    return {width, intrinsicContentSizeForWidth(width).height};
}

Rect TextView::textArea() const {
    Size size = bounds().size;
    // The taller of frame and content counts: a frame 100 high with content 300 high and insets of
    // 8 gives an area from y 8, 284 high.
    return Rect({0, 0}, {size.width, std::max(size.height, contentSize().height)}).inset(textContainerInset);
}

void TextView::updateContentSize() {
    // The content is exactly as wide as the view, so only its height can exceed the frame.
    setContentSize({bounds().width(), intrinsicContentSizeForWidth(bounds().width()).height});
}

void TextView::layoutSubviews() {
    // The width may have changed, and with it where the text wraps.
    updateContentSize();
    ScrollView::layoutSubviews();
}

void TextView::scrollRangeToVisible(TextRange range) {
    updateContentSize();
    Rect area = textArea();
    const auto box = detail::sharedTextBox(shown(), styleFor(font_, textAlignment), area.width());
    Rect target = box->caretRect(range.location);
    // Joining the carets at both ends also takes in the lines between them.
    if (range.length > 0) target = target.united(box->caretRect(range.end()));
    target = target.offsetBy(area.x(), area.y());
    // What the insets cover does not count as shown.
    const auto insets = contentInset();
    // Growing the target by the insets keeps the text clear of them: a caret from y 200 to 220
    // with a bottom inset of 50 asks for everything down to 270.
    scrollRectToVisible({target.x() - insets.left, target.y() - insets.top, target.width() + insets.left + insets.right,
                         target.height() + insets.top + insets.bottom},
                        false);
}

int TextView::characterIndexAt(Point point) const {
    Rect area = textArea();
    const auto box = detail::sharedTextBox(shown(), styleFor(font_, textAlignment), area.width());
    return box->characterIndexAt({point.x - area.x(), point.y - area.y()});
}

std::optional<std::string> TextView::linkAt(Point point) const {
    int index = characterIndexAt(point);
    if (index < 0) return std::nullopt;
    return text_.attributesAt(index).link;
}

void TextView::draw(GraphicsContext& context, const Rect&) {
    // In content coordinates, so the text moves with the scroll position.
    Rect area = textArea();
    const auto box = detail::sharedTextBox(shown(), styleFor(font_, textAlignment), area.width());
    box->draw(*context.impl().painter, area.origin, textColor_);
    if (!isEditing()) return;
    Rect caret = box->caretRect(caret_, font_.lineHeight());
    context.impl().painter->fillRect(QRectF(area.x() + caret.x(), area.y() + caret.y(), 2, caret.height()),
                                     detail::qt(tintColor()));
}

bool TextView::canBecomeFirstResponder() const { return isEditable && window() != nullptr; }

void TextView::didBecomeFirstResponder() { setNeedsDisplay(); }

void TextView::didResignFirstResponder() { setNeedsDisplay(); }

// The strong reference keeps the view alive if didChange drops the last other one. That call comes
// last, so the handler sees the new text and caret: replacing {1, 1} of "abc" with "xy" gives
// "axyc" and caret 3.
void TextView::edit(TextRange range, const std::string& replacement) {
    auto keep = platform::strongSelf(this);
    auto text = text16::replacing(text_.string(), range, replacement);
    text_ = AttributedString(text);
    caret_ = std::min(range.location + text16::length(replacement), text16::length(text));
    invalidateIntrinsicContentSize();
    scrollRangeToVisible({caret_, 0});
    setNeedsDisplay();
    if (didChange) didChange(*this);
}

void TextView::insertText(const std::string& typed) {
    if (!isEditing() || typed.empty()) return;
    // The keyboard's Return arrives as a carriage return; the text keeps line feeds.
    edit({caret_, 0}, typed == "\r" ? std::string("\n") : typed);
}

void TextView::deleteBackward() {
    if (!isEditing()) return;
    // The range spans the whole previous character, which may take more than one UTF-16 unit. An
    // empty range makes no edit, so didChange stays silent.
    auto range = text16::previousCharacter(text_.string(), caret_);
    if (range.length > 0) edit(range, "");
}

bool TextView::paste() {
    if (!isEditing()) return false;
    auto pasted = Pasteboard::string().value_or("");
    if (pasted.empty()) return false;
    edit({caret_, 0}, pasted);
    return true;
}

// True means the view was editing, even if the caret already stood at that end of the text.
bool TextView::moveCaret(CaretMove move) {
    if (!isEditing()) return false;
    const auto& text = text_.string();
    switch (move) {
    case CaretMove::left: caret_ = text16::previousCharacter(text, caret_).location; break;
    case CaretMove::right: caret_ = text16::nextCharacter(text, caret_).end(); break;
    case CaretMove::home: caret_ = 0; break;
    case CaretMove::end: caret_ = text16::length(text); break;
    }
    scrollRangeToVisible({caret_, 0});
    setNeedsDisplay();
    return true;
}

// A tap off any link in an editable view places the caret; otherwise a selectable view tries the
// link under the finger, and what remains goes to View.
void TextView::touchesEnded(const std::vector<Touch>& touches) {
    if (!touches.empty() && isEditable && !linkAt(touches.front().location(this))) {
        auto keep = platform::strongSelf(this);
        Point p = touches.front().location(this);
        Rect area = textArea();
        const auto box = detail::sharedTextBox(shown(), styleFor(font_, textAlignment), area.width());
        becomeFirstResponder();
        // The point and box were taken before focus, so a scroll caused by focusing cannot shift
        // the tapped place. The clamp uses the present text, which code run on focusing may have
        // shortened.
        caret_ =
            std::clamp(box->caretIndexNearest({p.x - area.x(), p.y - area.y()}), 0, text16::length(text_.string()));
        setNeedsDisplay();
        return;
    }
    if (touches.empty() || !isSelectable) return View::touchesEnded(touches);
    Point p = touches.front().location(this);
    int index = characterIndexAt(p);
    TextRange range;
    std::optional<std::string> link;
    // This lookup also fills in the range that the link's handler receives.
    if (index >= 0) link = text_.attributesAt(index, &range).link;
    if (!link) return View::touchesEnded(touches);
    auto keep = platform::strongSelf(this);
    if (shouldInteractWithURL && !shouldInteractWithURL(*this, *link, range)) return;
    Application::shared().openURL(*link);
}

}  // namespace ui
