#pragma once
// The rules of the component pages that are not about widgets: button
// states from status texts, the status warning, the OpenCV 2.X exclusion,
// the Python DLL switch, the runtime check of the modules, and the
// recognition and change of the active KorvLib.dll build. The wizard's
// pages and the command line both call these.
#include <array>
#include <string>
#include <vector>

namespace vx::ui {
class Host;
}

namespace vx {

class hvInstallManagerBase;

// ---- button states (exact comparison of status texts) ----
// A group's "Install" is enabled when a row is not "Installed".
bool InstallEnabled(const std::vector<std::string>& statuses);
// A group's "Uninstall"/"Remove" is enabled when a row is not "Not Installed".
bool UninstallEnabled(const std::vector<std::string>& statuses);

// ---- status warning (extensions and utilities pages) ----
// The warning for the first status, in row order, that is one of the four
// error statuses; null when there is none.
const char* StatusWarningText(const std::vector<std::string>& statuses);
// Shows that warning (OK only) for the manager's records; nothing when none.
void ShowStatusWarning(ui::Host& host, const hvInstallManagerBase& manager);

// ---- OpenCV 2.X exclusion (extensions page rows 7 and 8) ----
inline constexpr int kOpenCV231Row = 7;
inline constexpr int kOpenCV242Row = 8;
// The rows each build is installed with: the build, Python 2.6.6, pywin32,
// pyserial and numpy.
inline constexpr std::array<int, 5> kOpenCV231Set = {7, 0, 1, 2, 4};
inline constexpr std::array<int, 5> kOpenCV242Set = {8, 0, 1, 2, 4};
// The other build's row for a build's row (7 <-> 8).
int OpenCV2OtherRow(int buildRow);
// The question asked before installing buildRow while the other is there.
std::string OpenCV2ExclusionQuestion(int buildRow);

enum class OpenCV2Decision {
    Install,                    // the other build is "Not Installed"
    UninstallOtherThenInstall,  // asked and answered Yes
    Abort,                      // asked and answered anything else
};
// Asks the exclusion question when the other build's status is not
// "Not Installed".
OpenCV2Decision DecideOpenCV2Exclusion(ui::Host& host, int buildRow,
                                       const std::string& otherBuildStatus);

// ---- Python DLL switch (extensions page) ----
inline constexpr const char* kPythonDllStandardName = "python26.dll";
inline constexpr const char* kPythonDllParkedName = "py26.dll";
// The runtime's Python DLL bears the parked name while a Python 2.6 is
// installed, the standard name while none is. 1 done or nothing to do, -1
// runtime folder not available, -2 rename failed; the messages only with
// showMessages.
int SwitchPythonDll(ui::Host& host, bool showMessages);

// ---- modules and camera driver: the runtime must be installed ----
inline constexpr const char* kRuntimeRequiredMessage =
    "Error - Vantorix 9.3.0.526 Runtime should installed on the computer before installing or "
    "removing the modules.\nPlease install Vantorix 9.3.0.526 Runtime and try again.";
inline constexpr const char* kRuntimePathError =
    "Error: Unable to get Vantorix Runtime installation path. Please try again.";
// True when the runtime of this version is installed; otherwise shows the
// runtime message (OK only) and returns false.
bool CheckRuntimeForModules(ui::Host& host);

// ---- KorvLib.dll builds (modules page) ----
inline constexpr int kKorvlibBuildCount = 5;
// "Intel Compiler DLL", "Intel with IPP", "Visual C compiler DLL",
// "Visual C with IPP", "Korvlib2" for 1..5; empty otherwise.
const char* KorvlibBuildName(int number);
// Builds 2 and 4 need the IPP module.
bool IsIppBuild(int number);
// The build number for a number ("1".."5") or a build name (any case); 0
// when it names none.
int ParseKorvlibBuild(const std::string& text);

inline constexpr const char* kBuildStatusOk = "Ok";
inline constexpr const char* kBuildStatusIncorrect = "Incorrect Version";
inline constexpr const char* kBuildStatusError = "Error";
inline constexpr const char* kBuildNotSelectedMessage =
    "Error: Correct Korvlib version not selected. Please select a correct version and try again.";

// The page's build state; number 0 and empty texts at first.
struct KorvlibBuildState {
    int number = 0;
    std::string name;
    std::string status;
};

// Recognises the active build by comparing the runtime folder's KorvLib.dll
// (last-write time and size) with each build's reference copy. ippStatus is
// the IPP row's status. On the runtime and path errors it shows the message
// and leaves the state as it was (false).
bool RecognizeKorvlibBuild(ui::Host& host, const std::string& ippStatus, KorvlibBuildState* state);

// Makes build number the active one (the part after the selection dialog
// answered "Select" with number): deletes the active build's files, copies
// the chosen build's, then recognises. False after a message.
bool ChangeKorvlibBuild(ui::Host& host, int number, const std::string& ippStatus,
                        KorvlibBuildState* state);

// The IPP builds may be chosen while the IPP module is not "Not Installed".
bool IsIppAvailable(const std::string& ippStatus);

}  // namespace vx
