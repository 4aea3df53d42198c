/*
 * Runs one component's download-and-install job on a worker thread. DownloadAndInstallThread
 * rejects an overlong temporary path and, when forced, sets the cached target aside. It fetches
 * the file through FetchToFile unless the target already exists, with FetchLog wrapping the
 * progress callbacks, and in install mode it then starts the installer through RunInstaller and
 * waits for it. Reporter routes every event and message box through the shared state and falls
 * silent once the abort flag is set, so an aborted job neither reaches a closing dialog nor opens
 * boxes. On a normal end the last event sent is also the return value.
 */
#include "engine/download_worker.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include "engine/custom_error.h"
#include "engine/fetch_log.h"
#include "engine/http_fetch.h"
#include "engine/run_log.h"
#include "engine/worker_status.h"
#include "platform/files.h"
#include "platform/known_folders.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/system.h"
#include "ui/host.h"

namespace vx {

namespace {

// A temporary path of this many characters or more is refused before any transfer.
constexpr std::size_t kPathLimit = 260;
constexpr unsigned kPathLimitPauseMs = 5000;
// Progress is reported at most once per 102400 bytes (100 KB) written.
constexpr std::int64_t kProgressStep = 102400;
constexpr int kProcessPollMs = 100;
constexpr unsigned kSleepSliceMs = 50;

// Replaces only the first %s of format with value. A format without %s comes back unchanged.
std::string Format(const char* format, const std::string& value) {
    const std::string::size_type at = std::string(format).find("%s");
    std::string text = format;
    return at == std::string::npos ? text : text.replace(at, 2, value);
}

// The worker's side of its dialog: sends and messages fall silent once the
// abort flag is set.
class Reporter {
  public:
    explicit Reporter(DownloadWorkerState& state) : state_(state) {}

    bool Aborted() const { return state_.abort.load(); }

    void Send(int event, const char* text = nullptr) {
        if (!Aborted() && state_.send) {
            state_.send(event, text);
        }
    }

    // Event 101: posted when the dialog takes it so, else sent.
    void Progress(const char* text) {
        if (Aborted()) {
            return;
        }
        // A non-empty post is preferred, so progress does not wait for the dialog. Other events
        // always go through send.
        if (state_.post) {
            state_.post(kEventProgress, text);
        } else if (state_.send) {
            state_.send(kEventProgress, text);
        }
    }

    void Message(const std::string& text) {
        // Needs showMessages, no abort and a host. Otherwise the message is dropped.
        if (state_.showMessages && !Aborted() && state_.host != nullptr) {
            state_.host->MessageBox(text, ui::kAppTitle, ui::Buttons::Ok);
        }
    }

    // Sleep that ends early when the abort flag is set.
    void Pause(unsigned ms) {
        // Sleeps in slices of at most 50 ms and checks the flag between them, so an abort ends the
        // wait within about one slice; 5000 ms is 100 slices. min shortens the last slice, so the
        // total never exceeds ms.
        for (unsigned slept = 0; slept < ms && !Aborted(); slept += kSleepSliceMs) {
            platform::Sleep(std::min(kSleepSliceMs, ms - slept));
        }
    }

  private:
    DownloadWorkerState& state_;
};

// Joins words with single spaces and wraps in double quotes each word that is empty or contains a
// space. {"/i", "C:\A B.msi"} becomes /i "C:\A B.msi". The result is only logged; the process gets
// the words as separate arguments.
std::string Quoted(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& w : words) {
        text += (text.empty() ? "" : " ") +
                (w.find(' ') == std::string::npos && !w.empty() ? w : "\"" + w + "\"");
    }
    return text;
}

// Starts the installer of the target file and waits for it; the wait ends
// early on the abort flag (the installer keeps running).
void RunInstaller(DownloadWorkerState& state, const Reporter& reporter) {
    std::unique_ptr<platform::Process> process;
    std::string command;
    if (state.record.m_bMsiPackage) {
        std::string system;
        platform::GetSystemDirectory(&system);
        // Unifies the separators and drops one trailing slash, so the file name appended below
        // follows a single separator.
        std::replace(system.begin(), system.end(), '\\', '/');
        if (!system.empty() && system.back() == '/') {
            system.pop_back();
        }
        const std::string msiexec = system + "\\msiexec.exe";
        // The quoted target of the command line "msiexec /i "target"
        // /passive" reaches msiexec as one argument.
        const std::vector<std::string> args = {"/i", platform::NativePath(state.targetFile),
                                               "/passive"};
        command = Quoted({platform::NativePath(msiexec)}) + " " + Quoted(args);
        process = platform::Process::Start(platform::NativePath(msiexec), args);
    } else {
        // The record's argument string is split into separate words for the installer.
        const auto args = platform::SplitCommandLine(state.record.m_strArguments);
        command = Quoted({platform::NativePath(state.targetFile)}) +
                  (args.empty() ? "" : " " + Quoted(args));
        process = platform::Process::Start(platform::NativePath(state.targetFile), args);
    }
    // Returns without waiting. The caller still counts the installer as ended.
    if (process == nullptr) {
        LogRun("Installer could not be started: " + command);
        return;  // a failure to start is not examined
    }
    LogRun("Installer started: " + command);
    const auto start = std::chrono::steady_clock::now();
    int exitCode = -1;
    bool ended = false;
    // Waits in 100 ms polls so the abort flag is seen between them. ended tells whether the
    // process exited, and that picks the log line below.
    while (!(ended = process->Wait(kProcessPollMs, &exitCode)) && !reporter.Aborted()) {
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    LogRun(ended ? "Installer ended with exit status " + std::to_string(exitCode) + " after " +
                       FormatDuration(ms) + ": " + state.record.m_strName
                 : "Installer left running (installation aborted): " + state.record.m_strName);
}

}  // namespace

int DownloadAndInstallThread(DownloadWorkerState& state) {
    Reporter reporter(state);
    // Starts as the event for a job that needs no transfer: kEventDownloadOver in download-only
    // mode, kEventInstallerEnded otherwise. The branches below overwrite it.
    int result = state.downloadOnly ? kEventDownloadOver : kEventInstallerEnded;

    if (state.tempFile.size() >= kPathLimit) {
        // The message comes before the event, so the dialog that ends on
        // 103 does not silence it.
        reporter.Message(download_texts::kPathTooLong);
        reporter.Send(kEventDownloadFailed);
        // Keeps the thread up to 5 s, ending early on abort, before returning 0.
        reporter.Pause(kPathLimitPauseMs);
        return 0;
    }

    try {
        if (state.forceDownload) {
            // Set the previous file aside; the dialog restores it when the
            // download fails.
            if (platform::PathExists(state.targetFile)) {
                MoveCacheFile(state.targetFile, state.backupFile);
            }
            // If the move left the target in place, it is deleted outright so that the fetch below
            // runs.
            if (platform::PathExists(state.targetFile)) {
                platform::SetArchiveAttribute(state.targetFile);
                platform::DeleteFile(state.targetFile);
            }
        }

        // An existing target is used as it is, with no request, and result keeps its starting
        // value.
        if (platform::PathExists(state.targetFile)) {
            LogRun("Using the downloaded file " + platform::NativePath(state.targetFile));
        } else {
            std::int64_t mark = 0;
            FetchRequest request;
            request.url = state.record.m_strURL;
            request.bypassCache = state.forceDownload || state.record.m_bAlwaysDownload;
            request.tempFile = state.tempFile;
            request.targetFile = state.targetFile;
            request.abort = &state.abort;
            request.host = state.host;
            // Converts the length to whole KB, capped at the int32 maximum, and stores it before
            // sending the event, so TotalKB is already set when the dialog handles it. FileSink
            // passes 0 for an unknown length, which gives 0 KB.
            request.onTotal = [&](std::int64_t length) {
                const std::int64_t kb = length / 1024;
                state.totalKB = static_cast<std::int32_t>(
                    std::min<std::int64_t>(kb, std::numeric_limits<std::int32_t>::max()));
                reporter.Send(kEventTotalKnown);
            };
            request.onWritten = [&](std::int64_t written) {
                // With mark 0, written 150000 exceeds 102400, so mark becomes 102400 and "146" is
                // reported. A later 200000 does not exceed 204800 and reports nothing.
                if (written > mark + kProgressStep) {
                    mark += kProgressStep;
                    char text[32];
                    std::snprintf(text, sizeof text, "%ld", static_cast<long>(written / 1024));
                    reporter.Progress(text);
                }
            };

            FetchLog fetchLog(request.url);
            // Must follow the callback setup, because Watch wraps the callbacks already on the
            // request. Finish logs the outcome before the switch acts on it.
            fetchLog.Watch(request);
            const FetchResult fetched = FetchToFile(request);
            fetchLog.Finish(fetched, state.targetFile);
            switch (fetched.outcome) {
                case FetchOutcome::Aborted:
                    return 0;
                // Shows its message, then continues as Done: the job counts as downloaded. In
                // install mode, the installer runs only if the target exists.
                case FetchOutcome::MoveFailed:
                    reporter.Message(download_texts::kMoveFailed);
                    [[fallthrough]];
                case FetchOutcome::Done:
                    result = kEventDownloadOver;
                    // An abort that arrives after a completed transfer still ends the job
                    // silently.
                    if (reporter.Aborted()) {
                        return 0;
                    }
                    break;
                case FetchOutcome::InternetFailure:
                    // result carries the failure to the final send below.
                    reporter.Message(Format(download_texts::kUnableToDownloadFile, fetched.text));
                    result = kEventDownloadFailed;
                    break;
                case FetchOutcome::CustomError:
                    reporter.Message(Format(download_texts::kUnableToDownloadFile,
                                            CustomErrorText(fetched.code)));
                    result = kEventDownloadFailed;
                    break;
                case FetchOutcome::FileError:
                    // Sends the failure itself and returns, skipping the final abort check. As on
                    // the path-limit branch, the message comes before the event.
                    reporter.Message(state.downloadOnly ? download_texts::kUnexpectedDownload
                                                        : download_texts::kUnexpectedInstall);
                    reporter.Send(kEventDownloadFailed);
                    return kEventDownloadFailed;
            }
        }

        // In install mode, kEventDownloadOver is sent first. The installer runs only if the target
        // file exists; otherwise result keeps the value set above.
        if (!state.downloadOnly) {
            reporter.Send(kEventDownloadOver);
            if (platform::PathExists(state.targetFile)) {
                RunInstaller(state, reporter);
                result = kEventInstallerEnded;
            }
        }
    } catch (...) {
        // Any exception thrown during the job becomes a failure with the unexpected-error message,
        // reported by the final send.
        reporter.Message(state.downloadOnly ? download_texts::kUnexpectedDownload
                                            : download_texts::kUnexpectedInstall);
        result = kEventDownloadFailed;
    }

    // Once aborted, nothing is sent and 0 is returned.
    if (reporter.Aborted()) {
        return 0;
    }
    reporter.Send(result);
    return result;
}

}  // namespace vx
