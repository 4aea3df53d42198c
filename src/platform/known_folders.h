#pragma once
// Known folders and environment variables of the machine. On Linux every one
// of them lies below the machine root.
#include <optional>
#include <string>

namespace vx::platform {

// GetTempPathA: the temporary folder, ending in the separator: the variable
// TMP, else TEMP (both ROOT/Temp unless overridden); false when neither is
// set.
bool GetTempPath(std::string* path);
// GetSystemDirectoryA / GetWindowsDirectoryA.
bool GetSystemDirectory(std::string* path);
bool GetWindowsDirectory(std::string* path);

// SHGetFolderPathA CSIDL values.
enum class KnownFolder {
    Personal = 5,         // the user's documents
    CommonPrograms = 23,  // start-menu programs of all users
    CommonDesktop = 25,   // desktop of all users
    Windows = 36,
    System = 37,
    ProgramFiles = 38,
};
// The folder's path without a trailing separator; false when no machine
// root is set or the folder does not exist on the machine.
bool GetKnownFolder(KnownFolder folder, std::string* path);

// GetEnvironmentVariableA with the machine's variables: "ProgramFiles",
// "ProgramFiles(x86)", "TEMP", "TMP", "windir", "SystemRoot" resolve below
// the machine root; any other name comes from the process environment.
bool GetEnvironmentVariable(const std::string& name, std::string* value);
// Overrides one machine variable (std::nullopt: the variable is unset), for
// tests of a machine without it. ClearEnvironmentOverrides restores all.
void SetEnvironmentOverride(const std::string& name, std::optional<std::string> value);
void ClearEnvironmentOverrides();

}  // namespace vx::platform
