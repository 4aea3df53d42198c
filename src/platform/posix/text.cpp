/*
 * Text helpers for the POSIX layer: ASCII-only case folding and comparison, trimming of blanks,
 * and conversion between UTF-8 and UTF-16. Conversions never fail: malformed input becomes U+FFFD,
 * with one replacement for each bad byte or lone surrogate.
 */
#include "platform/posix/text.h"

#include <algorithm>

namespace vx::platform::posix {

namespace {

// Only A to Z change, and bytes of multi-byte UTF-8 sequences pass unchanged, so ToLower and
// EqualsNoCase treat non-ASCII letters by exact match.
char LowerChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Utf16ToUtf8 never passes more than 0x10FFFF, so four bytes always suffice; U+00E9, for example,
// becomes C3 A9.
void AppendUtf8(std::string* out, char32_t cp) {
    if (cp < 0x80) {
        out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

std::string ToLower(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), LowerChar);
    return lower;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerChar(x) == LowerChar(y);
           });
}

// Empty or all-blank text gives the empty string.
std::string Trim(const std::string& text) {
    const char* blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Decodes one sequence at a time. An invalid lead byte, a truncated sequence, a bad continuation
// byte, an overlong form, a surrogate or a value above 0x10FFFF each give U+FFFD and advance only
// one byte, so the bytes after it are decoded again from scratch.
std::u16string Utf8ToUtf16(const std::string& text) {
    std::u16string out;
    std::size_t i = 0;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    while (i < text.size()) {
        const unsigned char c = byte(i);
        char32_t cp = 0xFFFD;
        std::size_t length = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
        }
        if (length > 1) {
            bool valid = i + length <= text.size();
            // 0x7F >> length keeps the lead byte's payload bits: 5 for a two-byte sequence, 4 for
            // three and 3 for four.
            char32_t value = c & (0x7F >> length);
            for (std::size_t k = 1; valid && k < length; ++k) {
                valid = (byte(i + k) & 0xC0) == 0x80;
                value = (value << 6) | (byte(i + k) & 0x3F);
            }
            // The smallest value each length may encode: C0 80 decodes to 0, which is below 0x80,
            // so it is rejected as overlong.
            static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
            if (valid && value >= kMinimum[length] && value <= 0x10FFFF &&
                !(value >= 0xD800 && value <= 0xDFFF)) {
                cp = value;
            } else {
                length = 1;
            }
        }
        i += length;
        // Above U+FFFF the code point becomes a surrogate pair: U+1F600 minus 0x10000 is 0xF600,
        // which gives D83D and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf16ToUtf8(const std::u16string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // A high surrogate followed by a low one joins into one code point; any unpaired surrogate
        // becomes U+FFFD.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        AppendUtf8(&out, cp);
    }
    return out;
}

}  // namespace vx::platform::posix
