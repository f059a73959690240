/*
 * Checks how a scene label wraps its text, turns alignments into offset rates and builds its text
 * attributes. Wrapping has two results: wrappedText() returns the attributed string and also
 * writes numberOfLines on the label, so the count has to be read after the call. The alignment
 * setters likewise write the offset rates, which can still be overridden afterwards.
 */
#include <gtest/gtest.h>

#include "KestrovaViz/Models/SceneLabel.h"

using viz::SceneLabel;

namespace {

// Holds both results of one wrapping, the returned text and the line count left on the label.
struct Wrapped {
    std::string text;
    std::int64_t lines;
};

// The 99 is a marker value: finding it afterwards proves that wrapping never touched the count. A
// null result is reported as "(none)", which keeps it apart from an empty string.
Wrapped wrap(const std::string& text, std::uint64_t limit) {
    auto label = SceneLabel::create();
    label->text = text;
    label->maxCharCountPerRow = limit;
    label->numberOfLines = 99;
    const auto wrapped = label->wrappedText();
    return {wrapped ? wrapped->string() : "(none)", label->numberOfLines};
}

}  // namespace

TEST(SceneLabel, WrapsAtSpacesCountingUTF8Bytes) {
    // The limit counts the bytes of the words and not the spaces between them. With a limit of 10,
    // "aaaaa bbbbb" makes 10 and stays together, while "ccccc" would bring it to 15 and starts a
    // new line. A word longer than the limit is kept whole, with no blank line before it. Line
    // breaks already in the text are kept but not counted, so "tab\there line\nbreak" reports 2
    // lines although it shows 3.
    const struct {
        std::string text;
        std::uint64_t limit;
        std::string expected;
        std::int64_t lines;
    } cases[] = {
        // Two 5-byte words fit a limit of 10 and make an 11-byte line.
        {"aaaaa bbbbb ccccc", 10, "aaaaa bbbbb\nccccc", 2},
        {"", 10, "", 1},
        {"abcdef gh", 3, "abcdef\ngh", 2},
        {"ab cdefgh ij", 3, "ab\ncdefgh\nij", 3},
        {"a  b", 10, "a  b", 1},
        // "é" is two bytes and "日本語!" twelve: seven characters, two lines.
        {"\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x97\xA5", 10,
         "\xC3\xA9\n\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x97\xA5", 2},
        {"unbreakable", 3, "unbreakable", 1},
        {"aaaaaa bbbbbb c", 3, "aaaaaa\nbbbbbb\nc", 3},
        {"tab\there line\nbreak", 9, "tab\there\nline\nbreak", 2},
        {" lead", 10, " lead", 1},
        {"Amazon Web Services Marketplace", 23, "Amazon Web Services\nMarketplace", 2},
    };
    for (const auto& c : cases) {
        const auto result = wrap(c.text, c.limit);
        EXPECT_EQ(result.text, c.expected) << c.text;
        EXPECT_EQ(result.lines, c.lines) << c.text;
    }
}

TEST(SceneLabel, NoWrappingLeavesTextAndLineCountAlone) {
    // Zero means no wrapping as well; otherwise each word would exceed the limit and get its own
    // line.
    for (std::uint64_t limit : {SceneLabel::noWrapping, std::uint64_t{0}}) {
        const auto result = wrap("aaaaa bbbbb ccccc", limit);
        EXPECT_EQ(result.text, "aaaaa bbbbb ccccc");
        EXPECT_EQ(result.lines, 99);
    }
    // A limit past the signed range wraps nothing either, but counts its line.
    EXPECT_EQ(wrap("a b", std::uint64_t{1} << 63).text, "a b");
    // A new label has no text and yields null, unlike an empty text, which wraps to one empty
    // line.
    EXPECT_FALSE(SceneLabel::create()->wrappedText());
}

TEST(SceneLabel, AlignmentsSetTheirOffsetRates) {
    auto label = SceneLabel::create();
    EXPECT_EQ(label->horizontalTextAlignment(), viz::SceneLabelHorizontalTextAlignment::right);
    EXPECT_EQ(label->verticalTextAlignment(), viz::SceneLabelVerticalTextAlignment::up);
    EXPECT_EQ(label->horizontalOffsetRate, 0.0f);
    label->setHorizontalTextAlignment(viz::SceneLabelHorizontalTextAlignment::center);
    label->setVerticalTextAlignment(viz::SceneLabelVerticalTextAlignment::down);
    EXPECT_EQ(label->horizontalOffsetRate, -0.5f);
    EXPECT_EQ(label->verticalOffsetRate, -1.0f);
    // 0.25 belongs to no alignment, so the rate is a field of its own and not computed from the
    // alignment on reading.
    label->verticalOffsetRate = 0.25f;
    EXPECT_EQ(label->verticalOffsetRate, 0.25f);

    EXPECT_EQ(viz::horizontalTextAlignmentFromRawValue(-1.0f), viz::SceneLabelHorizontalTextAlignment::left);
    // The raw values are the offset rates themselves, and a rate that matches no alignment gives
    // an empty optional instead of the nearest one.
    EXPECT_FALSE(viz::horizontalTextAlignmentFromRawValue(0.5f));
    EXPECT_EQ(viz::verticalTextAlignmentFromRawValue(-0.5f), viz::SceneLabelVerticalTextAlignment::center);
    EXPECT_FALSE(viz::verticalTextAlignmentFromRawValue(1.0f));
    EXPECT_EQ(viz::sceneLabelTypeFromRawValue(1), viz::SceneLabelType::title);
    EXPECT_FALSE(viz::sceneLabelTypeFromRawValue(3));
}

TEST(SceneLabel, TextAttributesCarryFontColourAlignmentAndTracking) {
    auto label = SceneLabel::create();
    EXPECT_EQ(label->font.pointSize(), 40);
    EXPECT_EQ(label->fontColor, ui::Color::whiteColor());
    EXPECT_EQ(label->scale, 0.01f);
    EXPECT_TRUE(label->hideLabelInBackground);
    EXPECT_EQ(label->type, viz::SceneLabelType::normal);

    auto attributes = label->textAttributes();
    EXPECT_EQ(attributes.font, label->font);
    EXPECT_EQ(attributes.foregroundColor, ui::Color::whiteColor());
    ASSERT_TRUE(attributes.paragraphStyle);
    EXPECT_EQ(attributes.paragraphStyle->alignment, ui::TextAlignment::right);
    // While tracking is unset there is no kern entry at all, rather than one of 0.
    EXPECT_FALSE(attributes.kern);

    label->tracking = 1.5f;
    label->setHorizontalTextAlignment(viz::SceneLabelHorizontalTextAlignment::center);
    // The earlier result is a snapshot, so the attributes must be fetched again after the label
    // changes.
    attributes = label->textAttributes();
    EXPECT_EQ(attributes.kern, 1.5);
    EXPECT_EQ(attributes.paragraphStyle->alignment, ui::TextAlignment::center);

    label->text = "Shop";
    const auto text = label->wrappedText();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->attributesAt(0).kern, 1.5);
}
