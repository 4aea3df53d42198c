#include "version_stamp.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <vector>

#include "platform/process.h"
#include "platform/version_info.h"

namespace vx::demo {

namespace fs = std::filesystem;

namespace {

std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        auto end = folders.find(':', start);
        if (end == std::string::npos) {
            end = folders.size();
        }
        const fs::path candidate = fs::path(folders.substr(start, end - start)) / program;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
        start = end + 1;
    }
    throw std::runtime_error(program + " was not found on PATH (binutils)");
}

}  // namespace

std::string OwnExecutable() {
    return fs::read_symlink("/proc/self/exe").string();
}

void WriteStampedCopy(const std::string& executable, const std::string& target,
                      const std::string& version, const std::string& privateBuild,
                      const std::string& description) {
    std::map<std::string, std::string> strings = {
        {"CompanyName", "Haldreth AS"}, {"FileDescription", description},
        {"FileVersion", version},       {"ProductName", "Vantorix Glimrox SDK"},
        {"ProductVersion", version},
    };
    if (!privateBuild.empty()) {
        strings["PrivateBuild"] = privateBuild;
    }
    const std::vector<std::uint8_t> block = platform::BuildVersionResource(
        version, strings, privateBuild.empty() ? 0 : platform::kVsFfPrivateBuild);
    const std::string blockFile = target + ".vxversion.tmp";
    {
        std::ofstream out(blockFile, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(block.data()),
                  static_cast<std::streamsize>(block.size()));
        if (!out) {
            throw std::runtime_error("cannot write " + blockFile);
        }
    }
    const std::string objcopy = FindOnPath("objcopy");
    const std::string section = ".vxversion=" + blockFile;
    // Replace the section of a stamped executable, or add one.
    int rc = platform::SpawnWait(objcopy, {"--update-section", section, executable, target});
    if (rc != 0) {
        rc = platform::SpawnWait(objcopy, {"--add-section", section, "--set-section-flags",
                                           ".vxversion=noload,readonly", executable, target});
    }
    fs::remove(blockFile);
    if (rc != 0) {
        throw std::runtime_error("objcopy could not stamp " + target + " with version " + version);
    }
    fs::permissions(target, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
}

}  // namespace vx::demo
