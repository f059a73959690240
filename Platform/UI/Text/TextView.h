#pragma once
// A multi-line block of attributed text with insets and tappable links.
// A tap on a link asks the delegate, then opens the link through the
// application when allowed. Read-only unless made editable: then a tap puts
// the caret there and takes the keyboard, typing and paste insert at the
// caret, Return breaks the line and backspace deletes one character; edits
// drop the text's attributes (what is typed is plain text).
// As on the phone it is a scroll view of its own text: sized to the text it
// shows all of it, in a shorter frame it scrolls (its content size follows
// the text laid out at its width), and while editing it keeps the caret in view.

#include <functional>
#include <memory>
#include <optional>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Text/AttributedString.h"
#include "Platform/UI/Lists/ScrollView.h"

namespace ui {

class PLATFORM_UI_API TextView final : public ScrollView {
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
    bool isEditable = false;
    // Runs after each edit the user makes (never for text set by code).
    std::function<void(TextView&)> didChange;

    // The keyboard's entries while editable and first responder.
    void insertText(const std::string& text);
    void deleteBackward();
    bool paste();
    // The caret keys: one character left or right, or to either end of the text.
    enum class CaretMove { left, right, home, end };
    bool moveCaret(CaretMove move);
    // The caret, as a UTF-16 index into the text.
    int caretIndex() const { return caret_; }
    bool isEditing() const { return isEditable && isFirstResponder(); }

    bool canBecomeFirstResponder() const override;
    bool wantsKeyboard() const override { return isEditable; }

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
    Rect drawingReach(const Rect& bounds) const override { return bounds.insetBy(-1e7, -1e7); }
    void touchesEnded(const std::vector<Touch>& touches) override;
    std::string className() const override { return "TextView"; }

protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

private:
    void edit(TextRange range, const std::string& replacement);
    AttributedString shown() const;
    // The text's area in content coordinates, whatever the scroll position.
    Rect textArea() const;
    void updateContentSize();
    int caret_ = 0;
    AttributedString text_;
    Font font_;
    Color textColor_ = Color::blackColor();
};

}  // namespace ui
