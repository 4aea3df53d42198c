/*
 * Starts programs through the spawn helper and waits for them, polling every 10 ms up to a timeout
 * or blocking without one, and caches the exit code once collected. SplitCommandLine parses
 * argument text with quote and backslash rules, and SpawnWait and SpawnWaitCommandLine feed its
 * result to Process::Start. EnumProcesses and GetModuleFileName read executable paths from /proc.
 */
#include "platform/process.h"

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/posix/process_start.h"

namespace vx::platform {

namespace {

constexpr int kPollMs = 10;

// A signal death maps to 128 plus the signal number, so SIGKILL (9) gives 137; any other status
// gives -1.
int ExitCodeOf(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        return 128 + WTERMSIG(status);
    }
    return -1;
}

// Arguments are joined with single blanks and no quoting, and SplitCommandLine parses the text
// again.
std::string Join(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) {
        if (!text.empty()) {
            text += ' ';
        }
        text += arg;
    }
    return text;
}

}  // namespace

// Blanks and tabs outside quotes separate arguments; quotes toggle quoting and are dropped, so ""
// gives an empty argument, and a backslash run is literal unless a quote follows it.
std::vector<std::string> SplitCommandLine(const std::string& text) {
    std::vector<std::string> args;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (true) {
        while (i < n && (text[i] == ' ' || text[i] == '\t')) {
            ++i;
        }
        if (i >= n) {
            break;
        }
        std::string arg;
        bool quoted = false;
        while (i < n) {
            const char c = text[i];
            if (!quoted && (c == ' ' || c == '\t')) {
                break;
            }
            if (c == '\\') {
                std::size_t slashes = 0;
                while (i < n && text[i] == '\\') {
                    ++slashes;
                    ++i;
                }
                // For a\\"b c" the two backslashes give one, the quote is left for the next pass,
                // which starts quoting, so the argument is a\b c.
                if (i < n && text[i] == '"') {
                    // 2n backslashes and a quote: n backslashes, the quote
                    // toggles; 2n+1: n backslashes and a literal quote.
                    arg.append(slashes / 2, '\\');
                    if (slashes % 2 == 1) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(slashes, '\\');
                }
                continue;
            }
            if (c == '"') {
                if (quoted && i + 1 < n && text[i + 1] == '"') {
                    arg += '"';  // "" inside quotes: a literal quote
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            arg += c;
            ++i;
        }
        args.push_back(arg);
    }
    return args;
}

Process::Process(StartToken, int pid) : pid_(pid) {}

Process::~Process() {
    // Without a collected status the child is reaped by a background thread, so dropping the
    // object leaves no zombie.
    if (!ended_) {
        posix::ReapWhenEnded(pid_);  // the program keeps running
    }
}

std::unique_ptr<Process> Process::Start(const std::string& program,
                                        const std::vector<std::string>& args,
                                        const std::string& workingFolder) {
    const int pid = posix::StartProgram(program, args, workingFolder, false, nullptr);
    if (pid <= 0) {
        return nullptr;
    }
    return std::make_unique<Process>(StartToken{}, pid);
}

bool Process::Wait(int timeoutMs, int* exitCode) {
    if (!ended_) {
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
        for (;;) {
            int status = 0;
            const pid_t done = waitpid(pid_, &status, timeoutMs < 0 ? 0 : WNOHANG);
            if (done == pid_) {
                ended_ = true;
                exitCode_ = ExitCodeOf(status);
                break;
            }
            if (done < 0 && errno != EINTR) {
                ended_ = true;  // not our child any more
                exitCode_ = -1;
                break;
            }
            if (timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            // Sleeps only after a poll that found the child running; an interrupted wait retries
            // at once.
            if (done == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            }
        }
    }
    // After the first collection the cached code answers, since a reaped pid cannot be waited for
    // again.
    if (exitCode != nullptr) {
        *exitCode = exitCode_;
    }
    return true;
}

int Process::Id() const {
    return pid_;
}

int SpawnWait(const std::string& program, const std::vector<std::string>& args) {
    return SpawnWaitCommandLine(program, Join(args));
}

int SpawnWaitCommandLine(const std::string& program, const std::string& argumentText) {
    auto process = Process::Start(program, SplitCommandLine(argumentText));
    int exitCode = -1;
    if (!process || !process->Wait(-1, &exitCode)) {
        return -1;
    }
    return exitCode;
}

bool EnumProcesses(std::vector<ProcessEntry>* processes) {
    processes->clear();
    DIR* proc = opendir("/proc");
    if (proc == nullptr) {
        return false;
    }
    while (const dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        // Only entries whose whole name is a positive decimal number are processes.
        if (pid <= 0 || end == nullptr || *end != '\0') {
            continue;
        }
        const std::string link = std::string("/proc/") + entry->d_name + "/exe";
        char target[4096];
        // readlink does not terminate the text, so its length is used; a longer target is cut at
        // 4095 bytes.
        const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
        if (length <= 0) {
            continue;  // cannot be opened (kernel threads, other users)
        }
        std::string path(target, static_cast<std::size_t>(length));
        const std::string deleted = " (deleted)";
        if (path.size() > deleted.size() &&
            path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0) {
            path.resize(path.size() - deleted.size());
        }
        // The name is the last path part; without a slash rfind gives npos, and npos + 1 wraps to
        // 0, the whole path.
        processes->push_back({static_cast<int>(pid), path.substr(path.rfind('/') + 1)});
    }
    closedir(proc);
    return true;
}

std::string GetModuleFileName() {
    char target[4096];
    const ssize_t length = readlink("/proc/self/exe", target, sizeof target - 1);
    // Empty when the link cannot be read.
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace vx::platform
