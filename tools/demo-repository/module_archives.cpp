// Archive modules that the wizard unpacks itself: the two OpenCV 2.X builds,
// the IPP module, the Bionic API files, the shared-memory camera driver and
// the Trellon runtime controller.
#include "module_archives.h"

#include "repository.h"
#include "server_paths.h"
#include "zip_writer.h"

namespace vx::demo {

namespace {

std::vector<std::string> OpenCvFiles(const std::vector<std::string>& libraries,
                                     const std::string& suffix, const std::string& ffmpeg) {
    std::vector<std::string> files;
    for (const auto& name : libraries) {
        files.push_back("opencv_" + name + suffix + ".dll");
        files.push_back("opencv_" + name + suffix + "d.dll");
        if (name == "features2d") {
            files.push_back(ffmpeg);
        }
    }
    return files;
}

std::string LibraryText(const std::string& module, const std::string& file) {
    return module + " - " + file + "\r\nStand-in library of the Vantorix demo repository.\r\n";
}

void WriteArchive(const Repository& repo, Server server, const std::string& serverPath,
                  const std::string& module, const std::vector<std::string>& files,
                  const std::vector<std::pair<std::string, std::string>>& extra = {}) {
    ZipWriter zip(repo.PrepareFile(server, serverPath));
    for (const auto& file : files) {
        zip.Add(file, LibraryText(module, file));
    }
    for (const auto& [name, content] : extra) {
        zip.Add(name, content, name.ends_with(".exe"));
    }
    zip.Close();
}

}  // namespace

std::vector<std::string> OpenCv231Files() {
    return OpenCvFiles({"calib3d", "contrib", "core", "features2d", "flann", "gpu", "highgui",
                        "imgproc", "legacy", "ml", "objdetect", "ts", "video"},
                       "231", "opencv_ffmpeg.dll");
}

std::vector<std::string> OpenCv242Files() {
    return OpenCvFiles(
        {"calib3d", "contrib", "core", "features2d", "flann", "gpu", "highgui", "imgproc", "legacy",
         "ml", "nonfree", "objdetect", "photo", "stitching", "ts", "video", "videostab"},
        "242", "opencv_ffmpeg242.dll");
}

std::vector<std::string> IppFiles() {
    std::vector<std::string> files;
    for (const char* domain :
         {"ac", "cc", "ch", "cv", "dc", "di", "i", "j", "m", "r", "s", "sc", "vc", "vm"}) {
        for (const char* suffix : {"", "g9", "p8", "s8", "v8", "w7"}) {
            files.push_back(std::string("ipp") + domain + suffix + "-7.0.dll");
        }
    }
    files.push_back("ippcore-7.0.dll");
    files.push_back("1033/ippmsg.dll");
    files.push_back("1041/ippmsg.dll");
    return files;
}

std::vector<std::string> BionicFiles() {
    return {"bionicapi.py", "pybionic24.pyd", "pybionic25.pyd", "pybionic26.pyd"};
}

std::vector<std::string> TrellonFiles() {
    return {"gui/AxINTERNETMESSENGERLib.dll",
            "gui/INTERNETMESSENGERLib.dll",
            "gui/NLog.dll",
            "gui/Trellon.client.dll",
            "gui/Trellon.core.dll",
            "gui/Trellon.gui.exe",
            "gui/Trellon.RemoteInterfaces.dll",
            "client/NLog.dll",
            "client/Trellon.client.dll",
            "client/Trellon.RemoteInterfaces.dll"};
}

void WriteModuleArchives(const Repository& repo) {
    WriteArchive(repo, Server::kMain,
                 std::string(paths::kPython26) + "OpenCV2.3.1_build_x86_vc10_bin.zip",
                 "OpenCV 2.3.1", OpenCv231Files());
    WriteArchive(repo, Server::kMain, std::string(paths::kOpenCvModules) + "OpenCV2.4.2_bin.zip",
                 "OpenCV 2.4.2", OpenCv242Files());
    WriteArchive(repo, Server::kMain,
                 std::string(paths::kIppModules) + "Vantorix_9.3.0.524_IPP.zip",
                 "Vantorix 9.3.0.524 IPP", IppFiles());
    WriteArchive(repo, Server::kSecondary, std::string(paths::kBionic) + "bionicapi-1.0.0.3.zip",
                 "Bionic API 1.0.0.3", BionicFiles());
    WriteArchive(repo, Server::kMain,
                 std::string(paths::kCameraDriver) + "SMCameraClient-1.0.0.5.zip",
                 "Shared Memory Camera Driver 1.0.0.5", {"SMCameraClient.dll"});

    // Trellon: the controller's GUI is a program the start-menu link starts.
    std::vector<std::string> libraries;
    for (const auto& file : TrellonFiles()) {
        if (!file.ends_with(".exe")) {
            libraries.push_back(file);
        }
    }
    WriteArchive(repo, Server::kMain, std::string(paths::kTrellon) + "Trellon_1.0.0.1(3587).zip",
                 "Trellon 1.0.0.1(3587)", libraries,
                 {{"gui/Trellon.gui.exe",
                   "#!/bin/sh\n# Trellon runtime controller (Vantorix demo stand-in)\n"
                   "echo 'Trellon 1.0.0.1(3587): starts, stops and watches the Vantorix vision "
                   "programs of this computer (demo stand-in).'\nexit 0\n"}});
}

}  // namespace vx::demo
