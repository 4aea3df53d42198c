// The built wizard as a process: a second start of the same file shows the
// instance message and exits while the first keeps running; a copy under
// another name is not refused; every process removes its own working folder
// at exit and leaves the others' alone.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>

#include "platform/known_folders.h"
#include "platform/process.h"
#include "platform/version_info.h"
#include "startup/instance_count.h"
#include "support/temp_machine.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::TempMachine;

constexpr const char* kInstanceMessage =
    "Error: Another instance of the installer is already running. Unable to load the second "
    "instance.\n\nPlease close all other instances of the installer application and try "
    "again.\n\n";

class InstallerProcess : public ::testing::Test {
  protected:
    void SetUp() override {
        installer_ = test::BinDir() + "/" + kInstallerFileName;
        if (!fs::exists(installer_)) {
            GTEST_SKIP() << "the wizard is not built: " << installer_;
        }
        ASSERT_TRUE(platform::GetTempPath(&temp_));
        log_ = dir_ / "messages.log";
        ::setenv("VANTORIX_MACHINE_ROOT", machine_.root().c_str(), 1);
        ::setenv("VANTORIX_MESSAGE_LOG", log_.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Other tests start programs under the installer's name for a few
        // seconds; the instance rule would count them.
        for (int i = 0; i < 400 && CountRunningInstances() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    void TearDown() override {
        for (const auto& p : running_) {
            ::kill(p->Id(), SIGKILL);
            p->Wait(5000);
        }
        ::unsetenv("VANTORIX_MESSAGE_LOG");
        ::unsetenv("VANTORIX_MACHINE_ROOT");
    }

    platform::Process* Start(const std::string& program) {
        running_.push_back(platform::Process::Start(program, {}));
        return running_.back().get();
    }

    std::set<std::string> WorkFolders() const {
        std::set<std::string> folders;
        for (const auto& entry : fs::directory_iterator(temp_)) {
            folders.insert(entry.path().filename().string());
        }
        return folders;
    }

    // Waits until the temporary folder holds count working folders.
    bool WaitForWorkFolders(std::size_t count) const {
        for (int i = 0; i < 200; ++i) {
            if (WorkFolders().size() == count) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // A process that runs the wizard stays up; one that is refused ends.
    static bool StillRunningAfter(platform::Process* process, int ms) { return !process->Wait(ms); }

    TempMachine machine_;
    TempDir dir_;
    std::string installer_;
    std::string temp_;
    std::string log_;
    std::vector<std::unique_ptr<platform::Process>> running_;
};

// The installer reads its own identity from this block (the installer
// library compares versions by it).
TEST_F(InstallerProcess, CarriesItsVersionResource) {
    platform::VersionInfo info;
    ASSERT_TRUE(platform::ReadVersionInfo(installer_, &info));
    EXPECT_EQ(platform::FormatFileVersion(info), "9.3.0.526");
    EXPECT_NE(info.fileFlags & platform::kVsFfPrivateBuild, 0u);
    EXPECT_EQ(info.strings["040904b0\\PrivateBuild"], "120825");
    EXPECT_EQ(info.strings["040904b0\\FileDescription"], "Vantorix Version Manager");
}

TEST_F(InstallerProcess, SecondStartIsRefusedAndTheFirstKeepsRunning) {
    platform::Process* first = Start(installer_);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(WaitForWorkFolders(1));
    const std::set<std::string> firstFolders = WorkFolders();
    ASSERT_TRUE(StillRunningAfter(first, 500));

    platform::Process* second = Start(installer_);
    ASSERT_NE(second, nullptr);
    int exitCode = -1;
    ASSERT_TRUE(second->Wait(20000, &exitCode)) << "the second instance did not end";
    EXPECT_EQ(exitCode, 0);
    const std::string log = test::ReadFile(log_);
    EXPECT_NE(log.find(kInstanceMessage), std::string::npos) << log;
    EXPECT_NE(log.find("Vantorix Glimrox SDK 9.3.0.526 Installer\n"), std::string::npos);

    // The refused instance removed its own working folder, not the first's.
    EXPECT_EQ(WorkFolders(), firstFolders);
    EXPECT_TRUE(StillRunningAfter(first, 200));

    // Closed, the first removes its working folder too.
    ASSERT_EQ(::kill(first->Id(), SIGTERM), 0);
    ASSERT_TRUE(first->Wait(20000, &exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(WorkFolders().empty());
}

TEST_F(InstallerProcess, CopyUnderAnotherNameIsNotRefused) {
    platform::Process* first = Start(installer_);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(WaitForWorkFolders(1));

    const std::string copy = dir_ / "VantorixGlimroxSDK_Copy.exe";
    fs::copy_file(installer_, copy);
    platform::Process* renamed = Start(copy);
    ASSERT_NE(renamed, nullptr);
    ASSERT_TRUE(WaitForWorkFolders(2));
    EXPECT_TRUE(StillRunningAfter(renamed, 1000));
    EXPECT_FALSE(fs::exists(log_)) << test::ReadFile(log_);

    for (platform::Process* p : {first, renamed}) {
        ::kill(p->Id(), SIGTERM);
        EXPECT_TRUE(p->Wait(20000));
    }
    EXPECT_TRUE(WorkFolders().empty());
}

TEST_F(InstallerProcess, ReadOnlyApplicationFolderStillRunsTheWizard) {
    const std::string folder = dir_ / "readonly";
    fs::create_directory(folder);
    const std::string copy = folder + "/" + kInstallerFileName;
    fs::copy_file(installer_, copy);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    // Root writes anyway; the unit test of the write test covers that case.
    platform::Process* wizard = Start(copy);
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(WaitForWorkFolders(1));
    EXPECT_TRUE(StillRunningAfter(wizard, 500));
    EXPECT_FALSE(fs::exists(folder + "/testFile.txt"));
    ::kill(wizard->Id(), SIGTERM);
    EXPECT_TRUE(wizard->Wait(20000));
}

}  // namespace
}  // namespace vx
