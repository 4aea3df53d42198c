#pragma once
// The run log: what one run of the wizard or of the command line did, in
// plain lines a user can read (operations, downloads, installers started,
// message boxes and their answers). One file per run in the user's state
// folder, of which the newest are kept. Appending is safe from any thread;
// before a log is opened, and after it failed to open, lines go nowhere.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>

namespace vx {

inline constexpr std::size_t kRunLogsKept = 20;

class RunLog {
  public:
    RunLog() = default;
    ~RunLog();
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    // Opens path for appending (its folder is created) and writes the
    // opening line naming program. False when it cannot be written.
    bool Open(const std::string& path, const std::string& program);
    // Opens a new file in folder, named after the start time, the process
    // and program, and then removes the oldest run logs of the folder
    // beyond keep (only files named as run logs are touched).
    bool OpenNew(const std::string& folder, const std::string& program,
                 std::size_t keep = kRunLogsKept);
    // Writes the closing line and closes.
    void Close();

    bool IsOpen() const;
    std::string Path() const;

    // Appends one entry, stamped with the local time; the lines of a
    // multi-line text are indented below the first.
    void Write(const std::string& text);

  private:
    mutable std::mutex mutex_;
    std::ofstream out_;
    std::string path_;
    std::string program_;
};

// The process's run log. It is never destroyed, so that a worker thread
// that outlives main can still write (into nothing, once it is closed).
RunLog& ProcessRunLog();

// Closes the process's run log (with its closing line) when the scope of a
// program's main function ends.
class ProcessRunLogScope {
  public:
    ProcessRunLogScope() = default;
    ~ProcessRunLogScope() { ProcessRunLog().Close(); }
    ProcessRunLogScope(const ProcessRunLogScope&) = delete;
    ProcessRunLogScope& operator=(const ProcessRunLogScope&) = delete;
};
// Appends to the process's run log.
void LogRun(const std::string& text);

// The folder of the run logs: $XDG_STATE_HOME/vantorix/logs, else
// $HOME/.local/state/vantorix/logs; empty when neither is set.
std::string DefaultRunLogFolder();
// Whether a file name is that of a run log ("YYYYMMDD-HHMMSS-...log").
bool IsRunLogName(const std::string& name);
// Removes the oldest run logs of folder so that keep remain (the names
// begin with their start time, so name order is age order).
void PruneRunLogs(const std::string& folder, std::size_t keep);

// "1.5 s", "12 ms": a duration for the log.
std::string FormatDuration(std::int64_t milliseconds);

}  // namespace vx
