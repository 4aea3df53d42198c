/*
 * Gives a copy of an ELF executable a Windows-style version block. WriteStampedCopy looks for the
 * version section in the executable. Without it, objcopy, found on PATH, adds the block that
 * VersionBlock builds. With it, RestampedBlock rebuilds the parsed block with the new version and
 * private build, and the result is patched over the old bytes at the same size. Either way the
 * target ends up rwx for its owner and r-x for group and others.
 */
#include "version_stamp.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <vector>

#include "platform/posix/elf_image.h"
#include "platform/process.h"
#include "platform/version_info.h"
#include "standin_package.h"

namespace vx::demo {

namespace fs = std::filesystem;

namespace {

std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // An unset PATH falls back to "/usr/bin:/bin".
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // The "<=" also tries the empty segment after a trailing ':', which gives a bare program name
    // relative to the current directory.
    while (start <= folders.size()) {
        auto end = folders.find(':', start);
        if (end == std::string::npos) {
            end = folders.size();
        }
        const fs::path candidate = fs::path(folders.substr(start, end - start)) / program;
        // The first executable match in PATH order wins.
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
        start = end + 1;
    }
    throw std::runtime_error(program + " was not found on PATH (binutils)");
}

}  // namespace

std::string OwnExecutable() {
    // Reads the Linux /proc link of the running process.
    return fs::read_symlink("/proc/self/exe").string();
}

std::vector<std::uint8_t> VersionBlock(const std::string& version, const std::string& privateBuild,
                                       const std::string& description) {
    std::map<std::string, std::string> strings = {
        {"CompanyName", "Haldreth AS"}, {"FileDescription", description},
        {"FileVersion", version},       {"ProductName", "Vantorix Glimrox SDK"},
        {"ProductVersion", version},
    };
    // The PrivateBuild string and the private-build flag are set together; with no private build
    // the flags are 0.
    if (!privateBuild.empty()) {
        strings["PrivateBuild"] = privateBuild;
    }
    return platform::BuildVersionResource(version, strings,
                                          privateBuild.empty() ? 0 : platform::kVsFfPrivateBuild);
}

namespace {

// The version block of a stamped executable with another version and
// private build; the other strings stay as they are.
std::vector<std::uint8_t> RestampedBlock(const std::vector<std::uint8_t>& old,
                                         const std::string& version,
                                         const std::string& privateBuild) {
    platform::VersionInfo info;
    if (!platform::ParseVersionResource(old.data(), old.size(), &info)) {
        throw std::runtime_error("the executable's version block cannot be read");
    }
    std::map<std::string, std::string> strings;
    for (const auto& [key, value] : info.strings) {
        const auto slash = key.find('\\');
        // A key may carry a prefix before a backslash; only the part after it is kept, and a later
        // duplicate overwrites an earlier one.
        strings[slash == std::string::npos ? key : key.substr(slash + 1)] = value;
    }
    strings["FileVersion"] = version;
    strings["ProductVersion"] = version;
    // The flag is cleared first and set again only with a private build, so it always agrees with
    // the PrivateBuild string.
    std::uint32_t flags = info.fileFlags & ~platform::kVsFfPrivateBuild;
    if (privateBuild.empty()) {
        strings.erase("PrivateBuild");
    } else {
        strings["PrivateBuild"] = privateBuild;
        flags |= platform::kVsFfPrivateBuild;
    }
    return platform::BuildVersionResource(version, strings, flags);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

// Adds the section with binutils' objcopy (an executable without one).
void AddVersionSection(const std::string& executable, const std::string& target,
                       const std::vector<std::uint8_t>& block) {
    // objcopy reads the block from a file beside the target, which is deleted whether objcopy
    // succeeds or not.
    const std::string blockFile = target + ".vxversion.tmp";
    WriteBytes(blockFile, std::string(block.begin(), block.end()));
    auto objcopy = platform::Process::Start(
        FindOnPath("objcopy"), {"--add-section", ".vxversion=" + blockFile, "--set-section-flags",
                                ".vxversion=noload,readonly", executable, target});
    int rc = -1;
    // A failed start or wait counts as rc -1 and leads to the throw below.
    if (!objcopy || !objcopy->Wait(-1, &rc)) {
        rc = -1;
    }
    fs::remove(blockFile);
    if (rc != 0) {
        throw std::runtime_error("objcopy could not add a version resource to " + target);
    }
}

}  // namespace

void WriteStampedCopy(const std::string& executable, const std::string& target,
                      const std::string& version, const std::string& privateBuild,
                      const std::string& description) {
    std::vector<std::uint8_t> old;
    if (!platform::posix::FindElfSection(platform::posix::FileBytes(executable),
                                         platform::posix::kVersionSectionName, 1 << 16, &old)) {
        AddVersionSection(executable, target, VersionBlock(version, privateBuild, description));
    } else {
        // Stamped already: the new block replaces the old one in place (padded
        // with zeros), so the executable's layout does not change.
        std::vector<std::uint8_t> block = RestampedBlock(old, version, privateBuild);
        // The new block must fit in the old space; an old block of 600 bytes and a new one of 580
        // leave 20 zero bytes of padding.
        if (block.size() > old.size()) {
            throw std::runtime_error("the new version block of " + target +
                                     " is larger than the old one");
        }
        block.resize(old.size(), 0);
        std::string bytes = ReadBinaryFile(executable);
        const std::string from(old.begin(), old.end());
        const auto at = bytes.find(from);
        // The old block must occur exactly once in the file, otherwise the replacement could land
        // in the wrong place.
        if (at == std::string::npos || bytes.find(from, at + 1) != std::string::npos) {
            throw std::runtime_error("the version block of " + executable + " is not unique");
        }
        bytes.replace(at, from.size(), std::string(block.begin(), block.end()));
        WriteBytes(target, bytes);
    }
    // Equals mode 0755, whichever branch wrote the target.
    fs::permissions(target, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
}

}  // namespace vx::demo
