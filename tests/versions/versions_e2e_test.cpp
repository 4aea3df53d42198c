// End to end: the version management of the demo repository through
// vantorix-sysmgr: the announcement of 9.3.0.540, its download into the
// installer library, the version list and the switch, the installer copy
// and its deletion.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "demo_world.h"
#include "repository.h"
#include "version_stamp.h"
#include "versions/installer_library.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNewer = "VantorixGlimroxSDK_9_3_0_540_Installer_121015.exe";

class VersionsEndToEndTest : public ::testing::Test {
  protected:
    // repo_ is declared before server_, so its path already exists when the server is built from
    // it.
    VersionsEndToEndTest() : server_(std::make_unique<DemoServer>(repo_.path())) {
        demo::RepositoryOptions o;
        o.outputFolder = repo_.path();
        o.mainServer = server_->mainUrl();
        o.secondaryServer = server_->secondaryUrl();
        // The announced installer: a stamped copy of a program that ends at once.
        o.installer = BinDir() + "/vxinstallerstub";
        demo::WriteRepository(demo::Repository(o));
        fs::copy_file(BinDir() + "/vxinstallerstub", app_ / kOwnInstallerFileName);
        SetDemoWorldEnvironment(machine_.root(), *server_);
    }
    ~VersionsEndToEndTest() override { ClearDemoWorldEnvironment(); }

    // Every call names the application folder first. The output goes to a scratch file and is read
    // back, and the exit code is returned.
    int Sysmgr(std::vector<std::string> args, std::string* output) {
        args.insert(args.begin(), {"--app-folder", app_.path()});
        const std::string out = scratch_ / "sysmgr.out";
        const int rc = RunCapturing(BinDir() + "/vantorix-sysmgr", args, out);
        *output = ReadFile(out);
        return rc;
    }
    // The download cache beside the installer, relative to which the copy test checks files.
    std::string Cache(const std::string& relative) const {
        return app_.path() + "/_VantorixInstallData/" + relative;
    }

    TempMachine machine_;
    TempDir repo_;
    TempDir app_;
    TempDir scratch_;
    std::unique_ptr<DemoServer> server_;
};

TEST_F(VersionsEndToEndTest, AnnouncedInstallerIsDownloadedListedAndSwitchedTo) {
    std::string out;
    ASSERT_EQ(Sysmgr({"upgrade-check", "--json"}, &out), 0) << out;
    EXPECT_EQ(out,
              "{\"state\": 2, \"result\": 1, \"latestVersionName\": \"Vantorix Glimrox SDK "
              "9.3.0.540 Installer\", \"latestVersionNumber\": \"9.3.0.540\"}\n");
    ASSERT_EQ(Sysmgr({"upgrade-check"}, &out), 0) << out;
    // rfind with position 0 only matches at the start, so this checks that the output begins with
    // these two lines.
    EXPECT_EQ(out.rfind("State: 2 (result 1)\nNew Installer Version 9.3.0.540 Available\n", 0), 0u)
        << out;
    // The release notes as text, without RTF control words.
    EXPECT_NE(out.find("How to switch"), std::string::npos) << out;
    // "\\par" is an RTF control word; its absence shows the notes were printed as text.
    EXPECT_EQ(out.find("\\par"), std::string::npos) << out;

    ASSERT_EQ(Sysmgr({"upgrade-download"}, &out), 0) << out;
    EXPECT_TRUE(fs::exists(app_.path() + "/_VantorixInstallers/" + kNewer));
    EXPECT_NE(out.find("Successfully downloaded the new installer version 9.3.0.540."),
              std::string::npos)
        << out;

    ASSERT_EQ(Sysmgr({"installers", "--json"}, &out), 0) << out;
    EXPECT_EQ(out,
              "[\n {\"entry\": \"9.3.0.526 (120825)\", \"current\": true},\n {\"entry\": "
              "\"9.3.0.540 (121015)\", \"current\": false}\n]\n");

    ASSERT_EQ(Sysmgr({"installers", "switch", "9.3.0.540 (121015)"}, &out), 0) << out;
    EXPECT_TRUE(fs::exists(app_ / kNewer));
    EXPECT_FALSE(fs::exists(app_.path() + "/_VantorixInstallers/" + kNewer));
    // The 526 installer is still in the application folder, not in the library, so the switch back
    // finds no file. It exits 1 and prints kUnableToSwitch.
    EXPECT_EQ(Sysmgr({"installers", "switch", "9.3.0.526 (120825)"}, &out), 1);
    EXPECT_NE(out.find(kUnableToSwitch), std::string::npos) << out;

    // The next listing moves the other installer back into the library.
    ASSERT_EQ(Sysmgr({"installers"}, &out), 0) << out;
    EXPECT_TRUE(fs::exists(app_.path() + "/_VantorixInstallers/" + kNewer));
    const std::string list = "* 9.3.0.526 (120825)\n  9.3.0.540 (121015)\n";
    ASSERT_GE(out.size(), list.size());
    // The running installer is marked with "* ", and the list is the last part of the output.
    EXPECT_EQ(out.substr(out.size() - list.size()), list);
}

TEST_F(VersionsEndToEndTest, CopyFillsTheCacheAndDeleteCopyEmptiesIt) {
    std::string out;
    std::string statusBefore;
    ASSERT_EQ(Sysmgr({"status", "--json"}, &statusBefore), 0);
    // Exit 2 both without a component name and with an unknown one.
    EXPECT_EQ(Sysmgr({"copy"}, &out), 2);
    EXPECT_EQ(Sysmgr({"copy", "No Such Thing"}, &out), 2);
    ASSERT_EQ(Sysmgr({"copy", "Readme Notes", "--tutorials", "--help-files"}, &out), 0) << out;
    EXPECT_TRUE(fs::exists(Cache("Readme/526readmeGlimroxSDK.rtf")));
    EXPECT_TRUE(fs::exists(Cache("Tutorials/526Glimroxtutorials.ini.txt")));
    EXPECT_TRUE(fs::exists(Cache("_Help/VantorixGlimroxSDK/index.htm")));
    // The help arrives as files under "_Help", and no "526help.zip" remains in the cache.
    EXPECT_FALSE(fs::exists(Cache("526help.zip")));
    int tutorials = 0;
    for (const auto& entry : fs::directory_iterator(Cache("Tutorials")))
        tutorials += entry.path().extension() == ".zip" ? 1 : 0;
    // At least one tutorial archive is kept as a ".zip" in the Tutorials folder.
    EXPECT_GT(tutorials, 0);
    // Nothing was installed on the machine.
    ASSERT_EQ(Sysmgr({"status", "--json"}, &out), 0);
    // An unchanged status shows that copying installed nothing on the machine.
    EXPECT_EQ(out, statusBefore);

    ASSERT_EQ(Sysmgr({"delete-copy"}, &out), 0) << out;
    // delete-copy removes the whole cache folder, not just its contents.
    EXPECT_FALSE(fs::exists(app_.path() + "/_VantorixInstallData"));
    EXPECT_NE(out.find("Successfully deleted the old downloads."), std::string::npos) << out;
}

}  // namespace
}  // namespace vx::test
