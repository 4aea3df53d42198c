/*
 * Points the VANTORIX_SHELL_OPEN variable at a script while the object lives, and puts back the
 * earlier value or removes the variable afterwards. In Recording mode the script appends its first
 * argument and its working folder to opened.log. Opened polls that log, so a test can wait for
 * opens made by other processes.
 */
#include "support/shell_opener.h"

#include <sys/stat.h>

#include <cstdlib>
#include <sstream>

#include "platform/system.h"
#include "support/temp_machine.h"

namespace vx::test {

ShellOpener::ShellOpener(const std::string& folder, Mode mode) : log_(folder + "/opened.log") {
    if (const char* old = std::getenv("VANTORIX_SHELL_OPEN")) {
        old_ = old;
        hadOld_ = true;
    }
    // Only Recording writes the script; no-opener.sh is never created, so launching it fails.
    const std::string script = folder + (mode == Recording ? "/opener.sh" : "/no-opener.sh");
    if (mode == Recording) {
        WriteFile(script, "#!/bin/sh\necho \"$1|$(pwd)\" >> \"" + log_ + "\"\n");
        ::chmod(script.c_str(), 0755);
    }
    // A missing opener program: the shell finds no associated program.
    ::setenv("VANTORIX_SHELL_OPEN", script.c_str(), 1);
}

ShellOpener::~ShellOpener() {
    if (hadOld_) {
        ::setenv("VANTORIX_SHELL_OPEN", old_.c_str(), 1);
    } else {
        ::unsetenv("VANTORIX_SHELL_OPEN");
    }
}

// It tries up to 500 times, 10 ms apart. It returns the last lines read even when there are fewer
// than count, and it returns after the first read when count is 0.
std::vector<std::string> ShellOpener::Opened(std::size_t count) const {
    std::vector<std::string> lines;
    for (int i = 0; i < 500; ++i) {
        lines.clear();
        std::istringstream in(ReadFile(log_));
        std::string line;
        while (std::getline(in, line)) {
            lines.push_back(line);
        }
        if (lines.size() >= count) {
            break;
        }
        platform::Sleep(10);
    }
    return lines;
}

}  // namespace vx::test
