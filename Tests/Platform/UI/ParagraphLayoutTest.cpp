/*
 * Checks paragraph layout through a Label alone, by measuring its height and asking which
 * character lies at a point. Texts are built by joining paragraphs that each carry their own
 * style, then laid out 300 wide at exactly the height they need, so points can be worked out from
 * the line height.
 */
#include <gtest/gtest.h>

#include "Platform/UI/Text/AttributedString.h"
#include "Platform/UI/Text/Font.h"
#include "Platform/UI/Views/Label.h"

// Rich text of several paragraphs (legal documents, answers) keeps each paragraph's alignment and spacing.
namespace {

// The style covers the whole string, including a closing "\n" where the caller passes one.
ui::AttributedString paragraph(const std::string& text, ui::TextAlignment alignment, double spacingAfter) {
    ui::TextAttributes attributes;
    attributes.font = ui::Font::systemFont(15);
    ui::ParagraphStyle style;
    style.alignment = alignment;
    style.paragraphSpacing = spacingAfter;
    attributes.paragraphStyle = style;
    return ui::AttributedString(text, attributes);
}

std::shared_ptr<ui::Label> labelWith(const ui::AttributedString& text) {
    auto label = ui::Label::create();
    // Zero lifts the limit on lines, without which a second paragraph might not be laid out.
    label->setNumberOfLines(0);
    label->setAttributedText(text);
    label->setFrame({0, 0, 300, label->sizeThatFits({300, 0}).height});
    return label;
}

TEST(ParagraphLayout, EachParagraphTakesItsOwnAlignment) {
    auto text = paragraph("Title\n", ui::TextAlignment::center, 0);
    text.append(paragraph("Body", ui::TextAlignment::left, 0));
    auto label = labelWith(text);
    // Both lines use the same font without spacing, so half the height is one line, and 0.5 and
    // 1.5 lines down are their middles.
    double lineHeight = label->sizeThatFits({300, 0}).height / 2;
    EXPECT_EQ(label->characterIndexAt({3, lineHeight / 2}), -1) << "the centred title leaves the left edge empty";
    EXPECT_GE(label->characterIndexAt({150, lineHeight / 2}), 0) << "and sits in the middle";
    // "Title\n" takes indexes 0 to 5, so the body begins at 6.
    EXPECT_EQ(label->characterIndexAt({3, lineHeight * 1.5}), 6) << "the body starts at the left edge";
}

TEST(ParagraphLayout, SpacingAfterAParagraphAddsRoomBeforeTheNext) {
    auto tight = paragraph("One\n", ui::TextAlignment::left, 0);
    tight.append(paragraph("Two", ui::TextAlignment::left, 0));
    auto spaced = paragraph("One\n", ui::TextAlignment::left, 20);
    spaced.append(paragraph("Two", ui::TextAlignment::left, 20));
    double tightHeight = labelWith(tight)->sizeThatFits({300, 0}).height;
    double spacedHeight = labelWith(spaced)->sizeThatFits({300, 0}).height;
    // Both paragraphs ask for 20, so space after the last one too would make the difference 40.
    EXPECT_NEAR(spacedHeight - tightHeight, 20, 1) << "only between the paragraphs, not after the last";
}

TEST(ParagraphLayout, OneParagraphKeepsTheWholeTextsAlignment) {
    auto label = labelWith(paragraph("Centred", ui::TextAlignment::center, 0));
    double height = label->sizeThatFits({300, 0}).height;
    EXPECT_EQ(label->characterIndexAt({3, height / 2}), -1);
}

}  // namespace
