#pragma once
// Where the Windows folders of a machine lie below its root.
#include <string>

namespace vx::platform::posix {

inline constexpr const char* kWindowsFolder = "Windows";
inline constexpr const char* kSystemFolder = "Windows/System32";
inline constexpr const char* kProgramFilesFolder = "Program Files";
inline constexpr const char* kCommonDesktopFolder = "Users/Public/Desktop";
inline constexpr const char* kCommonProgramsFolder =
    "ProgramData/Microsoft/Windows/Start Menu/Programs";
inline constexpr const char* kUserProfileFolder = "Users/User";
inline constexpr const char* kDocumentsFolder = "Users/User/Documents";
inline constexpr const char* kTempFolder = "Temp";

// root + "/" + relative, or empty when no machine root is set.
std::string MachinePath(const char* relative);

}  // namespace vx::platform::posix
