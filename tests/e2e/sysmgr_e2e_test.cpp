// End to end: the demo repository served on loopback, every component of the
// wizard's pages installed with vantorix-sysmgr in page order, the statuses
// checked, everything uninstalled in reverse order, the statuses checked again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>

#include "demo_world.h"
#include "repository.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

// Install and uninstall names are passed as command arguments, so they must match sysmgr's
// component names exactly; key only labels failures.
struct Page {
    std::string key;
    std::vector<std::string> install;    // names given to "install"
    std::vector<std::string> uninstall;  // names given to "uninstall"
};

// The pages of the wizard in their order. Of the two OpenCV 2.X builds,
// which exclude each other, 2.4.2 is chosen.
const std::vector<Page>& Pages() {
    // Built on first call and returned by reference; the test walks it forward to install and from
    // rbegin to uninstall, so each page is removed before the pages installed ahead of it.
    static const std::vector<Page> pages = {
        {"Prerequisites",
         {"MS VC++ 2005 SP1 Redist", "MS VC++ 2008 SP1 Redist",
          "Microsoft .Net 2.0.50727.42 Redist", "Windows Installer 3.1"},
         // .NET and Windows Installer cannot be removed.
         {"MS VC++ 2005 SP1 Redist", "MS VC++ 2008 SP1 Redist"}},
        {"CoreComponents",
         {"Vantorix 9.3.0.526 Runtime", "Vantorix Glimrox 9.3.0.526 SDK"},
         {"Vantorix 9.3.0.526 Runtime", "Vantorix Glimrox 9.3.0.526 SDK"}},
        {"Extensions",
         {"Python 2.6.6", "pywin32-216.win32-py2.6", "pyserial-py3k-2.5-rc1.win32",
          "scipy-0.9.0-python2.6", "numpy-1.6.1-python2.6", "OpenCV_1.1pre1a",
          "ctypes-opencv-0.8.0-python26", "OpenCV 2.4.2"},
         {"Python 2.6.6", "pywin32-216.win32-py2.6", "pyserial-py3k-2.5-rc1.win32",
          "scipy-0.9.0-python2.6", "numpy-1.6.1-python2.6", "OpenCV_1.1pre1a",
          "ctypes-opencv-0.8.0-python26", "OpenCV 2.4.2"}},
        {"Modules",
         {"Vantorix 9.3.0.524 IPP", "Bionic API 1.0.0.3 Files"},
         {"Vantorix 9.3.0.524 IPP", "Bionic API 1.0.0.3 Files"}},
        {"Utilities",
         {"Vantorix Watchdog - Vivacor 2.0.0.5", "TightVNC 2.5.2", "Trellon 1.0.0.1(3587)"},
         {"Vantorix Watchdog - Vivacor 2.0.0.5", "TightVNC 2.5.2", "Trellon 1.0.0.1(3587)"}},
        {"CameraDrivers", {"Shared Memory Camera Driver"}, {"Shared Memory Camera Driver"}},
    };
    return pages;
}

class SysmgrEndToEndTest : public ::testing::Test {
  protected:
    // Members are built in declaration order, so repo_ exists before server_ is started on its
    // path, and the repository is written only in the body, once the server's URLs are known and
    // can go into it.
    SysmgrEndToEndTest() : server_(repo_.path()) {
        demo::RepositoryOptions o;
        o.outputFolder = repo_.path();
        o.mainServer = server_.mainUrl();
        o.secondaryServer = server_.secondaryUrl();
        o.installer = BinDir() + "/demo-server";
        // Downloads of some size (a filler in every setup and archive).
        o.paddingScale = 1.0 / 32;
        demo::WriteRepository(demo::Repository(o));
        // Points sysmgr and the setups it starts at this machine and server, plus the vxmachine
        // tool; the destructor clears all of it.
        SetDemoWorldEnvironment(machine_.root(), server_, {{"VXMACHINE", BinDir() + "/vxmachine"}});
    }
    ~SysmgrEndToEndTest() override { ClearDemoWorldEnvironment(); }

    // Runs vantorix-sysmgr on the application folder; its exit code.
    int Sysmgr(std::vector<std::string> args, std::string* output = nullptr) {
        // With the three fixed options in front, args[3] is the subcommand or the first option
        // given, e.g. "status" or "--log".
        args.insert(args.begin(), {"--app-folder", app_.path(), "--yes"});
        // Every run overwrites the same scratch file, while log_ keeps the whole transcript for
        // failure messages, e.g. "$ vantorix-sysmgr ... status" followed by that run's output.
        const std::string out = scratch_ / "sysmgr.out";
        const int rc = RunCapturing(BinDir() + "/vantorix-sysmgr", args, out);
        const std::string text = ReadFile(out);
        log_ += "$ vantorix-sysmgr ... " + (args.size() > 3 ? args[3] : "") + "\n" + text;
        if (output != nullptr) {
            *output = text;
        }
        return rc;
    }

    // name -> status of "status --json".
    std::map<std::string, std::string> Statuses() {
        std::string json;
        EXPECT_EQ(Sysmgr({"status", "--json"}, &json), 0);
        std::map<std::string, std::string> statuses;
        // Matches each row object with exactly this key order and spacing; a row in any other
        // shape is skipped without notice, which the size checks of 21 then expose.
        const std::regex row(
            R"re(\{"name": "([^"]*)", "status": "([^"]*)", "page": "([^"]*)"\})re");
        for (auto it = std::sregex_iterator(json.begin(), json.end(), row);
             it != std::sregex_iterator(); ++it) {
            // Keyed by name with the page dropped; a repeated name keeps the last status.
            statuses[(*it)[1]] = (*it)[2];
        }
        return statuses;
    }

    TempDir repo_;
    TempDir app_;
    TempDir scratch_;
    TempMachine machine_;
    DemoServer server_;
    std::string log_;
};

TEST_F(SysmgrEndToEndTest, InstallsEveryComponentAndUninstallsItAgain) {
    const auto before = Statuses();
    // The pages name 20 components (4+2+8+2+3+1); the 21st is OpenCV 2.3.1, the excluded
    // alternative that stays Not Installed throughout.
    ASSERT_EQ(before.size(), 21u) << log_;
    for (const auto& [name, status] : before) {
        // A fresh machine already has Windows Installer 3.1.
        EXPECT_EQ(status, name == "Windows Installer 3.1" ? "Installed" : "Not Installed") << name;
    }

    for (const auto& page : Pages()) {
        // One run per page with all of that page's names, e.g. install plus the four
        // prerequisites.
        std::vector<std::string> args = {"install"};
        args.insert(args.end(), page.install.begin(), page.install.end());
        EXPECT_EQ(Sysmgr(args), 0) << page.key << "\n" << log_;
    }
    const auto installed = Statuses();
    ASSERT_EQ(installed.size(), 21u) << log_;
    for (const auto& [name, status] : installed) {
        EXPECT_EQ(status, name == "OpenCV 2.3.1" ? "Not Installed" : "Installed") << name;
    }
    std::string korvlib;
    // The korvlib command is checked only for mentioning the compiler DLL once the runtime and
    // modules are in place.
    EXPECT_EQ(Sysmgr({"korvlib"}, &korvlib), 0);
    EXPECT_NE(korvlib.find("Visual C compiler DLL"), std::string::npos) << korvlib;

    for (auto page = Pages().rbegin(); page != Pages().rend(); ++page) {
        std::vector<std::string> args = {"uninstall"};
        args.insert(args.end(), page->uninstall.begin(), page->uninstall.end());
        EXPECT_EQ(Sysmgr(args), 0) << page->key << "\n" << log_;
    }
    const auto removed = Statuses();
    ASSERT_EQ(removed.size(), 21u) << log_;
    for (const auto& [name, status] : removed) {
        // These two are left out of the Prerequisites uninstall list, so they stay Installed.
        const bool permanent =
            name == "Microsoft .Net 2.0.50727.42 Redist" || name == "Windows Installer 3.1";
        EXPECT_EQ(status, permanent ? "Installed" : "Not Installed") << name;
    }
    // The full transcript is printed once at the end when any check failed.
    if (HasFailure()) {
        std::cerr << log_;
    }
}

// The run log of three runs appended to one file (--log): an install, an
// install whose download fails, and an uninstall.
TEST_F(SysmgrEndToEndTest, RunLogTellsWhatEachRunDid) {
    // The test never creates the logs folder, so the first run has to create it.
    const std::string logFile = scratch_ / "logs/run.log";
    const std::string py = "Python 2.6.6";
    const std::string numpy = "numpy-1.6.1-python2.6";
    ASSERT_EQ(Sysmgr({"--log", logFile, "install", py}), 0) << log_;
    std::string failingUrl;
    {
        // The same tree from a server that answers 404 for numpy.
        DemoServer failing(repo_.path(), {"--fail", "404", "--fail-match", "numpy"});
        failingUrl = failing.mainUrl();
        setenv("VANTORIX_MAIN_SERVER", failingUrl.c_str(), 1);
        EXPECT_NE(Sysmgr({"--log", logFile, "install", numpy}), 0) << log_;
        setenv("VANTORIX_MAIN_SERVER", server_.mainUrl().c_str(), 1);
    }
    ASSERT_EQ(Sysmgr({"--log", logFile, "uninstall", py}), 0) << log_;

    const std::string text = ReadFile(logFile);
    // The space stays raw in the expected URL, so the log must write it unescaped.
    const std::string pyUrl = server_.mainUrl() + "/vantorix/files/python 26/python-2.6.6.msi";
    const std::string numpyUrl =
        failingUrl + "/vantorix/files/python 26/numpy-1.6.1-win32-superpack-python2.6.exe";
    // The size comes from the repository file, so the completion line must give the full count
    // twice, e.g. "..., N of N bytes in ".
    const auto pySize =
        fs::file_size(repo_.path() + "/main/vantorix/files/python 26/python-2.6.6.msi");
    // In this order, each once.
    const std::vector<std::string> expected = {
        "vantorix-sysmgr started",
        "Command line: vantorix-sysmgr ",
        " install \"" + py + "\"\n",
        "Install " + py + " (1 of 1) started",
        "Download started: " + pyUrl,
        "Download completed: " + pyUrl + ", " + std::to_string(pySize) + " of " +
            std::to_string(pySize) + " bytes in ",
        "Installer started: ",
        "msiexec.exe /i ",
        "Installer ended with exit status 0 after ",
        "Install " + py + " done (Ok)",
        "vantorix-sysmgr ended",
        " install " + numpy + "\n",
        "Download started: " + numpyUrl,
        "Download failed: ",
        numpyUrl + ", 0 of unknown bytes",
        "Message: ",
        "-> ",
        "Install " + numpy + " failed (Failed)",
        "vantorix-sysmgr ended",
        " uninstall \"" + py + "\"\n",
        "Uninstall " + py + " (1 of 1) started",
        "Uninstaller started: ",
        "msiexec.exe /x {",
        "Uninstaller ended with exit status 0: ",
        "Uninstall " + py + " done (Ok)",
        "vantorix-sysmgr ended",
    };
    // Each part is searched for only after the end of the previous match, so a part that occurs
    // only earlier than expected counts as missing.
    std::size_t at = 0;
    for (const auto& part : expected) {
        const auto found = text.find(part, at);
        ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << part << "\n"
                                            << text;
        at = found + part.size();
    }
    if (HasFailure()) {
        std::cerr << log_;
    }
}

// Without --log every run writes a new file into the state folder, and the
// newest twenty are kept.
TEST_F(SysmgrEndToEndTest, RunLogsGoToTheStateFolderAndTheLastTwentyAreKept) {
    const std::string state = scratch_ / "state";
    const std::string folder = state + "/vantorix/logs";
    fs::create_directories(folder);
    // Seeds twenty logs 20000101- to 20000120-; the two new runs make 22, so the oldest two,
    // ...0101 and ...0102, must be pruned.
    for (int i = 1; i <= 20; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "200001%02d-120000-000-1-vantorix-sysmgr.log", i);
        WriteFile(folder + "/" + name, "an older run\n");
    }
    // Not a log, so pruning must leave it, which makes 21 entries in the end.
    WriteFile(folder + "/readme.txt", "not a log");
    // Saved so that the previous value, or its absence, is put back after the two runs.
    const char* saved = std::getenv("XDG_STATE_HOME");
    const std::string savedValue = saved != nullptr ? saved : "";
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    EXPECT_EQ(Sysmgr({"status"}), 0) << log_;
    EXPECT_EQ(Sysmgr({"status", "--json"}), 0) << log_;
    saved != nullptr ? setenv("XDG_STATE_HOME", savedValue.c_str(), 1) : unsetenv("XDG_STATE_HOME");

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // The seeded logs sort first and readme.txt last; the two new logs carry later stamps than the
    // seeded ones, so they land at indexes 18 and 19.
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 21u);  // 20 logs and the other file
    EXPECT_EQ(names.front(), "20000103-120000-000-1-vantorix-sysmgr.log");
    EXPECT_EQ(names.back(), "readme.txt");
    // The command line written into each new log tells the two runs apart: first status, then
    // status --json.
    EXPECT_NE(ReadFile(folder + "/" + names[18]).find(" --yes status\n"), std::string::npos);
    EXPECT_NE(ReadFile(folder + "/" + names[19]).find(" --yes status --json\n"), std::string::npos);
}

}  // namespace
}  // namespace vx::test
