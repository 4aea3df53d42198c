#pragma once
// One GET of a file into the download cache: the request with its
// credentials round, the status rules, the temporary file and its move to
// the target path. Shared by the download worker and the small-file
// download, which differ in what they do around it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace vx {
namespace ui {
class Host;
}

struct FetchRequest {
    std::string url;
    bool bypassCache = false;  // "Cache-Control: no-cache", "Pragma: no-cache"
    std::string tempFile;
    std::string targetFile;
    const std::atomic<bool>* abort = nullptr;
    // The credentials prompt after a 401; null: no prompt (login rejected).
    ui::Host* host = nullptr;
    // Called once after a 200 with the Content-Length header's value (0 when
    // missing), before the body. An answer whose length cannot be read
    // exactly is an internet failure and never reaches the file.
    std::function<void(std::int64_t contentLength)> onTotal;
    // Called after each block written with the total bytes written.
    std::function<void(std::int64_t written)> onWritten;
};

enum class FetchOutcome {
    Done,             // the file is at the target path
    MoveFailed,       // downloaded, but the move to the target path failed
    Aborted,          // the abort flag was seen
    InternetFailure,  // connection, transfer or short body; text says why
    CustomError,      // code: kError... or the HTTP status
    FileError,        // the temporary file could not be created or written
};

struct FetchResult {
    FetchOutcome outcome = FetchOutcome::Done;
    int code = 0;
    std::string text;  // the system's error text of an internet failure
};

FetchResult FetchToFile(const FetchRequest& request);

// Moves a file as the download cache does: fails when from is missing;
// gives an existing destination the archive attribute; replaces it with
// write-through.
bool MoveCacheFile(const std::string& from, const std::string& to);

}  // namespace vx
