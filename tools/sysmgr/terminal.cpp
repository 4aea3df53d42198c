/*
 * Handles the terminal side of interactive commands: a SIGINT handler that only bumps a shared
 * atomic counter, a line reader that polls standard input in short slices so it can notice that
 * counter change, a guard that turns echo off for hidden input, and a width query. Callers take
 * InterruptCatcher::Count() before waiting and pass it to ReadTerminalLine, which returns
 * Interrupted as soon as the count differs.
 */
#include "terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <optional>

namespace vx::sysmgr {

namespace {

// The poll timeout for each loop pass, so an interrupt is noticed within about this many
// milliseconds.
constexpr int kWaitSliceMs = 50;

std::atomic<int> gInterrupts{0};
// The counter is touched from a signal handler, so it must be lock-free there.
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnInterrupt(int) {
    gInterrupts.fetch_add(1, std::memory_order_relaxed);
}

// The single slot for the replaced SIGINT handling, which the destructor restores; a second live
// catcher would overwrite it.
struct sigaction gPrevious {};

// Echo off for the life of the object, when standard input is a terminal.
class EchoOff {
  public:
    EchoOff() {
        // When standard input is not a terminal, tcgetattr fails, active_ stays false and the
        // destructor restores nothing.
        if (tcgetattr(STDIN_FILENO, &saved_) == 0) {
            termios quiet = saved_;
            quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
            active_ = tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
        }
    }
    ~EchoOff() {
        if (active_) {
            tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
        }
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

  private:
    termios saved_{};
    bool active_ = false;
};

}  // namespace

InterruptCatcher::InterruptCatcher() {
    struct sigaction action {};
    action.sa_handler = &OnInterrupt;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by Ctrl+C resume rather than fail with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &gPrevious);
}

InterruptCatcher::~InterruptCatcher() {
    sigaction(SIGINT, &gPrevious, nullptr);
}

int InterruptCatcher::Count() {
    return gInterrupts.load(std::memory_order_relaxed);
}

LineRead ReadTerminalLine(const std::string& prompt, std::string* line, bool echo,
                          int interruptsBefore) {
    line->clear();
    // Echo goes off before the prompt shows, so nothing typed after it is seen.
    std::optional<EchoOff> quiet;
    if (!echo) {
        quiet.emplace();
    }
    (void)!::write(STDERR_FILENO, prompt.data(), prompt.size());
    LineRead result = LineRead::End;
    for (;;) {
        if (InterruptCatcher::Count() != interruptsBefore) {
            result = LineRead::Interrupted;
            break;
        }
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (::poll(&input, 1, kWaitSliceMs) <= 0) {
            continue;  // nothing yet, or a signal
        }
        char c = 0;
        const ssize_t got = ::read(STDIN_FILENO, &c, 1);
        if (got < 0) {
            continue;
        }
        // At end of input, a partial line without a newline still counts as Line; only an empty
        // read gives End.
        if (got == 0) {
            result = line->empty() ? LineRead::End : LineRead::Line;
            break;
        }
        if (c == '\n') {
            result = LineRead::Line;
            break;
        }
        // Carriage returns are dropped, so a line ended with CR LF keeps no trailing return.
        if (c != '\r') {
            *line += c;
        }
    }
    // Echo comes back before the newline is written, since the Enter the user typed was not shown.
    if (!echo) {
        quiet.reset();
        (void)!::write(STDERR_FILENO, "\n", 1);
    }
    return result;
}

int TerminalWidth() {
    winsize size{};
    // Asks about standard error, where prompts go; a zero column count is treated as unknown.
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return 80;
}

}  // namespace vx::sysmgr
