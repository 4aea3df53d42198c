#pragma once
// Rich-text documents (RTF 1) built from headings, paragraphs and lists.
#include <string>
#include <vector>

namespace vx::demo {

class RtfDocument {
  public:
    RtfDocument& Title(const std::string& text);
    RtfDocument& Heading(const std::string& text);
    // **bold** spans in text are written bold.
    RtfDocument& Paragraph(const std::string& text);
    RtfDocument& Bullets(const std::vector<std::string>& items);
    std::string Text() const;

  private:
    std::string body_;
};

}  // namespace vx::demo
