/*
 * Emulates ShellExecute and shell links on POSIX. ShellExecute starts a regular file directly when
 * it has a Windows program extension or is an executable ELF image or script, and hands an address
 * or any other document to the desktop opener. Children start detached and are reaped in the
 * background, and start errors map to ShellExecute's numeric results. Shell links are written as
 * desktop entry files that also keep the caller's target, arguments and folder in extra keys,
 * which ReadShellLink reads back.
 */
#include "platform/shell.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/paths.h"
#include "platform/pending_file.h"
#include "platform/posix/process_start.h"
#include "platform/posix/text.h"
#include "platform/process.h"

namespace vx::platform {

namespace {

// ShellExecute's results.
constexpr int kStarted = 42;
constexpr int kOutOfResources = 0;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kBadFormat = 11;
constexpr int kNoAssociation = 31;

// https:x and svn+ssh:x count as addresses; C:\x does not (a one-letter scheme), nor does 1a:x,
// because the first character must be a letter.
bool IsAddress(const std::string& file) {
    // "scheme:" with a scheme of two or more letters (one letter is a drive).
    const auto colon = file.find(':');
    if (colon == std::string::npos || colon < 2) {
        return false;
    }
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = file[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Only a dot after the last slash counts, so dir.exe/tool has no extension; case is ignored, so
// SETUP.EXE counts.
bool HasProgramExtension(const std::string& path) {
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return false;
    }
    const std::string ext = posix::ToLower(path.substr(dot));
    return ext == ".exe" || ext == ".com" || ext == ".bat" || ext == ".cmd";
}

// A Linux program: executable, and an ELF image or a script.
bool IsLinuxProgram(const std::string& path) {
    if (access(path.c_str(), X_OK) != 0) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    // Zero-filled, so a file shorter than 4 bytes fails both checks instead of comparing unset
    // bytes.
    char magic[4] = {0, 0, 0, 0};
    in.read(magic, 4);
    return (magic[0] == 0x7F && magic[1] == 'E' && magic[2] == 'L' && magic[3] == 'F') ||
           (magic[0] == '#' && magic[1] == '!');
}

int ResultOfStartError(int error) {
    switch (error) {
        case ENOENT:
            return kFileNotFound;
        case ENOTDIR:
            return kPathNotFound;
        case EACCES:
        case EPERM:
            return kAccessDenied;
        case ENOEXEC:
            return kBadFormat;
        default:
            // Any error not listed here becomes kOutOfResources.
            return kOutOfResources;
    }
}

// Reaping in the background keeps the finished child from remaining as a zombie. A pid of 0 or
// less means the start failed, and error is mapped to a result.
int StartDetached(const std::string& program, const std::vector<std::string>& args,
                  const std::string& workingFolder) {
    int error = 0;
    const int pid = posix::StartProgram(program, args, workingFolder, true, &error);
    if (pid <= 0) {
        return ResultOfStartError(error);
    }
    posix::ReapWhenEnded(pid);
    return kStarted;
}

// The desktop's opener: VANTORIX_SHELL_OPEN, else xdg-open on PATH.
std::string Opener() {
    const char* configured = std::getenv("VANTORIX_SHELL_OPEN");
    if (configured != nullptr && *configured != '\0') {
        // A configured opener that is not executable gives no opener at all, and PATH is then not
        // searched.
        return access(configured, X_OK) == 0 ? configured : "";
    }
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty PATH entry stands for the current folder.
        const std::string candidate = (folder.empty() ? "." : folder) + "/xdg-open";
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

// Wraps the text in double quotes and puts a backslash before each quote, backquote, dollar and
// backslash, so a"b becomes "a\"b".
std::string QuoteExec(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

// A line break would end a desktop entry line early and start a new key, so CreateShellLink
// refuses such input.
bool HasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

int ShellExecute(const std::string& verb, const std::string& file, const std::string& parameters,
                 const std::string& workingFolder, int showCommand) {
    (void)showCommand;  // windows of Linux programs are shown as they choose
    // Only an empty verb or open, in any letter case, is handled.
    if (!verb.empty() && !posix::EqualsNoCase(verb, "open")) {
        return kNoAssociation;
    }
    if (file.empty()) {
        return kFileNotFound;
    }
    const std::string folder = NativePath(workingFolder);
    // Addresses are passed to the opener as given, without path conversion.
    if (IsAddress(file)) {
        const std::string opener = Opener();
        return opener.empty() ? kNoAssociation : StartDetached(opener, {file}, folder);
    }
    std::string path = NativePath(file);
    // A relative file is resolved against the working folder, when one is given, rather than the
    // process's current folder.
    if (path[0] != '/' && !folder.empty()) {
        path = folder + "/" + path;
    }
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    struct stat info {};
    // Tells a missing file apart from a missing folder: for /x/y/z it checks /x/y. A file directly
    // under the root has its slash at 0, and its parent counts as existing.
    if (stat(path.c_str(), &info) != 0) {
        const auto slash = path.rfind('/');
        const std::string parent = slash == std::string::npos ? "." : path.substr(0, slash);
        struct stat parentInfo {};
        const bool parentExists =
            slash == 0 || (stat(parent.c_str(), &parentInfo) == 0 && S_ISDIR(parentInfo.st_mode));
        return parentExists ? kFileNotFound : kPathNotFound;
    }
    // The working folder is checked only after the file is found, so a missing file is reported
    // first.
    if (!folder.empty()) {
        struct stat folderInfo {};
        if (stat(folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode)) {
            return kPathNotFound;
        }
    }
    // Parameters are split into arguments only for programs; documents are opened without them.
    if (S_ISREG(info.st_mode) && (HasProgramExtension(path) || IsLinuxProgram(path))) {
        return StartDetached(path, SplitCommandLine(parameters), folder);
    }
    const std::string opener = Opener();
    if (opener.empty()) {
        return kNoAssociation;
    }
    return StartDetached(opener, {path}, folder);
}

// The entry's name is the file name without a .lnk suffix in any case, so Tool.LNK is named Tool;
// a file called just .lnk keeps its name, because the length must be more than 4.
bool CreateShellLink(const std::string& linkPath, const std::string& target,
                     const std::string& arguments, const std::string& workingFolder) {
    if (linkPath.empty() || target.empty() || HasLineBreak(target) || HasLineBreak(arguments) ||
        HasLineBreak(workingFolder)) {
        return false;
    }
    const std::string path = NativePath(linkPath);
    std::string name = path.substr(path.rfind('/') + 1);
    if (name.size() > 4 && posix::EqualsNoCase(name.substr(name.size() - 4), ".lnk")) {
        name.resize(name.size() - 4);
    }
    const std::string nativeTarget = NativePath(target);
    // Written whole under a temporary name and renamed: a link file is never
    // seen half-written, and a symbolic link in its place is replaced.
    std::ostringstream out;
    // The extra keys keep the caller's own strings, so ReadShellLink returns them unchanged and
    // not in converted native form.
    out << "[Desktop Entry]\n"
        << "Type=Application\n"
        << "Name=" << name << "\n"
        << "Exec=" << QuoteExec(nativeTarget) << (arguments.empty() ? "" : " ") << arguments << "\n"
        << "Path=" << NativePath(workingFolder) << "\n"
        << "X-Vantorix-Target=" << target << "\n"
        << "X-Vantorix-Arguments=" << arguments << "\n"
        << "X-Vantorix-WorkingFolder=" << workingFolder << "\n";
    return WriteWholeFile(path, out.str());
}

// Only key=value lines after the [Desktop Entry] header count, and only the three extra keys
// CreateShellLink writes are read; a later copy of a key overwrites an earlier one. A file without
// the header or the target key is rejected, and *link is set only on success.
bool ReadShellLink(const std::string& linkPath, ShellLink* link) {
    std::ifstream in(NativePath(linkPath), std::ios::binary);
    if (!in) {
        return false;
    }
    ShellLink result;
    bool isEntry = false;
    bool hasTarget = false;
    std::string line;
    while (std::getline(in, line)) {
        // Lines ending in CRLF are read the same as lines ending in LF.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line == "[Desktop Entry]") {
            isEntry = true;
            continue;
        }
        const auto equals = line.find('=');
        if (!isEntry || equals == std::string::npos) {
            continue;
        }
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "X-Vantorix-Target") {
            result.target = value;
            hasTarget = true;
        } else if (key == "X-Vantorix-Arguments") {
            result.arguments = value;
        } else if (key == "X-Vantorix-WorkingFolder") {
            result.workingFolder = value;
        }
    }
    if (!isEntry || !hasTarget) {
        return false;
    }
    *link = result;
    return true;
}

}  // namespace vx::platform
