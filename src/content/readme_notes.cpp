/*
 * Fetches the readme through the cached download and reads the cached file as raw bytes into the
 * caller's string.
 */
#include "content/readme_notes.h"

#include <fstream>

#include "components/component_record.h"
#include "content/cached_fetch.h"
#include "platform/paths.h"

namespace vx::content {

bool LoadReadme(ui::Host& host, ComponentRecord& record, bool force, bool showMessages,
                std::string* bytes) {
    // Cleared first, so every false return leaves *bytes empty.
    bytes->clear();
    if (!FetchCachedFile(host, record, force, showMessages, kReadmeDefaultCopy)) {
        return false;
    }
    std::ifstream in(platform::NativePath(CachedFilePath(record)), std::ios::binary);
    if (!in) {
        return false;
    }
    // At most kMaxReadmeBytes are read; resizing to gcount keeps exactly what was read, so a
    // longer file yields only its first kMaxReadmeBytes.
    bytes->resize(kMaxReadmeBytes);
    in.read(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    bytes->resize(static_cast<std::size_t>(in.gcount()));
    return true;
}

}  // namespace vx::content
