#pragma once
// The ways an installed package is removed: by its Windows Installer product
// code, by the uninstall command of its uninstall entry, and TightVNC's own
// combination of both.
#include <optional>
#include <string>

namespace vx {

// MsiConfigureProductA(code, INSTALLLEVEL_DEFAULT, INSTALLSTATE_ABSENT): the
// installer removes the product silently. True when it returns 0.
bool ConfigureProductAbsent(const std::string& productCode);

// "%s\msiexec.exe" of the system folder with /x CODE /passive, waited for.
// Always true.
bool MsiexecUninstall(const std::string& productCode);

// MsiexecUninstall of every installed product whose name begins with
// "Python 2.6". Always true.
bool RemovePython26Products();

// Runs the entry's "UninstallString" split by SplitUninstallCommand, with the
// confirmation thread beside it, and waits for it. False when the entry has
// no usable uninstall command (then nothing is started).
bool RunUninstallString(const std::string& keyName);

// Runs the entry's "UninstallString" (one leading and one trailing quote
// dropped) without arguments and waits for it; with a window title, then
// waits up to about 60 s for such a window and up to 10 min for it to go
// (where windows of other processes can be seen at all). False when the
// entry has no uninstall command (or it cannot be started).
bool RunUninstallEntry(const std::string& keyName, const std::optional<std::string>& windowTitle);

// Answers the package uninstallers' "Please confirm" with Yes (waiting up to
// about 10 s for it) and closes their "Uninstall Finished!" (waiting up to
// about 20 s more). Runs on a thread of its own that nothing waits for.
void StartAutoConfirmUninstall();

// TightVNC's uninstall window title: "%s Uninstall " with the "DisplayName"
// of its entry under HKEY_LOCAL_MACHINE; none when that is missing.
std::optional<std::string> TightVncUninstallWindowTitle();

// Runs TightVNC's uninstall entry, then removes its installer product if it
// is still there. True when the product is gone.
bool RemoveTightVnc();

}  // namespace vx
