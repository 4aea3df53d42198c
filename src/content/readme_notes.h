#pragma once
// The readme notes of this installer version: fetched into the download
// cache through the download dialog, with the cached copy as fallback.
#include <string>

namespace vx {
class ComponentRecord;
namespace ui {
class Host;
}

namespace content {

inline constexpr const char* kReadmeDefaultCopy = "Using default copy of the Readme file.";
inline constexpr const char* kReadmeMissing =
    "Error: Unable to get the 'Readme Notes' from the server.\nPlease try again.";
// Larger readme files are not read.
inline constexpr std::size_t kMaxReadmeBytes = 16 * 1024 * 1024;

// Fetches the readme of record (forced or not; with messages the
// default-copy notice follows a failed fetch when a copy is there) and
// reads the cached file into *bytes. False when there is no readme file.
bool LoadReadme(ui::Host& host, ComponentRecord& record, bool force, bool showMessages,
                std::string* bytes);

}  // namespace content
}  // namespace vx
