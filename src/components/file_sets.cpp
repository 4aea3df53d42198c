/*
 * Builds the fixed lists of relative file names that make each module complete and checks them
 * against a folder. Each list is built once, on first use, into a function-local static and
 * returned by reference. IsFileSetComplete joins each entry onto the folder with JoinPath and
 * tests that it exists.
 */
#include "components/file_sets.h"

#include "platform/files.h"
#include "platform/paths.h"

namespace vx {

namespace {

// Each module gives two DLLs, the release one and the 'd' debug one; e.g. core with 231 gives
// opencv_core231.dll and opencv_core231d.dll. The ffmpeg file is added once, after features2d, so
// 13 modules give 27 entries.
std::vector<std::string> OpenCVSet(const std::vector<std::string>& modules, const char* version,
                                   const char* ffmpeg) {
    std::vector<std::string> set;
    for (const auto& name : modules) {
        set.push_back("opencv_" + name + version + ".dll");
        set.push_back("opencv_" + name + version + "d.dll");
        if (name == "features2d") {
            set.push_back(ffmpeg);
        }
    }
    return set;
}

}  // namespace

const std::vector<std::string>& OpenCV231FileSet() {
    static const std::vector<std::string> set =
        OpenCVSet({"calib3d", "contrib", "core", "features2d", "flann", "gpu", "highgui", "imgproc",
                   "legacy", "ml", "objdetect", "ts", "video"},
                  "231", "opencv_ffmpeg.dll");
    return set;
}

const std::vector<std::string>& OpenCV242FileSet() {
    // The 17 modules give 34 DLLs, and the ffmpeg file makes 35.
    static const std::vector<std::string> set = OpenCVSet(
        {"calib3d", "contrib", "core", "features2d", "flann", "gpu", "highgui", "imgproc", "legacy",
         "ml", "nonfree", "objdetect", "photo", "stitching", "ts", "video", "videostab"},
        "242", "opencv_ffmpeg242.dll");
    return set;
}

const std::vector<std::string>& IppFileSet() {
    static const std::vector<std::string> set = [] {
        std::vector<std::string> files;
        // The 14 domains times 6 suffixes give 84 names, e.g. cc with g9 gives ippccg9-7.0.dll.
        // The core DLL and the two message DLLs make 87.
        for (const char* domain :
             {"ac", "cc", "ch", "cv", "dc", "di", "i", "j", "m", "r", "s", "sc", "vc", "vm"}) {
            for (const char* suffix : {"", "g9", "p8", "s8", "v8", "w7"}) {
                files.push_back(std::string("ipp") + domain + suffix + "-7.0.dll");
            }
        }
        files.push_back("ippcore-7.0.dll");
        // Entries in sub-folders keep '\'; JoinPath converts them to the platform's form.
        files.push_back("1033\\ippmsg.dll");
        files.push_back("1041\\ippmsg.dll");
        return files;
    }();
    return set;
}

const std::vector<std::string>& BionicFileSet() {
    static const std::vector<std::string> set = {"bionicapi.py", "pybionic24.pyd", "pybionic25.pyd",
                                                 "pybionic26.pyd"};
    return set;
}

const std::vector<std::string>& TrellonFileSet() {
    static const std::vector<std::string> set = {"gui\\AxINTERNETMESSENGERLib.dll",
                                                 "gui\\INTERNETMESSENGERLib.dll",
                                                 "gui\\NLog.dll",
                                                 "gui\\Trellon.client.dll",
                                                 "gui\\Trellon.core.dll",
                                                 "gui\\Trellon.gui.exe",
                                                 "gui\\Trellon.RemoteInterfaces.dll",
                                                 "client\\NLog.dll",
                                                 "client\\Trellon.client.dll",
                                                 "client\\Trellon.RemoteInterfaces.dll"};
    return set;
}

std::string JoinPath(const std::string& folder, const std::string& entry) {
    // Only the entry is converted with NativePath; the folder is joined with '/' as given.
    return folder + "/" + platform::NativePath(entry);
}

bool IsFileSetComplete(const std::string& folder, const std::vector<std::string>& set) {
    for (const auto& file : set) {
        // Stops at the first missing file; an empty set counts as complete.
        if (!platform::PathExists(JoinPath(folder, file))) {
            return false;
        }
    }
    return true;
}

}  // namespace vx
