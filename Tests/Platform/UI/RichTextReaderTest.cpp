#include <gtest/gtest.h>

#include <string>

#include "Platform/UI/Text/RichTextReader.h"

using ui::AttributedString;
using ui::Color;
using ui::Font;
using ui::TextAlignment;
using ui::TextAttributes;

namespace {

AttributedString read(std::string_view rtf) {
    auto result = platform::RichTextReader::read(rtf);
    EXPECT_TRUE(result) << rtf;
    return result.value_or(AttributedString());
}

// The attributes of the first occurrence of `part`, which must lie inside one run.
TextAttributes attributesOf(const AttributedString& text, const std::string& part) {
    auto at = text.string().find(part);
    if (at == std::string::npos) {
        ADD_FAILURE() << "\"" << part << "\" is not in \"" << text.string() << "\"";
        return {};
    }
    int start = ui::text16::length(text.string().substr(0, at));
    ui::TextRange run;
    TextAttributes attributes = text.attributesAt(start, &run);
    EXPECT_LE(run.location, start) << part;
    EXPECT_GE(run.end(), start + ui::text16::length(part)) << "\"" << part << "\" spans several runs";
    return attributes;
}

std::string systemFamily() { return Font::systemFont(12).familyName(); }

TEST(RichTextReader, TextComesOutWithEveryEscapeDecoded) {
    struct Case {
        const char* body;
        const char* text;
    };
    const Case cases[] = {
        {"Hello world", "Hello world"},
        {"one\\par two\\line three\\tab four", "one\ntwo\nthree\tfour"},
        {"one\\\ntwo\r\nthree", "one\ntwothree"},
        {"\\{braces\\} and \\\\", "{braces} and \\"},
        {"a\\~b\\-c\\_d", "a\u00A0b\u00ADc\u2011d"},
        {"\\emdash\\endash\\bullet\\lquote x\\rquote\\ldblquote y\\rdblquote",
         "\u2014\u2013\u2022\u2018x\u2019\u201Cy\u201D"},
        {"caf\\'e9 \\'80 \\'93q\\'94 \\'9f\\'8a", "caf\u00E9 \u20AC \u201Cq\u201D \u0178\u0160"},
        {"\\u8364? \\u233\\'e9 done", "\u20AC \u00E9 done"},
        {"\\uc2\\u8364 XYz \\uc0\\u233 a", "\u20ACz \u00E9a"},
        {"\\u-1280?\\u-10179?\\u-8704?", "\uFB00\U0001F600"},
        {"{\\uc3\\u233 a}b", "\u00E9b"},
        {"\\ansicpg1251 \\'c0\\'e1", "\u0410\u0431"},
        {"{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial;}}a\\f1\\'c0", "a\u0410"},
        {"\\ansicpg932 \\'82\\'a0\\'83e", "\u3042\u30C6"},
        {"{\\fonttbl{\\f1\\fcharset2 Symbol;}}{\\f1\\'b7}\\tab Item", "\u2022\tItem"},
        {"{\\*\\generator Writer 1.0;}{\\info{\\title T}{\\author A}}{\\stylesheet{\\s0 Normal;}}Text", "Text"},
        {"a{\\pict\\pngblip 89504e470d0a}b{\\object\\objemb{\\*\\objdata 0105}{\\result{shown}}}c", "abc"},
        {"a{\\*\\unknowndest hidden}{\\header head}{\\footnote note}b\\madeupword12 c", "abc"},
        {"seen\\v hidden\\v0  too", "seen too"},
        {"a{\\pict\\bin4 }{{}}b", "ab"},
        {"{\\upr{plain}{\\*\\ud{wide}}}", "wide"},
        {"{\\listtext\\tab}{\\pntext 1.\\tab}Item{\\pn\\pnlvlbody{\\pntxta .}}", "\t1.\tItem"},
        {"cell\\cell two\\cell\\row next", "cell\ttwo\t\nnext"},
    };
    for (const auto& c : cases) {
        std::string rtf = std::string("{\\rtf1\\ansi ") + c.body + "}";
        EXPECT_EQ(read(rtf).string(), c.text) << rtf;
    }
}

TEST(RichTextReader, CharacterFormattingFollowsTheGroups) {
    auto text = read(R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss\fcharset0 Helvetica;}})"
                     R"({\colortbl;\red255\green0\blue0;\red0\green128\blue255;})"
                     R"(\f0\fs24 Plain {\b bold {\i both}} \i italic\i0  {\ul under\ulnone  none} )"
                     R"({\strike gone} {\fs48 big} {\cf1 red}{\cb2 back}{\highlight2 mark}{\b\plain reset} end})");
    EXPECT_EQ(text.string(), "Plain bold both italic under none gone big redbackmarkreset end");
    auto plain = attributesOf(text, "Plain");
    ASSERT_TRUE(plain.font);
    EXPECT_EQ(plain.font->familyName(), systemFamily());
    EXPECT_EQ(plain.font->weightValue(), 400);
    EXPECT_FALSE(plain.font->isItalic());
    EXPECT_EQ(plain.font->pointSize(), 12);
    EXPECT_FALSE(plain.foregroundColor);
    EXPECT_FALSE(plain.backgroundColor);
    EXPECT_FALSE(plain.underlineStyle);

    EXPECT_EQ(attributesOf(text, "bold").font->weightValue(), 700);
    EXPECT_FALSE(attributesOf(text, "bold").font->isItalic());
    EXPECT_EQ(attributesOf(text, "both").font->weightValue(), 700);
    EXPECT_TRUE(attributesOf(text, "both").font->isItalic());
    EXPECT_EQ(attributesOf(text, "italic").font->weightValue(), 400);
    EXPECT_TRUE(attributesOf(text, "italic").font->isItalic());
    EXPECT_EQ(attributesOf(text, "under").underlineStyle, 1);
    EXPECT_FALSE(attributesOf(text, "none").underlineStyle);
    EXPECT_EQ(attributesOf(text, "gone").strikethroughStyle, 1);
    EXPECT_EQ(attributesOf(text, "big").font->pointSize(), 24);
    EXPECT_EQ(attributesOf(text, "red").foregroundColor, Color::rgba(1, 0, 0));
    EXPECT_EQ(attributesOf(text, "back").backgroundColor, Color::rgba(0, 128 / 255.0, 1));
    EXPECT_EQ(attributesOf(text, "mark").backgroundColor, Color::rgba(0, 128 / 255.0, 1));
    EXPECT_EQ(attributesOf(text, "reset").font->weightValue(), 400);
    // Every group closed: the last word reads like the first.
    EXPECT_EQ(attributesOf(text, "end"), plain);
}

TEST(RichTextReader, DocumentFontsFallBackToRegisteredFacesKeepingTheirTraits) {
    struct Case {
        const char* name;
        const char* switches;
        int weight;
        bool italic;
    };
    const Case cases[] = {
        {"Helvetica", "", 400, false},
        {"Helvetica", "\\b\\i", 700, true},
        {"HelveticaNeue-Bold", "", 700, false},
        {"Times-BoldItalic", "", 700, true},
        {"Arial Bold Italic", "", 700, true},
        {"Helvetica-Light", "\\i", 300, true},
        {"Inter", "\\b", 700, false},
        {"CorvaneObjektivApp-Light", "", 300, false},
        {"CorvaneObjektivApp-Light", "\\b", 700, false},
    };
    for (const auto& c : cases) {
        std::string rtf = std::string("{\\rtf1{\\fonttbl{\\f0\\fnil ") + c.name + ";}}\\f0\\fs30" + c.switches + " x}";
        auto font = attributesOf(read(rtf), "x").font;
        ASSERT_TRUE(font) << rtf;
        EXPECT_EQ(font->familyName(), systemFamily()) << rtf;
        EXPECT_EQ(font->weightValue(), c.weight) << rtf;
        EXPECT_EQ(font->isItalic(), c.italic) << rtf;
        EXPECT_EQ(font->pointSize(), 15) << rtf;
    }
    // A registered face keeps the name the document gave it.
    auto named = read(R"({\rtf1{\fonttbl\f3\fnil CorvaneObjektivApp-Light;}\deff3 x})");
    EXPECT_EQ(attributesOf(named, "x").font->fontName(), "CorvaneObjektivApp-Light");
    // Without a font table the text still has the system font at the format's default size.
    auto bare = attributesOf(read(R"({\rtf1 x})"), "x").font;
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->familyName(), systemFamily());
    EXPECT_EQ(bare->pointSize(), 12);
}

TEST(RichTextReader, ParagraphPropertiesAtTheParagraphMarkFormatTheWholeParagraph) {
    auto text = read(R"({\rtf1\pard\qc Title\par )"
                     R"(\pard\qj\sa240\sl360\slmult1 Body {\b text}\par )"
                     R"(\pard Plain\par )"
                     R"(\pard Late\qc\par )"
                     R"(\pard\qr\sl-300 Right})");
    EXPECT_EQ(text.string(), "Title\nBody text\nPlain\nLate\nRight");
    ui::ParagraphStyle centered;
    centered.alignment = TextAlignment::center;
    EXPECT_EQ(attributesOf(text, "Title\n").paragraphStyle, centered);
    ui::ParagraphStyle body;
    body.alignment = TextAlignment::justified;
    body.paragraphSpacing = 12;
    body.lineHeightMultiple = 1.5;
    EXPECT_EQ(attributesOf(text, "Body ").paragraphStyle, body);
    EXPECT_EQ(attributesOf(text, "text").paragraphStyle, body);
    EXPECT_FALSE(attributesOf(text, "Plain\n").paragraphStyle);
    EXPECT_EQ(attributesOf(text, "Late\n").paragraphStyle, centered);
    ui::ParagraphStyle exact;
    exact.alignment = TextAlignment::right;
    exact.minimumLineHeight = exact.maximumLineHeight = 15;
    EXPECT_EQ(attributesOf(text, "Right").paragraphStyle, exact);
}

TEST(RichTextReader, HyperlinkFieldsLinkTheirResultText) {
    struct Case {
        const char* field;
        const char* shown;
        std::optional<std::string> link;
    };
    const Case cases[] = {
        {R"({\field{\*\fldinst{HYPERLINK "https://example.com/terms"}}{\fldrslt{\ul\cf1 our terms}}})", "our terms",
         "https://example.com/terms"},
        {R"({\field{\*\fldinst {\rtlch\fcs1 HYPERLINK "https://example.com/p" \\l "part2" \\o "Tip"}})"
         R"({\fldrslt {\plain policy}}})",
         "policy", "https://example.com/p#part2"},
        {R"({\field{\*\fldinst HYPERLINK mailto:help@example.com }{\fldrslt help@example.com}})", "help@example.com",
         "mailto:help@example.com"},
        {R"({\field{\*\fldinst HYPERLINK \\l "top"}{\fldrslt back to top}})", "back to top", std::nullopt},
        {R"({\field{\*\fldinst PAGE}{\fldrslt 3}})", "3", std::nullopt},
    };
    for (const auto& c : cases) {
        std::string rtf = std::string(R"({\rtf1{\colortbl;\red0\green0\blue255;}See )") + c.field + " now.}";
        auto text = read(rtf);
        EXPECT_EQ(text.string(), std::string("See ") + c.shown + " now.") << rtf;
        EXPECT_EQ(attributesOf(text, c.shown).link, c.link) << rtf;
        EXPECT_FALSE(attributesOf(text, "See").link) << rtf;
        EXPECT_FALSE(attributesOf(text, "now").link) << rtf;
    }
    auto styled = read(R"({\rtf1{\colortbl;\red0\green0\blue255;})" + std::string(cases[0].field) + "}");
    EXPECT_EQ(attributesOf(styled, "our terms").underlineStyle, 1);
    EXPECT_EQ(attributesOf(styled, "our terms").foregroundColor, Color::rgba(0, 0, 1));
}

TEST(RichTextReader, RepeatedFieldResultsReadTheInstructionOnce) {
    // A long instruction and thousands of results: reading the instruction again at each result took minutes.
    std::string rtf = R"({\rtf1{\field{\*\fldinst HYPERLINK "https://example.com/")" + std::string(200000, ' ') + "}";
    for (int i = 0; i < 20000; ++i) rtf += "{\\fldrslt a}";
    rtf += "}}";
    auto text = read(rtf);
    EXPECT_EQ(text.string(), std::string(20000, 'a'));
    EXPECT_EQ(attributesOf(text, "aaaa").link, "https://example.com/");
}

TEST(RichTextReader, InputThatIsNotAWholeDocumentGivesNothing) {
    std::string deep = "{\\rtf1 ";
    for (int i = 0; i < 100000; ++i) deep += "{";
    deep += "x";
    for (int i = 0; i < 100000; ++i) deep += "}";
    deep += "}";
    const std::string cases[] = {
        "",
        "Plain text, not rich text",
        "<html>{\\rtf1 a}</html>",
        "{\\rtx1 a}",
        "\\rtf1 a}",
        "{\\rtf1 unclosed",
        "{\\rtf1 {\\b open}",
        "{\\rtf1 a\\'",
        "{\\rtf1 {\\pict\\bin999999 }}}",
        deep,
    };
    for (const auto& rtf : cases) EXPECT_FALSE(platform::RichTextReader::read(rtf)) << rtf.substr(0, 40);
}

// A run for every few bytes of input would cost the reader a hundred times the document in memory: bold toggled
// on and off a million times, colour tables, fields and fonts as thick, and a long address copied into the
// attributes of many styles are refused. Formatting as dense as
// a real document's still reads, however long the document.
TEST(RichTextReader, FormattingDenserThanAnyDocumentIsRefused) {
    auto repeated = [](const std::string& head, const std::string& unit, std::size_t bytes, const std::string& tail) {
        std::string rtf = head;
        while (rtf.size() < bytes) rtf += unit;
        return rtf + tail;
    };
    const std::size_t megabyte = 1 << 20;
    const std::string hostile[] = {
        repeated("{\\rtf1 ", "\\b a\\b0 a", megabyte, "}"),
        repeated("{\\rtf1 {\\colortbl", ";", megabyte, "}x}"),
        repeated("{\\rtf1 ", "{\\field}", megabyte, "x}"),
        [] {
            std::string rtf = "{\\rtf1 {\\fonttbl";
            for (int i = 0; rtf.size() < (1 << 20); ++i) rtf += "{\\f" + std::to_string(i) + " F;}";
            return rtf + "}x}";
        }(),
        // One long address over text in many styles: each style's attributes would hold a copy.
        [] {
            std::string rtf = "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"https://example.com/" +
                              std::string(100000, 'a') + "\"}{\\fldrslt ";
            for (int halfPoints = 1; halfPoints <= 500; ++halfPoints) rtf += "\\fs" + std::to_string(halfPoints) + " x";
            return rtf + "}}}";
        }(),
    };
    for (const auto& rtf : hostile) EXPECT_FALSE(platform::RichTextReader::read(rtf)) << rtf.substr(0, 24);

    // A bold phrase in every sentence, as a text editor writes it, a megabyte long.
    auto dense = repeated("{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}\\f0 ",
                          "A sentence of plain words with \\b one bold phrase\\b0  in it. ", megabyte, "}");
    auto read = platform::RichTextReader::read(dense);
    ASSERT_TRUE(read);
    EXPECT_GT(read->runs().size(), 30000u);
    // A short document may be all formatting.
    auto shortOne = repeated("{\\rtf1 ", "\\b a\\b0 a", 8000, "}");
    ASSERT_TRUE(platform::RichTextReader::read(shortOne));
    EXPECT_EQ(platform::RichTextReader::read(shortOne)->runs().size(), 1778u);
}

TEST(RichTextReader, DamagedDocumentsGiveASaneResult) {
    struct Case {
        std::string rtf;
        const char* text;
    };
    std::string nested = "{\\rtf1 ";
    for (int i = 0; i < 100; ++i) nested += "{\\b ";
    nested += "deep";
    for (int i = 0; i < 100; ++i) nested += "}";
    nested += "}";
    const Case cases[] = {
        {"{\\rtf1 abc\\'4}", "abc"},
        {"{\\rtf1 ab\\'zz}", "abzz"},
        {"{\\rtf1 a}} trailing {", "a"},
        {"  \r\n{\\rtf1 a}", "a"},
        {"{\\rtf1 \\u99999999?x\\u-99999999?y}", "xy"},
        {"{\\rtf1 \\u-10179 z}", "\uFFFD"},
        {"{\\rtf1 \\u-8704?z}", "\uFFFDz"},
        {"{\\rtf1 \\f99999999999999999999 \\cf123456 \\ansicpg77777 caf\\'e9}", "caf\u00E9"},
        {"{\\rtf1\\uc2147483647 \\u233 all of this is fallback}", "\u00E9"},
        {"{\\rtf1 a\\}}", "a}"},
        {"{\\rtf1}", ""},
        {nested, "deep"},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.rtf).string(), c.text) << c.rtf.substr(0, 60);

    auto huge = read("{\\rtf1\\fs99999999999999999999 big\\fs0  small\\fs-8  negative}");
    EXPECT_EQ(attributesOf(huge, "big").font->pointSize(), 1638);
    EXPECT_EQ(attributesOf(huge, "small").font->pointSize(), 12);
    EXPECT_EQ(attributesOf(huge, "negative").font->pointSize(), 12);
}

// What the phone platform's text editor writes: fonts by face name, an expanded colour table, line breaks as an
// escaped line end.
TEST(RichTextReader, ReadsTheTextEditorsOwnFormat) {
    auto text = read(R"({\rtf1\ansi\ansicpg1252\cocoartf2639
\cocoatextscaling0\cocoaplatform0{\fonttbl\f0\fswiss\fcharset0 Helvetica;\f1\fswiss\fcharset0 Helvetica-Bold;}
{\colortbl;\red255\green255\blue255;\red0\green0\blue0;\red10\green96\blue255;}
{\*\expandedcolortbl;;\cssrgb\c0\c0\c0;\cssrgb\c0\c47\c100;}
\paperw11900\paperh16840\margl1440\margr1440\vieww11520\viewh8400\viewkind0
\pard\tx566\tx1133\tx1700\pardirnatural\qc\partightenfactor0

\f1\b\fs32 \cf2 In Brief\
\pard\tx566\tx1133\pardirnatural\partightenfactor0

\f0\b0\fs26 \cf2 We keep your data safe \'96 see {\field{\*\fldinst{HYPERLINK "https://example.com/privacy"}}{\fldrslt \cf3 \ul \ulc3 the policy}}.\
})");
    EXPECT_EQ(text.string(), "In Brief\nWe keep your data safe \u2013 see the policy.\n");
    auto title = attributesOf(text, "In Brief\n");
    EXPECT_EQ(title.font->weightValue(), 700);
    EXPECT_EQ(title.font->pointSize(), 16);
    EXPECT_EQ(title.foregroundColor, Color::rgba(0, 0, 0));
    ASSERT_TRUE(title.paragraphStyle);
    EXPECT_EQ(title.paragraphStyle->alignment, TextAlignment::center);
    auto body = attributesOf(text, "We keep");
    EXPECT_EQ(body.font->weightValue(), 400);
    EXPECT_EQ(body.font->pointSize(), 13);
    EXPECT_FALSE(body.paragraphStyle);
    auto link = attributesOf(text, "the policy");
    EXPECT_EQ(link.link, "https://example.com/privacy");
    EXPECT_EQ(link.foregroundColor, Color::rgba(10 / 255.0, 96 / 255.0, 1));
}

// A page of legal text as a desktop word processor saves it, with everything such a file carries besides the
// text: font and colour tables with alternates, styles, document properties, list definitions, theme data,
// a page footer and revision marks.
TEST(RichTextReader, ReadsAPageOfLegalTextFromAWordProcessor) {
    auto text = read(
        R"({\rtf1\adeflang1025\ansi\ansicpg1252\uc1\adeff31507\deff0\stshfdbch31505\stshfloch31506\deflang1033\deflangfe1033\themelang1033
{\fonttbl{\f0\fbidi \froman\fcharset0\fprq2{\*\panose 02020603050405020304}Times New Roman;}{\f3\fbidi \froman\fcharset2\fprq2{\*\panose 05050102010706020507}Symbol;}
{\f37\fbidi \fswiss\fcharset0\fprq2{\*\panose 020f0502020204030204}Calibri{\*\falt Calibri Light};}{\f38\fbidi \fswiss\fcharset0\fprq2 Calibri Light;}}
{\colortbl;\red0\green0\blue0;\red0\green0\blue255;\red0\green0\blue128;\red255\green255\blue0;}
{\*\defchp \f37\fs22 }{\*\defpap \ql \li0\ri0\sa160\sl259\slmult1 }
{\stylesheet{\ql \li0\ri0\sa160\sl259\slmult1\widctlpar\f37\fs22\lang1033 \snext0 \sqformat \spriority0 Normal;}{\s1\qc \li0\ri0\sb240\sa60\keepn\b\f38\fs28 \sbasedon0 \snext0 heading 1;}
{\*\cs10 \additive \ssemihidden Default Paragraph Font;}{\*\cs15 \additive \ul\cf2 \sbasedon10 Hyperlink;}}
{\*\listtable{\list\listtemplateid-1{\listlevel\levelnfc23\leveljc0\levelfollow0\levelstartat1{\leveltext\'01\u-3913 ?;}{\levelnumbers;}\f3\fi-360\li720}{\listname ;}\listid1}}
{\*\listoverridetable{\listoverride\listid1\listoverridecount0\ls1}}
{\*\rsidtbl \rsid1315\rsid8841}{\mmathPr\mmathFont34\mbrkBin0}
{\info{\title Privacy Notice}{\author Legal Team}{\operator Legal Team}{\creatim\yr2024\mo3\dy1\hr9\min30}{\version2}{\edmins12}{\nofpages1}{\nofwords220}}
{\*\xmlnstbl {\xmlns1 http://schemas.example.com/office/word/2003/wordml}}\paperw12240\paperh15840\margl1440\margr1440\margt1440\margb1440\gutter0\ltrsect
\widowctrl\ftnbj\aenddoc\trackmoves0\trackformatting1\donotembedsysfont1\relyonvml0\donotembedlingdata0\viewkind1\viewscale100
{\*\pnseclvl1\pnucrm\pnstart1\pnindent720\pnhang {\pntxta .}}
\sectd \ltrsect\linex0\endnhere\sectlinegrid360\sectdefaultcl\sftnbj
{\footerr \ltrpar \pard\plain \ltrpar\s18\qr \li0\ri0\widctlpar\f37\fs22 {\rtlch\fcs1 \af31507 \ltrch\fcs0 Page }{\field{\*\fldinst {PAGE }}{\fldrslt {1}}}\par }
\pard\plain \ltrpar\s1\qc \li0\ri0\sb240\sa60\keepn\widctlpar\rtlch\fcs1 \af0 \ltrch\fcs0 \b\f38\fs28\lang1033 {\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid8841 Privacy Notice}{\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid8841 \par }
\pard\plain \ltrpar\qj \li0\ri0\sa160\sl259\slmult1\widctlpar\f37\fs22\lang1033 {\rtlch\fcs1 \af31507 \ltrch\fcs0 \insrsid1315 This notice explains how we collect, use and share your information when you use our app (the \ldblquote Service\rdblquote ). By using the Service you agree to this notice. We don\rquote t sell your personal data.}{\rtlch\fcs1 \af31507 \ltrch\fcs0 \insrsid1315 \par }
\pard\plain \ltrpar\s1\qc \li0\ri0\sb240\sa60\keepn\widctlpar\b\f38\fs28 {\rtlch\fcs1 \ltrch\fcs0 \insrsid8841 1. Information we collect\par }
\pard\plain \ltrpar\ql \fi-360\li720\ri0\sa160\sl259\slmult1\widctlpar\ls1\f37\fs22 {\listtext\pard\plain\ltrpar \rtlch\fcs1 \af0 \ltrch\fcs0 \f3\fs22 \loch\af3\hich\af3\dbch\af0 \'b7\tab}{\rtlch\fcs1 \ltrch\fcs0 Contact details you give us, such as your e\u8209\'2dmail address;\par }
{\listtext\pard\plain\ltrpar \f3\fs22 \'b7\tab}{\rtlch\fcs1 \ltrch\fcs0 Records of your use of the Service{\*\bkmkstart usage}{\*\bkmkend usage}; and\par }
{\listtext\pard\plain\ltrpar \f3\fs22 \'b7\tab}{\rtlch\fcs1 \ltrch\fcs0 Details of the devices you use, {\i\insrsid1315 where you allow it}.\par }
\pard\plain \ltrpar\qj \li0\ri0\sa160\sl259\slmult1\widctlpar\f37\fs22 {\rtlch\fcs1 \ltrch\fcs0 \deleted\revauth1 }{\rtlch\fcs1 \ltrch\fcs0 Questions? Write to }{\field\fldedit{\*\fldinst {\rtlch\fcs1 \ltrch\fcs0 \insrsid1315  HYPERLINK "mailto:privacy@example.com" }{\rtlch\fcs1 \ltrch\fcs0 \insrsid1315 {\*\datafield 00d0c9ea79f9bace118c8200aa004ba90b02000000170000001b0000006d00610069006c0074006f003a00}}}{\fldrslt {\rtlch\fcs1 \ltrch\fcs0 \cs15\ul\cf2\insrsid1315 privacy@example.com}}}{\rtlch\fcs1 \ltrch\fcs0  {\highlight4 within 30 days}. Effective \u8212\'97 1 March 2024.\par }
{\*\themedata 504b030414000600080000002100e9de0fbfff0000001c020000130000005b436f6e74656e745f54797065735d2e786d6cac91cb4ec3301045f748fc83e52d4a}
{\*\colorschememapping 3c3f786d6c2076657273696f6e3d22312e302220656e636f64696e673d225554462d3822207374616e64616c6f6e653d22796573223f3e}
{\*\latentstyles\lsdstimax376\lsdlockeddef0\lsdsemihiddendef0{\lsdlockedexcept \lsdqformat1 \lsdpriority0 \lsdlocked0 Normal;}}
{\*\datastore 01050000020000001800000004d00730078006d006c00}}
)");
    const std::string expected =
        "Privacy Notice\n"
        "This notice explains how we collect, use and share your information when you use our app (the "
        "\u201CService\u201D). By using the Service you agree to this notice. We don\u2019t sell your personal data.\n"
        "1. Information we collect\n"
        "\u2022\tContact details you give us, such as your e\u2011mail address;\n"
        "\u2022\tRecords of your use of the Service; and\n"
        "\u2022\tDetails of the devices you use, where you allow it.\n"
        "Questions? Write to privacy@example.com within 30 days. Effective \u2014 1 March 2024.\n";
    EXPECT_EQ(text.string(), expected);

    auto title = attributesOf(text, "Privacy Notice\n");
    EXPECT_EQ(title.font->weightValue(), 700);
    EXPECT_EQ(title.font->pointSize(), 14);
    EXPECT_EQ(title.paragraphStyle->alignment, TextAlignment::center);
    EXPECT_EQ(title.paragraphStyle->paragraphSpacing, 3);

    auto body = attributesOf(text, "This notice explains");
    EXPECT_EQ(body.font->familyName(), systemFamily());
    EXPECT_EQ(body.font->weightValue(), 400);
    EXPECT_EQ(body.font->pointSize(), 11);
    EXPECT_EQ(body.paragraphStyle->alignment, TextAlignment::justified);
    EXPECT_EQ(body.paragraphStyle->paragraphSpacing, 8);
    EXPECT_NEAR(body.paragraphStyle->lineHeightMultiple, 259 / 240.0, 1e-9);
    EXPECT_EQ(attributesOf(text, "Contact").paragraphStyle->alignment, TextAlignment::left);

    EXPECT_TRUE(attributesOf(text, "where you allow it").font->isItalic());
    auto mail = attributesOf(text, "privacy@example.com");
    EXPECT_EQ(mail.link, "mailto:privacy@example.com");
    EXPECT_EQ(mail.underlineStyle, 1);
    EXPECT_EQ(mail.foregroundColor, Color::rgba(0, 0, 1));
    EXPECT_EQ(attributesOf(text, "within 30 days").backgroundColor, Color::rgba(1, 1, 0));
    EXPECT_FALSE(attributesOf(text, ". Effective").link);
}

}  // namespace
