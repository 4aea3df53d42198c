#pragma once
// Files that carry a version resource: copies of the project's own
// executables whose version block (ELF section ".vxversion") is replaced.
#include <cstdint>
#include <string>
#include <vector>

namespace vx::demo {

// Copies 'executable' to 'target' with file version 'version' ("a.b.c.d"),
// the given private build (empty: no private-build flag) and file
// description. Throws std::runtime_error on failure.
void WriteStampedCopy(const std::string& executable, const std::string& target,
                      const std::string& version, const std::string& privateBuild,
                      const std::string& description);

// The VS_VERSIONINFO block for those values.
std::vector<std::uint8_t> VersionBlock(const std::string& version, const std::string& privateBuild,
                                       const std::string& description);

// The path of the running program (/proc/self/exe).
std::string OwnExecutable();

}  // namespace vx::demo
