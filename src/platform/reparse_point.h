#pragma once
// Whether a path is itself a link to somewhere else (a reparse point such
// as a symbolic link or junction), without following it.
#include <string>

namespace vx::platform {

bool IsReparsePoint(const std::string& path);

}  // namespace vx::platform
