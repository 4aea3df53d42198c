#include "platform/paths.h"

#include <algorithm>

namespace vx::platform {

std::string NativePath(const std::string& path) {
    std::string native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

}  // namespace vx::platform
