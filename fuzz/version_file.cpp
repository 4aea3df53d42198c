// The version reader over any file (PE image, ELF image or neither).
#include <string>

#include "fuzz_target.h"
#include "platform/version_info.h"
#include "scratch_folder.h"

VX_FUZZ_TARGET(version_file) {
    using namespace vx::platform;
    const std::string path = vx::fuzz::WriteScratchFile("image.dll", data, size);
    VersionInfo info;
    if (ReadVersionInfo(path, &info)) {
        FormatFileVersion(info);
        std::string value;
        QueryVersionString(info, "040904b0", "PrivateBuild", &value);
    }
}
