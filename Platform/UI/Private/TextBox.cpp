#include "Platform/UI/Private/TextBox.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextCharFormat>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <list>
#include <unordered_map>

#include "Platform/UI/Private/QtSupport.h"

namespace ui::detail {

namespace {

// What a run's format is made from: its attributes, with the box's font where the run has none of its own.
struct Look {
    Font font;
    std::optional<double> kern;
    std::optional<Color> foreground, background;
    bool underline = false, strikeOut = false;
    bool operator==(const Look&) const = default;
};

Look lookOf(const TextAttributes& a, const TextBoxStyle& style) {
    return {a.font ? *a.font : style.font,
            a.kern,
            a.foregroundColor,
            a.backgroundColor,
            a.underlineStyle && *a.underlineStyle != 0,
            a.strikethroughStyle && *a.strikethroughStyle != 0};
}

// A run without a colour of its own has no foreground: it draws with the painter's pen, the colour the box is
// drawn in.
QTextCharFormat makeFormat(const Look& look) {
    QTextCharFormat f;
    QFont font = qt(look.font);
    if (look.kern) font.setLetterSpacing(QFont::AbsoluteSpacing, *look.kern);
    f.setFont(font, QTextCharFormat::FontPropertiesAll);
    if (look.foreground) f.setForeground(qt(*look.foreground));
    if (look.background) f.setBackground(qt(*look.background));
    if (look.underline) f.setFontUnderline(true);
    if (look.strikeOut) f.setFontStrikeOut(true);
    return f;
}

// The format of a run. A screen's texts share a few looks, and a format takes a font built afresh and every one of
// its properties set: the formats made lately on this thread are handed out again (a copy shares the made one's
// data), as QTextLayout is not to be shared between threads, nor what it holds.
QTextCharFormat formatFor(const TextAttributes& a, const TextBoxStyle& style) {
    const Look look = lookOf(a, style);
    constexpr std::size_t kept = 32;
    thread_local std::list<std::pair<Look, QTextCharFormat>> made;
    for (auto it = made.begin(); it != made.end(); ++it) {
        if (!(it->first == look)) continue;
        made.splice(made.begin(), made, it);
        return it->second;
    }
    made.emplace_front(look, makeFormat(look));
    if (made.size() > kept) made.pop_back();
    return made.front().second;
}

Qt::Alignment qtAlignment(TextAlignment a) {
    switch (a) {
    case TextAlignment::center: return Qt::AlignHCenter;
    case TextAlignment::right: return Qt::AlignRight;
    case TextAlignment::justified: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
    }
}

// How one paragraph sits: its alignment, the room between its lines and the room after it.
struct ParagraphLook {
    TextAlignment alignment;
    double lineSpacing = 0;
    double spacingAfter = 0;
};

// The UTF-16 starts of the paragraphs of `source` (a new paragraph follows each line feed or paragraph separator).
std::vector<int> paragraphStarts(const QString& source) {
    std::vector<int> starts{0};
    for (int i = 0; i < source.size(); ++i)
        if (source[i] == QChar('\n') || source[i] == QChar(QChar::ParagraphSeparator)) starts.push_back(i + 1);
    return starts;
}

// Each paragraph's look from the paragraph styles of the runs in it (the last one with a style decides, as for a
// single paragraph); a paragraph without one takes the box's alignment.
std::vector<ParagraphLook> paragraphLooks(const AttributedString& text, const std::vector<int>& starts, int length,
                                          TextAlignment fallback) {
    std::vector<ParagraphLook> looks(starts.size(), ParagraphLook{fallback});
    for (std::size_t p = 0; p < starts.size(); ++p) {
        int begin = starts[p];
        int end = p + 1 < starts.size() ? starts[p + 1] : length;
        for (auto& run : text.runs()) {
            if (run.range.location >= end || run.range.location + run.range.length <= begin) continue;
            if (!run.attributes().paragraphStyle) continue;
            if (run.attributes().paragraphStyle->alignment != TextAlignment::natural)
                looks[p].alignment = run.attributes().paragraphStyle->alignment;
            looks[p].lineSpacing = run.attributes().paragraphStyle->lineSpacing;
            looks[p].spacingAfter = run.attributes().paragraphStyle->paragraphSpacing;
        }
    }
    return looks;
}

// Whether a box laid out at a width breaks lines only where they are too wide for it: where none is, it lays out the
// very lines of the box laid out unbounded. Not so around what Qt weighs otherwise at a break: tabs (placed by where
// they fall), soft hyphens (their hyphen counted at a break), zero-width spaces (a break where the glyph before may
// reach further than the text's end), and blanks that end a paragraph (too wide for the line, they end it before its
// break, and the break then makes a line of its own).
bool breaksOnlyWhereTooWide(const QString& source) {
    auto endsParagraph = [](QChar c) {
        return c == QChar('\n') || c == QChar(QChar::LineSeparator) || c == QChar(QChar::ParagraphSeparator);
    };
    for (int i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        if (c == QChar('\t') || c == QChar(0x00AD) || c == QChar(0x200B)) return false;
        if (endsParagraph(c) && i > 0 && source[i - 1].isSpace() && !endsParagraph(source[i - 1])) return false;
    }
    return true;
}

// Where a line at x `lineX` in its box draws, the box at `originX`. Qt keeps a line's x in 1/64ths of a point and
// adds it to the drawing origin rounded alike, so a line moved by hand lands where Qt would have put it.
double placed(double originX, double lineX) {
    if (lineX == 0) return originX;
    auto sixtyFourths = [](double x) { return std::trunc(x * 64) / 64; };
    return sixtyFourths(originX) + sixtyFourths(lineX);
}

}  // namespace

TextBox::TextBox(const AttributedString& text, const TextBoxStyle& style, double width) {
    bool unbounded = !(width > 0) || std::isinf(width);
    width_ = unbounded ? 0 : width;
    QString source = qs(text.string());
    // Attachments draw as blanks of their width; the replacement character stays.
    layout_ = std::make_unique<QTextLayout>(withLineSeparators(source), qt(style.font), measuringDevice());
    QList<QTextLayout::FormatRange> formats;
    TextAlignment alignment = style.alignment;
    double lineSpacing = 0;
    for (auto& run : text.runs()) {
        formats.append({run.range.location, run.range.length, formatFor(run.attributes(), style)});
        if (run.attributes().paragraphStyle) {
            if (run.attributes().paragraphStyle->alignment != TextAlignment::natural)
                alignment = run.attributes().paragraphStyle->alignment;
            lineSpacing = run.attributes().paragraphStyle->lineSpacing;
        }
    }
    layout_->setFormats(formats);
    bool singleLine = style.numberOfLines == 1;
    // Text of several paragraphs lays each out with its own alignment and spacing; a single paragraph keeps the
    // one style of the whole text.
    auto starts = paragraphStarts(source);
    bool perParagraph = starts.size() > 1 && !unbounded && !singleLine;
    auto looks = perParagraph ? paragraphLooks(text, starts, static_cast<int>(source.size()), style.alignment)
                              : std::vector<ParagraphLook>{};
    // A single line is laid out on an unbounded line and placed by hand: Qt would align it within that line.
    bool placedByHand = perParagraph || singleLine;
    QTextOption option(unbounded || placedByHand ? Qt::AlignLeft : qtAlignment(alignment));
    option.setWrapMode(unbounded || singleLine ? QTextOption::ManualWrap
                       : style.lineBreakMode == LineBreakMode::byCharWrapping
                           ? QTextOption::WrapAnywhere
                           : QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout_->setTextOption(option);
    layout_->setCacheEnabled(true);
    layout_->beginLayout();
    double y = 0;
    std::vector<QTextLine> all;
    while (true) {
        QTextLine line = layout_->createLine();
        if (!line.isValid()) break;
        line.setLineWidth(unbounded || singleLine ? std::numeric_limits<float>::max() / 4 : width);
        if (!perParagraph) {
            double x = 0;
            if (singleLine && !unbounded) {
                double free = std::max(0.0, width - line.naturalTextWidth());
                x = alignment == TextAlignment::center ? free / 2 : alignment == TextAlignment::right ? free : 0;
            }
            line.setPosition(QPointF(x, y));
            y += line.height() + lineSpacing;
            all.push_back(line);
            continue;
        }
        auto paragraph = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), line.textStart()) -
                                                  starts.begin() - 1);
        const auto& look = looks[paragraph];
        double free = std::max(0.0, width - line.naturalTextWidth());
        double x = look.alignment == TextAlignment::center  ? free / 2
                   : look.alignment == TextAlignment::right ? free
                                                            : 0;
        line.setPosition(QPointF(x, y));
        y += line.height() + look.lineSpacing;
        int paragraphEnd = paragraph + 1 < starts.size() ? starts[paragraph + 1] : static_cast<int>(source.size());
        if (line.textStart() + line.textLength() >= paragraphEnd) y += look.spacingAfter;
        all.push_back(line);
    }
    layout_->endLayout();
    alignment_ = alignment;
    // Laid out unbounded, a single line is the line a box at any width it fits would lay out; only its x differs.
    placeable_ = unbounded && singleLine && all.size() <= 1;
    for (const auto& line : all) naturalWidth_ = std::max(naturalWidth_, line.naturalTextWidth());
    if (source.isEmpty()) return;

    std::size_t shown = all.size();
    if (style.numberOfLines > 0 && shown > static_cast<std::size_t>(style.numberOfLines)) shown = style.numberOfLines;
    bool truncating = style.lineBreakMode == LineBreakMode::byTruncatingTail ||
                      style.lineBreakMode == LineBreakMode::byTruncatingHead ||
                      style.lineBreakMode == LineBreakMode::byTruncatingMiddle;
    double maxWidth = 0, height = 0;
    for (std::size_t i = 0; i < shown; ++i) {
        Line l;
        l.line = all[i];
        l.y = all[i].y();
        bool last = i + 1 == shown;
        double natural = all[i].naturalTextWidth();
        bool overflowsWidth = !unbounded && natural > width + 0.01;
        if (last && truncating && (shown < all.size() || overflowsWidth) && !unbounded) {
            // The last allowed line carries the rest of the text, elided to fit.
            int start = all[i].textStart();
            QString rest = source.mid(start).replace(QChar('\n'), QChar(' '));
            TextAttributes at = text.attributesAt(start);
            QTextCharFormat f = formatFor(at, style);
            QFontMetricsF metrics(f.font(), measuringDevice());
            Qt::TextElideMode mode = style.lineBreakMode == LineBreakMode::byTruncatingHead     ? Qt::ElideLeft
                                     : style.lineBreakMode == LineBreakMode::byTruncatingMiddle ? Qt::ElideMiddle
                                                                                                : Qt::ElideRight;
            l.elided = true;
            l.elidedText = metrics.elidedText(rest, mode, width);
            l.elidedFont = f.font();
            if (at.foregroundColor) l.elidedColor = qt(*at.foregroundColor);
            double w = metrics.horizontalAdvance(l.elidedText);
            l.elidedX = alignment == TextAlignment::center  ? (width - w) / 2
                        : alignment == TextAlignment::right ? width - w
                                                            : 0;
            natural = w;
        }
        maxWidth = std::max(maxWidth, std::min(natural, unbounded ? natural : width));
        height = l.y + all[i].height();
        lines_.push_back(l);
    }
    size_ = {std::ceil(maxWidth), std::ceil(height)};

    // Text that may wrap, laid out unbounded: at a width all of its lines fit, a box lays out the same lines, each
    // paragraph a line. None is cut there (there are no more than the limit) and their widths are the same; they go
    // down by each paragraph's own spacing, and flush left unless a paragraph is aligned otherwise.
    if (!unbounded || singleLine || shown < all.size() || !breaksOnlyWhereTooWide(source)) return;
    bool sameY = true;
    bool flushLeft = !source.isRightToLeft();
    double atWidthY = 0;
    if (starts.size() > 1) {
        const auto atWidth = paragraphLooks(text, starts, static_cast<int>(source.size()), style.alignment);
        for (std::size_t i = 0; i < all.size(); ++i) {
            auto paragraph = static_cast<std::size_t>(
                std::upper_bound(starts.begin(), starts.end(), all[i].textStart()) - starts.begin() - 1);
            const auto& look = atWidth[paragraph];
            flushLeft = flushLeft && look.alignment != TextAlignment::center && look.alignment != TextAlignment::right;
            // The line's y as that box keeps it, in Qt's fixed point; then back where this box has it.
            const double own = all[i].y();
            all[i].setPosition(QPointF(all[i].x(), atWidthY));
            const double kept = all[i].y();
            all[i].setPosition(QPointF(all[i].x(), own));
            sameY = sameY && kept == own;
            height = kept + all[i].height();
            atWidthY += all[i].height() + look.lineSpacing;
            int paragraphEnd = paragraph + 1 < starts.size() ? starts[paragraph + 1] : static_cast<int>(source.size());
            if (all[i].textStart() + all[i].textLength() >= paragraphEnd) atWidthY += look.spacingAfter;
        }
    } else {
        flushLeft = flushLeft && alignment != TextAlignment::center && alignment != TextAlignment::right;
    }
    unwrapped_ = Size{size_.width, std::ceil(height)};
    placeable_ = sameY && flushLeft;
}

std::optional<double> TextBox::lineXAt(double width) const {
    if (!placeable_) return std::nullopt;
    if (!(width > 0) || std::isinf(width)) return 0.0;
    // A line a hair wider than the width is not elided there, but its box is narrower than this one.
    if (naturalWidth_ > width) return std::nullopt;
    if (unwrapped_) return 0.0;
    const double free = width - naturalWidth_;
    return alignment_ == TextAlignment::center ? free / 2 : alignment_ == TextAlignment::right ? free : 0;
}

std::optional<Size> TextBox::sizeAt(double width) const {
    if (!unwrapped_) return std::nullopt;
    if (!(width > 0) || std::isinf(width)) return size_;
    // Qt measures lines in whole 1/64ths of a point: one exactly as wide as the width stays whole.
    if (naturalWidth_ > width) return std::nullopt;
    return unwrapped_;
}

void TextBox::draw(QPainter& painter, Point origin, const Color& color, double lineX) const {
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QColor pen = qt(color);
    painter.setPen(pen);
    for (auto& l : lines_) {
        if (l.elided) {
            painter.setFont(l.elidedFont);
            painter.setPen(l.elidedColor.value_or(pen));
            painter.drawText(QPointF(origin.x + l.elidedX, origin.y + l.y + l.line.ascent()), l.elidedText);
            painter.setPen(pen);
        } else {
            // Unbounded lines are laid out on a huge width; draw them from the left.
            l.line.draw(&painter, QPointF(placed(origin.x, lineX), origin.y));
        }
    }
    painter.restore();
}

int TextBox::characterIndexAt(Point point) const {
    for (auto& l : lines_) {
        if (point.y < l.y || point.y >= l.y + l.line.height()) continue;
        QRectF r = l.line.naturalTextRect();
        if (point.x < r.left() || point.x >= r.right()) return -1;
        // The character whose box contains x, not the nearest caret position.
        int cursor = l.line.xToCursor(point.x, QTextLine::CursorOnCharacter);
        int end = l.line.textStart() + l.line.textLength();
        if (cursor >= end) cursor = end - 1;
        return cursor < l.line.textStart() ? -1 : cursor;
    }
    return -1;
}

double TextBox::caretX(int index) const {
    if (lines_.empty()) return 0;
    return lines_.front().line.cursorToX(index);
}

Rect TextBox::caretRect(int index, double emptyHeight) const {
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
        if (index < it->line.textStart()) continue;
        int end = it->line.textStart() + it->line.textLength();
        // After the line break that ends the last line the caret starts the empty line below it.
        if (index > end || (index == end && it == lines_.rbegin() && index > it->line.textStart() &&
                            layout_->text().at(end - 1) == QChar(QChar::LineSeparator)))
            return {0, it->y + it->line.height(), 1, it->line.height()};
        return {it->line.cursorToX(index), it->y, 1, it->line.height()};
    }
    return {0, 0, emptyHeight > 0 ? 1.0 : 0.0, emptyHeight};
}

int TextBox::caretIndexNearest(Point point) const {
    if (lines_.empty()) return 0;
    const Line* nearest = &lines_.front();
    for (auto& l : lines_)
        if (point.y >= l.y) nearest = &l;
    return nearest->line.xToCursor(point.x, QTextLine::CursorBetweenCharacters);
}

int TextBox::caretIndexAt(double x) const {
    if (lines_.empty()) return 0;
    return lines_.front().line.xToCursor(x, QTextLine::CursorBetweenCharacters);
}

namespace {

// The boxes laid out lately on this thread; the least recently used goes first.
class KeptBoxes {
public:
    // The box kept for the text, style and width, or null.
    std::shared_ptr<const TextBox> find(const AttributedString& text, const TextBoxStyle& style, double width) {
        for (auto [it, end] = byHash_.equal_range(hashOf(text, style, width)); it != end; ++it) {
            auto at = it->second;
            if (at->width != width || !(at->style == style) || !(at->text == text)) continue;
            kept_.splice(kept_.end(), kept_, at);
            return at->box;
        }
        return nullptr;
    }

    void keep(const AttributedString& text, const TextBoxStyle& style, double width,
              std::shared_ptr<const TextBox> box) {
        kept_.push_back(Kept{text, style, width, std::move(box)});
        byHash_.emplace(hashOf(text, style, width), std::prev(kept_.end()));
        if (kept_.size() <= capacity) return;
        const auto& oldest = kept_.front();
        for (auto [it, end] = byHash_.equal_range(hashOf(oldest.text, oldest.style, oldest.width)); it != end; ++it) {
            if (it->second != kept_.begin()) continue;
            byHash_.erase(it);
            break;
        }
        kept_.pop_front();
    }

private:
    struct Kept {
        AttributedString text;
        TextBoxStyle style;
        double width;
        std::shared_ptr<const TextBox> box;
    };
    // About the labels of a few screens.
    static constexpr std::size_t capacity = 512;
    static std::size_t hashOf(const AttributedString& t, const TextBoxStyle& s, double w) {
        return std::hash<std::string>{}(t.string()) ^ (std::hash<double>{}(w)*31) ^
               (std::hash<std::string>{}(s.font.fontName()) * 131) ^ (std::hash<double>{}(s.font.pointSize()) * 1031);
    }
    std::list<Kept> kept_;
    std::unordered_multimap<std::size_t, std::list<Kept>::iterator> byHash_;
};

KeptBoxes& keptBoxes() {
    thread_local KeptBoxes kept;
    return kept;
}

bool bounded(double width) { return width > 0 && !std::isinf(width); }

}  // namespace

std::shared_ptr<const TextBox> sharedTextBox(const AttributedString& text, const TextBoxStyle& style, double width) {
    auto& kept = keptBoxes();
    if (auto box = kept.find(text, style, width)) return box;
    auto box = std::make_shared<const TextBox>(text, style, width);
    kept.keep(text, style, width, box);
    return box;
}

std::shared_ptr<const TextBox> sharedTextBoxToDraw(const AttributedString& text, const TextBoxStyle& style,
                                                   double width) {
    if (style.numberOfLines == 1) {
        auto measured = sharedTextBox(text, style, 0);
        if (measured->lineXAt(width)) return measured;
    } else if (bounded(width)) {
        // Text that may wrap was measured unbounded only if it was measured before it had a width.
        auto measured = keptBoxes().find(text, style, 0);
        if (measured && measured->lineXAt(width)) return measured;
    }
    return sharedTextBox(text, style, width);
}

Size sharedTextBoxSize(const AttributedString& text, const TextBoxStyle& style, double width) {
    if (style.numberOfLines != 1 && bounded(width))
        if (auto measured = keptBoxes().find(text, style, 0))
            if (auto size = measured->sizeAt(width)) return *size;
    return sharedTextBox(text, style, width)->size();
}

}  // namespace ui::detail
