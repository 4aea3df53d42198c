#pragma once
// Path text helpers. The logic formats paths as the Windows system does
// ("%s\%s"); where such a path meets the Linux platform every backslash is
// a separator.
#include <string>

namespace vx::platform {

// Every '\' turned into '/'.
std::string NativePath(const std::string& path);

}  // namespace vx::platform
