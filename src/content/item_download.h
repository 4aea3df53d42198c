#pragma once
// The download of one content item (a tutorial archive, a resource
// document) through the download-and-install dialog into a cache folder.
#include <string>

namespace vx {
namespace ui {
class Host;
}

namespace content {

// Whether url has a "\" or "/".
bool HasUrlSeparator(const std::string& url);
// The text after the later of the last "\" and the last "/"; the whole url
// when it has neither.
std::string UrlFileName(const std::string& url);
// The file name of an item's url when it can be a file of the cache folder:
// the url has a separator and the name after it is a single safe folder
// entry (not empty, not "..").
bool ItemFileName(const std::string& url, std::string* fileName);

struct ItemDownload {
    std::string displayName;  // shown in the dialog
    std::string url;
    std::string cacheFolder;  // absolute
    std::string category;
    std::string parseMessage;  // shown when the url has no usable file name
};

// Result of DownloadItem: kItemUnparsable after the parse message, else the
// dialog's result (1 when the file is in the cache). *file receives the
// cached file's path whenever the url was usable.
inline constexpr int kItemUnparsable = -1;
int DownloadItem(ui::Host& host, const ItemDownload& item, std::string* file);

}  // namespace content
}  // namespace vx
