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
                // Zero: exactly as wide as the label measures its text (whole points), so a centred or right-aligned
                // line sits at a fraction of a point.
                const double width = c.width > 0 ? c.width : label->intrinsicContentSize().width;
                const Rect frame{origin.x, origin.y, width, 40.3};
                label->setFrame(frame);
                // Measured first, as layout does before drawing.
                label->intrinsicContentSize();
                SCOPED_TRACE(c.what + " at scale " + std::to_string(scale) + ", x " + std::to_string(origin.x));
                const Size canvas{280, 50};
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
