// Appending entries to the machine "Path".
#include <gtest/gtest.h>

#include "components/machine_path.h"
#include "machine_setup.h"
#include "platform/registry.h"
#include "support/temp_machine.h"

namespace vx {
namespace {

using namespace vx::test;

struct Case {
    const char* label;
    std::string before;
    std::string entry;
    bool result;
    std::string after;
};

TEST(MachinePath, AppendsOnceAndKeepsWhatIsThere) {
    const std::string longPath(kMachinePathMaxChars - 10, 'x');
    const std::vector<Case> cases = {
        {"appended", "C:\\Windows", "/rt/OpenCv23", true, "C:\\Windows;/rt/OpenCv23"},
        {"present in another case", "C:\\Windows;/RT/opencv23", "/rt/OpenCv23", true,
         "C:\\Windows;/RT/opencv23"},
        {"present as part of a longer entry", "C:\\Windows;/rt/OpenCv23\\bin", "/rt/OpenCv23", true,
         "C:\\Windows;/rt/OpenCv23\\bin"},
        {"ending in a semicolon", "C:\\Windows;", "/rt/IPP924", true, "C:\\Windows;;/rt/IPP924"},
        {"empty", "", "/rt/IPP924", true, ";/rt/IPP924"},
        {"fits exactly", longPath, "/rt/IPP92", true, longPath + ";/rt/IPP92"},
        {"one too long", longPath, "/rt/IPP924", false, longPath},
        {"far too long", std::string(3000, 'y'), "/rt/IPP924", false, std::string(3000, 'y')},
        {"far too long but present", std::string(3000, 'y') + ";/rt/IPP924", "/RT/ipp924", true,
         std::string(3000, 'y') + ";/rt/IPP924"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempMachine machine;
        SetMachinePath(c.before);
        EXPECT_EQ(AppendToMachinePath(c.entry), c.result);
        EXPECT_EQ(MachinePath(), c.after);
    }
}

TEST(MachinePath, FailureTextSaysWhyAndWhichFolderToAddByHand) {
    TempMachine machine;
    SetMachinePath(std::string(kMachinePathMaxChars - 5, 'x'));
    ASSERT_FALSE(AppendToMachinePath("/rt/IPP924"));
    EXPECT_EQ(MachinePathFailureText("/rt/IPP924"),
              "Error: Unable to add the folder \"/rt/IPP924\" to the machine Path: the Path "
              "would be longer than 2047 characters. Please add this folder to the Path by hand.");
}

TEST(MachinePath, IsStoredAsExpandableString) {
    TempMachine machine;
    SetMachinePath("C:\\Windows");
    ASSERT_TRUE(AppendToMachinePath("/rt/IPP924"));
    platform::RegKey key;
    ASSERT_EQ(key.Open(platform::Hive::LocalMachine,
                       "System\\CurrentControlSet\\Control\\Session Manager\\Environment",
                       platform::RegAccess::Read),
              platform::kErrorSuccess);
    platform::RegType type = platform::RegType::None;
    std::string value;
    ASSERT_EQ(key.QueryValue("Path", &type, &value, 4096), platform::kErrorSuccess);
    EXPECT_EQ(type, platform::RegType::ExpandSz);
}

TEST(MachinePath, WithoutAPathValueNothingIsWritten) {
    TempMachine machine;
    {
        platform::RegKey key;
        ASSERT_EQ(key.Open(platform::Hive::LocalMachine,
                           "System\\CurrentControlSet\\Control\\Session Manager\\Environment",
                           platform::RegAccess::Write),
                  platform::kErrorSuccess);
        key.DeleteValue("Path");
    }
    EXPECT_FALSE(AppendToMachinePath("/rt/IPP924"));
    EXPECT_EQ(MachinePath(), "");
}

}  // namespace
}  // namespace vx
