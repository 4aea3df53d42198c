/*
 * Builds a one-page PDF in memory. It first writes a text content stream of the title and the
 * word-wrapped paragraphs. It then appends six numbered objects (catalog, pages, page, font,
 * content stream and info), a cross-reference table of their byte offsets and a trailer that
 * points at that table. Each object's number is its position in the vector plus one, and the
 * references inside the objects depend on that order.
 */
#include "pdf_document.h"

#include <cstdio>
#include <sstream>

namespace vx::demo {

namespace {

// Puts a backslash before the three characters that would end or break a PDF literal string; every
// other byte passes unchanged.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

// Greedy wrap on whitespace: a word starts a new line when adding it with its space would pass
// width, a word longer than width still gets a line to itself, and text with no words gives no
// lines.
std::vector<std::string> Wrap(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word;
    std::string line;
    while (words >> word) {
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

std::string PdfDocument(const std::string& title, const std::vector<std::string>& paragraphs) {
    std::ostringstream page;
    // The title starts at 72,760 in 18-point type; the body then begins 30 units lower in 11-point
    // type.
    page << "BT\n/F1 18 Tf\n72 760 Td\n(" << Escape(title) << ") Tj\n/F1 11 Tf\n0 -30 Td\n";
    for (const auto& paragraph : paragraphs) {
        for (const auto& line : Wrap(paragraph, 90)) {
            // Each wrapped line moves 15 units down, and each paragraph adds another 8 after its
            // last line.
            page << "(" << Escape(line) << ") Tj\n0 -15 Td\n";
        }
        page << "0 -8 Td\n";
    }
    page << "ET\n";
    const std::string stream = page.str();

    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
        "/Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "endstream",
        "<< /Title (" + Escape(title) + ") /Producer (Vantorix demo repository) >>",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Each offset is taken before the object is appended, so it points at that object's "N 0
        // obj" line.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // The table starts at object 0, the free entry, so it holds objects.size() + 1 entries.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char entry[32];
        // Each entry is exactly 20 bytes, as the table format requires: a ten-digit offset,
        // generation 00000, the letter n and a space-newline ending.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R /Info 6 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

}  // namespace vx::demo
