// A machine whose database is damaged, missing or cannot be written: the
// first is reported, never taken for an empty machine; the last is read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/machine.h"
#include "platform/msi.h"
#include "platform/registry.h"
#include "support/read_only_child.h"
#include "support/temp_machine.h"

namespace vx::platform {
namespace {

namespace fs = std::filesystem;

// Ends this process's connection to the machine (the last one: its
// write-ahead log is folded into the file and removed).
void CloseMachine() {
    SetMachineRoot("");
    CheckMachineStore(nullptr);
}

// Each case builds a machine with a product and 200 keys, closes it, damages registry.db and
// reopens the same root. It then expects Unreadable with the file named in the error text.
TEST(MachineStore, ADatabaseThatCannotBeReadIsReported) {
    struct Case {
        const char* label;
        std::function<void(const std::string& db)> damage;
    };
    // Damage variants: the file deleted, overwritten with 8192 bytes of x, replaced by a folder,
    // or cut to 4096 bytes.
    const std::vector<Case> cases = {
        {"missing", [](const std::string& db) { fs::remove(db); }},
        {"not a database",
         [](const std::string& db) { test::WriteFile(db, std::string(8192, 'x')); }},
        {"a folder",
         [](const std::string& db) {
             fs::remove(db);
             fs::create_directory(db);
         }},
        {"cut after its first page", [](const std::string& db) { fs::resize_file(db, 4096); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempMachine machine;
        std::string error;
        ASSERT_TRUE(MsiAddProduct({"{A}", "Product", "1.0", MsiContext::Machine}, &error));
        for (int i = 0; i < 200; ++i) {  // rows beyond the first page
            RegKey key;
            ASSERT_EQ(key.Create(Hive::LocalMachine, "SOFTWARE\\Key" + std::to_string(i),
                                 RegAccess::Write),
                      kErrorSuccess);
        }
        const std::string root = machine.root();
        // Closing first lets the damage apply to the file after the write-ahead log has been
        // folded into it.
        CloseMachine();
        c.damage(root + "/registry.db");
        SetMachineRoot(root);
        // The error is cleared so the check below must name the file itself.
        error.clear();
        EXPECT_EQ(CheckMachineStore(&error), MachineStoreState::Unreadable);
        EXPECT_NE(error.find("registry.db"), std::string::npos) << error;
    }
}

TEST(MachineStore, AFreshMachineIsWritable) {
    test::TempMachine machine;
    std::string error;
    EXPECT_EQ(CheckMachineStore(&error), MachineStoreState::Writable) << error;
}

// Data is written and the connection closed before the root is made read-only. The checks then run
// in a child process without write access, where reading must still work and writing must be
// refused.
TEST(MachineStore, AMachineThatCannotBeWrittenIsReadOnly) {
    test::TempMachine machine;
    std::string error;
    ASSERT_TRUE(MsiAddProduct({"{A}", "Python 2.6.6", "2.6.6", MsiContext::Machine}, &error));
    RegKey created;
    ASSERT_EQ(created.Create(Hive::LocalMachine, "SOFTWARE\\Kept", RegAccess::Write),
              kErrorSuccess);
    ASSERT_EQ(created.SetString("Name", "value"), kErrorSuccess);
    const std::string root = machine.root();
    CloseMachine();
    test::MakeReadOnly(root);
    SetMachineRoot(root);

    // Each failed check sets one bit of the child's exit status.
    const int failed = test::RunWithoutWriteAccess([] {
        int bits = 0;
        std::string ignored;
        if (CheckMachineStore(&ignored) != MachineStoreState::ReadOnly)
            bits |= 1;
        std::string name;
        if (MsiGetProductInfoEx("{A}", MsiContext::Machine, "InstalledProductName", &name, 256) !=
                kMsiSuccess ||
            name != "Python 2.6.6")
            bits |= 2;
        std::string code;
        if (MsiEnumProducts(0, &code) != kMsiSuccess || code != "{A}")
            bits |= 4;
        RegKey key;
        std::string value;
        // Opening with read-write access is still allowed; only the write below has to fail.
        if (key.Open(Hive::LocalMachine, "SOFTWARE\\Kept", RegAccess::ReadWrite) != kErrorSuccess ||
            key.QueryValue("Name", nullptr, &value, 64) != kErrorSuccess || value != "value")
            bits |= 8;
        if (key.SetString("Name", "changed") == kErrorSuccess)
            bits |= 16;
        return bits;
    });
    // For a failing run, the message names what each bit stands for.
    EXPECT_EQ(failed, 0) << "1 state, 2 product, 4 walk, 8 value read, 16 write not refused";
}

}  // namespace
}  // namespace vx::platform
