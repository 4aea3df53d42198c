// Registry values that the installer reads as folders and texts, when they
// hold something else: a number, a relative or empty folder. None of them
// may become a folder below the current folder, a "Path" entry or a text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "components/component_actions.h"
#include "components/component_names.h"
#include "components/detection.h"
#include "components/product_codes.h"
#include "components/registry_values.h"
#include "machine_setup.h"
#include "platform/machine.h"
#include "support/scripted_host.h"
#include "support/temp_machine.h"

namespace vx {
namespace {

using namespace vx::test;
using platform::Hive;
using platform::RegType;

constexpr const char* kRuntimeKey = "SOFTWARE\\HALDRETH AS\\Vantorix 9.3.0.526 Runtime";
constexpr const char* kPythonKey = "Software\\Python\\PythonCore\\2.6\\InstallPath";
constexpr const char* kOpenCV11Key =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Open Source Computer Vision "
    "Library_is1";
constexpr const char* kTightVncKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TightVNC";

// How a case stores its value.
enum class Stored { Dword, Relative, Empty, Full, FullExpandable };

void Store(Hive hive, const std::string& key, const std::string& name, Stored stored,
           const std::string& full) {
    switch (stored) {
        case Stored::Dword:
            SetDword(hive, key, name, 1);
            break;
        case Stored::Relative:
            SetString(hive, key, name, "relative\\folder\\");
            break;
        case Stored::Empty:
            SetString(hive, key, name, "");
            break;
        case Stored::Full:
            SetString(hive, key, name, full);
            break;
        case Stored::FullExpandable:
            SetString(hive, key, name, full, RegType::ExpandSz);
            break;
    }
}

// The test runs in a scratch current folder that must stay empty.
class RegistryInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(cwd_.path());
    }
    void TearDown() override { std::filesystem::current_path(previous_); }
    bool CurrentFolderEmpty() const { return std::filesystem::is_empty(cwd_.path()); }

    TempDir cwd_;
    std::filesystem::path previous_;
};

TEST_F(RegistryInputTest, FoldersMustBeFullPathsOfAStringType) {
    struct Case {
        const char* label;
        Stored stored;
        bool expected;
        // Stores the value (full: a full folder to use), runs the reader.
        std::function<bool(Stored, const std::string& full)> run;
    };
    const auto runtimeFolder = [](Stored stored, const std::string& full) {
        AddProduct(MakerCodes().runtime, names::kRuntime);
        Store(Hive::LocalMachine, kRuntimeKey, "InstallPath", stored, full);
        std::string folder;
        return GetRuntimeInstallPath(&folder) && folder == full;
    };
    const auto openCV11Bin = [](Stored stored, const std::string& full) {
        Store(Hive::LocalMachine, kOpenCV11Key, "InstallLocation", stored, full);
        return AddOpenCV11BinToPath() && MachinePath().find(full) != std::string::npos;
    };
    // Python's folder is only text for Python's own registry values.
    const auto pythonFolder = [](Stored stored, const std::string& full) {
        Store(Hive::LocalMachine, kPythonKey, "", stored, full);
        ScriptedHost host;
        const bool result = RegisterPywin32Paths(host);
        // A folder that cannot be used is reported, not used.
        return result && host.Messages().empty();
    };
    const std::vector<Case> cases = {
        {"runtime folder as a number", Stored::Dword, false, runtimeFolder},
        {"runtime folder relative", Stored::Relative, false, runtimeFolder},
        {"runtime folder empty", Stored::Empty, false, runtimeFolder},
        {"runtime folder full", Stored::Full, true, runtimeFolder},
        {"runtime folder full, expandable", Stored::FullExpandable, true, runtimeFolder},
        {"OpenCV 1.1 location as a number", Stored::Dword, false, openCV11Bin},
        {"OpenCV 1.1 location relative", Stored::Relative, false, openCV11Bin},
        {"OpenCV 1.1 location empty", Stored::Empty, false, openCV11Bin},
        {"OpenCV 1.1 location full", Stored::Full, true, openCV11Bin},
        {"Python folder as a number", Stored::Dword, false, pythonFolder},
        {"Python folder full", Stored::Full, true, pythonFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempMachine machine;
        const std::string pathBefore = MachinePath();
        const std::string full = machine / "Program Files/Product/";
        EXPECT_EQ(c.run(c.stored, full), c.expected);
        if (!c.expected) {
            EXPECT_EQ(MachinePath(), pathBefore);
        }
        EXPECT_TRUE(CurrentFolderEmpty());
    }
}

TEST_F(RegistryInputTest, TextsOfAnotherTypeAreUnreadable) {
    TempMachine machine;
    // A number under a text's name reads as absent; its bytes never
    // become the text.
    SetDword(Hive::LocalMachine, kTightVncKey, "DisplayVersion", 0x302e32);  // "2.0"
    bool fromRegistry = false;
    std::string version;
    EXPECT_FALSE(GetTightVncVersion(&version, &fromRegistry));
    EXPECT_TRUE(IsTightVncVersionOther());

    SetDword(Hive::LocalMachine, std::string(kUninstallRoot) + "numpy-py2.6", "DisplayName", 'N');
    EXPECT_FALSE(UninstallDisplayNameIs("numpy-py2.6", "N"));

    // Both string types read.
    SetString(Hive::CurrentUser, std::string(kUninstallRoot) + "scipy-py2.6", "DisplayName",
              "Python 2.6 scipy-0.9.0", RegType::ExpandSz);
    EXPECT_TRUE(UninstallDisplayNameIs("scipy-py2.6", "Python 2.6 scipy-0.9.0"));
    std::string text;
    EXPECT_TRUE(ReadUninstallValue("scipy-py2.6", "DisplayName", 2048, &text));
    EXPECT_EQ(text, "Python 2.6 scipy-0.9.0");
}

}  // namespace
}  // namespace vx
