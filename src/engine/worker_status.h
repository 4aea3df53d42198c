#pragma once
// WM_WORKER_STATUS: the one message through which a worker reports to its
// dialog, always synchronously. The event code travels in wParam.
namespace vx {

inline constexpr unsigned kWmWorkerStatus = 0x400 + 5;  // WM_USER + 5

// Events of the download worker.
inline constexpr int kEventTotalKnown = 100;  // 200 answered, total size stored
inline constexpr int kEventProgress = 101;    // text: KB written so far ("%ld")
inline constexpr int kEventDownloadOver = 102;
inline constexpr int kEventDownloadFailed = 103;
inline constexpr int kEventInstallerEnded = 104;
// Events of the uninstall worker: 102 started, 104 removed, and:
inline constexpr int kEventRemovalFailed = 105;

// The timer that moves a progress bar while an installer or a removal runs.
inline constexpr int kCreepTimerId = 783;
inline constexpr unsigned kCreepTimerPeriodMs = 750;

// How long a dialog waits for its worker after setting the abort flag.
inline constexpr unsigned kWorkerGraceMs = 5000;

}  // namespace vx
