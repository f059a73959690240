#pragma once
// A read-only text: plain or attributed, one font and colour for plain text,
// alignment, line limit and line-break mode. Text is centred vertically in the
// bounds. Reports the UTF-16 index of the character under a point for taps on
// links inside the text.

#include <functional>
#include <optional>
#include <string>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Text/AttributedString.h"
#include "Platform/UI/Views/View.h"

namespace ui {

namespace detail {
class TextBox;
}

class PLATFORM_UI_API Label : public View {
public:
    static std::shared_ptr<Label> create(const std::string& text = {});
    explicit Label(const Rect& frame = {});

    const std::string& text() const { return text_; }
    // Plain text replaces any attributed text, taking the label's font and colour.
    void setText(const std::string& text);
    const std::optional<AttributedString>& attributedText() const { return attributedText_; }
    void setAttributedText(std::optional<AttributedString> text);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // The width multi-line labels wrap at when sized by constraints.
    double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(double width);

    // Observers of the text (set by code or attributed), called after each change.
    std::function<void(Label&)> onTextChange;

    // The character under `point` (own coordinates), as a UTF-16 index, or -1.
    int characterIndexAt(Point point) const;

    Size sizeThatFits(Size size) const override;
    Size intrinsicContentSize() const override;
    Size intrinsicContentSizeForWidth(double width) const override;
    bool intrinsicSizeDependsOnWidth() const override { return numberOfLines_ != 1 && preferredMaxLayoutWidth_ <= 0; }
    std::optional<std::pair<double, double>> baselineOffsetsFromCenter() const override;
    void draw(GraphicsContext& context, const Rect& rect) override;
    Rect drawingReach(const Rect& bounds) const override;
    std::string className() const override { return "Label"; }

private:
    AttributedString content() const;
    // Text measurement is costly; the last few widths asked for are remembered until the text changes.
    Size measured(double width) const;
    void forgetMeasurements() {
        measurements_.clear();
        forgetDrawing();
    }
    mutable std::vector<std::pair<double, Size>> measurements_;
    // The text as last drawn, laid out for `drawnWidth_`: a frame that repaints the screen lays out no text again
    // unless the label changed.
    void forgetDrawing() { drawn_.reset(); }
    mutable std::shared_ptr<const detail::TextBox> drawn_;
    mutable double drawnWidth_ = 0;
    std::string text_;
    std::optional<AttributedString> attributedText_;
    Font font_;
    Color textColor_ = Color::blackColor();
    TextAlignment alignment_ = TextAlignment::natural;
    int numberOfLines_ = 1;
    LineBreakMode lineBreakMode_ = LineBreakMode::byTruncatingTail;
    bool enabled_ = true;
    double preferredMaxLayoutWidth_ = 0;
};

}  // namespace ui
