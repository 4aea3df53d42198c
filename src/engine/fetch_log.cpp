/*
 * Writes two run-log lines for each transfer. The constructor logs the start and starts the clock.
 * Finish logs the outcome text, the bytes received out of the total, the elapsed time and, only on
 * Done, the target path. The byte counts come only through the callbacks Watch installs, so
 * without Watch the line shows 0 of unknown.
 */
#include "engine/fetch_log.h"

#include <utility>

#include "engine/custom_error.h"
#include "engine/run_log.h"
#include "platform/paths.h"

namespace vx {

std::string FetchOutcomeText(const FetchResult& fetched) {
    switch (fetched.outcome) {
        case FetchOutcome::Done:
            return "completed";
        case FetchOutcome::MoveFailed:
            return "completed, but the file could not be moved into place";
        case FetchOutcome::Aborted:
            return "aborted";
        case FetchOutcome::InternetFailure:
            return "failed: " + fetched.text;
        case FetchOutcome::CustomError:
            return "failed: " + CustomErrorText(fetched.code);
        case FetchOutcome::FileError:
            return "failed: the file could not be written";
    }
    // Used for an outcome value not listed above.
    return "failed";
}

FetchLog::FetchLog(std::string url)
    : url_(std::move(url)), start_(std::chrono::steady_clock::now()) {
    LogRun("Download started: " + url_);
}

void FetchLog::Watch(FetchRequest& request) {
    auto onTotal = std::move(request.onTotal);
    // Captures this, so the FetchLog must outlive every call of the request's callbacks. An empty
    // original callback is skipped.
    request.onTotal = [this, onTotal = std::move(onTotal)](std::int64_t length) {
        total_ = length;
        if (onTotal) {
            onTotal(length);
        }
    };
    auto onWritten = std::move(request.onWritten);
    request.onWritten = [this, onWritten = std::move(onWritten)](std::int64_t written) {
        received_ = written;
        if (onWritten) {
            onWritten(written);
        }
    };
}

void FetchLog::Finish(const FetchResult& fetched, const std::string& target) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start_)
                        .count();
    // total_ stays -1 unless a 200 answer reported a length, and -1 is printed as unknown. The 0
    // that FileSink passes for an unknown Content-Length is printed as 0.
    LogRun("Download " + FetchOutcomeText(fetched) + ": " + url_ + ", " +
           std::to_string(received_) + " of " +
           (total_ < 0 ? std::string("unknown") : std::to_string(total_)) + " bytes in " +
           FormatDuration(ms) +
           (fetched.outcome == FetchOutcome::Done ? " -> " + platform::NativePath(target) : ""));
}

}  // namespace vx
