#pragma once
// The sheet's upgrade-check thread: runs the check once, and when a newer
// installer is announced asks the sheet, through a blocking call into the
// UI thread, to activate its current page again. Stop sets the abort flag
// first, so a check that waits on a stalled server ends at once; a thread
// that does not end within the wait is left to finish on its own, never
// killed.
#include <QObject>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vx {

class UpgradeChecker;
class ovDGlimroxSDKInstallerSheet;

class SheetUpgradeThread {
  public:
    static constexpr unsigned kStopWaitMs = 5000;

    // Starts the check of checker against mainServer; reactivate runs on the
    // sheet's thread when a newer installer was announced.
    SheetUpgradeThread(UpgradeChecker& checker, std::string mainServer, QObject* sheet,
                       std::function<void()> reactivate);
    // StopUpgradeThread.
    ~SheetUpgradeThread();
    SheetUpgradeThread(const SheetUpgradeThread&) = delete;
    SheetUpgradeThread& operator=(const SheetUpgradeThread&) = delete;

    // Sets the abort flag, then waits up to waitMs for the thread to end.
    // True when it ended.
    bool Stop(unsigned waitMs = kStopWaitMs);

    struct State;

  private:
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

}  // namespace vx
