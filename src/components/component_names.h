#pragma once
// The display names of the components the wizard knows. A component is found
// everywhere by this name, compared without regard to case.
#include <string>

namespace vx::names {

inline constexpr const char* kVc2005 = "MS VC++ 2005 SP1 Redist";
inline constexpr const char* kVc2008 = "MS VC++ 2008 SP1 Redist";
inline constexpr const char* kDotNet2 = "Microsoft .Net 2.0.50727.42 Redist";
inline constexpr const char* kWindowsInstaller31 = "Windows Installer 3.1";
inline constexpr const char* kPython266 = "Python 2.6.6";
inline constexpr const char* kPywin32 = "pywin32-216.win32-py2.6";
inline constexpr const char* kPyserial = "pyserial-py3k-2.5-rc1.win32";
inline constexpr const char* kScipy = "scipy-0.9.0-python2.6";
inline constexpr const char* kNumpy = "numpy-1.6.1-python2.6";
inline constexpr const char* kOpenCV11 = "OpenCV_1.1pre1a";
inline constexpr const char* kCtypesOpenCV = "ctypes-opencv-0.8.0-python26";
inline constexpr const char* kOpenCV231 = "OpenCV 2.3.1";
inline constexpr const char* kOpenCV242 = "OpenCV 2.4.2";
inline constexpr const char* kIpp = "Vantorix 9.3.0.524 IPP";
inline constexpr const char* kBionicApi = "Bionic API 1.0.0.3 Files";
inline constexpr const char* kSmCameraDriver = "Shared Memory Camera Driver";
inline constexpr const char* kWatchdog = "Vantorix Watchdog - Vivacor 2.0.0.5";
inline constexpr const char* kRuntime = "Vantorix 9.3.0.526 Runtime";
inline constexpr const char* kSdk = "Vantorix Glimrox 9.3.0.526 SDK";
inline constexpr const char* kTightVnc = "TightVNC 2.5.2";
inline constexpr const char* kTrellon = "Trellon 1.0.0.1(3587)";

// Comparison of names (and product names) without regard to case.
bool SameName(const std::string& a, const std::string& b);

}  // namespace vx::names
