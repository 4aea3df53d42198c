#pragma once
// The wizard's HTML help on disk: the help archive record, its download and
// unpacking into the download cache, its removal, and the address of a
// page's section.
#include <memory>
#include <string>

#include "components/page_records.h"

namespace vx {

namespace ui {
class Host;
}
class hvInstallManagerBase;

inline constexpr const char* kHelpArchiveName = "526help.zip";
inline constexpr const char* kHelpBookFolder = "VantorixGlimroxSDK";
inline constexpr const char* kHelpExtractFailed =
    "Error: Unable to extract the help files. Please try again.";
inline constexpr const char* kHelpDeleteFailed =
    "Error: Unable to delete old help files. They may be in use. Please try again.";

inline constexpr int kHelpReady = 1;
inline constexpr int kHelpRemoveFailed = -1;
inline constexpr int kHelpDownloadFailed = -2;
inline constexpr int kHelpExtractFailedCode = -3;

class HelpFiles {
  public:
    // The manager holds the help-archive record as its only record; its
    // display strings are owned here and never shown.
    HelpFiles(ui::Host& host, const RecordSource& source);
    ~HelpFiles();
    HelpFiles(const HelpFiles&) = delete;
    HelpFiles& operator=(const HelpFiles&) = delete;

    // 1 ready, -1 removing the old files failed, -2 download failed or
    // stopped (or no application folder), -3 unpacking failed. force
    // removes folder and archive first.
    int PrepareHelpFiles(bool force, bool* ignoreAll);
    // Removes the help folder (and the archive when asked); 1 done, -1 failed.
    int DeleteHelpFiles(bool alsoArchive);

    // appFolder\_VantorixInstallData\_Help
    std::string HelpFolder() const;
    // The help folder \VantorixGlimroxSDK\index.htm
    std::string StartPage() const;
    std::string ArchivePath() const;
    // The start page followed by "#Page=" and the page key.
    std::string Address(const std::string& pageKey) const;

    hvInstallManagerBase& Manager() { return *manager_; }

  private:
    ui::Host& host_;
    std::string appFolder_;
    std::string name_;
    std::string status_;
    std::string progress_;
    std::unique_ptr<hvInstallManagerBase> manager_;
};

}  // namespace vx
