#pragma once
// Rich-text documents (RTF 1) built from headings, paragraphs, notes and
// lists; text is UTF-8 and written with RTF escapes.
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
    // An italic paragraph in the notice colour.
    RtfDocument& Note(const std::string& text);
    std::string Text() const;

  private:
    std::string body_;
};

}  // namespace vx::demo
