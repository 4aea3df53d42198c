#pragma once
// Counting the running instances of the installer by the base name of each
// process's executable.
#include <string>

namespace vx {

// The installer's own file name. Instances are counted by this name, not by
// the name under which the running file was started.
inline constexpr const char* kInstallerFileName =
    "VantorixGlimroxSDK_9_3_0_526_Installer_120825.exe";

// Number of running processes whose module base name equals fileName
// without regard to case (the caller counts itself); 0 when the process list
// cannot be read.
int CountRunningInstances(const std::string& fileName = kInstallerFileName);

}  // namespace vx
