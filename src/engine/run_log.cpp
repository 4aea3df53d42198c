/*
 * Keeps a plain-text log of one run. Open appends to a file under the mutex and writes an opening
 * line, Write stamps each entry with the local time, writes it and flushes it, and Close writes an
 * ending line before closing. OpenNew names a fresh file after the start time, the process id and
 * the program, then prunes the folder's older run logs. IsRunLogName decides which files pruning
 * may touch. ProcessRunLog hands out one process-wide instance that is never destroyed.
 */
#include "engine/run_log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "platform/system.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

std::string Stamp() {
    const platform::LocalTime t = platform::GetLocalTime();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second, t.milliseconds);
    return text;
}

// The first 15 characters are eight digits, a dash and six digits, which is exactly what
// IsRunLogName checks. Names therefore sort by start time, down to the millisecond.
std::string FileNameStamp() {
    const platform::LocalTime t = platform::GetLocalTime();
    char text[40];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d-%03d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second, t.milliseconds);
    return text;
}

// Keeps a program name fit for a file name.
std::string FileNamePart(const std::string& text) {
    std::string part;
    for (const char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        // Any character that is not an ASCII letter, a digit, '-' or '_' becomes '_', so "my
        // app.exe" gives "my_app_exe".
        part += plain ? c : '_';
    }
    return part.substr(0, 40);
}

}  // namespace

RunLog::~RunLog() {
    Close();
}

bool RunLog::Open(const std::string& path, const std::string& program) {
    // Reopening first closes the current file, so that file still gets its ending line.
    Close();
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        // A failure here is ignored; it shows up as the open below failing.
        fs::create_directories(parent, ec);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        out_.open(path, std::ios::out | std::ios::app | std::ios::binary);
        if (!out_) {
            // Replacing the stream clears its failed state, so IsOpen stays false and Write drops
            // its lines.
            out_ = std::ofstream();
            return false;
        }
        path_ = path;
        program_ = program;
    }
    // Called outside the lock because Write takes the same non-recursive mutex and would deadlock
    // inside it.
    Write(program + " started (process " + std::to_string(::getpid()) + ")");
    // A first write that fails makes the stream bad, so Open then reports false.
    return IsOpen();
}

bool RunLog::OpenNew(const std::string& folder, const std::string& program, std::size_t keep) {
    if (folder.empty()) {
        return false;
    }
    const std::string name =
        FileNameStamp() + "-" + std::to_string(::getpid()) + "-" + FileNamePart(program) + ".log";
    if (!Open((fs::path(folder) / name).string(), program)) {
        return false;
    }
    // Pruning runs after the new file exists, so that file is among the keep newest ones.
    PruneRunLogs(folder, keep);
    return true;
}

void RunLog::Close() {
    if (!IsOpen()) {
        return;
    }
    // This runs before the lock for the same reason: Write locks the mutex itself.
    Write(program_ + " ended");
    std::lock_guard<std::mutex> lock(mutex_);
    out_.close();
    path_.clear();
}

bool RunLog::IsOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return out_.is_open() && out_.good();
}

std::string RunLog::Path() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return path_;
}

void RunLog::Write(const std::string& text) {
    std::string entry = Stamp() + "  ";
    for (const char c : text) {
        if (c == '\r') {
            continue;
        }
        entry += c;
        if (c == '\n') {
            // Each line after a newline is indented by this fixed run of spaces, so continuation
            // lines stand apart from the stamps.
            entry += "                           ";
        }
    }
    // Trailing spaces and newlines are trimmed so that a text ending in '\n' does not leave an
    // indented empty line. Exactly one newline is then added.
    while (!entry.empty() && (entry.back() == ' ' || entry.back() == '\n')) {
        entry.pop_back();
    }
    entry += '\n';
    std::lock_guard<std::mutex> lock(mutex_);
    // Before Open, and after Close or a failed open, the entry is built and then dropped.
    if (!out_.is_open()) {
        return;
    }
    // One write and a flush per entry: a run that ends abruptly keeps what
    // it logged.
    out_.write(entry.data(), static_cast<std::streamsize>(entry.size()));
    out_.flush();
}

RunLog& ProcessRunLog() {
    // Built in static storage and never destroyed (no destructor runs at
    // exit while a detached worker may still write).
    alignas(RunLog) static unsigned char storage[sizeof(RunLog)];
    // The function-local static is initialised once, even when several threads call this at the
    // same time.
    static RunLog* const log = ::new (storage) RunLog();
    return *log;
}

void LogRun(const std::string& text) {
    ProcessRunLog().Write(text);
}

std::string DefaultRunLogFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // Only an absolute XDG_STATE_HOME counts; a relative one is ignored.
    if (state != nullptr && state[0] == '/') {
        return std::string(state) + "/vantorix/logs";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.local/state/vantorix/logs";
    }
    // An empty result makes OpenNew return false, so no log is written.
    return {};
}

bool IsRunLogName(const std::string& name) {
    if (name.size() < 20 || name.compare(name.size() - 4, 4, ".log") != 0) {
        return false;
    }
    for (std::size_t i = 0; i < 15; ++i) {
        const bool digit = name[i] >= '0' && name[i] <= '9';
        // Position 8 must be the dash; the other 14 positions must be digits.
        if (i == 8 ? name[i] != '-' : !digit) {
            return false;
        }
    }
    return true;
}

void PruneRunLogs(const std::string& folder, std::size_t keep) {
    std::error_code ec;
    std::vector<fs::path> logs;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Regular files only; a link is never followed out of the folder.
        if (it->is_regular_file(ec) && !it->is_symlink(ec) &&
            IsRunLogName(it->path().filename().string())) {
            logs.push_back(it->path());
        }
    }
    if (logs.size() <= keep) {
        return;
    }
    // All paths share one folder, so sorting them orders the files by their start-time stamp,
    // oldest first.
    std::sort(logs.begin(), logs.end());
    // The first size minus keep entries are removed. For example, 23 logs with keep 20 remove the
    // 3 oldest.
    for (std::size_t i = 0; i + keep < logs.size(); ++i) {
        // A file that cannot be removed is skipped silently.
        fs::remove(logs[i], ec);
    }
}

std::string FormatDuration(std::int64_t milliseconds) {
    char text[32];
    // For example, 999 gives "999 ms", and 1500 gives "1.5 s".
    if (milliseconds < 1000) {
        std::snprintf(text, sizeof text, "%lld ms", static_cast<long long>(milliseconds));
    } else {
        std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(milliseconds) / 1000.0);
    }
    return text;
}

}  // namespace vx
