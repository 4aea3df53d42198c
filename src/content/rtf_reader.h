#pragma once
// A small reader for rich text (RTF 1): the release notes that the servers
// publish. It turns the bytes into a neutral document of paragraphs and
// formatted runs that a view can show. The input is outside data: any byte
// buffer is accepted, and whatever cannot be understood (unbalanced braces,
// a truncated file, huge numbers, deep nesting) is dropped while the text
// read so far is kept. Reading is linear in the input and never throws
// except for memory exhaustion.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx::content {

enum class RtfAlignment { Left, Center, Right, Justify };

// One stretch of text with the same character formatting. Text is UTF-8;
// "\n" is a line break inside the paragraph, "\t" a tab.
struct RtfRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int fontSizeHalfPoints = 24;  // 12 pt, the reader's default
    bool hasColour = false;       // false: the view's own text colour
    std::uint32_t colour = 0;     // 0xRRGGBB when hasColour

    bool SameFormat(const RtfRun& other) const;
};

struct RtfParagraph {
    RtfAlignment alignment = RtfAlignment::Left;
    int leftIndentTwips = 0;
    int firstLineIndentTwips = 0;  // relative to the left indent; may be negative
    int spaceBeforeTwips = 0;
    int spaceAfterTwips = 0;
    std::vector<RtfRun> runs;

    std::string Text() const;
};

struct RtfDocument {
    std::vector<RtfParagraph> paragraphs;

    // The text of every paragraph, each ended by "\n".
    std::string PlainText() const;
};

// Limits that keep hostile input harmless.
inline constexpr int kRtfMaxDepth = 256;         // deeper groups share the deepest state
inline constexpr int kRtfMaxColours = 1024;      // colour table entries kept
inline constexpr int kRtfMinFontHalfPoints = 2;  // font sizes are clamped to 1..200 pt
inline constexpr int kRtfMaxFontHalfPoints = 400;
inline constexpr int kRtfMaxIndentTwips = 31680;  // 22 inches

RtfDocument ReadRtf(std::string_view bytes);

// Code page 1252 character to UTF-8 (bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D,
// unassigned there, give U+FFFD).
std::string Cp1252ToUtf8(unsigned char byte);
// A code point to UTF-8; invalid code points give U+FFFD.
std::string CodePointToUtf8(std::uint32_t codePoint);

}  // namespace vx::content
