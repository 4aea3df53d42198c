// The upgrade-information file with the release notes and the newer
// installer it announces (a copy of the wizard with version 9.3.0.540).
#include <string>

#include "repository.h"
#include "rtf_document.h"
#include "server_paths.h"
#include "version_stamp.h"

namespace vx::demo {

namespace {

// These are the version and private build stamped into the copied installer and written into the
// upgrade info.
constexpr const char* kNewerVersion = "9.3.0.540";
constexpr const char* kNewerPrivateBuild = "121015";
constexpr const char* kNewerInstaller = "VantorixGlimroxSDK_9_3_0_540_Installer_121015.exe";
constexpr const char* kReleaseNotes = "540ReleaseNotesGlimroxSDK.rtf";

// The **...** spans are written bold by RtfDocument::Paragraph.
std::string ReleaseNotes() {
    RtfDocument doc;
    doc.Title("Vantorix Glimrox SDK 9.3.0.540 Installer")
        .Paragraph(
            "A newer installer of the Vantorix 9.3 release. It installs the same "
            "components as **9.3.0.526** and adds the fixes below.")
        .Heading("Changes")
        .Bullets({"The modules page recognises the active Korvlib build after a copy with "
                  "preserved file times.",
                  "Downloads resume the progress display after a slow server.",
                  "The tutorials page lists tutorials of every category."})
        .Heading("How to switch")
        .Paragraph(
            "Press **Download**: the installer goes into _VantorixInstallers beside this "
            "one. Then pick it in \"Select Installer Version\" on the Home page.");
    return doc.Text();
}

}  // namespace

void WriteUpgradeInfo(const Repository& repo) {
    const RepositoryOptions& o = repo.options();
    // With no installer in the options, the program's own executable is copied, so the announced
    // newer installer is a restamped copy of the running program.
    const std::string installer = o.installer.empty() ? OwnExecutable() : o.installer;
    // PrepareFile gives the local path of the server file; WriteStampedCopy writes the stamped
    // copy there.
    WriteStampedCopy(
        installer,
        repo.PrepareFile(Server::kMain, std::string(paths::kNewerInstaller) + kNewerInstaller),
        kNewerVersion, kNewerPrivateBuild, "Vantorix Version Manager");
    repo.WriteFile(Server::kMain, std::string(paths::kNewerSdkRepository) + kReleaseNotes,
                   ReleaseNotes());
    // The file paths are folder URLs, and the file names are given in separate keys; lines end in
    // CRLF.
    const std::string info =
        std::string("[Version Upgrade Info]\r\n") + "LatestVersionName=Vantorix Glimrox SDK " +
        kNewerVersion + " Installer\r\n" + "LatestVersionNumber=" + kNewerVersion + "\r\n" +
        "ReleaseNotesFileName=" + kReleaseNotes + "\r\n" +
        "ReleaseNotesFilePath=" + repo.Url(Server::kMain, paths::kNewerSdkRepository) + "\r\n" +
        "InstallerFileName=" + kNewerInstaller + "\r\n" +
        "InstallerFilePath=" + repo.Url(Server::kMain, paths::kNewerInstaller) + "\r\n";
    // The info file sits in the SDK repository folder, beside the catalogs.
    repo.WriteFile(Server::kMain,
                   std::string(paths::kSdkRepository) + "526UpgradeInfoGlimroxSDK.ini.txt", info);
}

}  // namespace vx::demo
