/*
 * Treats a symbolic link as the POSIX counterpart of a reparse point, checking the path itself
 * with lstat after trailing slashes are trimmed.
 */
#include "platform/reparse_point.h"

#include <sys/stat.h>

#include "platform/paths.h"

namespace vx::platform {

bool IsReparsePoint(const std::string& path) {
    std::string native = NativePath(path);
    while (native.size() > 1 && native.back() == '/') {
        native.pop_back();
    }
    struct stat info {};
    return ::lstat(native.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace vx::platform
