/*
 * Downloads one file synchronously into folder\fileName. Any existing file is moved to a "bk" name
 * or deleted first, then FetchToFile fetches into a "tmp" file and moves it over the target.
 * FetchLog records the fetch. The resulting FetchOutcome is mapped to a kSmallFile code, and any
 * exception gives kSmallFileUnexpected.
 */
#include "engine/small_file_download.h"

#include "engine/custom_error.h"
#include "engine/fetch_log.h"
#include "engine/http_fetch.h"
#include "platform/files.h"

namespace vx {

namespace {

// Only the temporary path is checked against this limit, because it is the longest: the target
// plus "tmp".
constexpr std::size_t kPathLimit = 260;

int CodeOf(const FetchResult& result) {
    switch (result.outcome) {
        case FetchOutcome::Done:
            return kSmallFileOk;
        case FetchOutcome::MoveFailed:
            return kSmallFileMoveFailed;
        case FetchOutcome::Aborted:
            return kSmallFileAborted;
        case FetchOutcome::InternetFailure:
            return kSmallFileInternetFailure;
        case FetchOutcome::CustomError:
            // Known kError codes keep their own result. Any other positive code is an HTTP status
            // and gives kSmallFileHttpError; anything else gives kSmallFileUnexpected.
            switch (result.code) {
                case kErrorInvalidUrl:
                    return kSmallFileInvalidUrl;
                case kErrorNotHttp:
                    return kSmallFileNotHttp;
                case kErrorLoginRejected:
                    return kSmallFileLoginRejected;
                case kErrorRedirection:
                    return kSmallFileRedirection;
                default:
                    return result.code > 0 ? kSmallFileHttpError : kSmallFileUnexpected;
            }
        // A file error has no code of its own and falls through to kSmallFileUnexpected.
        case FetchOutcome::FileError:
            break;
    }
    return kSmallFileUnexpected;
}

}  // namespace

int DownloadSmallFile(const std::string& folder, const std::string& fileName,
                      const std::atomic<bool>& abort, const std::string& url, ui::Host* host) {
    const std::string target = folder + "\\" + fileName;
    const std::string temp = target + "tmp";
    const std::string backup = target + "bk";
    if (temp.size() >= kPathLimit) {
        return kSmallFilePathTooLong;
    }
    try {
        if (platform::PathExists(target)) {
            // The result of the move is not checked; the next step deletes the target if it is
            // still there.
            MoveCacheFile(target, backup);
        }
        if (platform::PathExists(target)) {
            platform::SetArchiveAttribute(target);
            platform::DeleteFile(target);
        }
        if (platform::PathExists(target)) {
            return kSmallFileOk;
        }
        FetchRequest request;
        request.url = url;
        request.bypassCache = true;
        request.tempFile = temp;
        request.targetFile = target;
        request.abort = &abort;
        request.host = host;
        FetchLog fetchLog(url);
        fetchLog.Watch(request);
        const FetchResult fetched = FetchToFile(request);
        fetchLog.Finish(fetched, target);
        const int code = CodeOf(fetched);
        // An abort seen after the file was fetched still counts as an abort, even when the file is
        // already at the target path.
        if ((code == kSmallFileOk || code == kSmallFileMoveFailed) && abort.load()) {
            return kSmallFileAborted;
        }
        return code;
    } catch (...) {
        return kSmallFileUnexpected;
    }
}

}  // namespace vx
