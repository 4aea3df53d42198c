/*
 * Gives fuzz targets one temporary folder per process and writes input bytes to named files in it.
 * ScratchFolder creates the folder on its first call through a function-local static, whose
 * destructor removes the tree at exit. WriteScratchFile builds its path from ScratchFolder, so the
 * first write also creates the folder.
 */
#include "scratch_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "fuzz_target.h"
#include "platform/posix/remove_tree.h"

namespace vx::fuzz {

namespace {

struct Scratch {
    Scratch() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vx-fuzz-XXXXXX";
        VX_FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
        path = pattern;
    }
    ~Scratch() { platform::posix::RemoveTreeNoFollow(path); }
    std::string path;
};

}  // namespace

const std::string& ScratchFolder() {
    static Scratch scratch;
    return scratch.path;
}

std::string WriteScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = ScratchFolder() + "/" + name;
    // trunc drops what a previous input left under the same name.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    VX_FUZZ_CHECK(out.good());
    return path;
}

}  // namespace vx::fuzz
