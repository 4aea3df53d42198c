/*
 * Builds RTF text from chained calls. Title, Heading, Paragraph, Bullets and Note each append
 * complete paragraphs to body_ and return the document. Text wraps the body in a header with font
 * and color tables. Inline escapes RTF specials in the text, turns UTF-8 beyond ASCII into RTF
 * escapes through NextCodePoint and Escape, and switches bold on or off at each **.
 */
#include "rtf_document.h"

#include <cstdint>
#include <cstdio>

namespace vx::demo {

namespace {

// The code point of the UTF-8 sequence at text[i], advancing i past it;
// a broken sequence gives U+FFFD for its first byte.
std::uint32_t NextCodePoint(const std::string& text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    // The lead byte sets the sequence length and its payload bits: "é" is C3 A9, giving 1 extra
    // byte and cp 3, then (3 << 6) | 0x29 = 0xE9.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    std::uint32_t cp = extra == 3 ? lead & 0x07 : extra == 2 ? lead & 0x0F : lead & 0x1F;
    // A continuation byte (0x80 to 0xBF) in lead position gives U+FFFD and consumes only that
    // byte.
    if (lead >= 0x80 && extra == 0) {
        return 0xFFFD;
    }
    for (; extra > 0; --extra) {
        // A missing or wrong continuation byte stops here without being consumed, so Inline reads
        // it again as the next character.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return cp;
}

// A character outside ASCII: Latin-1 as \'hh (code page 1252 agrees there),
// others as \uN with "?" for readers without Unicode.
std::string Escape(std::uint32_t cp) {
    char buffer[24];
    // Characters from U+00A0 to U+00FF are written as hex escapes: U+00E9 becomes \'e9.
    if (cp >= 0xA0 && cp <= 0xFF) {
        std::snprintf(buffer, sizeof buffer, "\\'%02x", static_cast<unsigned>(cp));
    } else if (cp <= 0xFFFF) {
        std::snprintf(buffer, sizeof buffer, "\\u%d?",
                      static_cast<int>(static_cast<std::int16_t>(cp)));
    } else {
        const std::uint32_t v = cp - 0x10000;
        std::snprintf(buffer, sizeof buffer, "\\u%d?\\u%d?",
                      static_cast<int>(static_cast<std::int16_t>(0xD800 + (v >> 10))),
                      static_cast<int>(static_cast<std::int16_t>(0xDC00 + (v & 0x3FF))));
    }
    return buffer;
}

// Escapes RTF control characters and characters outside ASCII, and turns
// **...** into bold spans.
std::string Inline(const std::string& text) {
    std::string out;
    bool bold = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        // Each ** switches bold on or off; a single '*' is copied as it is.
        if (c == '*' && i + 1 < text.size() && text[i + 1] == '*') {
            out += bold ? "\\b0 " : "\\b ";
            bold = !bold;
            i += 2;
        } else if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
            ++i;
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            out += Escape(NextCodePoint(text, i));
        } else {
            out += c;
            ++i;
        }
    }
    // An unclosed ** is closed at the end, so bold does not carry into the rest of the paragraph.
    if (bold) {
        out += "\\b0 ";
    }
    return out;
}

}  // namespace

RtfDocument& RtfDocument::Title(const std::string& text) {
    // Each paragraph kind switches off the bold, size and color it sets before \par, so the next
    // paragraph starts from plain 10-point text.
    body_ += "\\pard\\sa200\\qc\\b\\fs36 " + Inline(text) + "\\b0\\fs20\\par\n";
    return *this;
}

RtfDocument& RtfDocument::Heading(const std::string& text) {
    body_ += "\\pard\\sb240\\sa120\\cf2\\b\\fs26 " + Inline(text) + "\\b0\\fs20\\cf0\\par\n";
    return *this;
}

RtfDocument& RtfDocument::Paragraph(const std::string& text) {
    body_ += "\\pard\\sa120 " + Inline(text) + "\\par\n";
    return *this;
}

RtfDocument& RtfDocument::Bullets(const std::vector<std::string>& items) {
    for (const auto& item : items) {
        body_ += "\\pard\\li540\\fi-270\\sa60 \\bullet\\tab " + Inline(item) + "\\par\n";
    }
    return *this;
}

RtfDocument& RtfDocument::Note(const std::string& text) {
    body_ += "\\pard\\sb120\\sa120\\cf1\\i " + Inline(text) + "\\i0\\cf0\\par\n";
    return *this;
}

std::string RtfDocument::Text() const {
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl{\\f0\\fswiss Arial;}}\n"
           "{\\colortbl ;\\red170\\green20\\blue20;\\red0\\green84\\blue166;}\n"
           "{\\*\\generator Vantorix demo repository;}\\viewkind4\\uc1\\f0\\fs20\n" +
           body_ + "}\n";
}

}  // namespace vx::demo
