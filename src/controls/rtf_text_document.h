#pragma once
// Shows a rich-text document read by content::ReadRtf in a QTextDocument:
// one block per paragraph with its alignment, indents and spacing, one
// fragment per run with its weight, slant, underline, size and colour.
#include <string_view>

class QTextDocument;

namespace vx {

namespace content {
struct RtfDocument;
}

// Replaces the document's content with rtf.
void FillTextDocument(QTextDocument& document, const content::RtfDocument& rtf);

// Reads bytes as rich text and fills the document with it.
void FillTextDocumentFromRtf(QTextDocument& document, std::string_view bytes);

}  // namespace vx
