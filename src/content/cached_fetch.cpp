/*
 * Runs the download dialog for one record and judges the outcome by whether the cached file
 * exists, not by the dialog's result, so an older copy in the cache still counts as available.
 */
#include "content/cached_fetch.h"

#include "components/component_record.h"
#include "engine/download_and_install_component.h"
#include "platform/files.h"
#include "ui/host.h"

namespace vx::content {

std::string CachedFilePath(const ComponentRecord& record) {
    return record.m_strDownloadFolder + "/" + record.m_strFileName;
}

bool FetchCachedFile(ui::Host& host, ComponentRecord& record, bool force, bool showMessages,
                     const std::string& fallbackMessage) {
    const std::string path = CachedFilePath(record);
    int result = 0;
    {
        DDownloadAndInstallComponent dialog(host, 1, 1, &record, true, force, showMessages);
        result = dialog.DoModal();
    }
    const bool exists = platform::PathExists(path);
    // The fallback notice is shown only when a copy exists to fall back to.
    if (showMessages && result != ui::kIdOk && exists) {
        host.MessageBox(fallbackMessage, ui::kAppTitle, ui::Buttons::Ok);
    }
    return exists;
}

}  // namespace vx::content
