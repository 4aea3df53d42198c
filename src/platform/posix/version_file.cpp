// GetFileVersionInfoA on Linux: the VS_VERSIONINFO block of a PE image's
// resources, or of the ".vxversion" section of the project's ELF programs.
#include "platform/paths.h"
#include "platform/posix/elf_image.h"
#include "platform/posix/pe_image.h"
#include "platform/version_info.h"

namespace vx::platform {

namespace {

constexpr std::size_t kMaxVersionBlock = 1 << 16;

}  // namespace

bool ReadVersionInfo(const std::string& path, VersionInfo* info) {
    if (path.empty()) {
        return false;
    }
    const posix::FileBytes file(NativePath(path));
    if (!file.ok()) {
        return false;
    }
    std::vector<std::uint8_t> block;
    if (!posix::FindPeVersionResource(file, &block) &&
        !posix::FindElfSection(file, posix::kVersionSectionName, kMaxVersionBlock, &block)) {
        return false;
    }
    return ParseVersionResource(block.data(), block.size(), info);
}

}  // namespace vx::platform
