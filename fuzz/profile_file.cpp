// The profile-file reader over any file: section names with small and
// large buffers, values of present and missing keys, the whole-text parser.
#include <string>

#include "fuzz_target.h"
#include "platform/profile.h"
#include "scratch_folder.h"

VX_FUZZ_TARGET(profile_file) {
    using namespace vx::platform;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = vx::fuzz::WriteScratchFile("profile.ini", data, size);
    // With a nonzero size the returned count must stay below that size; a zero size only has to
    // not crash. Sizes 1 and 2 leave room for almost nothing.
    for (const std::uint32_t bufferSize : {0u, 1u, 2u, 16u, 8192u}) {
        std::string names;
        const std::uint32_t count = GetPrivateProfileSectionNames(&names, bufferSize, path);
        VX_FUZZ_CHECK(bufferSize == 0 || count < bufferSize);
    }
    const auto sections = ParseProfileText(text);
    for (const auto& section : sections) {
        for (const auto& entry : section.entries) {
            std::string value;
            // The keys come from ParseProfileText over the same bytes. With a 64-character buffer
            // the count must be at most 63 and equal the stored value's length.
            const std::uint32_t count =
                GetPrivateProfileString(section.name, entry.key, "default", &value, 64, path);
            VX_FUZZ_CHECK(count <= 63 && value.size() == count);
        }
    }
    std::string value;
    // This is a named lookup with a large buffer, then empty section and key names with a
    // one-character buffer. Only a crash would show here.
    GetPrivateProfileString("Servers", "Main", "", &value, 1024, path);
    GetPrivateProfileString("", "", "", &value, 1, path);
}
