#pragma once
// The shared folder helpers of the logic: removing a folder tree under a
// guard text, and creating a folder with its parents.
#include <string>

namespace vx::platform {

// Removes the folder path with everything in it. Does nothing and returns
// false when the path is empty or 6 characters or shorter (a drive root such
// as "C:\"), when requiredText is empty, or when the path does not contain
// requiredText (case-sensitive). Otherwise returns true, whether or not each
// removal succeeded (also when the folder is already gone). Read-only files
// are removed. A symbolic link is removed itself, never followed: nothing
// outside the tree is touched, also when path itself is a link.
bool DeleteFolderTree(const std::string& path, const std::string& requiredText);

// Creates the folder together with every missing parent; '\' and '/' both
// separate. True when the folder exists afterwards.
bool CreateFolderPath(const std::string& path);

}  // namespace vx::platform
