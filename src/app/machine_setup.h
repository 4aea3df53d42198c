#pragma once
// Chooses the machine the wizard works on, from the configuration beside
// the installer (installer.ini and its environment overrides), and creates
// it when it does not exist yet.
#include <string>

namespace vx {

// False when the machine's registry and installer database cannot be read
// at all; *problem then holds the message that says so.
bool SetUpMachine(const std::string& appFolder, std::string* problem);

}  // namespace vx
