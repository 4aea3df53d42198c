#pragma once
// The two short texts that an install manager writes back into its page for
// every component: its InstallStatus and its InstallProgress.
#include <string>

namespace vx {

namespace InstallStatus {
inline constexpr const char* kInstalled = "Installed";
inline constexpr const char* kNotInstalled = "Not Installed";
inline constexpr const char* kVersionMismatch = "Version Mismatch";
inline constexpr const char* kReinstallNeeded = "Reinstall Needed";
inline constexpr const char* kMultipleVersions = "Multiple Versions";
inline constexpr const char* kIncompleteModule = "Incomplete Module";
}  // namespace InstallStatus

namespace InstallProgress {
inline constexpr const char* kNone = "";
inline constexpr const char* kPending = "Pending";
inline constexpr const char* kInstalling = "Installing...";
inline constexpr const char* kUninstalling = "Uninstalling...";
inline constexpr const char* kDownloading = "Downloading...";
inline constexpr const char* kOk = "Ok";
inline constexpr const char* kFailed = "Failed";
inline constexpr const char* kUninstallError = "Uninstall Error";
inline constexpr const char* kDownloaded = "Downloaded";
inline constexpr const char* kDownloadError = "Download Error";
}  // namespace InstallProgress

// True for exactly the four error statuses (exact, case-sensitive).
inline bool HasInstallError(const std::string& status) {
    return status == InstallStatus::kVersionMismatch || status == InstallStatus::kReinstallNeeded ||
           status == InstallStatus::kMultipleVersions || status == InstallStatus::kIncompleteModule;
}

}  // namespace vx
