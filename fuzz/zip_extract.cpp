// A zip archive extracted into a scratch folder: whatever the archive
// holds, nothing may appear outside the target folder, and the target is
// emptied again for the next input.
#include <dirent.h>

#include <string>

#include "engine/unzipper.h"
#include "fuzz_target.h"
#include "platform/posix/remove_tree.h"
#include "scratch_folder.h"

namespace {

// The names in the scratch folder, "." and ".." left out.
std::size_t CountNames(const std::string& folder) {
    std::size_t count = 0;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            count += (name != "." && name != "..") ? 1 : 0;
        }
        closedir(dir);
    }
    return count;
}

}  // namespace

VX_FUZZ_TARGET(zip_extract) {
    const std::string& scratch = vx::fuzz::ScratchFolder();
    const std::string archive = vx::fuzz::WriteScratchFile("in.zip", data, size);
    const std::string target = scratch + "/out/level";
    vx::CUnzipper unzipper;
    if (unzipper.Open(archive)) {
        vx::ZipEntryInfo info;
        for (bool more = unzipper.FirstEntry(); more; more = unzipper.NextEntry()) {
            if (unzipper.ReadEntryInfo(&info)) {
                unzipper.ExtractCurrent(target.c_str());
            }
        }
    }
    unzipper.Close();
    // Only the archive and the target's own folder chain.
    VX_FUZZ_CHECK(CountNames(scratch) <= 2);
    VX_FUZZ_CHECK(CountNames(scratch + "/out") <= 1);
    vx::platform::posix::RemoveTreeNoFollow(scratch + "/out");
}
