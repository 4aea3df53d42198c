#pragma once
// Small text helpers of the Linux stand-ins.
#include <cstdint>
#include <string>
#include <vector>

namespace vx::platform::posix {

// ASCII letter case, as the ANSI calls compare.
std::string ToLower(const std::string& text);
bool EqualsNoCase(const std::string& a, const std::string& b);
// Blanks (space, tab, CR, LF) removed at both ends.
std::string Trim(const std::string& text);

// UTF-8 <-> UTF-16 (little-endian code units). Invalid input bytes become
// U+FFFD; unpaired surrogates likewise.
std::u16string Utf8ToUtf16(const std::string& text);
std::string Utf16ToUtf8(const std::u16string& text);

}  // namespace vx::platform::posix
