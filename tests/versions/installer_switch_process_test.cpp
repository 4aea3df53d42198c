// Switching between the built wizard and a re-stamped copy of it, as
// processes: each started installer's welcome page moves the other one into
// the library, so a switch and a switch back both find their installer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "startup/instance_count.h"
#include "support/scripted_host.h"
#include "support/temp_machine.h"
#include "version_stamp.h"
#include "versions/installer_library.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// The name under which a re-stamped copy of the wizard waits in the library.
constexpr const char* kNewer = "VantorixGlimroxSDK_9_3_0_540_Installer_121015.exe";

// Waits up to 30 s for condition.
template <typename Condition>
bool WaitFor(Condition condition) {
    // 600 checks, 50 ms apart, give the 30 seconds.
    for (int i = 0; i < 600; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One last check after the final sleep, so a condition met during that sleep is not reported
    // as a timeout.
    return condition();
}

class InstallerSwitchProcess : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string built = test::BinDir() + "/" + kOwnInstallerFileName;
        if (!fs::exists(built))
            GTEST_SKIP() << "the wizard is not built: " << built;
        fs::copy_file(built, app_ / kOwnInstallerFileName);
        fs::create_directories(InstallerLibraryFolder(app_.path()));
        demo::WriteStampedCopy(built, Library(kNewer), "9.3.0.540", "121015",
                               "Vantorix Version Manager");
        // The started installers inherit these settings. The main server is loopback port 1, the
        // address the upgrade test uses for a server that is down. QT_QPA_PLATFORM=offscreen lets
        // the wizard run without a display.
        setenv("VANTORIX_MACHINE_ROOT", machine_.root().c_str(), 1);
        setenv("VANTORIX_MESSAGE_LOG", (scratch_ / "messages.log").c_str(), 1);
        setenv("VANTORIX_MAIN_SERVER", "http://127.0.0.1:1", 1);
        setenv("VANTORIX_EXIT_AFTER_PAINT_MS", "0", 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    void TearDown() override {
        // Waits until both installers have ended before the settings are removed and the fixture's
        // temporary folders are deleted.
        WaitFor([] { return CountRunningInstances(kNewer) + CountRunningInstances() == 0; });
        for (const char* name : {"VANTORIX_MACHINE_ROOT", "VANTORIX_MESSAGE_LOG",
                                 "VANTORIX_MAIN_SERVER", "VANTORIX_EXIT_AFTER_PAINT_MS"}) {
            unsetenv(name);
        }
    }
    std::string Library(const std::string& name) const {
        return InstallerLibraryFolder(app_.path()) + "/" + name;
    }

    test::TempMachine machine_;
    test::TempDir app_;
    test::TempDir scratch_;
    test::ScriptedHost host_;
};

TEST_F(InstallerSwitchProcess, SwitchToTheNewerInstallerAndBack) {
    std::string started;
    ASSERT_EQ(SwitchInstaller(host_, app_.path(), "9.3.0.540 (121015)", &started),
              SwitchResult::Started);
    EXPECT_EQ(started, app_ / kNewer);
    // The newer wizard's welcome page puts the older one into the library.
    ASSERT_TRUE(WaitFor([&] { return fs::exists(Library(kOwnInstallerFileName)); }));
    EXPECT_FALSE(fs::exists(app_ / kOwnInstallerFileName));
    EXPECT_TRUE(fs::exists(app_ / kNewer));
    // The switch back starts only after the newer wizard has ended.
    ASSERT_TRUE(WaitFor([] { return CountRunningInstances(kNewer) == 0; }));

    // The older installer is now in the library, so the switch back finds it there by its
    // identity.
    ASSERT_EQ(SwitchInstaller(host_, app_.path(), "9.3.0.526 (120825)", &started),
              SwitchResult::Started);
    EXPECT_EQ(started, app_ / kOwnInstallerFileName);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(Library(kNewer)); }));
    EXPECT_FALSE(fs::exists(app_ / kNewer));
    EXPECT_TRUE(fs::exists(app_ / kOwnInstallerFileName));
    EXPECT_TRUE(host_.MessageTexts().empty());
}

}  // namespace
}  // namespace vx
