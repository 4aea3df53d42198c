/*
 * Writes timestamped lines, either appended to a file or sent to standard error. A mutex
 * serialises the writes so handler threads of both servers can share one log. Only a file the log
 * opened itself is closed.
 */
#include "request_log.h"

#include <ctime>
#include <stdexcept>

namespace vx::demo {

RequestLog::RequestLog(const std::string& path) {
    if (path.empty()) {
        file_ = stderr;
        return;
    }
    file_ = std::fopen(path.c_str(), "a");
    if (file_ == nullptr) {
        throw std::runtime_error("cannot open the log " + path);
    }
    own_ = true;
}

RequestLog::~RequestLog() {
    if (own_) {
        std::fclose(file_);
    }
}

void RequestLog::Write(const std::string& line) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // "HH:MM:SS" needs 9 bytes with its terminator. The time is taken before locking, so waiting
    // for the lock does not change the stamp.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", &tm);
    std::lock_guard lock(mutex_);
    std::fprintf(file_, "%s %s\n", stamp, line.c_str());
    // Flushed after every line, so the log can be read while the server runs.
    std::fflush(file_);
}

}  // namespace vx::demo
