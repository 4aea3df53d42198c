// The rich-text reader: well-formed documents into paragraphs and runs, and
// malformed ones into whatever could be read.
#include "content/rtf_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace vx::content {
namespace {

// A run written compactly: text, then the flags "b", "i", "u", the size
// in half-points and the colour (-1: none).
struct Run {
    // Neighbouring text with the same formatting arrives as one run, so the expected text can join
    // pieces from several control-word stretches, e.g. "auto" and "missing" become "automissing".
    std::string text;
    std::string flags;
    // 24 is the size each case expects when no \fs applies, and the size \plain goes back to.
    int size;
    // long, so -1 can never equal a colour, which is built as 0xRRGGBB from the table: entry 1 is
    // red 255, green 0, blue 0, which gives 0xFF0000.
    long colour;
};

// Each flag letter is appended in the fixed order b, i, u, so a run that is both bold and italic
// always shows as "bi" whatever order the control words came in.
std::vector<std::vector<Run>> Describe(const RtfDocument& doc) {
    std::vector<std::vector<Run>> out;
    for (const auto& p : doc.paragraphs) {
        std::vector<Run> runs;
        for (const auto& r : p.runs) {
            std::string flags;
            if (r.bold)
                flags += "b";
            if (r.italic)
                flags += "i";
            if (r.underline)
                flags += "u";
            runs.push_back({r.text, flags, r.fontSizeHalfPoints,
                            r.hasColour ? static_cast<long>(r.colour) : -1L});
        }
        out.push_back(runs);
    }
    return out;
}

struct Case {
    const char* name;
    std::string rtf;
    std::vector<std::vector<Run>> expected;
};

// EXPECT_EQ on the nested vectors needs this, and ADL finds it because Run lives in this
// namespace. Operator<< lets a failing comparison print each run.
bool operator==(const Run& a, const Run& b) {
    return a.text == b.text && a.flags == b.flags && a.size == b.size && a.colour == b.colour;
}
std::ostream& operator<<(std::ostream& os, const Run& r) {
    return os << "{\"" << r.text << "\" " << r.flags << " " << r.size << " " << r.colour << "}";
}

// The header opens the document group and leaves it open; each case adds its body and, if well
// formed, the closing brace. The colour table's first entry is empty, so \cf0 means no colour,
// \cf1 gives 0xFF0000 and \cf2 gives 0x0066CC.
const std::string kHead =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Symbol;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green102\\blue204;}";

// In binary_data_skipped, \bin4 takes the four bytes after its delimiting space, "}}{x", as data.
// Those braces neither close nor open a group, the next "}" closes the blip group, and only "a"
// and "b" remain. In escaped_symbols \- leaves nothing, which is why "c" and "d" join.
class RtfCases : public ::testing::TestWithParam<Case> {};

TEST_P(RtfCases, ReadsDocument) {
    const Case& c = GetParam();
    // The case name is streamed with a failure. Input without \rtf1, as in not_rtf_at_all, is
    // still read as text with CR and LF dropped, and empty input gives no paragraph at all.
    EXPECT_EQ(Describe(ReadRtf(c.rtf)), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RtfCases,
    ::testing::Values(
        Case{"plain_paragraphs",
             kHead + "First\\par Second\\par}",
             {{{"First", "", 24, -1}}, {{"Second", "", 24, -1}}}},
        Case{"formatting_and_reset",
             kHead + "\\fs20 a {\\b bold \\i both}\\ul u\\ulnone  \\b x\\b0 y\\plain z\\par}",
             {{{"a ", "", 20, -1},
               {"bold ", "b", 20, -1},
               {"both", "bi", 20, -1},
               {"u", "u", 20, -1},
               {" ", "", 20, -1},
               {"x", "b", 20, -1},
               {"y", "", 20, -1},
               {"z", "", 24, -1}}}},
        Case{
            "colour_table",
            kHead + "\\cf1 red\\cf2 blue\\cf0 auto\\cf9 missing\\par}",
            {{{"red", "", 24, 0xFF0000}, {"blue", "", 24, 0x0066CC}, {"automissing", "", 24, -1}}}},
        Case{"line_and_tab", kHead + "a\\line b\\tab c\\par}", {{{"a\nb\tc", "", 24, -1}}}},
        Case{"hex_cp1252",
             kHead + "caf\\'e9 \\'80 \\'93q\\'94 \\'81\\par}",
             {{{"caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D \xEF\xBF\xBD", "", 24, -1}}}},
        Case{"unicode_with_skip",
             kHead + "\\u8364?x\\uc2\\u228\\'61\\'62y{\\uc0\\u246}z\\uc1\\u-10179?\\u-8704?.\\par}",
             {{{"\xE2\x82\xAC"
                "x\xC3\xA4y\xC3\xB6z\xF0\x9F\x98\x80.",
                "", 24, -1}}}},
        Case{"ignorable_and_known_destinations",
             kHead + "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}"
                     "{\\*\\generator Writer;}{\\pict\\pngblip 89504e47}A{\\*\\unknown hidden}B"
                     "{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}\\par}",
             {{{"ABlink", "", 24, -1}}}},
        Case{"alignment_and_indents",
             kHead + "\\pard\\qc Title\\par\\pard\\li540\\fi-270\\sb120\\sa60 \\bullet\\tab "
                     "item\\par\\pard\\qr r\\par\\qj j\\par}",
             {{{"Title", "", 24, -1}},
              {{"\xE2\x80\xA2\titem", "", 24, -1}},
              {{"r", "", 24, -1}},
              {{"j", "", 24, -1}}}},
        Case{"escaped_symbols",
             kHead + "\\{a\\}\\\\b\\~c\\-d\\_e\\par}",
             {{{"{a}\\b\xC2\xA0"
                "cd\xE2\x80\x91"
                "e",
                "", 24, -1}}}},
        Case{"binary_data_skipped",
             kHead + "a{\\*\\blip\\bin4 }}{x}b\\par}",
             {{{"ab", "", 24, -1}}}},
        // Malformed input: what could be read is kept.
        Case{"truncated",
             kHead + "Hello {\\b wor",
             {{{"Hello ", "", 24, -1}, {"wor", "b", 24, -1}}}},
        Case{"truncated_in_control",
             kHead + "ok\\par tail\\'4",
             {{{"ok", "", 24, -1}}, {{"tail", "", 24, -1}}}},
        Case{"extra_closing_braces", "}}}" + kHead + "a}}}b\\par", {{{"ab", "", 24, -1}}}},
        Case{"huge_numbers",
             kHead + "\\fs99999999999999999999 big\\fs-5 small\\cf99999999999 c"
                     "\\li-99999999999 \\u99999999999 ?x\\par}",
             {{{"big", "", 400, -1}, {"smallcx", "", 2, -1}}}},
        Case{"not_rtf_at_all", "plain text\r\nline", {{{"plain textline", "", 24, -1}}}},
        Case{"empty", "", {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(RtfReader, ParagraphFormatsAreKept) {
    const RtfDocument doc =
        ReadRtf("{\\rtf1\\pard\\qc\\sb240\\sa120 T\\par\\pard\\li540\\fi-270 I\\par}");
    // ASSERT rather than EXPECT, so the indexed reads below never run on a shorter vector.
    ASSERT_EQ(doc.paragraphs.size(), 2u);
    EXPECT_EQ(doc.paragraphs[0].alignment, RtfAlignment::Center);
    EXPECT_EQ(doc.paragraphs[0].spaceBeforeTwips, 240);
    EXPECT_EQ(doc.paragraphs[0].spaceAfterTwips, 120);
    // The second \pard resets the paragraph format, so the centring of the first paragraph does
    // not carry over.
    EXPECT_EQ(doc.paragraphs[1].alignment, RtfAlignment::Left);
    EXPECT_EQ(doc.paragraphs[1].leftIndentTwips, 540);
    EXPECT_EQ(doc.paragraphs[1].firstLineIndentTwips, -270);
    // PlainText ends every paragraph with a newline, including the last.
    EXPECT_EQ(doc.PlainText(), "T\nI\n");
}

// Nesting far past the depth limit neither overflows the stack nor loses
// the state of the shallow groups; a skipped group beyond the limit ends
// where it ends.
TEST(RtfReader, DeepNestingIsBounded) {
    const int depth = 100000;
    std::string rtf = "{\\rtf1 a";
    // \b is set below the depth limit. The \* group after "deep" is skipped even though it opens
    // beyond the limit, and "shown" after it is kept.
    rtf += std::string(depth, '{') + "\\b deep{\\*\\x hidden}shown" + std::string(depth, '}');
    rtf += " b\\par}";
    const RtfDocument doc = ReadRtf(rtf);
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    EXPECT_EQ(doc.PlainText(), "adeepshown b\n");
    // The last run, " b", lies outside all 100000 groups; it must not be bold, so closing them has
    // to restore the outer state.
    EXPECT_FALSE(doc.paragraphs[0].runs.back().bold);

    // Only opening braces, never closed: the text is still read.
    const RtfDocument open = ReadRtf(std::string(depth, '{') + "x");
    EXPECT_EQ(open.PlainText(), "x\n");
}

TEST(RtfReader, LargeInputIsReadInLinearTime) {
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < 200000; ++i) {
        rtf += "\\b w\\b0 \\u8364?\\'e9{\\*\\z}";
    }
    const auto start = std::chrono::steady_clock::now();
    const RtfDocument doc = ReadRtf(rtf);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    EXPECT_EQ(doc.paragraphs[0].runs.size(), 400000u);
    // The bound is loose on purpose; it only catches work that grows faster than the input.
    EXPECT_LT(elapsed, std::chrono::seconds(10));
}

TEST(RtfReader, EveryPrefixOfADocumentIsReadSafely) {
    const std::string rtf = kHead +
                            "\\pard\\qc\\b\\fs36 Notes\\b0\\par{\\*\\x y}\\cf1 caf\\'e9 "
                            "\\u8364?\\line{\\pict\\bin3 abc}end\\par}";
    // n runs from 0 to the full length, so every cut, inside control words, hex escapes and the
    // \bin data, is read.
    for (std::size_t n = 0; n <= rtf.size(); ++n) {
        const RtfDocument doc = ReadRtf(std::string_view(rtf).substr(0, n));
        for (const auto& p : doc.paragraphs) {
            for (const auto& r : p.runs) {
                // No cut may produce a run with no text.
                EXPECT_FALSE(r.text.empty()) << "prefix " << n;
            }
        }
    }
    // "Notes" is one paragraph. The \* group is skipped, and \line breaks inside the second
    // paragraph before the \pict group is dropped, leaving "end".
    EXPECT_EQ(ReadRtf(rtf).PlainText(), "Notes\ncaf\xC3\xA9 \xE2\x82\xAC\nend\n");
}

TEST(RtfText, Cp1252AndCodePoints) {
    EXPECT_EQ(Cp1252ToUtf8('A'), "A");
    EXPECT_EQ(Cp1252ToUtf8(0xE9), "\xC3\xA9");
    EXPECT_EQ(Cp1252ToUtf8(0x9F), "\xC5\xB8");
    // 0x8D has no cp1252 character and gives the same three bytes as the two rejected code points
    // below; \'81 in hex_cp1252 expects the same.
    EXPECT_EQ(Cp1252ToUtf8(0x8D), "\xEF\xBF\xBD");
    EXPECT_EQ(CodePointToUtf8(0xD800), "\xEF\xBF\xBD");
    EXPECT_EQ(CodePointToUtf8(0x110000), "\xEF\xBF\xBD");
    EXPECT_EQ(CodePointToUtf8(0x1F600), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace vx::content
