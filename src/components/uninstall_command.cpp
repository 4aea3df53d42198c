/*
 * Splits an uninstall command line into the program and its argument text and accepts the split
 * only when the program names an existing file; on any failure *result is left unchanged.
 */
#include "components/uninstall_command.h"

#include "platform/files.h"

namespace vx {

namespace {

bool IsFile(const std::string& path) {
    return !path.empty() && platform::PathExists(path) && !platform::IsDirectory(path);
}

// Only blanks and tabs are stripped; an all-blank text becomes empty.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

bool SplitUninstallCommand(const std::string& command, UninstallCommand* result) {
    const std::string text = Trim(command);
    UninstallCommand split;
    // Example: "C:/Apps/x/unins.exe" /S in quotes gives the program C:/Apps/x/unins.exe and the
    // arguments /S; with two blanks after the quote the arguments keep one leading blank.
    if (!text.empty() && text.front() == '"') {
        const auto close = text.find('"', 1);
        if (close == std::string::npos) {
            return false;
        }
        split.program = text.substr(1, close - 1);
        std::size_t rest = close + 1;
        if (rest < text.size() && text[rest] == ' ') {
            ++rest;
        }
        split.arguments = text.substr(rest);
    } else if (IsFile(text)) {
        split.program = text;
    } else {
        const auto blank = text.find(' ');
        split.program = text.substr(0, blank);
        if (blank != std::string::npos) {
            split.arguments = text.substr(blank + 1);
        }
    }
    // An empty command reaches here with program "" and is rejected.
    if (!IsFile(split.program)) {
        return false;
    }
    *result = split;
    return true;
}

}  // namespace vx
