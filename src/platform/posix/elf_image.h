#pragma once
// ELF images: the content of a named section.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/posix/file_bytes.h"

namespace vx::platform::posix {

// The project's own executables carry their version resource here.
inline constexpr const char* kVersionSectionName = ".vxversion";

// False when the file is not a little-endian ELF image or has no such
// section (or it is larger than maxSize).
bool FindElfSection(const FileBytes& file, const std::string& name, std::size_t maxSize,
                    std::vector<std::uint8_t>* content);

}  // namespace vx::platform::posix
