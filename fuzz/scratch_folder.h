#pragma once
// A folder of this process under the temporary folder for targets that read
// files, removed at exit.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vx::fuzz {

// The folder (created on first use; the process ends when it cannot be).
const std::string& ScratchFolder();
// Writes the bytes to name in the scratch folder and returns its path.
std::string WriteScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size);

}  // namespace vx::fuzz
