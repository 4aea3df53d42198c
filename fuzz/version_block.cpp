// A VS_VERSIONINFO block as found in an image.
#include <string>

#include "fuzz_target.h"
#include "platform/version_info.h"

VX_FUZZ_TARGET(version_block) {
    using namespace vx::platform;
    VersionInfo info;
    if (ParseVersionResource(data, size, &info)) {
        FormatFileVersion(info);
        std::string value;
        // Keys of the form block\name are split at the first backslash, and each such string must
        // be found again through QueryVersionString.
        for (const auto& [key, text] : info.strings) {
            const auto slash = key.find('\\');
            if (slash != std::string::npos) {
                VX_FUZZ_CHECK(
                    QueryVersionString(info, key.substr(0, slash), key.substr(slash + 1), &value));
            }
        }
    }
}
