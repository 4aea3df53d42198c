// URL escaping and splitting.
#include <string>

#include "fuzz_target.h"
#include "platform/http.h"

VX_FUZZ_TARGET(url) {
    using namespace vx::platform;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Each escaped byte must be printable ASCII other than space.
    const std::string escaped = EscapeUrl(text);
    for (const char c : escaped) {
        const auto byte = static_cast<unsigned char>(c);
        VX_FUZZ_CHECK(byte > 0x20 && byte <= 0x7E);
    }
    HttpUrl parts;
    // A successful parse must give a nonempty host, a path starting with '/', and a port from 0 to
    // 65535.
    if (ParseHttpUrl(text, &parts)) {
        VX_FUZZ_CHECK(!parts.host.empty());
        VX_FUZZ_CHECK(!parts.path.empty() && parts.path.front() == '/');
        VX_FUZZ_CHECK(parts.port >= 0 && parts.port <= 65535);
    }
}
