#pragma once
// Applying a stand-in package to the machine in use (msiexec /i).
#include <string>

namespace vx::msiexec {

// Returns a Windows Installer exit code (0, 1603, 1619) and says what went
// wrong in *error.
int InstallPackage(const std::string& packagePath, std::string* error);

}  // namespace vx::msiexec
