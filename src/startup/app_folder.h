#pragma once
// The application folder (where the installer's own file lies) and the test
// whether files can be written there.
#include <string>

namespace vx {

// The module path cut at its last '\' or '/' (the separator dropped); a path
// without any separator is taken whole.
std::string AppFolderFromModulePath(const std::string& modulePath);

// The write test: "%s\testFile.txt" in folder is removed when left over
// (read-only cleared first), created, and removed again. True when the file
// could be created.
bool TestFolderWritable(const std::string& folder);

}  // namespace vx
