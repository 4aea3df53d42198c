// Core components: the Vantorix runtime and the Glimrox SDK
// ("/vantorix/files/InstallerDownloads/Vantorix9.3/526/").
#include <string>
#include <vector>

#include "components/component_names.h"
#include "record_paths.h"
#include "repository.h"
#include "standin_installer.h"

namespace vx::demo {

namespace {

// Used as the publisher of both products' uninstall entries. The registry key paths below spell
// the same publisher in their own string literal, so changing one does not change the other.
constexpr const char* kPublisher = "Haldreth AS";
constexpr const char* kRuntimeName = "Vantorix 9.3.0.526 Runtime";
constexpr const char* kSdkName = "Vantorix Glimrox 9.3.0.526 SDK";
// The folder token at the front is kept unresolved in package paths and registry values; the shell
// step resolves it with "$vxm" path. The trailing slash is needed because file paths are built by
// plain concatenation, e.g. dir + "ReadMe.txt".
constexpr const char* kRuntimeFolder =
    "[ProgramFilesFolder]Haldreth AS/Vantorix 9.3.0.526 Runtime/";
constexpr const char* kSdkFolder =
    "[ProgramFilesFolder]Haldreth AS/Vantorix Glimrox 9.3.0.526 SDK/";

// One reference build of the library: folder names its subfolder under the version folder, name is
// written into each file's text, korvlib2 adds a fifth file, and time is stamped on every file of
// the build.
struct KorvlibBuild {
    const char* folder;
    const char* name;
    bool korvlib2;
    EntryTime time;
};

// The five reference builds; each KorvLib.dll differs in size and time.
const std::vector<KorvlibBuild>& Builds() {
    // Built once on first call and returned by reference. Each entry's position is also the index
    // that Library uses for size and fill letter, so reordering the list changes file contents.
    static const std::vector<KorvlibBuild> builds = {
        {"Intel-Blend", "Intel Compiler DLL", false, {2012, 6, 4, 9, 15, 10}},
        {"Intel-Blend-IPP", "Intel with IPP", false, {2012, 6, 5, 9, 20, 20}},
        {"VC8", "Visual C compiler DLL", false, {2012, 6, 6, 9, 25, 30}},
        {"VC8-IPP", "Visual C with IPP", false, {2012, 6, 7, 9, 30, 40}},
        {"Korvlib2", "Korvlib2", true, {2012, 6, 8, 9, 35, 50}},
    };
    return builds;
}

// The build that the runtime's setup makes active.
constexpr std::size_t kActiveBuild = 2;  // "Visual C compiler DLL"

// The text is a header naming the build and file, followed by 1024 * (index + 1) copies of the
// letter 'a' + index. For index 2 that is 3072 'c' characters, so files of different builds never
// share a size. Within one build, the files differ only in their header.
std::string Library(const std::string& file, const KorvlibBuild& build, std::size_t index) {
    std::string text = "Korvlib 3.0.17.115 - " + std::string(build.name) + " build - " + file +
                       "\r\nStand-in library of the Vantorix demo repository.\r\n";
    // A distinct size per build.
    text.append(1024 * (index + 1), static_cast<char>('a' + index));
    return text;
}

// Every build yields the same four files, and only builds with korvlib2 set get KorvLib2.dll. The
// same list drives the reference copies, the active copies and the touch lines, which keeps all
// three in step.
std::vector<std::pair<std::string, std::string>> BuildFiles(const KorvlibBuild& build,
                                                            std::size_t index) {
    std::vector<std::pair<std::string, std::string>> files = {
        {"KorvLib.dll", Library("KorvLib.dll", build, index)},
        {"korvlibct.py", "# Korvlib ctypes bindings (" + std::string(build.name) +
                             " build)\r\nKORVLIB_BUILD = '" + build.name + "'\r\n"},
        {"pyKorvlib26.pyd", Library("pyKorvlib26.pyd", build, index)},
        {"VantorixKorvTools.dll", Library("VantorixKorvTools.dll", build, index)},
    };
    if (build.korvlib2) {
        files.push_back({"KorvLib2.dll", Library("KorvLib2.dll", build, index)});
    }
    return files;
}

// Produces a POSIX shell script that prints its name and arguments and exits 0. The name sits
// inside the echo's double quotes, so it is expected to hold no quote, dollar or backslash. The
// callers shown pass plain words.
std::string StandinProgram(const std::string& name, const std::string& purpose) {
    return "#!/bin/sh\n# " + name + " (Vantorix demo stand-in)\n# " + purpose + "\necho " + "\"" +
           name + ": demo stand-in of the Vantorix tool; arguments: $*\"\nexit 0\n";
}

// Describes the runtime package (files, registry values, uninstall entry) and a shell step to run
// after it. Both go to PackageInstaller, whose output path is the main server's "/runtime".
std::string RuntimeInstaller(const Repository& repo) {
    StandinPackage p;
    p.productCode = repo.options().runtimeCode;
    p.productName = kRuntimeName;
    p.version = "9.3.526";
    const std::string dir = kRuntimeFolder;
    p.AddFile(dir + "ReadMe.txt",
              "Vantorix 9.3.0.526 Runtime\r\n\r\nThe shared runtime of the Vantorix Vision "
              "Software, the Vantorix Vision Apps and the Glimrox SDK: image acquisition, the "
              "Korvlib image library and the Python 2.6 bridge. Optional modules (IPP, OpenCV "
              "2.X, Bionic API, camera drivers) are unpacked into this folder.\r\n");
    p.AddFile(dir + "VantorixCapture.exe",
              StandinProgram("Vantorix Capture", "Captures images from the connected cameras."),
              true);
    p.AddFile(dir + "python26.dll", "Python 2.6 interpreter library used by the runtime.\r\n");
    p.AddFile(dir + "Python/vantorix.py",
              "# Python 2.6 bridge of the Vantorix runtime.\r\nRUNTIME_VERSION = '9.3.0.526'\r\n");
    const auto& builds = Builds();
    for (std::size_t i = 0; i < builds.size(); ++i) {
        for (const auto& [file, content] : BuildFiles(builds[i], i)) {
            p.AddFile(dir + "3.0.17.115/" + builds[i].folder + "/" + file, content, false,
                      builds[i].time);
        }
    }
    // The active build is written a second time at the top of the runtime folder. It uses the same
    // contents and time as its reference copy, so the two copies match.
    for (const auto& [file, content] : BuildFiles(builds[kActiveBuild], kActiveBuild)) {
        p.AddFile(dir + file, content, false, builds[kActiveBuild].time);
    }
    // InstallPath stores the unresolved folder string, with its token and trailing slash.
    const std::string key = std::string("HKLM\\SOFTWARE\\HALDRETH AS\\") + kRuntimeName;
    p.AddValue(key, "InstallPath", dir);
    p.AddValue(key, "Version", "9.3.0.526");
    p.AddProductUninstallEntry(kPublisher, dir);

    // A setup copies the active build with its reference's times; so does this one.
    std::string after = "inst=\"$(\"$vxm\" path '" + dir + "')\" || exit 1\ninst=\"${inst%/}\"\n";
    after += "chmod +x \"$inst/VantorixCapture.exe\"\n";
    // touch -r copies the reference file's time onto each top-level copy. It works because every
    // top-level file has a twin under the active build's folder.
    for (const auto& [file, content] : BuildFiles(builds[kActiveBuild], kActiveBuild)) {
        after += "touch -r \"$inst/3.0.17.115/" + std::string(builds[kActiveBuild].folder) + "/" +
                 file + "\" \"$inst/" + file + "\"\n";
    }
    return PackageInstaller(
        {"Vantorix 9.3.0.526 Runtime, setup program.",
         "Installs the shared runtime with the five Korvlib 3.0.17.115 reference builds",
         "(the \"Visual C compiler DLL\" build active) and registers its InstallPath."},
        p, after, repo.LocalPath(Server::kMain, "/runtime"));
}

// Has the same shape as the runtime package but carries no library builds. The product code comes
// from the repository options, and the output path is the main server's "/sdk".
std::string SdkInstaller(const Repository& repo) {
    StandinPackage p;
    p.productCode = repo.options().sdkCode;
    p.productName = kSdkName;
    p.version = "9.3.526";
    const std::string dir = kSdkFolder;
    p.AddFile(dir + "ReadMe.txt",
              "Vantorix Glimrox 9.3.0.526 SDK\r\n\r\nThe Glimrox SDK builds inspection programs on "
              "the Vantorix runtime: barcode reading (Ludrix), label verification (Tagrix) and "
              "the Framix test container to try them out. Start with the demos in the Demo "
              "folder.\r\n");
    p.AddFile(dir + "_Redistributable/ReadMe.txt",
              "Redistribution\r\n\r\nPrograms built with the Glimrox SDK need the Vantorix "
              "9.3.0.526 Runtime on the target computer. Ship its setup program with yours.\r\n");
    p.AddFile(dir + "FramixTestContainer.exe",
              StandinProgram("Framix Test Container",
                             "Loads a Glimrox profile (.vpb) and runs it on images."),
              true);
    p.AddFile(dir + "Demo/Ludrix/HLXImage.vpb",
              "[Profile]\r\nName=Barcode Demo\r\nTool=Ludrix\r\nImage=HLXImage.bmp\r\n");
    p.AddFile(dir + "Demo/Tagrix/HLXImage.vpb",
              "[Profile]\r\nName=Label Demo\r\nTool=Tagrix\r\nImage=HLXImage.bmp\r\n");
    const std::string key = std::string("HKLM\\SOFTWARE\\HALDRETH AS\\") + kSdkName;
    p.AddValue(key, "InstallPath", dir);
    p.AddValue(key, "Version", "9.3.0.526");
    p.AddProductUninstallEntry(kPublisher, dir);
    std::string after = "sdk=\"$(\"$vxm\" path '" + dir + "')\" || exit 1\n" +
                        "chmod +x \"${sdk%/}/FramixTestContainer.exe\"\n";
    return PackageInstaller({"Vantorix Glimrox 9.3.0.526 SDK, setup program."}, p, after,
                            repo.LocalPath(Server::kMain, "/sdk"));
}

}  // namespace

// Each installer's text is followed by that component's padding from the repository and written to
// the server path that the record page and component name give.
void WriteCoreComponents(const Repository& repo) {
    const RecordPage page = RecordPage::CoreComponents;
    repo.WriteFile(Server::kMain, RecordServerPath(page, names::kRuntime),
                   RuntimeInstaller(repo) + repo.Padding(names::kRuntime), true);
    repo.WriteFile(Server::kMain, RecordServerPath(page, names::kSdk),
                   SdkInstaller(repo) + repo.Padding(names::kSdk), true);
}

}  // namespace vx::demo
