#pragma once
// The file sets of the archive modules (relative to the module's folder,
// '/' separated), in the order the wizard tests them.
#include <string>
#include <vector>

namespace vx::demo {

std::vector<std::string> OpenCv231Files();
std::vector<std::string> OpenCv242Files();
std::vector<std::string> IppFiles();
std::vector<std::string> BionicFiles();
std::vector<std::string> TrellonFiles();

}  // namespace vx::demo
