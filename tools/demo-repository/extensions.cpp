// Recommended extensions: Python 2.6.6 and its packages, OpenCV 1.1 with its
// ctypes bindings ("/vantorix/files/python 26/"). The OpenCV 2.X archives
// are written with the other module archives.
#include <string>
#include <vector>

#include "components/component_names.h"
#include "record_paths.h"
#include "repository.h"
#include "shell_script.h"
#include "standin_installer.h"

namespace vx::demo {

namespace {

// Python's folder. Uninstall commands of the Python packages name their
// uninstaller as "\"PATH\" ARGS" and are split at the first blank, so this
// folder must not contain one (it does not: it is not under "Program Files").
constexpr const char* kPythonFolder = "[WindowsFolder]Python26/";
// The package writes Python's folder to this key, and FindPythonFolder reads it back. The two must
// name the same key, or no package installer finds Python.
constexpr const char* kPythonKey = "HKLM\\SOFTWARE\\Python\\PythonCore\\2.6\\InstallPath";

// python-2.6.6.msi is a stand-in package itself (msiexec /i runs it).
StandinPackage PythonPackage26() {
    // Returns a package description rather than installer text; WriteExtensions hands it to
    // WritePackage. Unlike the runtime and SDK, the product code is a fixed literal, not taken
    // from the options.
    StandinPackage p;
    p.productCode = "{6151CF20-0BD8-4023-A4A0-6A86DCFE58E5}";
    p.productName = "Python 2.6.6";
    p.version = "2.6.6150";
    const std::string dir = kPythonFolder;
    p.AddFile(dir + "python.exe",
              "#!/bin/sh\n# Python 2.6.6 interpreter (Vantorix demo stand-in)\n"
              "echo \"Python 2.6.6 (demo stand-in)\"\nexit 0\n",
              true);
    p.AddFile(dir + "README.txt",
              "Python 2.6.6\r\n\r\nThe Python 2.6 interpreter that runs the Vantorix demo "
              "profiles and scripts. The pywin32, pyserial, numpy, scipy and ctypes-opencv "
              "packages install into Lib\\site-packages of this folder.\r\n");
    p.AddFile(dir + "Lib/os.py", "# Python 2.6 standard library (stand-in)\r\n");
    p.AddFile(dir + "Lib/site-packages/README.txt",
              "Third-party packages of Python 2.6 go here.\r\n");
    p.AddFile(dir + "DLLs/python26-modules.txt", "Extension modules of Python 2.6.\r\n");
    // Written under the empty value name, which is the value FindPythonFolder reads with reg query
    // /ve.
    p.AddValue(kPythonKey, "", dir);
    p.AddValue("HKLM\\SOFTWARE\\Python\\PythonCore\\2.6\\InstallPath\\InstallGroup", "",
               "Python 2.6");
    p.AddProductUninstallEntry("Vantorix demo repository", dir);
    return p;
}

// Shell lines that find Python's folder from its registry key (as the
// package installers of Python do) and set $dir to it.
std::string FindPythonFolder(const std::string& package) {
    // reg query prints the default value line. sed keeps what follows REG_SZ and its blanks, and
    // head keeps the first match. An empty result prints a message naming the package to stderr
    // and exits 1. Then one trailing slash and then one trailing backslash are removed:
    // "X/Python26/" becomes "X/Python26", and "X\Python26\" becomes "X\Python26".
    return "py=\"$(\"$vxm\" reg query " + ShellQuote(kPythonKey) +
           " /ve 2>/dev/null | sed -n 's/.*REG_SZ[[:space:]]*//p' | head -n 1)\"\n"
           "if [ -z \"$py\" ]; then\n"
           "  echo " +
           ShellQuote(package + " needs Python 2.6, which is not installed on this computer.") +
           " >&2\n  exit 1\nfi\n"
           "dir=\"${py%/}\"\ndir=\"${dir%\\\\}\"\n";
}

// stem builds both the log name and the uninstaller name. keyName is the uninstall key that the
// scripted installer registers.
struct PythonPackage {
    std::string component;    // the record that names its server file
    std::string title;        // what the setup program says it installs
    std::string keyName;      // uninstall key
    std::string displayName;  // "Python 2.6 ..."
    std::string version;
    std::string stem;  // "pyserial": Removepyserial.exe, pyserial-wininst.log
    std::vector<ScriptFile> files;
};

// The folder comes from Python's registry key, not a fixed path. For stem "pyserial", the names
// become pyserial-wininst.log and Removepyserial.exe. The uninstaller is told to take the log,
// unlike OpenCV 1.1's.
std::string PythonPackageInstaller(const PythonPackage& pkg) {
    ScriptedInstall in;
    in.about = {pkg.title + ", setup program for Python 2.6.",
                "Installs into Python's folder (from its InstallPath key) and registers",
                "the uninstall entry \"" + pkg.keyName + "\". Switches (/quiet) are accepted."};
    in.findFolder = FindPythonFolder(pkg.title);
    in.files = pkg.files;
    in.logName = pkg.stem + "-wininst.log";
    in.uninstallerName = "Remove" + pkg.stem + ".exe";
    in.uninstallerTakesLog = true;
    in.uninstallKey = pkg.keyName;
    in.displayName = pkg.displayName;
    in.displayVersion = pkg.version;
    in.publisher = "Vantorix demo repository";
    return ScriptedInstaller(in);
}

std::vector<PythonPackage> PythonPackages() {
    const std::string sp = "Lib/site-packages/";
    return {
        {names::kPywin32,
         "pywin32 216",
         "pywin32-py2.6",
         "Python 2.6 pywin32-216",
         "216",
         "pywin32",
         {{sp + "pywin32.pth", "win32\r\nwin32\\lib\r\nPythonwin\r\n"},
          {sp + "win32/win32api.pyd", "Windows API access from Python (stand-in).\r\n"},
          {sp + "win32/lib/win32con.py", "# Windows constants (stand-in)\r\n"},
          {sp + "win32com/__init__.py", "# COM support for Python (stand-in)\r\n"},
          {sp + "Pythonwin/pythonwin.exe", "#!/bin/sh\necho 'Pythonwin (demo stand-in)'\n", true}}},
        {names::kPyserial,
         "pyserial 2.5-rc1",
         "pyserial-py3k-py2.6",
         "Python 2.6 pyserial-py3k-2.5-rc1",
         "2.5-rc1",
         "pyserial",
         {{sp + "serial/__init__.py",
           "# Serial port access, used by the demo profiles to talk to PLCs and lights.\r\n"
           "VERSION = '2.5-rc1'\r\n"},
          {sp + "serial/serialwin32.py", "# Serial ports on Windows (stand-in)\r\n"}}},
        {names::kScipy,
         "scipy 0.9.0",
         "scipy-py2.6",
         "Python 2.6 scipy-0.9.0",
         "0.9.0",
         "scipy",
         {{sp + "scipy/__init__.py",
           "# Scientific routines used by the 3D demo profiles.\r\n__version__ = '0.9.0'\r\n"},
          {sp + "scipy/ndimage/__init__.py", "# n-dimensional image processing (stand-in)\r\n"}}},
        {names::kNumpy,
         "numpy 1.6.1",
         "numpy-py2.6",
         "Python 2.6 numpy-1.6.1",
         "1.6.1",
         "numpy",
         {{sp + "numpy/__init__.py",
           "# Array computing; images pass between Korvlib and Python as arrays.\r\n"
           "__version__ = '1.6.1'\r\n"},
          {sp + "numpy/core/multiarray.pyd", "numpy array core (stand-in).\r\n"}}},
        {names::kCtypesOpenCV,
         "ctypes-opencv 0.8.0",
         "ctypes-opencv-py2.6",
         "Python 2.6 ctypes-opencv-0.8.0",
         "0.8.0",
         "ctypes-opencv",
         {{sp + "opencv/__init__.py",
           "# ctypes bindings of OpenCV 1.1 for Python 2.6.\r\n__version__ = '0.8.0'\r\n"},
          {sp + "opencv/cv.py", "# OpenCV 1.1 cv functions (stand-in)\r\n"}}},
    };
}

// OpenCV 1.1pre1a: installs under Program Files and registers the entry
// "Open Source Computer Vision Library_is1" whose uninstaller takes no arguments.
std::string OpenCv11Installer() {
    // The folder comes from ResolveMachinePath into $dir, so this installer does not need Python.
    // The folder itself is removed on uninstall, and unins000.exe is called without the log
    // argument.
    ScriptedInstall in;
    in.about = {"OpenCV 1.1pre1a, setup program.",
                "Installs into Program Files\\OpenCV; switches (/silent) are accepted."};
    in.findFolder = ResolveMachinePath("dir", "[ProgramFilesFolder]OpenCV");
    in.removeFolder = true;
    in.files = {
        {"bin/cv110.dll", "OpenCV 1.1 image processing library (stand-in).\r\n"},
        {"bin/cxcore110.dll", "OpenCV 1.1 core library (stand-in).\r\n"},
        {"bin/highgui110.dll", "OpenCV 1.1 image input and output (stand-in).\r\n"},
        {"readme.txt",
         "OpenCV 1.1pre1a\r\n\r\nOpen-source computer vision library used by the OpenCV demo "
         "profiles through ctypes-opencv. Its bin folder is added to the machine Path.\r\n"},
    };
    in.logName = "uninstall.log";
    in.uninstallerName = "unins000.exe";
    in.uninstallerTakesLog = false;
    in.uninstallKey = "Open Source Computer Vision Library_is1";
    in.displayName = "OpenCV 1.1pre1a";
    in.displayVersion = "1.1pre1a";
    in.publisher = "Vantorix demo repository";
    return ScriptedInstaller(in);
}

}  // namespace

// Python is written through a prepared file because it is a package description, not script text.
// Its padding is passed in separately rather than appended. The five Python packages and OpenCV
// 1.1 follow, each as installer text plus padding.
void WriteExtensions(const Repository& repo) {
    const RecordPage page = RecordPage::Extensions;
    WritePackage(PythonPackage26(),
                 repo.PrepareFile(Server::kMain, RecordServerPath(page, names::kPython266)),
                 repo.Padding(names::kPython266));
    for (const auto& pkg : PythonPackages()) {
        repo.WriteFile(Server::kMain, RecordServerPath(page, pkg.component),
                       PythonPackageInstaller(pkg) + repo.Padding(pkg.component), true);
    }
    repo.WriteFile(Server::kMain, RecordServerPath(page, names::kOpenCV11),
                   OpenCv11Installer() + repo.Padding(names::kOpenCV11), true);
}

}  // namespace vx::demo
