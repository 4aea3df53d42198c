// vxmachine and the msiexec stand-in, run as the programs they are.
#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/known_folders.h"
#include "platform/msi.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/version_info.h"
#include "support/temp_machine.h"

namespace vx::platform {
namespace {

// exitCode stays -1 when the program cannot be started or Wait reports no status.
struct Result {
    int exitCode = -1;
    std::string out;
};

class MachineToolTest : public ::testing::Test {
  protected:
    // Runs a program through /bin/sh so its output can be captured.
    Result Run(const std::string& program, const std::vector<std::string>& args) {
        // The command names the program as $0 and the arguments as ${1}, ${2} and so on, so the
        // shell never parses their text. For two arguments it reads "$0" "${1}" "${2}" >
        // "$OUTFILE" 2>&1, and the real values follow the command as shell arguments.
        std::string command = "\"$0\"";
        for (std::size_t i = 0; i < args.size(); ++i) {
            command += " \"${" + std::to_string(i + 1) + "}\"";
        }
        command += " > \"$OUTFILE\" 2>&1";
        std::vector<std::string> shellArgs = {"-c", command, program};
        shellArgs.insert(shellArgs.end(), args.begin(), args.end());
        // The command reads OUTFILE from its environment. out.txt is overwritten on each run and
        // read back whether or not the program ran.
        setenv("OUTFILE", (dir_ / "out.txt").c_str(), 1);
        Result result;
        auto process = Process::Start("/bin/sh", shellArgs);
        if (process) {
            process->Wait(60000, &result.exitCode);
        }
        result.out = test::ReadFile(dir_ / "out.txt");
        return result;
    }
    Result Tool(std::vector<std::string> args) {
        // --root and the machine's root go before the subcommand.
        args.insert(args.begin(), {"--root", machine_.root()});
        return Run(test::BinDir() + "/vxmachine", args);
    }
    std::string SystemFolder() {
        std::string folder;
        GetSystemDirectory(&folder);
        return folder;
    }

    test::TempMachine machine_;
    test::TempDir dir_;
};

// init lays out a new machine: the folder set, registry.db, msiexec.exe and Msi.dll with its
// version. The folders command prints each folder as Name=path, and path expands a bracketed
// folder token and turns backslashes into slashes.
TEST_F(MachineToolTest, InitMakesAFreshMachine) {
    const std::string root = dir_ / "new machine";
    Result r = Run(test::BinDir() + "/vxmachine", {"init", root});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    for (const char* folder :
         {"Windows/System32", "Program Files", "Users/Public/Desktop",
          "ProgramData/Microsoft/Windows/Start Menu/Programs", "Users/User/Documents", "Temp"}) {
        EXPECT_TRUE(IsDirectory(root + "/" + folder)) << folder;
    }
    EXPECT_TRUE(PathExists(root + "/registry.db"));
    EXPECT_TRUE(PathExists(root + "/Windows/System32/msiexec.exe"));
    std::string version;
    EXPECT_EQ(MsiGetFileVersion(root + "/Windows/System32/Msi.dll", &version, 256), kMsiSuccess);
    EXPECT_EQ(version, "3.1.4000.2435");

    r = Run(test::BinDir() + "/vxmachine", {"--root", root, "folders"});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("ProgramFilesFolder=" + root + "/Program Files\n"), std::string::npos);
    // Unlike GetTempPath, TempFolder has no trailing slash.
    EXPECT_NE(r.out.find("TempFolder=" + root + "/Temp\n"), std::string::npos);
    EXPECT_NE(r.out.find("PersonalFolder=" + root + "/Users/User/Documents\n"), std::string::npos);
    r = Run(test::BinDir() + "/vxmachine",
            {"--root", root, "path", "[ProgramFilesFolder]Haldreth AS\\Trellon"});
    // The token becomes root/Program Files and each backslash a slash.
    EXPECT_EQ(r.out, root + "/Program Files/Haldreth AS/Trellon\n");

    // Errors: no machine, a folder that is none, an unknown token.
    r = Run(test::BinDir() + "/vxmachine", {"--root", dir_ / "nothing", "msi", "list"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.out.find("not a machine root"), std::string::npos);
    r = Run(test::BinDir() + "/vxmachine", {"--root", root, "path", "[NoFolder]x"});
    EXPECT_NE(r.exitCode, 0);
    r = Run(test::BinDir() + "/vxmachine", {"frobnicate"});
    EXPECT_NE(r.exitCode, 0);
}

// Values written with reg add are read back through RegKey and reg query, then removed with reg
// delete. /ve names the default value, REG_BINARY is refused, and without /f an existing value
// stays.
TEST_F(MachineToolTest, RegistryRoundTrip) {
    const std::string key =
        "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TightVNC";
    const Result added =
        Tool({"reg", "add", key, "/v", "DisplayVersion", "/t", "REG_SZ", "/d", "2.5.2.0", "/f"});
    ASSERT_EQ(added.exitCode, 0) << added.out;
    ASSERT_EQ(Tool({"reg", "add", key, "/ve", "/d", "default text", "/f"}).exitCode, 0);
    ASSERT_EQ(
        Tool({"reg", "add", key, "/v", "Install", "/t", "REG_DWORD", "/d", "1", "/f"}).exitCode, 0);
    // Without /f an existing value is not overwritten.
    EXPECT_NE(Tool({"reg", "add", key, "/v", "Install", "/t", "REG_DWORD", "/d", "2"}).exitCode, 0);
    EXPECT_NE(Tool({"reg", "add", key, "/v", "X", "/t", "REG_BINARY", "/d", "1", "/f"}).exitCode,
              0);

    // What the tool wrote, the platform reads.
    RegKey reg;
    // Key paths are matched without regard to case.
    ASSERT_EQ(reg.Open(Hive::LocalMachine,
                       "software\\microsoft\\windows\\currentversion\\uninstall\\tightvnc",
                       RegAccess::Read),
              kErrorSuccess);
    std::string data;
    EXPECT_EQ(reg.QueryValue("DisplayVersion", nullptr, &data, 2048), kErrorSuccess);
    EXPECT_EQ(data, "2.5.2.0");
    EXPECT_EQ(reg.QueryValue("", nullptr, &data, 2048), kErrorSuccess);
    EXPECT_EQ(data, "default text");
    std::uint32_t install = 0;
    EXPECT_EQ(reg.QueryDword("Install", &install), kErrorSuccess);
    EXPECT_EQ(install, 1u);

    // Value names are matched without regard to case too. query prints the stored name, type and
    // data separated by four spaces, with a DWORD in hex.
    Result r = Tool({"reg", "query", key, "/v", "displayversion"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("DisplayVersion    REG_SZ    2.5.2.0"), std::string::npos) << r.out;
    r = Tool({"reg", "query", key});
    EXPECT_NE(r.out.find("(Default)    REG_SZ    default text"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Install    REG_DWORD    0x1"), std::string::npos) << r.out;
    EXPECT_NE(Tool({"reg", "query", key, "/v", "Missing"}).exitCode, 0);

    EXPECT_EQ(Tool({"reg", "delete", key, "/v", "DisplayVersion", "/f"}).exitCode, 0);
    EXPECT_NE(Tool({"reg", "query", key, "/v", "DisplayVersion"}).exitCode, 0);
    // Deleting the key removes it, and a second delete of the key fails.
    EXPECT_EQ(Tool({"reg", "delete", key, "/f"}).exitCode, 0);
    EXPECT_NE(Tool({"reg", "query", key}).exitCode, 0);
    EXPECT_NE(Tool({"reg", "delete", key, "/f"}).exitCode, 0);
}

// Products are added in the default machine context or a named one, listed tab-separated as code,
// context, version and name, and removed by product code matched without regard to case, so {b}
// removes {B}. An unknown context is refused, and removing twice fails.
TEST_F(MachineToolTest, ProductRoundTrip) {
    ASSERT_EQ(
        Tool({"msi", "add", "{6151CF20-0BD8-4023-A4A0-6A86DCFE58E5}", "Python 2.6.6", "2.6.6150"})
            .exitCode,
        0);
    ASSERT_EQ(Tool({"msi", "add", "{B}", "Other", "1.0", "--context", "user-unmanaged"}).exitCode,
              0);
    EXPECT_NE(Tool({"msi", "add", "{C}", "Bad", "1.0", "--context", "nowhere"}).exitCode, 0);
    Result r = Tool({"msi", "list"});
    EXPECT_EQ(r.out,
              "{6151CF20-0BD8-4023-A4A0-6A86DCFE58E5}\tmachine\t2.6.6150\tPython 2.6.6\n"
              "{B}\tuser-unmanaged\t1.0\tOther\n");
    std::string value;
    EXPECT_EQ(MsiGetProductInfoEx("{B}", MsiContext::UserUnmanaged, "VersionString", &value, 64),
              kMsiSuccess);
    EXPECT_EQ(Tool({"msi", "remove", "{b}"}).exitCode, 0);
    EXPECT_NE(Tool({"msi", "remove", "{B}"}).exitCode, 0);
    EXPECT_EQ(Tool({"msi", "list"}).out,
              "{6151CF20-0BD8-4023-A4A0-6A86DCFE58E5}\tmachine\t2.6.6150\tPython 2.6.6\n");
}

TEST_F(MachineToolTest, SeveralProcessesWriteAtOnce) {
    // Four shells each add values through vxmachine while this process
    // writes through the platform.
    std::vector<std::unique_ptr<Process>> writers;
    for (int w = 0; w < 4; ++w) {
        // $0 is vxmachine and $1 the root. Each shell adds 15 values named w<n>_<i> and exits 1 on
        // the first failed add, so its exit code shows any lost write.
        const std::string script =
            "i=0; while [ $i -lt 15 ]; do \"$0\" --root \"$1\" reg add 'HKLM\\SOFTWARE\\Busy' "
            "/v w" +
            std::to_string(w) + "_$i /d x /f > /dev/null || exit 1; i=$((i+1)); done";
        writers.push_back(Process::Start(
            "/bin/sh", {"-c", script, test::BinDir() + "/vxmachine", machine_.root()}));
        ASSERT_NE(writers.back(), nullptr);
    }
    RegKey key;
    ASSERT_EQ(key.Create(Hive::LocalMachine, "SOFTWARE\\Busy", RegAccess::ReadWrite),
              kErrorSuccess);
    // These writes run while the shells are still adding.
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(key.SetDword("own" + std::to_string(i), static_cast<std::uint32_t>(i)),
                  kErrorSuccess);
    }
    for (auto& writer : writers) {
        int exitCode = -1;
        ASSERT_TRUE(writer->Wait(120000, &exitCode));
        EXPECT_EQ(exitCode, 0);
    }
    std::uint32_t count = 0;
    std::string name;
    // EnumValue is called with rising indexes until it fails, so count is the number of values.
    // All names differ, so 4 x 15 + 30 = 90 means no write was lost.
    while (key.EnumValue(count, &name) == kErrorSuccess) {
        ++count;
    }
    EXPECT_EQ(count, 4u * 15u + 30u);
}

// A stand-in package: manifest and payload in a zip archive.
void WritePackage(const std::string& path, const std::string& manifest,
                  const std::vector<std::pair<std::string, std::string>>& payload) {
    // APPEND_STATUS_CREATE makes a new archive. manifest.ini is always the first entry, followed
    // by the payload in the given order.
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    std::vector<std::pair<std::string, std::string>> entries = {{"manifest.ini", manifest}};
    entries.insert(entries.end(), payload.begin(), payload.end());
    for (const auto& [name, content] : entries) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                        Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())),
                  ZIP_OK);
        // Each entry is closed before the next is opened.
        zipCloseFileInZip(zip);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// The manifest uses ini sections: [Package] for product data, [Files] for destination=archive
// entry, and [Registry] for numbered key|value name|type|data rows, where an empty value name sets
// the default value. A ; starts a comment, even after a value, and archive names may use either
// separator.
constexpr const char* kPythonManifest =
    "[Package]\n"
    "ProductCode={6151CF20-0BD8-4023-A4A0-6A86DCFE58E5}\n"
    "ProductName=Python 2.6.6\n"
    "Version=2.6.6150\n"
    "Context=machine            ; machine | user-managed | user-unmanaged\n"
    "InstallLocation=[ProgramFilesFolder]Python26\\\n"
    "[Files]\n"
    "; destination=archive entry\n"
    "[ProgramFilesFolder]Python26\\python.exe=payload/python.exe\n"
    "[ProgramFilesFolder]Python26\\Lib\\os.py=payload\\Lib\\os.py\n"
    "[Registry]\n"
    "1=HKLM\\SOFTWARE\\Python\\PythonCore\\2.6\\InstallPath||REG_SZ|[ProgramFilesFolder]"
    "Python26\\\n"
    "2=HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Py|DisplayName|REG_SZ|"
    "Python 2.6.6\n"
    "3=HKCU\\Software\\Py|Count|REG_DWORD|0x10\n";

TEST_F(MachineToolTest, MsiexecAppliesAndReversesAPackage) {
    const std::string package = dir_ / "python 2.6.6.msi";
    WritePackage(package, kPythonManifest,
                 {{"payload/python.exe", "python"}, {"payload/Lib/os.py", "import sys\n"}});
    // The path uses a backslash before msiexec.exe and still resolves; the failure test uses a
    // slash.
    const std::string msiexec = SystemFolder() + "\\msiexec.exe";
    std::string programFiles;
    ASSERT_TRUE(GetKnownFolder(KnownFolder::ProgramFiles, &programFiles));

    // As the download worker starts it: the quoted package path in one
    // command line.
    ASSERT_EQ(SpawnWait(msiexec, {"/i", "\"" + package + "\"", "/passive"}), 0);
    EXPECT_EQ(Tool({"msi", "list"}).out,
              "{6151CF20-0BD8-4023-A4A0-6A86DCFE58E5}\tmachine\t2.6.6150\tPython 2.6.6\n");
    EXPECT_EQ(test::ReadFile(programFiles + "/Python26/python.exe"), "python");
    EXPECT_EQ(test::ReadFile(programFiles + "/Python26/Lib/os.py"), "import sys\n");
    std::string value;
    EXPECT_EQ(MsiGetProductInfo("{6151CF20-0BD8-4023-A4A0-6A86DCFE58E5}", "InstallLocation", &value,
                                1024),
              kMsiSuccess);
    // The folder token expands to a path with slashes, while the rest of the value keeps its
    // backslash as written.
    EXPECT_EQ(value, programFiles + "/Python26\\");
    RegKey key;
    ASSERT_EQ(key.Open(Hive::LocalMachine, "SOFTWARE\\Python\\PythonCore\\2.6\\InstallPath",
                       RegAccess::Read),
              kErrorSuccess);
    EXPECT_EQ(key.QueryValue("", nullptr, &value, 260), kErrorSuccess);
    EXPECT_EQ(value, programFiles + "/Python26\\");
    ASSERT_EQ(key.Open(Hive::CurrentUser, "Software\\Py", RegAccess::Read), kErrorSuccess);
    std::uint32_t count = 0;
    EXPECT_EQ(key.QueryDword("Count", &count), kErrorSuccess);
    // 0x10 in the manifest is read as hex, giving 16.
    EXPECT_EQ(count, 16u);

    // Uninstall removes the product, its files and folder, and its registry keys with their now
    // empty parents up to SOFTWARE\Python. Program Files and the shared Uninstall key remain.
    ASSERT_EQ(SpawnWait(msiexec, {"/x", "{6151CF20-0BD8-4023-A4A0-6A86DCFE58E5}", "/passive"}), 0);
    EXPECT_EQ(Tool({"msi", "list"}).out, "");
    EXPECT_FALSE(PathExists(programFiles + "/Python26"));
    EXPECT_TRUE(IsDirectory(programFiles));
    EXPECT_EQ(key.Open(Hive::LocalMachine, "SOFTWARE\\Python", RegAccess::Read),
              kErrorFileNotFound);
    EXPECT_EQ(key.Open(Hive::CurrentUser, "Software\\Py", RegAccess::Read), kErrorFileNotFound);
    EXPECT_EQ(key.Open(Hive::LocalMachine,
                       "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", RegAccess::Read),
              kErrorSuccess);
    // Unknown product: 1605 (69 in a Linux exit status).
    EXPECT_EQ(SpawnWait(msiexec, {"/x", "{6151CF20-0BD8-4023-A4A0-6A86DCFE58E5}", "/passive"}),
              1605 & 0xFF);
}

// Each failed install exits with the low byte of its code (1603 & 0xFF is 67, 1619 & 0xFF is 83,
// 1639 & 0xFF is 103) and leaves no product registered.
TEST_F(MachineToolTest, MsiexecFailuresLeaveNothingBehind) {
    const std::string msiexec = SystemFolder() + "/msiexec.exe";
    // The second file's entry is missing from the archive.
    const std::string broken = dir_ / "broken.msi";
    WritePackage(broken,
                 "[Package]\nProductCode={BAD}\nProductName=Broken\nVersion=1\n"
                 "[Files]\n[ProgramFilesFolder]Broken\\a.txt=a.txt\n"
                 "[ProgramFilesFolder]Broken\\b.txt=b.txt\n",
                 {{"a.txt", "a"}});
    // The missing b.txt fails the whole install, and nothing of the package, not even a.txt, is
    // left.
    EXPECT_EQ(SpawnWait(msiexec, {"/i", broken, "/passive"}), 1603 & 0xFF);
    std::string programFiles;
    ASSERT_TRUE(GetKnownFolder(KnownFolder::ProgramFiles, &programFiles));
    EXPECT_FALSE(PathExists(programFiles + "/Broken"));
    EXPECT_TRUE(MsiListProducts().empty());

    // Destinations may not leave their folder.
    const std::string climbing = dir_ / "climbing.msi";
    WritePackage(climbing,
                 "[Package]\nProductCode={UP}\nProductName=Up\nVersion=1\n"
                 "[Files]\n[ProgramFilesFolder]..\\..\\escaped.txt=a.txt\n",
                 {{"a.txt", "a"}});
    EXPECT_EQ(SpawnWait(msiexec, {"/i", climbing, "/passive"}), 1603 & 0xFF);
    // The climbing file lands neither above the root nor at it.
    EXPECT_FALSE(PathExists(machine_.root() + "/../escaped.txt"));
    EXPECT_FALSE(PathExists(machine_.root() + "/escaped.txt"));

    test::WriteFile(dir_ / "notzip.msi", "not a zip");
    EXPECT_EQ(SpawnWait(msiexec, {"/i", dir_ / "notzip.msi", "/passive"}), 1619 & 0xFF);
    // An unknown switch also fails.
    EXPECT_EQ(SpawnWait(msiexec, {"/bogus"}), 1639 & 0xFF);
    EXPECT_TRUE(MsiListProducts().empty());
}

}  // namespace
}  // namespace vx::platform
