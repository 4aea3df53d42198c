#include "version_stamp.h"

#include <spawn.h>
#include <sys/wait.h>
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

// INTERIM until platform::SpawnWait lands.
int RunProgram(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string OwnExecutable() {
    return fs::read_symlink("/proc/self/exe").string();
}

std::vector<std::uint8_t> VersionBlock(const std::string& version, const std::string& privateBuild,
                                       const std::string& description) {
    std::map<std::string, std::string> strings = {
        {"CompanyName", "Haldreth AS"}, {"FileDescription", description},
        {"FileVersion", version},       {"ProductName", "Vantorix Glimrox SDK"},
        {"ProductVersion", version},
    };
    if (!privateBuild.empty()) {
        strings["PrivateBuild"] = privateBuild;
    }
    return platform::BuildVersionResource(version, strings,
                                          privateBuild.empty() ? 0 : platform::kVsFfPrivateBuild);
}

void WriteStampedCopy(const std::string& executable, const std::string& target,
                      const std::string& version, const std::string& privateBuild,
                      const std::string& description) {
    const std::vector<std::uint8_t> block = VersionBlock(version, privateBuild, description);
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
    std::vector<std::uint8_t> existing;
    const bool stamped =
        platform::posix::FindElfSection(platform::posix::FileBytes(executable),
                                        platform::posix::kVersionSectionName, 1 << 16, &existing);
    const int rc = stamped
                       ? RunProgram(objcopy, {"--update-section", section, executable, target})
                       : RunProgram(objcopy, {"--add-section", section, "--set-section-flags",
                                              ".vxversion=noload,readonly", executable, target});
    fs::remove(blockFile);
    if (rc != 0) {
        throw std::runtime_error("objcopy could not stamp " + target + " with version " + version);
    }
    fs::permissions(target, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
}

}  // namespace vx::demo
