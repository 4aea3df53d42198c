#pragma once
// PE images (Windows executables and DLLs): the version resource in their
// resource directory.
#include <cstdint>
#include <vector>

#include "platform/posix/file_bytes.h"

namespace vx::platform::posix {

// A minimal 32-bit PE image (a DLL when isDll) whose only section is a
// resource section holding the given VS_VERSIONINFO block as RT_VERSION 1,
// language 0x0409.
std::vector<std::uint8_t> BuildPeImage(const std::vector<std::uint8_t>& versionBlock, bool isDll);

// The data of the first RT_VERSION resource; false when the file is not a
// PE image or has none.
bool FindPeVersionResource(const FileBytes& file, std::vector<std::uint8_t>* block);

}  // namespace vx::platform::posix
