#include "content/item_download.h"

#include "components/component_record.h"
#include "content/tutorial_catalog.h"
#include "engine/download_and_install_component.h"
#include "ui/host.h"

namespace vx::content {

namespace {

// Both separators are looked for and the later one wins; std::string::npos only when the url has
// neither.
std::string::size_type LastSeparator(const std::string& url) {
    const auto back = url.rfind('\\');
    const auto slash = url.rfind('/');
    if (back == std::string::npos) {
        return slash;
    }
    if (slash == std::string::npos) {
        return back;
    }
    return std::max(back, slash);
}

}  // namespace

// Downloads one content item into its cache folder through the download dialog, after checking
// that the url ends in a file name that can be placed in that folder.
bool HasUrlSeparator(const std::string& url) {
    return LastSeparator(url) != std::string::npos;
}

std::string UrlFileName(const std::string& url) {
    const auto pos = LastSeparator(url);
    return pos == std::string::npos ? url : url.substr(pos + 1);
}

bool ItemFileName(const std::string& url, std::string* fileName) {
    // A bare name without any separator is refused even when it would be a valid file name.
    if (!HasUrlSeparator(url)) {
        return false;
    }
    *fileName = UrlFileName(url);
    // The name must pass IsSafeFolderName before it is joined to the cache folder.
    return IsSafeFolderName(*fileName);
}

int DownloadItem(ui::Host& host, const ItemDownload& item, std::string* file) {
    std::string fileName;
    if (!ItemFileName(item.url, &fileName)) {
        host.MessageBox(item.parseMessage, ui::kAppTitle, ui::Buttons::Ok);
        return kItemUnparsable;
    }
    // The dialog writes the record's labels; they belong to this download.
    std::string nameText;
    // The record is given the addresses of these locals, so the dialog must run and end inside
    // this call, before they go out of scope.
    std::string statusText;
    std::string progressText;
    ComponentRecord record(item.displayName, item.url, fileName, "", item.cacheFolder, false, false,
                           &nameText, &statusText, &progressText, item.category);
    *file = item.cacheFolder + "/" + fileName;
    // Same argument order as in FetchCachedFile: not forced, with the dialog's messages.
    DDownloadAndInstallComponent dialog(host, 1, 1, &record, true, false, true);
    return dialog.DoModal();
}

}  // namespace vx::content
