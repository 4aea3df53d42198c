// The Content-Length headers of one answer: the input holds one header
// value a line.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_target.h"
#include "platform/http.h"

VX_FUZZ_TARGET(content_length) {
    using vx::platform::ContentLength;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> values;
    std::size_t start = 0;
    // Using <= makes empty input one empty value and "12\n" the values "12" and "", so values is
    // never empty and ReadContentLength must never report Absent.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        values.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const ContentLength length = vx::platform::ReadContentLength(values);
    // A Known length must never be negative.
    VX_FUZZ_CHECK(length.kind != ContentLength::Kind::Known || length.value >= 0);
    VX_FUZZ_CHECK(length.kind != ContentLength::Kind::Absent || values.empty());
}
