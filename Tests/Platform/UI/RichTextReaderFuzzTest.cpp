/*
 * Feeds damaged and extreme RTF to the rich-text reader. One test takes the seed documents in
 * turn, passes each through mutate(), and checks that the runs of whatever text comes back lie
 * inside that text. All its rounds share one generator, so an input depends on every draw before
 * it. The other test uses fixed inputs: deep nesting, one very long run, and two that hold no
 * document at all.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Platform/UI/Text/RichTextReader.h"

// Legal documents come from the network: whatever bytes arrive, the reader answers with text or nothing, never
// crashes, hangs or reads outside its input (the sanitizers watch the last two). Seeded, so a failure repeats.
namespace {

// Adjacent literals join, so the first three lines form one document; a comma between them would
// split it into broken pieces.
const std::vector<std::string> seeds = {
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}}{\\colortbl;\\red1\\green2\\blue3;}\\pard\\qc\\sa200\\cf1\\b "
    "Title\\b0"
    "\\par\\pard\\ql Body with \\'e9 and \\u8212? dash.\\par}",
    "{\\rtf1{\\field{\\*\\fldinst{HYPERLINK \"https://kestrova.app\"}}{\\fldrslt link}}\\line\\tab x}",
    "{\\rtf1\\ansi{\\*\\generator Writer;}{\\info{\\title T}}\\sl-240\\slmult1\\fi-360\\li720 Item\\par}",
    "{\\rtf1 {\\pict\\pngblip 89504e47}{\\object stuff}\\trowd\\cellx100 a\\cell b\\cell\\row}",
};

// Fragments that the mutations splice in: control words with odd parameters, group braces, escapes.
const std::vector<std::string> fragments = {"{",
                                            "}",
                                            "\\",
                                            "\\'",
                                            "\\'zz",
                                            "\\u-1",
                                            "\\u99999999999",
                                            "\\fs-2147483648",
                                            "\\f9999",
                                            "\\cf400",
                                            "\\red999",
                                            "\\*",
                                            "\\par",
                                            "\\bin5 ",
                                            "\\uc0",
                                            "\\fldinst",
                                            "\\\n",
                                            "\\ansicpg99999",
                                            "\\qj",
                                            "\\sa-5"};

// Works on its own copy, one to six edits in a row, each applied to the result of the last, so a
// later edit may meet an empty string.
std::string mutate(std::string text, std::mt19937& random) {
    std::uniform_int_distribution<int> kind(0, 4);
    int edits = 1 + static_cast<int>(random() % 6);
    for (int edit = 0; edit < edits; ++edit) {
        // The position may equal the size, which lets an insertion append; the cases that need an
        // existing byte check for that themselves.
        std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
        switch (kind(random)) {
        case 0: text.insert(at, fragments[random() % fragments.size()]); break;
        case 1:
            // With ten bytes and position 10, the erase starts at 9 and removes one byte, whatever
            // count was drawn, since erase stops at the end.
            if (!text.empty()) text.erase(std::min(at, text.size() - 1), 1 + random() % 8);
            break;
        case 2:
            if (at < text.size()) text[at] = static_cast<char>(random() % 256);
            break;
        // Cuts the document off at the position: 0 leaves nothing, the full size leaves it whole.
        case 3: text = text.substr(0, at); break;
        default: text.insert(at, std::string(1 + random() % 3, static_cast<char>(random() % 256))); break;
        }
    }
    return text;
}

TEST(RichTextReaderFuzz, MutatedDocumentsGiveTextOrNothing) {
    std::mt19937 random(20261218);
    int read = 0;
    for (int round = 0; round < 4000; ++round) {
        auto input = mutate(seeds[static_cast<std::size_t>(round) % seeds.size()], random);
        auto text = platform::RichTextReader::read(input);
        if (text) {
            ++read;
            EXPECT_GE(text->length(), 0);
            for (const auto& run : text->runs())
                EXPECT_LE(run.range.location + run.range.length, text->length()) << input;
        }
    }
    // Without this the test would pass even if the reader refused every input, as the checks on
    // runs would never execute.
    EXPECT_GT(read, 0) << "some mutations stay readable documents";
}

TEST(RichTextReaderFuzz, DeepNestingAndLongRunsAreRefusedOrReadQuickly) {
    EXPECT_FALSE(platform::RichTextReader::read("{\\rtf1 " + std::string(100000, '{') + "x"));
    auto wide = platform::RichTextReader::read("{\\rtf1 " + std::string(200000, 'a') + "}");
    ASSERT_TRUE(wide);
    // The space after the control word only ends it, so the length counts the letters alone and
    // shows that none were dropped.
    EXPECT_EQ(wide->length(), 200000);
    EXPECT_FALSE(platform::RichTextReader::read(""));
    // Built by count because a "\0" literal would convert to an empty string and repeat the case
    // above.
    EXPECT_FALSE(platform::RichTextReader::read(std::string(1, '\0')));
}

}  // namespace
