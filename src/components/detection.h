#pragma once
// Detection primitives: read-only queries of the installer database, the
// registry and the file system. Anything that cannot be read answers
// "absent" (or false); nothing is reported to the user.
#include <string>

namespace vx {

// The product's "VersionString" (64 characters) reads in the machine context,
// else the user-managed, else the user-unmanaged context.
bool IsProductInstalled(const std::string& productCode);

// The uninstall entry keyName opens under HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER.
bool UninstallKeyExists(const std::string& keyName);

// The entry's "DisplayName" (2048 bytes) under HKEY_LOCAL_MACHINE equals text
// exactly; otherwise the one under HKEY_CURRENT_USER does.
bool UninstallDisplayNameIs(const std::string& keyName, const std::string& text);

// The product is installed and its "InstalledProductName" (512 characters)
// cannot be read or differs from name without regard to case.
bool ProductNameDiffers(const std::string& productCode, const std::string& name);

// The "InstalledProductName" (256 characters, full buffer each time) of the
// product in the machine, user-managed or user-unmanaged context.
bool ReadInstalledProductName(const std::string& productCode, std::string* name);

// Installed products whose name begins with "Python 2.6" (case-sensitive).
int CountPython26Products();

bool IsDotNet2Installed();
bool IsWindowsInstaller3();

// The runtime 9.3.0.526 is installed under its own name.
bool IsRuntimeInstalled();

// The runtime's "InstallPath" (it ends in a separator). Fails unless the
// runtime is installed under its own name and the path reads non-empty.
bool GetRuntimeInstallPath(std::string* path);

// "ProgramFiles", else "ProgramFiles(x86)", one trailing separator dropped.
bool GetProgramFilesFolder(std::string* path);

// "%s\%s\%s" of Program Files, "Haldreth AS" and "Trellon".
bool GetTrellonFolder(std::string* path);

// TightVNC's version: "DisplayVersion" of its uninstall entry, else the
// installer database's "VersionString". fromRegistry tells which.
bool GetTightVncVersion(std::string* version, bool* fromRegistry);
bool IsTightVncVersionOther();

bool IsTrellonComplete();
bool IsTrellonVersionOther();

}  // namespace vx
