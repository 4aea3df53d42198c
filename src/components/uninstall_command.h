#pragma once
// Splitting the "UninstallString" of an uninstall entry into the uninstaller
// and its argument text.
#include <string>

namespace vx {

struct UninstallCommand {
    std::string program;    // the uninstaller's path, without quotes
    std::string arguments;  // the argument text, unchanged
};

// The rule:
// - "PATH" ARGS: the program is the quoted text; the arguments are what
//   follows the closing quote, one blank after it skipped. A quote that is
//   never closed makes the command unusable.
// - PATH without quotes: when the whole text names an existing file, that
//   file without arguments; otherwise the text before the first blank is the
//   program and the rest the arguments.
// The program must exist as a file; otherwise the command is unusable and
// nothing may be started (a path with a blank would otherwise start a
// program that was never meant).
bool SplitUninstallCommand(const std::string& command, UninstallCommand* result);

}  // namespace vx
