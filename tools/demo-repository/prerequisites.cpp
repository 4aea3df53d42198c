// Prerequisites: the two C++ runtime redistributables, .NET 2.0 and
// Windows Installer 3.1 ("/vantorix/files/VantorixPreRequisites/").

#include "components/component_names.h"
#include "platform/posix/pe_image.h"
#include "record_paths.h"
#include "repository.h"
#include "shell_script.h"
#include "standin_installer.h"
#include "version_stamp.h"

namespace vx::demo {

namespace {

// Describes a redistributable package whose files go below [WindowsFolder]Redist/<folder>/ and
// that carries an uninstall entry. PackageInstaller turns it into the installer text, given the
// local file of "/<fileName>" in the main tree.
std::string RedistInstaller(const Repository& repo, const std::string& fileName,
                            const std::string& code, const std::string& title,
                            const std::string& version, const std::string& folder) {
    StandinPackage p;
    p.productCode = code;
    p.productName = title;
    p.version = version;
    const std::string target = "[WindowsFolder]Redist/" + folder + "/";
    p.AddFile(target + "README.txt",
              title +
                  "\r\n\r\nThe C++ runtime libraries that the Vantorix runtime, the Python 2.6 "
                  "extensions and the camera drivers are built against. Installed once per "
                  "computer; removing it breaks the programs that use it.\r\n");
    // The manifest names the folder and version in key=value lines with CRLF endings, like the
    // README beside it.
    p.AddFile(target + "manifest.txt", "runtime=" + folder + "\r\nversion=" + version + "\r\n");
    p.AddProductUninstallEntry("Vantorix demo repository", target);
    return PackageInstaller({title + " (x86), setup program.",
                             "Switches: /q:a (quiet, all users); any switch is accepted."},
                            p, "", repo.LocalPath(Server::kMain, "/" + fileName));
}

// Same pattern as RedistInstaller, with a fixed product code, name and version, and three
// framework registry values added beside the two files.
std::string DotNetInstaller(const Repository& repo) {
    StandinPackage p;
    p.productCode = "{5A3F0C2B-91D4-4E66-B0C8-7D2E14A96F30}";
    p.productName = "Microsoft .NET Framework 2.0";
    p.version = "2.0.50727.42";
    const std::string target = "[WindowsFolder]Microsoft.NET/Framework/v2.0.50727/";
    p.AddFile(target + "README.txt",
              "The .NET Framework 2.0 runtime (version 2.0.50727.42).\r\n\r\nThe Trellon "
              "runtime controller and the Vantorix watchdog run on it.\r\n");
    p.AddFile(target + "version.txt", "2.0.50727.42\r\n");
    const std::string ndp = "HKLM\\SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v2.0.50727";
    // Only Install is given a type; Version and InstallPath are added without one.
    p.AddValue(ndp, "Install", "1", "REG_DWORD");
    p.AddValue(ndp, "Version", "2.0.50727.42");
    p.AddValue(ndp, "InstallPath", target);
    p.AddProductUninstallEntry("Vantorix demo repository", target);
    return PackageInstaller({".NET Framework 2.0 (x86), setup program."}, p, "",
                            repo.LocalPath(Server::kMain, "/dotnetfx"));
}

// Windows Installer 3.1: replaces the machine's Msi.dll by a newer one
// (carried behind the script) and registers the update.
std::string WindowsInstallerUpdate() {
    // The image only carries the version block of 3.1.4000.3959 and becomes the replacement DLL,
    // which the script below carries behind its text as the payload.
    const auto image =
        platform::posix::BuildPeImage(VersionBlock("3.1.4000.3959", "", "Windows Installer"), true);
    const std::string dll(image.begin(), image.end());

    std::string s = ScriptPrelude(
        {"Windows Installer 3.1 (KB893803 v2), update program.",
         "Replaces Msi.dll in the system folder by version 3.1.4000.3959 (carried behind",
         "this script) and registers the update. Switches are accepted and ignored."});
    s += PayloadOffsetLine();
    s += ResolveMachinePath("sys", "[SystemFolder]");
    // Copies payload_size bytes from payload_offset in the script's own file to a temporary name
    // and checks the copy's size. Only then is it moved over Msi.dll, so a short or failed extract
    // never replaces the old file. payload_offset, payload_size, sys and vxm must be set by the
    // lines added before this text.
    s += R"SH(tail -c +$payload_offset "$0" | head -c $payload_size > "$sys/Msi.dll.new" || exit 1
[ "$(wc -c < "$sys/Msi.dll.new")" -eq $payload_size ] || { rm -f "$sys/Msi.dll.new"; exit 1; }
mv -f "$sys/Msi.dll.new" "$sys/Msi.dll" || exit 1
key='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\KB893803v2'
"$vxm" reg add "$key" /v DisplayName /t REG_SZ /d 'Windows Installer 3.1 (KB893803)' /f >/dev/null || exit 1
"$vxm" reg add "$key" /v DisplayVersion /t REG_SZ /d '3.1.4000.3959' /f >/dev/null || exit 1
exit 0
)SH";
    return AttachPayload(s, dll);
}

}  // namespace

// Each file is written executable, with the filler appended after the installer text; the Windows
// Installer script reads its payload by offset and size, so filler after it never reaches the DLL.
void WritePrerequisites(const Repository& repo) {
    const RecordPage page = RecordPage::Prerequisites;
    repo.WriteFile(Server::kMain, RecordServerPath(page, names::kVc2005),
                   RedistInstaller(repo, "vc2005", "{7299052b-02a4-4627-81f2-1818da5d550d}",
                                   "MS VC++ 2005 SP1 Redistributable", "8.0.61001", "VC2005SP1") +
                       repo.Padding(names::kVc2005),
                   true);
    repo.WriteFile(Server::kMain, RecordServerPath(page, names::kVc2008),
                   RedistInstaller(repo, "vc2008", "{9A25302D-30C0-39D9-BD6F-21E6EC160475}",
                                   "MS VC++ 2008 SP1 Redistributable", "9.0.30729", "VC2008SP1") +
                       repo.Padding(names::kVc2008),
                   true);
    repo.WriteFile(Server::kMain, RecordServerPath(page, names::kDotNet2),
                   DotNetInstaller(repo) + repo.Padding(names::kDotNet2), true);
    repo.WriteFile(Server::kMain, RecordServerPath(page, names::kWindowsInstaller31),
                   WindowsInstallerUpdate() + repo.Padding(names::kWindowsInstaller31), true);
}

}  // namespace vx::demo
