/*
 * Lays out, measures and paints one block of text. Setters that can change the text's size drop
 * both caches, the sizes remembered per width and the box last drawn, and report a new intrinsic
 * size; colour and enabled state only ask for a repaint. Sizing goes through measured(), while
 * draw keeps its own laid-out box, so repeated layout passes and repaints reuse earlier work.
 */
#include "Platform/UI/Views/Label.h"

#include <QPainter>
#include <cmath>

#include "Platform/UI/Private/QtSupport.h"
#include "Platform/UI/Private/TextBox.h"

namespace ui {

std::shared_ptr<Label> Label::create(const std::string& text) {
    auto label = std::make_shared<Label>();
    label->setText(text);
    return label;
}

Label::Label(const Rect& frame) : View(frame), font_(Font::systemFont(17)) {
    // hitTest passes over views without user interaction, so a touch goes to what lies behind the
    // label until this is turned on again.
    setUserInteractionEnabled(false);
    // Labels hug their text a little harder than plain views, as on the phone platform.
    setContentHuggingPriority(251, LayoutAxis::horizontal);
    setContentHuggingPriority(251, LayoutAxis::vertical);
}

void Label::setText(const std::string& text) {
    text_ = text;
    attributedText_.reset();
    forgetMeasurements();
    invalidateIntrinsicContentSize();
    if (onTextChange) onTextChange(*this);
}

void Label::setAttributedText(std::optional<AttributedString> text) {
    attributedText_ = std::move(text);
    // The plain string mirrors the attributed one, because the sizing and drawing methods test
    // text_ alone for emptiness. Passing nullopt leaves an empty label, not the plain text set
    // earlier.
    text_ = attributedText_ ? attributedText_->string() : std::string();
    forgetMeasurements();
    invalidateIntrinsicContentSize();
    if (onTextChange) onTextChange(*this);
}

void Label::setFont(const Font& font) {
    font_ = font;
    forgetMeasurements();
    invalidateIntrinsicContentSize();
}
void Label::setTextColor(const Color& color) {
    // The box takes its colour when it is painted, so the kept layout stays valid.
    textColor_ = color;
    setNeedsDisplay();
}
void Label::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    forgetDrawing();
    setNeedsDisplay();
}
void Label::setNumberOfLines(int lines) {
    // Negative counts become 0. Sizing treats 1 alone as a single line; 0 wraps at the width like
    // the larger counts.
    numberOfLines_ = std::max(0, lines);
    forgetMeasurements();
    invalidateIntrinsicContentSize();
}
void Label::setLineBreakMode(LineBreakMode mode) {
    lineBreakMode_ = mode;
    forgetMeasurements();
    invalidateIntrinsicContentSize();
}
void Label::setEnabled(bool enabled) {
    enabled_ = enabled;
    setNeedsDisplay();
}
void Label::setPreferredMaxLayoutWidth(double width) {
    preferredMaxLayoutWidth_ = width;
    forgetMeasurements();
    invalidateIntrinsicContentSize();
}

AttributedString Label::content() const { return attributedText_ ? *attributedText_ : AttributedString(text_); }

namespace {
Color shownColor(const Color& color, bool enabled) {
    // Dims in proportion to the colour's own alpha: 0.8 becomes 0.36 when disabled.
    return enabled ? color : color.withAlphaComponent(color.alpha * 0.45);
}
}  // namespace

Size Label::measured(double width) const {
    for (auto& [w, size] : measurements_)
        if (w == width) return size;
    const Size size = detail::sharedTextBoxSize(content(), {font_, alignment_, numberOfLines_, lineBreakMode_}, width);
    // Four widths are kept and the oldest goes first: after 100, 200, 300 and 400, asking for 500
    // forgets 100.
    if (measurements_.size() >= 4) measurements_.erase(measurements_.begin());
    measurements_.emplace_back(width, size);
    return size;
}

Size Label::sizeThatFits(Size size) const {
    if (text_.empty()) return {0, 0};
    return measured(size.width > 0 && numberOfLines_ != 1 ? size.width : 0);
}

Size Label::intrinsicContentSize() const {
    if (text_.empty()) return {0, 0};
    // Without a preferred width this depends on the current bounds, so the answer can change once
    // the label is resized.
    return measured(numberOfLines_ != 1 ? (preferredMaxLayoutWidth_ > 0 ? preferredMaxLayoutWidth_ : bounds().width())
                                        : 0);
}

Size Label::intrinsicContentSizeForWidth(double width) const {
    if (text_.empty()) return {0, 0};
    if (numberOfLines_ == 1) return intrinsicContentSize();
    return measured(preferredMaxLayoutWidth_ > 0 ? preferredMaxLayoutWidth_ : width);
}

std::optional<std::pair<double, double>> Label::baselineOffsetsFromCenter() const {
    double height =
        text_.empty() ? std::ceil(font_.lineHeight()) : intrinsicContentSizeForWidth(bounds().width()).height;
    // Offsets count downwards from the centre. With height 20, ascender 16 and descender -4 both
    // come to 6, the one baseline of a single line.
    return std::pair{-height / 2 + font_.ascender(), height / 2 + font_.descender()};
}

int Label::characterIndexAt(Point point) const {
    Rect b = bounds();
    const auto box = detail::sharedTextBox(content(), {font_, alignment_, numberOfLines_, lineBreakMode_}, b.width());
    // With bounds 40 high and text 20 high the text starts at 10, so a point at y 15 is looked up
    // at 5 in the box.
    double top = b.y() + (b.height() - box->size().height) / 2;
    return box->characterIndexAt({point.x - b.x(), point.y - top});
}

Rect Label::drawingReach(const Rect& bounds) const {
    if (text_.empty()) return bounds;
    // Text laid out for this width shows where it was drawn; text not laid out yet may be of any height, and a
    // line that is clipped rather than wrapped of any width.
    if (drawn_ && drawnWidth_ == bounds.width()) {
        // Rounded as in draw, so the reach matches the painted place. Text 60 high in bounds 40
        // high starts 10 above them, and the union takes in the overhang on both sides.
        const double top = bounds.y() + std::round((bounds.height() - drawn_->size().height) / 2);
        return bounds.united({bounds.x(), top, drawn_->size().width, drawn_->size().height});
    }
    constexpr double unknown = 1e7;
    const bool truncates = lineBreakMode_ == LineBreakMode::byTruncatingHead ||
                           lineBreakMode_ == LineBreakMode::byTruncatingMiddle ||
                           lineBreakMode_ == LineBreakMode::byTruncatingTail;
    // Negative insets grow the rectangle. A truncating label with a width stays within it, so only
    // its height is left open.
    return bounds.insetBy(truncates && bounds.width() > 0 ? 0 : -unknown, -unknown);
}

void Label::draw(GraphicsContext& context, const Rect& rect) {
    if (text_.empty()) return;
    // The box is laid out again only after forgetDrawing or when the width differs; a change of
    // height just moves the text.
    if (!drawn_ || drawnWidth_ != rect.width()) {
        drawn_ =
            detail::sharedTextBoxToDraw(content(), {font_, alignment_, numberOfLines_, lineBreakMode_}, rect.width());
        drawnWidth_ = rect.width();
    }
    double top = rect.y() + std::round((rect.height() - drawn_->size().height) / 2);
    drawn_->draw(*context.impl().painter, {rect.x(), top}, shownColor(textColor_, enabled_),
                 drawn_->lineXAt(rect.width()).value_or(0));
}

}  // namespace ui
