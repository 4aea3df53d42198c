#pragma once
// Path text helpers. The logic formats paths as the Windows system does
// ("%s\%s"); where such a path meets the Linux platform every backslash is
// a separator.
#include <string>

namespace vx::platform {

// Every '\' turned into '/'.
std::string NativePath(const std::string& path);

// A path that names its place without the current folder (on this
// platform: it begins with a separator). Folders read from outside (the
// registry, the configuration) must be full paths before anything is
// formed from them or started from them.
bool IsFullPath(const std::string& path);

}  // namespace vx::platform
