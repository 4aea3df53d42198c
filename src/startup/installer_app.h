#pragma once
// The application object: the installer's folder, whether it can be
// written, the upgrade-check result, and the single-instance rule. The Qt
// layer constructs one for the life of the process and runs the wizard
// between its start-up check and its exit step; other code reaches it
// through AfxGetApp().
#include <memory>
#include <string>

#include "versions/upgrade_checker.h"

namespace vx {

namespace ui {
class Host;
}

inline constexpr const char* kNoAppPathMessage =
    "Unexpected Error. Unable to get the application path.\nSome of the features may not be "
    "available.";
inline constexpr const char* kSecondInstanceMessage =
    "Error: Another instance of the installer is already running. Unable to load the second "
    "instance.\n\nPlease close all other instances of the installer application and try "
    "again.\n\n";

class CVantorixGlimroxSDKInstallerApp {
  public:
    // Creates the upgrade checker with its working folder, takes the
    // application folder from modulePath (the running executable; empty:
    // it cannot be determined, which is reported through host) and runs the
    // write test there. Registers itself as AfxGetApp().
    CVantorixGlimroxSDKInstallerApp(ui::Host& host, const std::string& modulePath);
    ~CVantorixGlimroxSDKInstallerApp();
    CVantorixGlimroxSDKInstallerApp(const CVantorixGlimroxSDKInstallerApp&) = delete;
    CVantorixGlimroxSDKInstallerApp& operator=(const CVantorixGlimroxSDKInstallerApp&) = delete;

    // The start-up check: true (after the instance message) when another
    // instance of the installer runs, in which case the wizard must not run.
    bool RefuseSecondInstance();

    // The exit step: deletes the upgrade checker, which removes its working
    // folder. Returns 0.
    int ExitInstance();

    std::string m_strAppPath;
    bool m_bAppPathWritable = false;
    std::unique_ptr<UpgradeChecker> m_pUpgradeChecker;

  private:
    ui::Host& host_;
};

// The application object of the process; null when none exists.
CVantorixGlimroxSDKInstallerApp* AfxGetApp();

}  // namespace vx
