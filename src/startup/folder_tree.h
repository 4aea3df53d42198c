#pragma once
// Removing a folder with everything in it, guarded by a text that the path
// must contain.
#include <string>

namespace vx {

// Removes path with its content. Does nothing and returns false when path is
// empty or 6 characters or shorter, when requiredText is empty, or when
// requiredText does not occur in path (case-sensitive). Otherwise every entry
// is removed (files get the archive attribute first; a folder is removed by
// the same walk) and then the folder itself; the result is true whether or
// not each removal succeeded. A symbolic link is removed itself and never
// entered, so nothing outside the tree is touched.
bool DeleteFolderTree(const std::string& path, const std::string& requiredText);

}  // namespace vx
