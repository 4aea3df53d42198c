#pragma once
// "vxmachine msi add|list|remove": the installer's product table.
#include <string>
#include <vector>

namespace vx::vxmachine {

// args: everything after "msi". Returns the exit code.
int RunMsiCommand(const std::vector<std::string>& args);

}  // namespace vx::vxmachine
