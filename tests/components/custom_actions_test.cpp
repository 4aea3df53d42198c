// Post-install actions: pywin32's Python paths, "Path" entries of OpenCV.
#include <gtest/gtest.h>

#include "components/component_actions.h"
#include "components/component_names.h"
#include "components/registry_values.h"
#include "machine_setup.h"
#include "support/scripted_host.h"
#include "support/temp_machine.h"

namespace vx {
namespace {

using namespace vx::test;
using platform::Hive;

// Record fills in only the name; every other argument is empty, false or null, so only the name
// tells RunCustomActions which action to run.
ComponentRecord Record(const std::string& name) {
    return ComponentRecord(name, "", "", "", "", false, false, nullptr, nullptr, nullptr, "");
}

TEST(CustomActions, Pywin32PathsComeFromPythonsInstallPath) {
    TempMachine machine;
    ScriptedHost host;
    // Without Python's InstallPath value the pywin32 action returns false and sends the host a
    // single warning, whose text says the remaining installations go on.
    EXPECT_FALSE(RunCustomActions(host, Record(names::kPywin32)));
    EXPECT_EQ(host.MessageTexts(),
              std::vector<std::string>{"Warning: Unable to retrieve the Python 2.6.5 installation "
                                       "path.\nContinuing with the remaining installations."});

    // The install path is read from the current user's hive, while the Python paths are written
    // under LocalMachine. The trailing backslash is kept as the separator, e.g. "C:\\Python26\\" +
    // "Lib" gives "C:\\Python26\\Lib".
    SetString(Hive::CurrentUser, "Software\\Python\\PythonCore\\2.6\\InstallPath", "",
              "C:\\Python26\\");
    EXPECT_TRUE(RunCustomActions(host, Record(names::kPywin32)));
    const std::string base = "SOFTWARE\\Python\\PythonCore\\2.6\\PythonPath";
    EXPECT_EQ(GetString(Hive::LocalMachine, base, ""),
              "C:\\Python26\\Lib;C:\\Python26\\DLLs;C:\\Python26\\Lib\\lib-tk");
    EXPECT_EQ(GetString(Hive::LocalMachine, base + "\\Pythonwin", ""),
              "C:\\Python26\\lib\\site-packages\\Pythonwin");
    EXPECT_EQ(
        GetString(Hive::LocalMachine, base + "\\win32", ""),
        "C:\\Python26\\lib\\site-packages\\win32;C:\\Python26\\lib\\site-packages\\win32\\lib");
    EXPECT_EQ(GetString(Hive::LocalMachine, base + "\\win32com", ""),
              "C:\\Python26\\lib\\site-packages");
    // The count still includes the earlier warning, so a size of one shows the successful run
    // added no message.
    EXPECT_EQ(host.MessageTexts().size(), 1u);
}

TEST(CustomActions, OpenCVEntriesGoToThePath) {
    TempMachine machine;
    ScriptedHost host;
    // Path starts with one entry so the test can show that later entries follow it after a
    // semicolon.
    SetMachinePath("C:\\Windows");
    EXPECT_FALSE(RunCustomActions(host, Record(names::kOpenCV11)));  // no entry yet
    AddUninstallEntry("Open Source Computer Vision Library_is1", "OpenCV 1.1");
    // "bin" is joined straight onto InstallLocation after its trailing slash, which gives
    // "/opt/OpenCV/bin".
    SetString(Hive::LocalMachine,
              std::string(kUninstallRoot) + "Open Source Computer Vision Library_is1",
              "InstallLocation", "/opt/OpenCV/");
    EXPECT_TRUE(RunCustomActions(host, Record(names::kOpenCV11)));
    EXPECT_EQ(MachinePath(), "C:\\Windows;/opt/OpenCV/bin");

    // OpenCV 2.4.2 needs the runtime instead. Its entry is the folder returned by InstallRuntime
    // plus "OpenCv242", added after the 1.1 entry.
    EXPECT_FALSE(RunCustomActions(host, Record(names::kOpenCV242)));  // no runtime
    const std::string runtime = InstallRuntime();
    EXPECT_TRUE(RunCustomActions(host, Record(names::kOpenCV242)));
    EXPECT_EQ(MachinePath(), "C:\\Windows;/opt/OpenCV/bin;" + runtime + "OpenCv242");
    EXPECT_TRUE(RunCustomActions(host, Record(names::kNumpy)));
    // The failed runs for OpenCV 1.1 and 2.4.2 above returned false without sending the host any
    // message.
    EXPECT_TRUE(host.Messages().empty());
}

}  // namespace
}  // namespace vx
