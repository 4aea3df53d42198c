// Content-Length as the download cache relies on it: a length that cannot
// be read exactly must not let a short body pass for a whole one.
#include <limits>

#include "platform/http.h"

namespace vx::platform {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// One decimal number, digits only; false when empty, not digits or too large.
bool ReadDecimal(std::string_view text, std::int64_t* value) {
    if (text.empty()) {
        return false;
    }
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t result = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        const int digit = c - '0';
        if (result > (kMax - digit) / 10) {
            return false;
        }
        result = result * 10 + digit;
    }
    *value = result;
    return true;
}

}  // namespace

ContentLength ReadContentLength(const std::vector<std::string_view>& values) {
    constexpr ContentLength kMalformed{ContentLength::Kind::Malformed, 0};
    ContentLength length;
    for (const std::string_view header : values) {
        std::string_view rest = header;
        // A list ("5, 5") is what a proxy makes of repeated headers.
        for (;;) {
            const std::size_t comma = rest.find(',');
            std::int64_t value = 0;
            if (!ReadDecimal(TrimBlanks(rest.substr(0, comma)), &value)) {
                return kMalformed;
            }
            if (length.kind == ContentLength::Kind::Known && length.value != value) {
                return kMalformed;
            }
            length = {ContentLength::Kind::Known, value};
            if (comma == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(comma + 1);
        }
    }
    return length;
}

}  // namespace vx::platform
