#pragma once
// A one-line text input of our own: caret and selection (placed by a click,
// moved by the caret keys, Shift to select), typing, backspace, paste, return
// and a clear button. A text longer than the field scrolls sideways so the
// caret stays in view while editing. Every user edit asks the delegate's
// should-change-characters with the UTF-16 range and the replacement first;
// text set by code asks nothing and fires no event. A secure field shows dots,
// refuses copy and cut, and is cleared by the first keystroke after it
// regains focus.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Text/AttributedString.h"
#include "Platform/UI/Views/Control.h"
#include "Platform/UI/Drawing/Image.h"

namespace ui {

class TextField;
namespace detail {
class TextBox;
}

// The delegate's calls, each with the platform's default answer.
class PLATFORM_UI_API TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    virtual bool textFieldShouldChangeCharactersIn(TextField&, TextRange range, const std::string& replacement) {
        return true;
    }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

enum class KeyboardType {
    defaultType,
    asciiCapable,
    numbersAndPunctuation,
    url,
    numberPad,
    phonePad,
    emailAddress,
    decimalPad
};
enum class ReturnKeyType { defaultKey, go, next, done, send, search, join };
enum class ViewMode { never, whileEditing, unlessEditing, always };
// The edit-menu actions a field may be asked to perform.
enum class EditAction { select, selectAll, copy, paste, cut, deleteText, replace, lookUp, share };

class PLATFORM_UI_API TextField : public Control {
public:
    static std::shared_ptr<TextField> create(const Rect& frame = {});
    explicit TextField(const Rect& frame = {});

    const std::string& text() const { return text_; }
    // By code: no delegate call, no editing-changed event; the caret goes to the end.
    void setText(const std::string& text);
    std::optional<AttributedString> attributedText() const;
    void setAttributedText(std::optional<AttributedString> text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& placeholder);
    const std::optional<AttributedString>& attributedPlaceholder() const { return attributedPlaceholder_; }
    void setAttributedPlaceholder(std::optional<AttributedString> placeholder);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure);
    KeyboardType keyboardType = KeyboardType::defaultType;
    ReturnKeyType returnKeyType = ReturnKeyType::defaultKey;
    ViewMode clearButtonMode = ViewMode::never;
    bool clearsOnBeginEditing = false;
    std::shared_ptr<View> inputAccessoryView() const override { return accessory_; }
    void setInputAccessoryView(std::shared_ptr<View> view) { accessory_ = std::move(view); }
    std::shared_ptr<View> leftView;
    ViewMode leftViewMode = ViewMode::never;
    std::shared_ptr<View> rightView;
    ViewMode rightViewMode = ViewMode::never;

    std::weak_ptr<TextFieldDelegate> delegate;

    bool isEditing() const { return editing_; }
    TextRange selectedRange() const { return selection_; }
    void setSelectedRange(TextRange range);

    // The hardware keyboard's caret keys: Left and Right step over one character (a selection collapses to its
    // start or end first), Home and End go to the ends (Up and Down do the same on one line). With `extend`
    // (Shift) the caret drags one end of the selection, the other staying put. False when not editing.
    enum class CaretMove { left, right, home, end };
    bool moveCaret(CaretMove move, bool extend);
    // Selects the whole text while editing.
    void selectAll();
    // The caret position nearest to `point` (the field's coordinates), in UTF-16 units.
    int caretIndexAt(Point point) const;

    // The keyboard's entries: user edits, with the delegate's consent. Line breaks in typed or pasted text
    // become spaces, as one line holds no break.
    void insertText(const std::string& text);
    void deleteBackward();
    bool hasText() const { return !text_.empty(); }
    void pressReturn();
    void tapClearButton();
    // Clipboard: paste asks the delegate like typing; copy and cut are refused on secure fields.
    bool paste();
    bool copy();
    bool cut();
    // Replaces a range by code (no delegate call, no event).
    void replace(TextRange range, const std::string& text);

    // The app's answer, for every field, to whether an edit action is allowed; asked before copy, cut and
    // paste (on top of the secure field's own refusals). Everything is allowed without one.
    static inline std::function<bool(const TextField&, EditAction)> canPerformAction;
    bool allows(EditAction action) const { return !canPerformAction || canPerformAction(*this, action); }

    // Convenience: clears the text and turns secure entry on.
    void clearAndSecure();

    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool canResignFirstResponder() const override;
    bool wantsKeyboard() const override { return true; }

    Rect clearButtonRect() const;
    Size intrinsicContentSize() const override;
    std::optional<std::pair<double, double>> baselineOffsetsFromCenter() const override;
    void layoutSubviews() override;
    void draw(GraphicsContext& context, const Rect& rect) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    std::string className() const override { return "TextField"; }

protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

private:
    // Applies a user edit of `range` if the delegate agrees; true when the text changed.
    bool userEdit(TextRange range, const std::string& replacement);
    bool showsMode(ViewMode mode) const;
    std::string displayText() const;
    // Sets the selection, its fixed end at `anchor` (the caret is the other end).
    void select(TextRange range, int anchor);
    int caretIndex() const { return selection_.location == anchor_ ? selection_.end() : selection_.location; }
    Rect textArea() const;
    std::shared_ptr<const detail::TextBox> textBox() const;
    // Where the text's first character is drawn: aligned while the text fits, scrolled to the caret once longer.
    double textStartX(const detail::TextBox& box, const Rect& area) const;
    std::string text_;
    std::optional<AttributedString> attributedText_;
    std::string placeholder_;
    std::optional<AttributedString> attributedPlaceholder_;
    Font font_;
    Color textColor_ = Color::blackColor();
    TextAlignment alignment_ = TextAlignment::natural;
    bool secure_ = false;
    bool editing_ = false;
    bool clearOnNextEdit_ = false;
    TextRange selection_;
    int anchor_ = 0;
    // How far a text longer than the field is scrolled left; follows the caret when drawn.
    mutable double scrollX_ = 0;
    // The shown text's width in `font_` as last measured (text shaping, which a layout pass asks for at every
    // change of the screen's constraints): a new font forgets it.
    mutable std::string measuredText_;
    mutable double measuredWidth_ = -1;
    std::shared_ptr<View> accessory_;
};

}  // namespace ui
