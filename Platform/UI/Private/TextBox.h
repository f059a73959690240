#pragma once
// Attributed text laid out for a width: wrapping, line limit, truncation and
// alignment, drawing and the character index under a point. Private to the
// UI layer (labels, buttons, text fields, text views).

#include <QTextLayout>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/UI/Text/AttributedString.h"
#include "Platform/UI/Layout/Geometry.h"

class QPainter;

namespace ui::detail {

// What decides where text goes. The colour it shows in is given when it is drawn, so a text shown in two colours
// (a label enabled and disabled, a title tinted) is laid out once.
struct TextBoxStyle {
    Font font;
    TextAlignment alignment = TextAlignment::natural;
    int numberOfLines = 0;  // 0: no limit
    LineBreakMode lineBreakMode = LineBreakMode::byTruncatingTail;
    bool operator==(const TextBoxStyle&) const = default;
};

class TextBox {
public:
    // `width` <= 0 or infinite: one line per paragraph, as wide as it needs.
    TextBox(const AttributedString& text, const TextBoxStyle& style, double width);
    Size size() const { return size_; }
    // Runs without a colour of their own draw in `color`. `lineX` moves the line of a box placed by `lineXAt`.
    void draw(QPainter& painter, Point origin, const Color& color, double lineX = 0) const;
    // For a box laid out unbounded (as a label is measured before it has a width): where the box of the same text and
    // style laid out at `width` shows these very lines, none cut or wrapped, the x that box puts them at, and drawing
    // this box with that `lineX` gives the same pixels; otherwise nothing. A box of several lines is only ever placed
    // at 0 (its lines flush left, where that box would put them too).
    std::optional<double> lineXAt(double width) const;
    // For a box of any line limit but 1 laid out unbounded: the size of the box of the same text and style laid out at
    // `width`, where that box lays out the same lines (none of them wraps there); otherwise nothing.
    std::optional<Size> sizeAt(double width) const;
    // The least width at which `sizeAt` knows the size: the widest line's (0 for a box that cannot tell).
    double widestLine() const { return unwrapped_ ? naturalWidth_ : 0; }
    // The UTF-16 index of the character under `point` (box coordinates), or -1.
    int characterIndexAt(Point point) const;
    // For a box of one line: the x of the caret before UTF-16 index `index`, and the caret index nearest to `x`.
    double caretX(int index) const;
    int caretIndexAt(double x) const;
    // The caret before UTF-16 index `index` as a rectangle one point wide and a line high (box coordinates), on
    // the line that holds the index (after a line break that ends the text, the empty line below it); an empty
    // box gives a rectangle at its origin `emptyHeight` high.
    Rect caretRect(int index, double emptyHeight = 0) const;
    // For a box of several lines: the caret index nearest to `point` (box coordinates).
    int caretIndexNearest(Point point) const;

private:
    struct Line {
        QTextLine line;
        double y = 0;
        bool elided = false;
        QString elidedText;
        QFont elidedFont;
        std::optional<QColor> elidedColor;  // the run's own, if it has one
        double elidedX = 0;
    };
    std::unique_ptr<QTextLayout> layout_;
    std::vector<Line> lines_;
    Size size_;
    double width_ = 0;
    // What `lineXAt` needs: whether this box's lines are placed alike at every width they fit, and how.
    bool placeable_ = false;
    TextAlignment alignment_ = TextAlignment::natural;
    // The widest line's width.
    double naturalWidth_ = 0;
    // For a box of several lines laid out unbounded, what `sizeAt` needs: the size of a box laid out at a width all
    // its lines fit (the room between lines may be another there: each paragraph then keeps its own).
    std::optional<Size> unwrapped_;
};

// The box `TextBox(text, style, width)` makes, shared with whatever laid out the same text alike lately: a label
// measured for the layout is drawn at the width it was measured at, and a screen opened again shows the texts it
// showed before. Each thread keeps its own, as QTextLayout is not to be shared between threads.
std::shared_ptr<const TextBox> sharedTextBox(const AttributedString& text, const TextBoxStyle& style, double width);

// The shared box to draw `text` from at `width`: a single line that fits is drawn from the box it was measured with
// (laid out unbounded), moved by its `lineXAt(width)` to where a box laid out at that width would put it, the same
// pixels without laying the text out a second time; anything else from the box laid out at `width`.
std::shared_ptr<const TextBox> sharedTextBoxToDraw(const AttributedString& text, const TextBoxStyle& style,
                                                   double width);

// The size of the box `sharedTextBox(text, style, width)` gives. Text that wraps is measured without a width before it
// has one; where none of its lines wraps at `width`, that box already knows the size, and the text is not laid out
// again.
Size sharedTextBoxSize(const AttributedString& text, const TextBoxStyle& style, double width);

}  // namespace ui::detail
