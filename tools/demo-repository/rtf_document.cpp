#include "rtf_document.h"

namespace vx::demo {

namespace {

// Escapes RTF control characters and turns **...** into bold spans.
std::string Inline(const std::string& text) {
    std::string out;
    bool bold = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '*' && i + 1 < text.size() && text[i + 1] == '*') {
            out += bold ? "\\b0 " : "\\b ";
            bold = !bold;
            ++i;
        } else if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    if (bold) {
        out += "\\b0 ";
    }
    return out;
}

}  // namespace

RtfDocument& RtfDocument::Title(const std::string& text) {
    body_ += "\\pard\\sa200\\qc\\b\\fs36 " + Inline(text) + "\\b0\\fs20\\par\n";
    return *this;
}

RtfDocument& RtfDocument::Heading(const std::string& text) {
    body_ += "\\pard\\sb240\\sa120\\b\\fs26 " + Inline(text) + "\\b0\\fs20\\par\n";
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

std::string RtfDocument::Text() const {
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl{\\f0\\fswiss Arial;}}\n"
           "\\viewkind4\\uc1\\f0\\fs20\n" +
           body_ + "}\n";
}

}  // namespace vx::demo
