// A label's text against the text box its drawing stands for, pixel for pixel: this source sees Qt's headers and
// compiles its own copy of the text box (see Tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Private/QtSupport.h"
#include "Platform/UI/Private/TextBox.h"
#include "Platform/UI/Views/Label.h"

using namespace ui;

namespace {

struct Drawn {
    std::vector<std::uint8_t> png;
    bool blank = true;
};

Drawn drawnAt(Size canvas, double scale, const std::function<void(GraphicsContext&)>& draw) {
    auto image = ImageRenderer(canvas, scale).image([&](GraphicsContext& c) {
        c.fill(Rect{{0, 0}, canvas}, Color::whiteColor());
        draw(c);
    });
    Drawn out{image->pngData()};
    for (int y = 0; y < image->pixelHeight() && out.blank; ++y)
        for (int x = 0; x < image->pixelWidth() && out.blank; ++x)
            out.blank = image->pixelColor(x, y) == Color::whiteColor();
    return out;
}

// What a label drew before it reused the box it was measured with: its text laid out at its frame's width, centred
// vertically on a whole point.
void drawAsLaidOutAtItsWidth(const Label& label, GraphicsContext& c, const Rect& frame) {
    const AttributedString text = label.attributedText() ? *label.attributedText() : AttributedString(label.text());
    const detail::TextBox box(text, {label.font(), label.textAlignment(), label.numberOfLines(), label.lineBreakMode()},
                              frame.width());
    const Color color =
        label.isEnabled() ? label.textColor() : label.textColor().withAlphaComponent(label.textColor().alpha * 0.45);
    box.draw(*c.impl().painter, {frame.x(), frame.y() + std::round((frame.height() - box.size().height) / 2)}, color);
}

struct LabelCase {
    std::string what;
    std::function<void(Label&)> setUp;
    double width;
    double height = 40.3;
};

std::string nameOf(TextAlignment a) {
    switch (a) {
    case TextAlignment::left: return "left";
    case TextAlignment::center: return "centre";
    case TextAlignment::right: return "right";
    case TextAlignment::justified: return "justified";
    default: return "natural";
    }
}

}  // namespace

// Each case is drawn by a label into a fresh image and, beside it, by a box laid out at the label's width; the two
// must match byte for byte at every origin and scale, the origins and widths fractional so that the line's x falls
// between pixels. Widths: wider than the text, just as wide as its measured size, and narrower (cut or clipped).
TEST(Label, DrawsTheSamePixelsAsItsTextLaidOutAtItsWidth) {
    const std::vector<Font> fonts{Font::systemFont(17), Font::boldSystemFont(28), Font::italicSystemFont(12),
                                  Font::systemFont(15, Font::Weight::semibold)};
    const std::vector<LineBreakMode> modes{LineBreakMode::byTruncatingTail, LineBreakMode::byTruncatingHead,
                                           LineBreakMode::byTruncatingMiddle, LineBreakMode::byClipping,
                                           LineBreakMode::byWordWrapping};
    const std::vector<TextAlignment> alignments{TextAlignment::natural, TextAlignment::left, TextAlignment::center,
                                                TextAlignment::right, TextAlignment::justified};
    std::vector<LabelCase> cases;
    int turn = 0;
    for (auto alignment : alignments) {
        for (double width : {243.37, 0.0, 41.6}) {
            const Font font = fonts[turn % fonts.size()];
            const LineBreakMode mode = modes[turn % modes.size()];
            ++turn;
            auto setUp = [=](Label& l) {
                l.setText("Learning Center");
                l.setFont(font);
                l.setTextAlignment(alignment);
                l.setLineBreakMode(mode);
            };
            cases.push_back(
                {nameOf(alignment) + " font " + std::to_string(turn % fonts.size()) + " width " + std::to_string(width),
                 setUp, width});
        }
        // Several runs of their own fonts and colours, the last with a paragraph style that aligns the line itself.
        cases.push_back({nameOf(alignment) + " attributed",
                         [=](Label& l) {
                             AttributedString text("Breaches ");
                             TextAttributes bold;
                             bold.font = Font::boldSystemFont(19);
                             bold.foregroundColor = Color::redColor();
                             text.append(AttributedString("found: ", bold));
                             TextAttributes aligned;
                             aligned.kern = 0.7;
                             aligned.paragraphStyle = ParagraphStyle{};
                             aligned.paragraphStyle->alignment = TextAlignment::right;
                             aligned.paragraphStyle->lineSpacing = 3;
                             text.append(AttributedString("12", aligned));
                             l.setAttributedText(text);
                             l.setTextAlignment(alignment);
                         },
                         260.81});
        // Text that may wrap, as wide as its widest line (in whole points), wider, and too narrow for it.
        for (double width : {0.0, 243.37, 71.2}) {
            cases.push_back({nameOf(alignment) + " lines at width " + std::to_string(width),
                             [=](Label& l) {
                                 l.setText("Premium features\nfor you and yours");
                                 l.setNumberOfLines(0);
                                 l.setLineBreakMode(LineBreakMode::byWordWrapping);
                                 l.setTextAlignment(alignment);
                             },
                             width, 90.6});
        }
    }
    cases.push_back({"disabled, centred",
                     [](Label& l) {
                         l.setText("Log In");
                         l.setTextAlignment(TextAlignment::center);
                         l.setTextColor(Color::rgba(0.1, 0.3, 0.9, 0.8));
                         l.setEnabled(false);
                     },
                     120.45});
    cases.push_back({"two lines in a one-line label", [](Label& l) { l.setText("Premium\nfeatures"); }, 200.3});
    cases.push_back({"empty", [](Label& l) { l.setText(""); }, 100.5});

    for (const auto& c : cases) {
        for (double scale : {1.0, 2.0, 3.0}) {
            for (Point origin : {Point{0, 0}, Point{3.3, 5.71}, Point{10.47, 2.5}}) {
                auto label = Label::create();
                c.setUp(*label);
                // Measured before it has a width, as layout measures it first.
                label->sizeThatFits({});
                // Zero: exactly as wide as the label measures its text (whole points), so a centred or right-aligned
                // line sits at a fraction of a point.
                const double width = c.width > 0 ? c.width : label->intrinsicContentSize().width;
                const Rect frame{origin.x, origin.y, width, c.height};
                label->setFrame(frame);
                // Measured first, as layout does before drawing.
                label->intrinsicContentSize();
                SCOPED_TRACE(c.what + " at scale " + std::to_string(scale) + ", x " + std::to_string(origin.x));
                const Size canvas{280, 100};
                const Drawn byLabel = drawnAt(canvas, scale, [&](GraphicsContext& g) { label->draw(g, frame); });
                const Drawn laidOut =
                    drawnAt(canvas, scale, [&](GraphicsContext& g) { drawAsLaidOutAtItsWidth(*label, g, frame); });
                EXPECT_TRUE(byLabel.png == laidOut.png);
                EXPECT_EQ(byLabel.blank, label->text().empty());
            }
        }
    }
}

// A run without a colour of its own draws in the colour the box is drawn in, as though the run had that colour:
// the same pixels, on a whole line and on a line cut short.
TEST(TextBox, RunsWithoutAColourOfTheirOwnDrawInTheColourGiven) {
    const Color blue = Color::rgba(0.1, 0.3, 0.9, 0.7);
    TextAttributes underlinedBlue;
    underlinedBlue.foregroundColor = blue;
    underlinedBlue.underlineStyle = 1;
    TextAttributes underlined;
    underlined.underlineStyle = 1;
    for (double width : {300.0, 60.0}) {
        for (int lines : {1, 0}) {
            SCOPED_TRACE("width " + std::to_string(width) + ", lines " + std::to_string(lines));
            const detail::TextBoxStyle style{Font::systemFont(17), TextAlignment::center, lines,
                                             LineBreakMode::byTruncatingTail};
            const auto drawn = [&](const TextAttributes& attributes, const Color& color) {
                return drawnAt({320, 60}, 2, [&](GraphicsContext& g) {
                    detail::TextBox(AttributedString("Your footprint", attributes), style, width)
                        .draw(*g.impl().painter, {4.5, 3.25}, color);
                });
            };
            const Drawn own = drawn(underlinedBlue, Color::redColor());
            EXPECT_FALSE(own.blank);
            EXPECT_TRUE(own.png == drawn(underlined, blue).png);
        }
    }
}

namespace {

struct WrappingCase {
    std::string what;
    AttributedString text;
    // Whether a box laid out unbounded knows its size at a width its lines fit, and draws as the box laid out there
    // (with the box's alignment natural, left or justified).
    bool knowsSize;
    bool drawsAlike;
    // Only within a line limit that shows them all.
    int lines = 1;
};

AttributedString runs(std::initializer_list<std::pair<std::string, TextAttributes>> parts) {
    AttributedString text;
    for (const auto& [string, attributes] : parts) text.append(AttributedString(string, attributes));
    return text;
}

TextAttributes paragraph(TextAlignment alignment, double lineSpacing, double spacingAfter) {
    TextAttributes a;
    a.paragraphStyle = ParagraphStyle{};
    a.paragraphStyle->alignment = alignment;
    a.paragraphStyle->lineSpacing = lineSpacing;
    a.paragraphStyle->paragraphSpacing = spacingAfter;
    return a;
}

}  // namespace

// Text that may wrap is measured unbounded before it has a width. Where each of its lines fits the width it is then
// laid out at, that box has the very same lines: the unbounded box gives its size and, flush left, its pixels. Each
// case is laid out at the exact width of its widest line and around it, against a box laid out at each width, in
// several fonts, line limits, break modes and alignments.
TEST(TextBox, LaidOutUnboundedKnowsTheBoxOfEveryWidthItsLinesFit) {
    TextAttributes bold;
    bold.font = Font::boldSystemFont(19);
    bold.foregroundColor = Color::redColor();
    TextAttributes spaced;
    spaced.kern = 0.7;
    TextAttributes tight;
    tight.kern = -0.4;
    tight.underlineStyle = 1;
    const std::vector<WrappingCase> cases{
        {"one paragraph", AttributedString("Your footprint across the web"), true, true},
        {"line feeds", AttributedString("Premium\nfeatures for you\nand more"), true, true},
        {"a line feed at the end", AttributedString("Ends with a line feed\n"), true, true},
        {"empty paragraphs first", AttributedString("\n\nStarts after two"), true, true},
        {"glyphs inked past their advance", AttributedString("fluff off iffy f"), true, true},
        {"breaks inside words", AttributedString("path/to/some-thing-long x"), true, true},
        {"runs of their own fonts and spacing",
         runs({{"Breaches ", {}}, {"found: ", bold}, {"12 accounts\nin ", spaced}, {"three places", tight}}), true,
         true},
        {"one paragraph with its own style",
         AttributedString("Spaced lines of one paragraph", paragraph(TextAlignment::natural, 4, 9)), true, true},
        {"paragraphs spaced alike", runs({{"First one\n", {}}, {"second one", {}}}), true, true},
        {"paragraphs spaced each their own way",
         runs({{"First, spaced\n", paragraph(TextAlignment::left, 3, 6)},
               {"second, closer\n", paragraph(TextAlignment::natural, 1, 2)},
               {"third", {}}}),
         true, false},
        {"a centred paragraph",
         runs({{"Left paragraph\n", {}}, {"centred one", paragraph(TextAlignment::center, 0, 0)}}), true, false},
        {"a tab", AttributedString("Tab\there and there"), false, false},
        {"blanks before a line feed", AttributedString("Trailing   \nblanks"), false, false},
        {"a soft hyphen", AttributedString("soft\u00ADhyphen word"), false, false},
        {"more lines than the limit", AttributedString("One\ntwo\nthree\nfour"), true, true, 4},
    };
    const std::vector<Font> fonts{Font::systemFont(17), Font::italicSystemFont(12), Font::boldSystemFont(28),
                                  Font::systemFont(15, Font::Weight::semibold), Font::italicSystemFont(23)};
    const std::vector<LineBreakMode> modes{LineBreakMode::byWordWrapping, LineBreakMode::byTruncatingTail,
                                           LineBreakMode::byCharWrapping, LineBreakMode::byClipping};
    const std::vector<TextAlignment> alignments{TextAlignment::natural, TextAlignment::left, TextAlignment::justified,
                                                TextAlignment::center, TextAlignment::right};
    int turn = 0;
    for (const auto& c : cases) {
        for (auto alignment : alignments) {
            for (int limit : {0, 3}) {
                ++turn;
                const detail::TextBoxStyle style{fonts[turn % fonts.size()], alignment, limit,
                                                 modes[turn % modes.size()]};
                const detail::TextBox unbounded(c.text, style, 0);
                const double widest = unbounded.widestLine();
                const bool flushLeft = alignment != TextAlignment::center && alignment != TextAlignment::right;
                SCOPED_TRACE(c.what + ", alignment " + nameOf(alignment) + ", limit " + std::to_string(limit) +
                             ", font " + std::to_string(turn % fonts.size()) + ", mode " +
                             std::to_string(turn % modes.size()));
                const bool knows = c.knowsSize && (limit == 0 || c.lines <= limit);
                EXPECT_EQ(widest > 0, knows);
                for (double width : {widest, widest + 1.0 / 64, widest + 0.37, std::ceil(widest), 375.5,
                                     widest - 1.0 / 64, widest * 0.6, 30.0}) {
                    if (!(width > 0)) continue;
                    SCOPED_TRACE("width " + std::to_string(width) + " of " + std::to_string(widest));
                    const detail::TextBox laidOut(c.text, style, width);
                    const bool fits = knows && width >= widest;
                    const auto size = unbounded.sizeAt(width);
                    ASSERT_EQ(size.has_value(), fits);
                    if (size) {
                        EXPECT_EQ(*size, laidOut.size());
                    }
                    const auto lineX = unbounded.lineXAt(width);
                    ASSERT_EQ(lineX.has_value(), fits && c.drawsAlike && flushLeft);
                    if (!lineX) continue;
                    EXPECT_EQ(*lineX, 0);
                    const Size canvas{std::ceil(width) + 20, laidOut.size().height + 10};
                    for (double scale : {1.0, 2.0}) {
                        for (Point origin : {Point{0, 0}, Point{3.3, 5.71}}) {
                            const auto drawn = [&](const detail::TextBox& box) {
                                return drawnAt(canvas, scale, [&](GraphicsContext& g) {
                                    box.draw(*g.impl().painter, origin, Color::blackColor(), *lineX);
                                });
                            };
                            const Drawn byUnbounded = drawn(unbounded);
                            EXPECT_FALSE(byUnbounded.blank);
                            EXPECT_TRUE(byUnbounded.png == drawn(laidOut).png);
                        }
                    }
                }
            }
        }
    }
}
