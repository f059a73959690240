/*
 * Turns the UI layer's paths into Qt's, and lays out and draws plain text in one font. Layout
 * breaks the text into lines, cuts them to the allowed number, elides what is too wide, then
 * aligns them, giving positions relative to the text box's top-left corner. Drawing only adds an
 * origin to those positions, so it must get the font the text was laid out with. All measuring
 * goes through one shared image device, which keeps widths the same whatever is drawn on later.
 */
#include "Platform/UI/Private/QtSupport.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace ui::detail {

// Curve elements hold their control points first and their end point last, the order quadTo and
// cubicTo take them in.
QPainterPath qt(const BezierPath& path) {
    QPainterPath out;
    for (auto& e : path.elements()) {
        switch (e.kind) {
        case BezierPath::Element::Kind::move: out.moveTo(qt(e.points[0])); break;
        case BezierPath::Element::Kind::line: out.lineTo(qt(e.points[0])); break;
        case BezierPath::Element::Kind::quad: out.quadTo(qt(e.points[0]), qt(e.points[1])); break;
        case BezierPath::Element::Kind::cubic: out.cubicTo(qt(e.points[0]), qt(e.points[1]), qt(e.points[2])); break;
        case BezierPath::Element::Kind::close: out.closeSubpath(); break;
        }
    }
    return out;
}

QPaintDevice* measuringDevice() {
    // Leaked on purpose: fonts are measured until the process ends.
    static QImage* device = new QImage(makeCanvas(1, 1));
    return device;
}

namespace {

QString elide(const QString& text, const QFont& font, double width, LineBreakMode mode) {
    QFontMetricsF metrics(font, measuringDevice());
    Qt::TextElideMode qtMode = mode == LineBreakMode::byTruncatingHead     ? Qt::ElideLeft
                               : mode == LineBreakMode::byTruncatingMiddle ? Qt::ElideMiddle
                                                                           : Qt::ElideRight;
    return metrics.elidedText(text, qtMode, width);
}

bool truncates(LineBreakMode mode) {
    return mode == LineBreakMode::byTruncatingHead || mode == LineBreakMode::byTruncatingTail ||
           mode == LineBreakMode::byTruncatingMiddle;
}

}  // namespace

QString withLineSeparators(const QString& text) { return QString(text).replace(QChar('\n'), QChar::LineSeparator); }

LaidOutText layoutText(const QString& source, const QFont& font, double width, int numberOfLines,
                       LineBreakMode lineBreakMode, TextAlignment alignment) {
    LaidOutText out;
    QFontMetricsF metrics(font, measuringDevice());
    // Written as a negation so that NaN counts as unbounded too, like zero, negative and infinite
    // widths.
    bool unbounded = !(width > 0) || std::isinf(width);
    // Truncation modes and clipping keep one line per paragraph unless more are allowed.
    bool wraps = !(numberOfLines == 1);
    QTextLayout layout(withLineSeparators(source), font, measuringDevice());
    QTextOption option;
    // ManualWrap still breaks at line separators, so a text with line feeds can give several lines
    // even when one is allowed; the cut to `shown` below handles that.
    option.setWrapMode(!wraps || unbounded                              ? QTextOption::ManualWrap
                       : lineBreakMode == LineBreakMode::byCharWrapping ? QTextOption::WrapAnywhere
                                                                        : QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    std::vector<QTextLine> lines;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // The width decides how much text the line takes, so it must be set before the next
        // createLine.
        if (!unbounded && wraps) line.setLineWidth(width);
        else line.setLineWidth(1e7);
        line.setPosition(QPointF(0, y));
        y += metrics.lineSpacing();
        lines.push_back(line);
    }
    layout.endLayout();
    if (source.isEmpty()) {
        out.size = {0, 0};
        return out;
    }
    std::size_t shown = lines.size();
    // Zero or a negative number of lines means no limit.
    if (numberOfLines > 0 && shown > static_cast<std::size_t>(numberOfLines)) shown = numberOfLines;
    double maxWidth = 0;
    for (std::size_t i = 0; i < shown; ++i) {
        LaidOutLine l;
        l.start = lines[i].textStart();
        l.length = lines[i].textLength();
        l.text = source.mid(l.start, l.length);
        bool last = i + 1 == shown;
        // With three lines laid out and two allowed, the second runs from its own start to the end
        // of the source, its line feeds turned into spaces.
        if (last && shown < lines.size()) {
            // The last allowed line carries the rest of the text, elided or clipped.
            l.length = static_cast<int>(source.size()) - l.start;
            l.text = source.mid(l.start).replace(QChar('\n'), QChar(' '));
        }
        while (l.text.endsWith(QChar('\n')) || l.text.endsWith(QChar(0x2028))) l.text.chop(1);
        // The tolerance absorbs rounding: at width 100 a line of 100.005 stays whole, one of
        // 100.02 is elided.
        if (!unbounded && truncates(lineBreakMode) && metrics.horizontalAdvance(l.text) > width + 0.01)
            l.text = elide(l.text, font, width, lineBreakMode);
        QString trimmed = l.text;
        while (trimmed.endsWith(QChar(' '))) trimmed.chop(1);
        // Spaces at the end stay in the text but not in its width, so they don't shift centred or
        // right-aligned lines.
        l.width = metrics.horizontalAdvance(trimmed);
        // Clipped text may be wider than the box; capping its width keeps x from going negative.
        if (!unbounded) l.width = std::min(l.width, width);
        l.y = static_cast<double>(i) * metrics.lineSpacing();
        l.ascent = metrics.ascent();
        l.height = metrics.lineSpacing();
        maxWidth = std::max(maxWidth, l.width);
        out.lines.push_back(l);
    }
    double boxWidth = unbounded ? maxWidth : width;
    for (auto& l : out.lines) {
        if (alignment == TextAlignment::center) l.x = (boxWidth - l.width) / 2;
        else if (alignment == TextAlignment::right) l.x = boxWidth - l.width;
    }
    // The width is that of the widest line, not of the box: a 60-point line centred in 100 starts
    // at x 20, yet the size says 60.
    out.size = {std::ceil(maxWidth), std::ceil(static_cast<double>(shown) * metrics.lineSpacing())};
    return out;
}

void drawLaidOutText(QPainter& painter, const LaidOutText& text, const QFont& font, const QColor& color, Point origin) {
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    // drawText takes the baseline, hence the ascent added to the line's top.
    for (auto& l : text.lines) painter.drawText(QPointF(origin.x + l.x, origin.y + l.y + l.ascent), l.text);
    painter.restore();
}

}  // namespace ui::detail

namespace ui {

// Empty when there is no painter, or the painter has no device.
Rect GraphicsContext::Impl::deviceArea() const {
    const QPaintDevice* device = painter ? painter->device() : nullptr;
    if (!device) return {};
    return {0, 0, static_cast<double>(device->width()), static_cast<double>(device->height())};
}

}  // namespace ui
