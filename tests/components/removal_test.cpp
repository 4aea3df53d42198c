// Removal and repair: the module removals, the uninstall commands of
// uninstall entries, removal through the installer database.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "components/component_actions.h"
#include "components/component_names.h"
#include "components/file_sets.h"
#include "components/install_texts.h"
#include "components/module_removal.h"
#include "components/product_codes.h"
#include "components/registry_values.h"
#include "components/removal_primitives.h"
#include "components/trellon_shortcuts.h"
#include "components/uninstall_command.h"
#include "machine_setup.h"
#include "platform/files.h"
#include "platform/known_folders.h"
#include "platform/machine.h"
#include "platform/msi.h"
#include "support/temp_machine.h"

namespace vx {
namespace {

using namespace vx::test;
using platform::Hive;

// An executable shell script at path.
void WriteScript(const std::string& path, const std::string& body) {
    // Mode 0755 lets the script be started directly as the program named in an uninstall command.
    WriteFile(path, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
}

// A stand-in uninstaller that records its arguments, one a line, and
// removes its uninstall entry from the registry file it is given.
std::string RecordingUninstaller(const std::string& folder, const std::string& name) {
    // The script writes each argument it gets on its own line into the script's path plus ".args".
    // A test can then compare the exact argument split, and the file's existence shows that the
    // script ran.
    const std::string path = folder + "/" + name;
    WriteScript(path, "for a in \"$@\"; do echo \"$a\"; done > \"" + path + ".args\"\n");
    return path;
}

// Only the name and the status pointer are set; every other field is empty, false or null.
ComponentRecord Record(const std::string& name, std::string* status) {
    return ComponentRecord(name, "", "", "", "", false, false, nullptr, status, nullptr, "");
}

// A quoted program ends at its closing quote, and whatever follows the blank is the argument text.
// Unquoted, the whole text is the program when no arguments follow; otherwise the split is at the
// first blank. The program must be an existing file: a missing closing quote, a missing file, an
// empty command or a folder all fail.
TEST(UninstallCommand, SplitsQuotedAndPlainCommands) {
    TempDir dir;
    const std::string plain = dir / "un.exe";
    const std::string spaced = dir / "Program Files/un inst.exe";
    WriteFile(plain, "x");
    WriteFile(spaced, "x");
    struct Case {
        std::string command;
        bool ok;
        std::string program;
        std::string arguments;
    };
    const std::vector<Case> cases = {
        {"\"" + plain + "\" -u \"C:\\Python26\\pywin32-wininst.log\"", true, plain,
         "-u \"C:\\Python26\\pywin32-wininst.log\""},
        {"\"" + spaced + "\" /S", true, spaced, "/S"},
        {"\"" + spaced + "\"", true, spaced, ""},
        {plain + " -u log", true, plain, "-u log"},
        {plain, true, plain, ""},
        {spaced, true, spaced, ""},
        // A blank inside an unquoted path with arguments: "…/Program" is no
        // program, so nothing is started.
        {spaced + " /S", false, "", ""},
        {"\"" + spaced + " /S", false, "", ""},
        {"\"" + dir / "missing.exe" + "\" /S", false, "", ""},
        {"", false, "", ""},
        {"\"" + dir.path() + "\" /S", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        UninstallCommand split;
        // ASSERT stops the case before its fields are read when the split result differs.
        ASSERT_EQ(SplitUninstallCommand(c.command, &split), c.ok);
        if (c.ok) {
            EXPECT_EQ(split.program, c.program);
            EXPECT_EQ(split.arguments, c.arguments);
        }
    }
}

// The UninstallString is read from the entry, split and run. The argument text reaches the program
// split at blanks with its quotes removed, so the log path arrives as one argument.
TEST(RunUninstallString, RunsTheUnquotedUninstallerWithItsArgumentsUnchanged) {
    TempMachine machine;
    const std::string uninstaller = RecordingUninstaller(machine.root(), "Remove pywin32.exe");
    AddUninstallEntry("pywin32-py2.6", "Python 2.6 pywin32-216");
    SetString(Hive::LocalMachine, std::string(kUninstallRoot) + "pywin32-py2.6", "UninstallString",
              "\"" + uninstaller + "\" -u \"C:\\Python26\\pywin32-wininst.log\"");
    EXPECT_TRUE(RunUninstallString("pywin32-py2.6"));
    EXPECT_EQ(ReadFile(uninstaller + ".args"), "-u\nC:\\Python26\\pywin32-wininst.log\n");
}

// Three failures in turn: no entry, an entry without an UninstallString, and a command whose split
// names no program. The absent .args file shows that nothing was started.
TEST(RunUninstallString, WithoutAUsableCommandNothingRuns) {
    TempMachine machine;
    EXPECT_FALSE(RunUninstallString("numpy-py2.6"));
    AddUninstallEntry("numpy-py2.6", "Python 2.6 numpy-1.6.1");
    EXPECT_FALSE(RunUninstallString("numpy-py2.6"));
    const std::string uninstaller =
        RecordingUninstaller(machine.root() + "/Program Files", "un.exe");
    SetString(Hive::LocalMachine, std::string(kUninstallRoot) + "numpy-py2.6", "UninstallString",
              uninstaller + " -u log");
    // Unquoted with a blank inside the path: the program would be ".../Program".
    EXPECT_FALSE(RunUninstallString("numpy-py2.6"));
    EXPECT_FALSE(platform::PathExists(uninstaller + ".args"));
}

// RemoveComponent refuses these three even with an installed status and the .NET registry value
// present.
TEST(Removal, DotNetAndWindowsInstallerAreNeverRemoved) {
    TempMachine machine;
    SetDword(Hive::LocalMachine, "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v2.0.50727",
             "Install", 1);
    std::string status = InstallStatus::kInstalled;
    EXPECT_FALSE(RemoveComponent(Record(names::kDotNet2, &status)));
    EXPECT_FALSE(RemoveComponent(Record(names::kWindowsInstaller31, &status)));
    EXPECT_FALSE(RemoveComponent(Record("526help.zip", &status)));
}

// Each module removal fails while no runtime is installed. Once it is, the IPP removal deletes
// IPP924, succeeds again when the folder is already gone, and leaves the machine Path unchanged.
// The Bionic removal takes only its own file set. The driver removal deletes a read-only DLL but
// keeps the runtime's other files.
TEST(Removal, RuntimeModulesLeaveTheirPathEntryAndNeedTheRuntime) {
    TempMachine machine;
    EXPECT_FALSE(RemoveIppModule());
    EXPECT_FALSE(RemoveBionicApiModule());
    EXPECT_FALSE(RemoveSmCameraDriver());
    const std::string runtime = InstallRuntime();
    WriteFileSet(runtime + "IPP924", IppFileSet());
    WriteFileSet(runtime + "Python", BionicFileSet());
    WriteFile(runtime + "Python/other.py", "stays");
    WriteFile(runtime + "SMCameraClient.dll", "driver");
    // The Path gets an IPP924 entry so the test can show that the removal keeps it.
    SetMachinePath("C:\\Windows;" + runtime + "IPP924");

    EXPECT_TRUE(RemoveIppModule());
    EXPECT_FALSE(platform::PathExists(runtime + "IPP924"));
    EXPECT_TRUE(RemoveIppModule());  // already gone
    EXPECT_EQ(MachinePath(), "C:\\Windows;" + runtime + "IPP924");

    EXPECT_TRUE(RemoveBionicApiModule());
    EXPECT_FALSE(platform::PathExists(runtime + "Python/bionicapi.py"));
    EXPECT_TRUE(platform::PathExists(runtime + "Python/other.py"));

    platform::SetReadOnlyAttribute(runtime + "SMCameraClient.dll");
    EXPECT_TRUE(RemoveSmCameraDriver());
    EXPECT_FALSE(platform::PathExists(runtime + "SMCameraClient.dll"));
    EXPECT_TRUE(platform::PathExists(runtime + "Vantorix.dll"));
}

// In each case one path below the runtime is replaced by a symbolic link to a folder or file
// outside it. The removal must still succeed without deleting or emptying anything the link points
// at.
TEST(Removal, LinksBelowAModuleAreRemovedButNeverFollowed) {
    const struct {
        const char* what;
        const char* link;  // below the runtime folder
        bool toFolder;     // the link points at the outside folder, else at its file
        bool (*remove)();
    } cases[] = {
        {"Python folder is a link", "Python", true, RemoveBionicApiModule},
        {"a module file is a link", "Python/bionicapi.py", false, RemoveBionicApiModule},
        {"module folder is a link", "IPP924", true, RemoveIppModule},
        {"a folder inside the module is a link", "IPP924/lib", true, RemoveIppModule},
        {"driver file is a link", "SMCameraClient.dll", false, RemoveSmCameraDriver},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempMachine machine;
        const std::string runtime = InstallRuntime();
        const std::string outside = machine / "outside";
        WriteFileSet(outside, BionicFileSet());
        WriteFile(outside + "/victim", "outside data");
        WriteFile(runtime + "IPP924/own.dll", "own");
        WriteFile(runtime + "Python/other.py", "stays");
        const std::string link = runtime + c.link;
        // Whatever the earlier writes put at the path is cleared so that symlink can create it.
        std::filesystem::remove_all(link);
        const std::string pointee = c.toFolder ? outside : outside + "/victim";
        ASSERT_EQ(::symlink(pointee.c_str(), link.c_str()), 0);

        EXPECT_TRUE(c.remove());
        EXPECT_EQ(ReadFile(outside + "/victim"), "outside data");
        // The outside folder holds a full Bionic file set, so a removal that followed a link into
        // it would show up as an incomplete set.
        EXPECT_TRUE(IsFileSetComplete(outside, BionicFileSet()));
    }
}

// The Trellon removal deletes its program folder, its start menu folder (including a file it did
// not install) and its desktop shortcut. The parent maker folders and the other desktop items
// stay.
TEST(Removal, TrellonTakesItsShortcutsAndFoldersButLeavesTheMakerFolders) {
    TempMachine machine;
    std::string programFiles, desktop, programs;
    platform::GetEnvironmentVariable("ProgramFiles", &programFiles);
    ASSERT_TRUE(GetCommonDesktopFolder(&desktop));
    ASSERT_TRUE(GetCommonProgramsFolder(&programs));
    const std::string folder = programFiles + "/Haldreth AS/Trellon";
    const std::string menu = programs + "/Haldreth Software Solutions/Trellon";
    WriteFileSet(folder, TrellonFileSet());
    WriteFile(folder + "/version.txt", "Trellon 1.0.0.1(3587)");
    WriteFile(menu + "/notes.txt", "x");
    ASSERT_TRUE(CreateTrellonShortcut(desktop, folder + "/gui/Trellon.gui.exe", folder + "/gui"));
    ASSERT_TRUE(CreateTrellonShortcut(menu, folder + "/gui/Trellon.gui.exe", folder + "/gui"));
    WriteFile(desktop + "/Other.lnk", "x");

    std::string status = InstallStatus::kVersionMismatch;
    EXPECT_TRUE(RemoveComponent(Record(names::kTrellon, &status)));
    EXPECT_FALSE(platform::PathExists(folder));
    EXPECT_TRUE(platform::PathExists(programFiles + "/Haldreth AS"));
    EXPECT_FALSE(platform::PathExists(menu));
    EXPECT_TRUE(platform::PathExists(programs + "/Haldreth Software Solutions"));
    EXPECT_FALSE(platform::PathExists(TrellonShortcutPath(desktop)));
    EXPECT_TRUE(platform::PathExists(desktop + "/Other.lnk"));
}

// Statuses that are not errors give 1 and remove nothing, including an empty text and a lowercase
// spelling of the mismatch status. The single SDK product is still listed afterwards.
TEST(Repair, LeavesComponentsWithoutAnErrorStatusAlone) {
    TempMachine machine;
    AddProduct(MakerCodes().sdk, "Vantorix Glimrox 9.3.0.520 SDK");
    for (const char* status :
         {InstallStatus::kInstalled, InstallStatus::kNotInstalled, "", "version mismatch"}) {
        std::string text = status;
        EXPECT_EQ(RepairComponent(Record(names::kSdk, &text)), 1);
    }
    EXPECT_EQ(platform::MsiListProducts().size(), 1u);
}

// A mismatch removes the maker's product through the installer database. For a product that is not
// registered, the same repair returns -1.
TEST(Repair, MakerPackagesAreRemovedThroughTheInstallerDatabase) {
    TempMachine machine;
    AddProduct(MakerCodes().sdk, "Vantorix Glimrox 9.3.0.520 SDK");
    std::string status = InstallStatus::kVersionMismatch;
    EXPECT_EQ(RepairComponent(Record(names::kSdk, &status)), 1);
    EXPECT_TRUE(platform::MsiListProducts().empty());
    // Nothing left to remove: the installer reports an unknown product.
    EXPECT_EQ(RepairComponent(Record(names::kWatchdog, &status)), -1);
}

// An OpenCV 2.4.2 folder missing its last file counts as incomplete, and the repair deletes the
// whole folder.
TEST(Repair, ModulesArePutAsideByTheirRemoval) {
    TempMachine machine;
    const std::string runtime = InstallRuntime();
    auto set = OpenCV242FileSet();
    set.pop_back();
    WriteFileSet(runtime + "OpenCV242", set);
    std::string status = InstallStatus::kIncompleteModule;
    EXPECT_EQ(RepairComponent(Record(names::kOpenCV242, &status)), 1);
    EXPECT_FALSE(platform::PathExists(runtime + "OpenCV242"));
}

// Both Python 2.6 products are removed, including the one registered in the user-managed context;
// the 2.7.1 product is kept.
TEST(Repair, MultiplePythonVersionsAreAllRemoved) {
    TempMachine machine;
    AddProduct("{11111111-2222-3333-4444-555555555555}", "Python 2.6.5");
    AddProduct(kProductPython266, names::kPython266, platform::MsiContext::UserManaged);
    AddProduct("{22222222-2222-3333-4444-555555555555}", "Python 2.7.1");
    std::string status = InstallStatus::kMultipleVersions;
    EXPECT_EQ(RepairComponent(Record(names::kPython266, &status)), 1);
    const auto products = platform::MsiListProducts();
    ASSERT_EQ(products.size(), 1u);
    EXPECT_EQ(products[0].name, "Python 2.7.1");
}

// Without an uninstall entry there is no window title, so the repair removes TightVNC through the
// installer database. An entry's display name followed by " Uninstall " (with a trailing blank)
// gives the title.
TEST(Repair, TightVncFallsBackToTheInstallerDatabase) {
    TempMachine machine;
    AddProduct(kProductTightVnc, "TightVNC", platform::MsiContext::Machine, "2.0.4.0");
    std::string status = InstallStatus::kVersionMismatch;
    EXPECT_FALSE(TightVncUninstallWindowTitle().has_value());
    EXPECT_EQ(RepairComponent(Record(names::kTightVnc, &status)), 1);
    EXPECT_TRUE(platform::MsiListProducts().empty());
    AddUninstallEntry("TightVNC", "TightVNC 2.0.4");
    EXPECT_EQ(TightVncUninstallWindowTitle().value_or(""), "TightVNC 2.0.4 Uninstall ");
}

// The uninstaller from the entry runs with no arguments, and then the product is removed from the
// installer database. The time limit shows that the call does not wait for an uninstaller window
// that never appears.
TEST(Removal, TightVncRunsItsUninstallerWithoutArgumentsThenRemovesTheProduct) {
    TempMachine machine;
    const std::string uninstaller = RecordingUninstaller(machine.root(), "tvn uninstall.exe");
    AddUninstallEntry("TightVNC", "TightVNC");
    SetString(Hive::LocalMachine, std::string(kUninstallRoot) + "TightVNC", "UninstallString",
              "\"" + uninstaller + "\"");
    AddProduct(kProductTightVnc, "TightVNC", platform::MsiContext::Machine, "2.5.2.0");
    const auto start = std::chrono::steady_clock::now();
    std::string status = InstallStatus::kInstalled;
    EXPECT_TRUE(RemoveComponent(Record(names::kTightVnc, &status)));
    // No window of the uninstaller can be seen here: nothing to wait for.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    // An empty but existing .args file means the uninstaller ran and received no arguments.
    EXPECT_EQ(ReadFile(uninstaller + ".args"), "");
    EXPECT_TRUE(platform::PathExists(uninstaller + ".args"));
    EXPECT_TRUE(platform::MsiListProducts().empty());
}

// The scipy repair returns -1 while the entry lacks an UninstallString, and 1 once it has one. The
// quoted log name reaches the uninstaller without its quotes.
TEST(Repair, PythonPackagesRunTheirUninstallers) {
    TempMachine machine;
    const std::string uninstaller = RecordingUninstaller(machine.root(), "Removescipy.exe");
    AddUninstallEntry("scipy-py2.6", "Python 2.6 scipy-0.8.0");
    std::string status = InstallStatus::kVersionMismatch;
    EXPECT_EQ(RepairComponent(Record(names::kScipy, &status)), -1);  // no uninstall command
    SetString(Hive::LocalMachine, std::string(kUninstallRoot) + "scipy-py2.6", "UninstallString",
              "\"" + uninstaller + "\" -u \"scipy-wininst.log\"");
    EXPECT_EQ(RepairComponent(Record(names::kScipy, &status)), 1);
    EXPECT_EQ(ReadFile(uninstaller + ".args"), "-u\nscipy-wininst.log\n");
}

}  // namespace
}  // namespace vx
