#pragma once
// The terminal of the command line: Ctrl+C while a download runs, answers
// read line by line (a password without echo), and the width of a line.
#include <string>

namespace vx::sysmgr {

// Catches SIGINT while it lives and counts it; the previous handling comes
// back when it goes. Only one lives at a time.
class InterruptCatcher {
  public:
    InterruptCatcher();
    ~InterruptCatcher();
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;

    // The interrupts caught since the process began.
    static int Count();
};

enum class LineRead { Line, End, Interrupted };

// Writes prompt to standard error and reads one line of standard input
// (without its end). Interrupted when an
// interrupt arrives while it waits (InterruptCatcher::Count() passes
// interruptsBefore); End at the end of input. Without echo the typed
// characters are not shown, and the line ends on the terminal after it.
LineRead ReadTerminalLine(const std::string& prompt, std::string* line, bool echo,
                          int interruptsBefore);

// The columns of the terminal on standard error; 80 when unknown.
int TerminalWidth();

}  // namespace vx::sysmgr
