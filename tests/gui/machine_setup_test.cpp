// The machine the wizard starts on: one whose database cannot be read is
// reported in one message instead of being shown as a machine without any
// component.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/machine_setup.h"
#include "platform/machine.h"
#include "support/temp_machine.h"

namespace vx {
namespace {

using namespace vx::test;

TEST(MachineSetup, AMachineWhoseDatabaseCannotBeReadIsReported) {
    struct Case {
        const char* label;
        std::function<void(const std::string& db)> damage;
        bool readable;
    };
    const std::vector<Case> cases = {
        {"intact", [](const std::string&) {}, true},
        {"not a database", [](const std::string& db) { WriteFile(db, std::string(4096, '#')); },
         false},
        {"missing", [](const std::string& db) { std::filesystem::remove(db); }, false},
    };
    const char* saved = std::getenv("VANTORIX_MACHINE_ROOT");
    const std::string previous = saved != nullptr ? saved : "";
    unsetenv("VANTORIX_MACHINE_ROOT");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempMachine machine;
        TempDir app;
        WriteFile(app / "installer.ini", "[Machine]\nRoot=" + machine.root() + "\n");
        platform::SetMachineRoot("");
        platform::CheckMachineStore(nullptr);  // this process lets go of the file
        c.damage(machine / "registry.db");
        std::string problem;
        EXPECT_EQ(SetUpMachine(app.path(), &problem), c.readable);
        EXPECT_EQ(platform::MachineRoot(), machine.root());
        if (!c.readable) {
            EXPECT_NE(problem.find("Error: Unable to read the registry and installer database"),
                      std::string::npos)
                << problem;
            EXPECT_NE(problem.find("registry.db"), std::string::npos) << problem;
        }
    }
    if (saved != nullptr) {
        setenv("VANTORIX_MACHINE_ROOT", previous.c_str(), 1);
    }
}

}  // namespace
}  // namespace vx
