// The application object: the application folder, the write flag, the
// message when no path can be had, the upgrade checker's lifetime, and the
// single-instance refusal.
#include "startup/installer_app.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/process.h"
#include "startup/instance_count.h"
#include "support/scripted_host.h"
#include "support/temp_machine.h"
#include "ui/host.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::ScriptedHost;
using test::TempDir;
using test::TempMachine;

TEST(InstallerApp, TakesTheFolderOfItsModuleAndTestsIt) {
    TempMachine machine;
    TempDir dir;
    ScriptedHost host;
    // The module path decides the application folder, which is the folder holding the file.
    CVantorixGlimroxSDKInstallerApp app(host,
                                        dir / "VantorixGlimroxSDK_9_3_0_526_Installer_120825.exe");

    EXPECT_EQ(app.m_strAppPath, dir.path());
    EXPECT_TRUE(app.m_bAppPathWritable);
    EXPECT_FALSE(fs::exists(dir / "testFile.txt"));
    EXPECT_TRUE(host.Messages().empty());
    // Constructing the app makes it the one AfxGetApp returns.
    EXPECT_EQ(AfxGetApp(), &app);
    ASSERT_NE(app.m_pUpgradeChecker, nullptr);
    // The upgrade checker is made in the constructor and already has a working folder on disk.
    EXPECT_TRUE(fs::is_directory(app.m_pUpgradeChecker->m_strWorkFolder));
}

TEST(InstallerApp, WithoutAModulePathTellsTheUserAndGoesOn) {
    TempMachine machine;
    ScriptedHost host;
    // An empty module path shows one Ok message with the application title, leaves the path empty
    // and unwritable, and still creates the upgrade checker.
    CVantorixGlimroxSDKInstallerApp app(host, "");

    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].text,
              "Unexpected Error. Unable to get the application path.\nSome of the features may "
              "not be available.");
    EXPECT_EQ(host.Messages()[0].title, ui::kAppTitle);
    EXPECT_EQ(host.Messages()[0].buttons, ui::Buttons::Ok);
    EXPECT_TRUE(app.m_strAppPath.empty());
    EXPECT_FALSE(app.m_bAppPathWritable);
    EXPECT_NE(app.m_pUpgradeChecker, nullptr);
}

TEST(InstallerApp, ExitInstanceRemovesTheWorkingFolder) {
    TempMachine machine;
    TempDir dir;
    ScriptedHost host;
    CVantorixGlimroxSDKInstallerApp app(host, dir / "installer.exe");
    const std::string work = app.m_pUpgradeChecker->m_strWorkFolder;
    // A file is put in the working folder so that ExitInstance has to remove a folder that is not
    // empty.
    test::WriteFile(work + "/526UpgradeInfoGlimroxSDK.ini.txt", "x");

    EXPECT_EQ(app.ExitInstance(), 0);
    // ExitInstance returns 0, releases the upgrade checker and deletes its working folder.
    EXPECT_EQ(app.m_pUpgradeChecker, nullptr);
    EXPECT_FALSE(fs::exists(work));
}

TEST(InstallerApp, AloneItIsNotRefused) {
    TempMachine machine;
    TempDir dir;
    ScriptedHost host;
    CVantorixGlimroxSDKInstallerApp app(host, dir / "installer.exe");
    // Other tests run programs under the installer's name for a few seconds.
    for (int i = 0; i < 400 && CountRunningInstances() != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_FALSE(app.RefuseSecondInstance());
    EXPECT_TRUE(host.Messages().empty());
}

TEST(InstallerApp, TwoRunningInstallersRefuseWithTheInstanceMessage) {
    TempMachine machine;
    TempDir dir;
    const std::string copy = dir / kInstallerFileName;
    // /bin/sleep is copied under the installer's file name, so the two started copies run under
    // that name for 30 s.
    fs::copy_file("/bin/sleep", copy);
    std::vector<std::unique_ptr<platform::Process>> running;
    for (int i = 0; i < 2; ++i) {
        running.push_back(platform::Process::Start(copy, {"30"}));
        ASSERT_NE(running.back(), nullptr);
    }

    ScriptedHost host;
    CVantorixGlimroxSDKInstallerApp app(host, dir / "installer.exe");
    // With two such processes running, the app refuses and shows the single-instance message once,
    // with the application title.
    EXPECT_TRUE(app.RefuseSecondInstance());
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].text,
              "Error: Another instance of the installer is already running. Unable to load the "
              "second instance.\n\nPlease close all other instances of the installer application "
              "and try again.\n\n");
    EXPECT_EQ(host.Messages()[0].title, ui::kAppTitle);

    for (const auto& p : running) {
        ::kill(p->Id(), SIGKILL);
        p->Wait(5000);
    }
}

}  // namespace
}  // namespace vx
