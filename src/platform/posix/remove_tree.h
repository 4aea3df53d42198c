#pragma once
#include <string>

namespace vx::platform::posix {

// Removes path and everything below it without following symbolic links:
// a link is unlinked itself. Read-only files are made writable and removed.
// False only when the tree cannot be walked (too deep); single removals
// that fail are skipped.
bool RemoveTreeNoFollow(const std::string& path);

}  // namespace vx::platform::posix
