#pragma once
// A multi-line block of attributed text with insets and tappable links.
// A tap on a link asks the delegate, then opens the link through the
// application when allowed. Read-only here: typing goes to text fields.
// As on the phone it is a scroll view of its own text: sized to the text it
// shows all of it, in a shorter frame it scrolls (its content size follows
// the text laid out at its width).

#include <functional>
#include <memory>
#include <optional>

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/ScrollView.h"

namespace ui {

class TextView final : public ScrollView {
public:
    static std::shared_ptr<TextView> create();
    TextView();

    const std::string& text() const { return text_.string(); }
    void setText(const std::string& text);
    const AttributedString& attributedText() const { return text_; }
    void setAttributedText(AttributedString text);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment = TextAlignment::natural;
    EdgeInsets textContainerInset{8, 0, 8, 0};
    // Attributes links are drawn with (over their own).
    TextAttributes linkTextAttributes;
    bool isSelectable = true;

    // Asked before a tapped link opens; answering false keeps it closed.
    std::function<bool(TextView&, const std::string& url, TextRange range)> shouldInteractWithURL;

    // The UTF-16 index under a point, or -1.
    int characterIndexAt(Point point) const;
    // The link under a point, if any.
    std::optional<std::string> linkAt(Point point) const;
    // Scrolls the least distance that shows the characters of `range` (the caret at its location when it is
    // empty) in the part of the view that the content insets leave.
    void scrollRangeToVisible(TextRange range);

    Size sizeThatFits(Size size) const override;
    Size intrinsicContentSize() const override;
    Size intrinsicContentSizeForWidth(double width) const override;
    bool intrinsicSizeDependsOnWidth() const override { return true; }
    void layoutSubviews() override;
    void draw(GraphicsContext& context, const Rect& rect) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    std::string className() const override { return "TextView"; }

private:
    AttributedString shown() const;
    // The text's area in content coordinates, whatever the scroll position.
    Rect textArea() const;
    void updateContentSize();
    AttributedString text_;
    Font font_;
    Color textColor_ = Color::blackColor();
};

}  // namespace ui
