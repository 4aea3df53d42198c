#pragma once
// Fetching a file that the wizard keeps in its download cache and falls
// back to (a catalog list, the readme): through the download-and-install
// dialog in download-only mode.
#include <string>

namespace vx {
class ComponentRecord;
namespace ui {
class Host;
}

namespace content {

// Runs the download of record (forced or not, with or without the
// dialog's messages). When messages are on, the download did not end with
// OK and the cached file exists, tells the user fallbackMessage. Returns
// whether the file exists afterwards.
bool FetchCachedFile(ui::Host& host, ComponentRecord& record, bool force, bool showMessages,
                     const std::string& fallbackMessage);

// "%s\%s" of the record's download folder and file name.
std::string CachedFilePath(const ComponentRecord& record);

}  // namespace content
}  // namespace vx
