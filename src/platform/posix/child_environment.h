#pragma once
// The environment of the programs the platform starts: the process's own,
// plus VANTORIX_MACHINE_ROOT (the machine in use), VXMACHINE (the machine
// tool, next to the running program or in VX_BIN_DIR) and that tool's folder
// first on PATH, so stand-in installers can change the machine.
#include <string>
#include <vector>

namespace vx::platform::posix {

std::vector<std::string> ChildEnvironment();

// The machine tool's path; empty when it cannot be found.
std::string MachineToolPath();

}  // namespace vx::platform::posix
