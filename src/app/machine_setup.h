#pragma once
// Chooses the machine the wizard works on, from the configuration beside
// the installer (installer.ini and its environment overrides), and creates
// it when it does not exist yet.
#include <string>

namespace vx {

void SetUpMachine(const std::string& appFolder);

}  // namespace vx
