#pragma once
// The module folders and the file sets that make a module complete. Entries
// are relative to the module's folder and use '\' as the system writes them.
#include <string>
#include <vector>

namespace vx {

// Module folders below the runtime's installation folder (appended directly
// to it, which ends in a separator).
inline constexpr const char* kOpenCV231Folder = "OpenCV23";
inline constexpr const char* kOpenCV242Folder = "OpenCV242";
inline constexpr const char* kIppFolder = "IPP924";
inline constexpr const char* kBionicFolder = "Python";
inline constexpr const char* kSmCameraDriverFile = "SMCameraClient.dll";

// The Trellon controller: "%s\%s\%s" of Program Files, these two folders.
inline constexpr const char* kTrellonMakerFolder = "Haldreth AS";
inline constexpr const char* kTrellonFolder = "Trellon";
inline constexpr const char* kTrellonVersionFile = "version.txt";

const std::vector<std::string>& OpenCV231FileSet();  // 27 files
const std::vector<std::string>& OpenCV242FileSet();  // 35 files
const std::vector<std::string>& IppFileSet();        // 87 files
const std::vector<std::string>& BionicFileSet();     // 4 files
const std::vector<std::string>& TrellonFileSet();    // 10 files

// "%s\%s" of folder and a relative entry, as a path of this platform.
std::string JoinPath(const std::string& folder, const std::string& entry);

// Every file of the set exists in folder (tested in order, stopping at the
// first missing one).
bool IsFileSetComplete(const std::string& folder, const std::vector<std::string>& set);

}  // namespace vx
