#pragma once
// DownloadSmallFile: fetches one small file synchronously, without window,
// progress or message box, always bypassing caches; the outcome is a code.
#include <atomic>
#include <string>

namespace vx {
namespace ui {
class Host;
}

inline constexpr int kSmallFileOk = 1;
inline constexpr int kSmallFilePathTooLong = -2004;
inline constexpr int kSmallFileAborted = -2005;
inline constexpr int kSmallFileInvalidUrl = -3001;
inline constexpr int kSmallFileNotHttp = -3002;
inline constexpr int kSmallFileLoginRejected = -3003;
inline constexpr int kSmallFileRedirection = -3004;
inline constexpr int kSmallFileMoveFailed = -3006;
inline constexpr int kSmallFileInternetFailure = -3007;
inline constexpr int kSmallFileHttpError = -3008;
inline constexpr int kSmallFileUnexpected = 0;

// Stores url's content as folder\fileName. The caller may set abort from
// another thread. host, when given, shows the credentials prompt after a
// 401; without it a 401 gives kSmallFileLoginRejected.
int DownloadSmallFile(const std::string& folder, const std::string& fileName,
                      const std::atomic<bool>& abort, const std::string& url,
                      ui::Host* host = nullptr);

}  // namespace vx
