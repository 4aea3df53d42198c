#include "standin_installer.h"

#include <set>

#include "shell_script.h"

namespace vx::demo {

std::string PackageInstaller(const std::vector<std::string>& about, const StandinPackage& package,
                             const std::string& afterInstall, const std::string& scratchBase) {
    // An empty element becomes a bare "#" line in the prelude, separating the caller's lines from
    // the generated ones.
    std::vector<std::string> header = about;
    header.push_back("");
    header.push_back("Stand-in setup program: the package \"" + package.productName + "\" (" +
                     package.productCode + ")");
    header.push_back("is appended to this script; it is applied with the machine's msiexec.");
    std::string script = ScriptPrelude(header);
    script += PayloadOffsetLine();
    script += ResolveMachinePath("tmp", "[TempFolder]");
    script += ResolveMachinePath("msiexec", "[SystemFolder]msiexec");
    // $$ gives each run its own temp name, and the wc -c check catches a truncated extraction
    // before msiexec sees it.
    script += R"SH(package="$tmp/vxsetup-$$.msi"
tail -c +$payload_offset "$0" | head -c $payload_size > "$package" || { rm -f "$package"; exit 1; }
[ "$(wc -c < "$package")" -eq $payload_size ] || { rm -f "$package"; exit 1; }
"$msiexec" /i "$package" /passive
rc=$?
rm -f "$package"
if [ $rc -ne 0 ]; then
  echo "setup: the installation of the package failed (msiexec exit code $rc)" >&2
  exit $rc
fi
)SH";
    // Reached only when msiexec returned 0, because a failure exits above with msiexec's code.
    script += afterInstall;
    script += "exit 0\n";
    return AttachPayload(script, PackageBytes(package, scratchBase));
}

namespace {

// Parent folders of the files, deepest first.
std::vector<std::string> FoldersOf(const std::vector<ScriptFile>& files) {
    std::set<std::string> folders;
    for (const auto& f : files) {
        std::string path = f.path;
        // For "a/b/c.txt" this inserts "a/b", then "a"; the file's own name is never inserted.
        for (auto at = path.rfind('/'); at != std::string::npos; at = path.rfind('/')) {
            path.resize(at);
            folders.insert(path);
        }
    }
    // Reverse string order puts "a/b" before "a", because a prefix sorts ahead of its extensions,
    // so every folder comes before its parent.
    std::vector<std::string> ordered(folders.rbegin(), folders.rend());
    return ordered;
}

// "vxmachine reg add" of one REG_SZ value of the key in $key; data is a
// shell word (quoted text or a double-quoted expression).
std::string RegAdd(const std::string& name, const std::string& data) {
    return "\"$vxm\" reg add \"$key\" /v " + ShellQuote(name) + " /t REG_SZ /d " + data +
           " /f >/dev/null || exit 1\n";
}

}  // namespace

std::string ScriptedInstaller(const ScriptedInstall& in) {
    std::string s = ScriptPrelude(in.about);
    s += in.findFolder;
    s += "mkdir -p \"$dir\" || exit 1\n";
    s += "log=\"$dir/" + in.logName + "\"\n";
    // Creates or empties the log before anything is recorded in it.
    s += ": > \"$log\" || exit 1\n";
    s += R"SH(put() {
  mkdir -p "$(dirname "$1")" && printf '%s' "$2" > "$1" || exit 1
  printf 'File: %s\n' "$1" >> "$log"
}
)SH";
    // Folders are logged (deepest first) only when the installation creates them.
    for (const auto& folder : FoldersOf(in.files)) {
        // The test runs at install time, before put creates the folder, so folders that already
        // existed are not logged and survive the uninstall.
        s += "[ -d \"$dir/" + folder + "\" ] || printf 'Folder: %s\\n' \"$dir/" + folder +
             "\" >> \"$log\"\n";
    }
    if (in.removeFolder) {
        // $dir is logged after its subfolders, so it is removed last, and only if it is empty,
        // since rmdir refuses otherwise.
        s += "printf 'Folder: %s\\n' \"$dir\" >> \"$log\"\n";
    }
    for (const auto& f : in.files) {
        s += "put \"$dir/" + f.path + "\" " + ShellQuote(f.content) + "\n";
        if (f.executable) {
            s += "chmod +x \"$dir/" + f.path + "\"\n";
        }
    }
    // The uninstaller file is not logged as a File: entry; it deletes itself through "$0".
    s += "printf '%s' " + ShellQuote(LogUninstallerScript()) + " > \"$dir/" + in.uninstallerName +
         "\" || exit 1\n";
    s += "chmod +x \"$dir/" + in.uninstallerName + "\"\n";
    s += "key=" + ShellQuote(std::string(kUninstallRoot) + in.uninstallKey) + "\n";
    s += RegAdd("DisplayName", ShellQuote(in.displayName));
    s += RegAdd("DisplayVersion", ShellQuote(in.displayVersion));
    s += RegAdd("Publisher", ShellQuote(in.publisher));
    s += RegAdd("InstallLocation", "\"$dir\"");
    if (in.uninstallerTakesLog) {
        // The escaped quotes make the stored value "DIR/UNINSTALLER" -u "DIR/LOG" with real quote
        // marks, with $dir and $log expanded when the installer runs.
        s += RegAdd("UninstallString",
                    "\"\\\"$dir/" + in.uninstallerName + "\\\" -u \\\"$log\\\"\"");
    } else {
        s += RegAdd("UninstallString", "\"\\\"$dir/" + in.uninstallerName + "\\\"\"");
    }
    // The key is logged only after all its values were added, so a failed reg add leaves no Key:
    // line.
    s += "printf 'Key: %s\\n' \"$key\" >> \"$log\"\n";
    s += "exit 0\n";
    return s;
}

}  // namespace vx::demo
