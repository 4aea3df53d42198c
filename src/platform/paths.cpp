/*
 * Converts Windows-style path text for this platform and tests whether a path is full.
 */
#include "platform/paths.h"

#include <algorithm>

namespace vx::platform {

std::string NativePath(const std::string& path) {
    std::string native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

bool IsFullPath(const std::string& path) {
    // So "C:\x" is not full here.
    return !path.empty() && (path[0] == '/' || path[0] == '\\');
}

}  // namespace vx::platform
