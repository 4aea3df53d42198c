#pragma once
// The download worker, DownloadAndInstallThread: fetches one component's
// file into the download cache with one HTTP GET unless it is there already,
// then, unless in download-only mode, runs its installer and waits for it.
// It reports every step through send (WM_WORKER_STATUS, synchronous) and its
// failures in message boxes when showMessages is set.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "components/component_record.h"

namespace vx {
namespace ui {
class Host;
}

// Everything the worker reads and writes. Fixed before the thread starts,
// except abort (set by the UI thread) and totalKB (written by the worker
// before event 100). Shared through std::shared_ptr by the dialog and the
// worker, so a worker that outlives its dialog touches nothing freed.
struct DownloadWorkerState {
    ComponentRecord record;  // the worker's own copy of the component
    std::string tempFile;    // folder\filetmp
    std::string targetFile;  // folder\file: the cache entry
    std::string backupFile;  // folder\filebk
    bool downloadOnly = false;
    bool forceDownload = false;
    bool showMessages = true;
    ui::Host* host = nullptr;  // message boxes and the credentials prompt
    // WM_WORKER_STATUS: returns when the dialog has handled the event; text
    // is the "%ld" KB text of event 101, null otherwise.
    std::function<void(int event, const char* text)> send;
    // Event 101 without waiting for the dialog: the receiver keeps what it
    // needs of text (valid only during the call) and shows it when it can.
    // Empty: event 101 goes through send like the others.
    std::function<void(int event, const char* text)> post;

    std::atomic<bool> abort{false};
    std::atomic<std::int32_t> totalKB{0};
};

// The thread routine. Returns the last event sent, or 0 after an abort or
// the path limit. Sends nothing and shows nothing once abort is set.
int DownloadAndInstallThread(DownloadWorkerState& state);

// The worker's message texts.
namespace download_texts {
inline constexpr const char* kPathTooLong =
    "Error. Download path too long. Please copy the installer EXE to shorter path and try again.";
inline constexpr const char* kMoveFailed = "Error. Unable to process the downloaded file";
inline constexpr const char* kUnableToDownloadFile = "Error. Unable to download file - %s";
inline constexpr const char* kUnexpectedDownload =
    "Error. Unable to download the component - Unexpected error";
inline constexpr const char* kUnexpectedInstall =
    "Error. Unable to install the component - Unexpected error";
}  // namespace download_texts

}  // namespace vx
