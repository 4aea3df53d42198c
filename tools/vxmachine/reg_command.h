#pragma once
// "vxmachine reg add|query|delete": the registry with the syntax of the
// Windows reg.exe.
#include <string>
#include <vector>

namespace vx::vxmachine {

// args: everything after "reg". Returns the exit code; output and errors
// go to standard output and standard error.
int RunRegCommand(const std::vector<std::string>& args);

}  // namespace vx::vxmachine
