#pragma once
// Small, valid PDF documents: one page of text (title and wrapped paragraphs).
#include <string>
#include <vector>

namespace vx::demo {

std::string PdfDocument(const std::string& title, const std::vector<std::string>& paragraphs);

}  // namespace vx::demo
