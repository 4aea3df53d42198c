#pragma once
// The result of the start-up check for a newer installer. The application
// object creates it (with a fresh working folder under the temporary folder)
// and deletes it at exit (removing that folder); the upgrade-check thread
// fills it.
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/system.h"

namespace vx {

class UpgradeChecker {
  public:
    // 0 no check made yet, 1 the check failed or found nothing newer,
    // 2 a newer installer is announced.
    static constexpr std::int32_t kStateNotChecked = 0;
    static constexpr std::int32_t kStateNothingNewer = 1;
    static constexpr std::int32_t kStateNewerAvailable = 2;

    // Creates the working folder (WorkFolderName of the local time) below
    // the temporary folder; it stays empty when no temporary folder can be
    // had.
    UpgradeChecker();
    // Removes the working folder with everything in it.
    ~UpgradeChecker();
    UpgradeChecker(const UpgradeChecker&) = delete;
    UpgradeChecker& operator=(const UpgradeChecker&) = delete;

    // tempFolder (ending in its separator) followed directly by
    // "%.4d%.2d%.2d%.2d%.2d%.2d%.3d" of the time.
    static std::string WorkFolderName(const std::string& tempFolder,
                                      const platform::LocalTime& time);

    std::atomic<std::int32_t> m_nState{kStateNotChecked};
    std::string m_strLatestVersionNumber;
    std::string m_strWorkFolder;
    std::string m_strReleaseNotesFile;
    std::string m_strCurrentVersionName;
    std::string m_strLatestVersionName;
};

}  // namespace vx
