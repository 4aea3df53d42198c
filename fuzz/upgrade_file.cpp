// The upgrade-information file as the upgrade check reads it: every key of
// its section into a 1024-character buffer.
#include <string>

#include "fuzz_target.h"
#include "platform/profile.h"
#include "scratch_folder.h"

VX_FUZZ_TARGET(upgrade_file) {
    const std::string path = vx::fuzz::WriteScratchFile("upgrade.ini.txt", data, size);
    for (const char* key : {"LatestVersionName", "LatestVersionNumber", "ReleaseNotesFileName",
                            "ReleaseNotesFilePath", "InstallerFileName", "InstallerFilePath"}) {
        std::string value;
        const std::uint32_t count = vx::platform::GetPrivateProfileString(
            "Version Upgrade Info", key, "", &value, 1024, path);
        VX_FUZZ_CHECK(count < 1024 && value.size() == count);
    }
}
