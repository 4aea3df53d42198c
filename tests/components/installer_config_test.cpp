// installer.ini with its environment overrides.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "components/installer_config.h"
#include "support/temp_machine.h"

namespace vx {
namespace {

using namespace vx::test;

// ScopedEnv sets a variable for the object's lifetime; its destructor restores the earlier value,
// or unsets the variable if there was none.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string now, because the pointer from getenv may no longer
        // be valid after the setenv that follows.
        if (const char* old = std::getenv(name))
            old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    // Only the caller's pointer is kept, so the name must outlive the object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

// Each of these variables is cleared before every test, so overrides from the environment running
// the tests cannot reach the expected defaults.
const char* kVariables[] = {"VANTORIX_MAIN_SERVER",      "VANTORIX_SECONDARY_SERVER",
                            "VANTORIX_PRODUCT_RUNTIME",  "VANTORIX_PRODUCT_SDK",
                            "VANTORIX_PRODUCT_WATCHDOG", "VANTORIX_MACHINE_ROOT"};

class InstallerConfigTest : public ::testing::Test {
  protected:
    // Each variable that is set is saved before it is unset, so TearDown can put it back.
    void SetUp() override {
        for (const char* name : kVariables) {
            if (const char* value = std::getenv(name))
                saved_.emplace_back(name, value);
            unsetenv(name);
        }
    }
    // Only the saved values are restored here. Values a test sets through ScopedEnv are undone by
    // its destructor, which runs before TearDown.
    void TearDown() override {
        for (const auto& [name, value] : saved_)
            setenv(name.c_str(), value.c_str(), 1);
    }
    // app_ is the folder that LoadInstallerConfig searches for installer.ini; it starts without
    // that file.
    TempDir app_;

  private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(InstallerConfigTest, WithoutFileOrVariablesTheDefaultsHold) {
    const InstallerConfig config = LoadInstallerConfig(app_.path());
    EXPECT_EQ(config.mainServer, kDefaultMainServer);
    EXPECT_EQ(config.secondaryServer, kDefaultSecondaryServer);
    EXPECT_EQ(config.products.runtime, kDefaultProductRuntime);
    EXPECT_EQ(config.products.sdk, kDefaultProductSdk);
    EXPECT_EQ(config.products.watchdog, kDefaultProductWatchdog);
    // The default root depends on the home folder, so only its suffix is checked.
    EXPECT_NE(config.machineRoot.find("/.local/share/vantorix/machine"), std::string::npos);
    EXPECT_EQ(config.network.connectMs, 60000u);
    EXPECT_EQ(config.network.receiveMs, 60000u);
}

TEST_F(InstallerConfigTest, NetworkTimeOutsAreWholeSecondsWithinADay) {
    // Only whole decimal numbers from 1 to 86400 are taken, with spaces around them trimmed, and
    // they are multiplied by 1000; e.g. " 120 " gives 120000. Zero, more than a day, a sign, a
    // fraction, hex, an empty value, words and numbers too large all keep the 60000 default.
    const struct {
        const char* text;
        unsigned ms;  // 60000: the default kept
    } cases[] = {{"5", 5000},      {" 120 ", 120000}, {"86400", 86400000},   {"0", 60000},
                 {"86401", 60000}, {"-5", 60000},     {"1.5", 60000},        {"0x10", 60000},
                 {"", 60000},      {"ten", 60000},    {"99999999999", 60000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Both keys get the same text, and the file is rewritten on each round; each load picks up
        // the new content because a changed file is read again.
        WriteFile(app_ / "installer.ini", std::string("[Network]\nConnectTimeout=") + c.text +
                                              "\nReceiveTimeout=" + c.text + "\n");
        const InstallerConfig config = LoadInstallerConfig(app_.path());
        EXPECT_EQ(config.network.connectMs, c.ms);
        EXPECT_EQ(config.network.receiveMs, c.ms);
    }
    // The two keys are read on their own: a missing ConnectTimeout keeps 60000 while
    // ReceiveTimeout=7 becomes 7000.
    WriteFile(app_ / "installer.ini", "[Network]\nReceiveTimeout=7\n");
    const InstallerConfig config = LoadInstallerConfig(app_.path());
    EXPECT_EQ(config.network.connectMs, 60000u);
    EXPECT_EQ(config.network.receiveMs, 7000u);
    // ApplyInstallerConfig copies the loaded timeouts into the defaults that
    // platform::DefaultHttpTimeouts returns.
    ApplyInstallerConfig(config);
    EXPECT_EQ(platform::DefaultHttpTimeouts().receiveMs, 7000u);
    EXPECT_EQ(platform::DefaultHttpTimeouts().connectMs, 60000u);
}

TEST_F(InstallerConfigTest, TheFileIsReadAndVariablesOverrideIt) {
    // Section and key names match regardless of case ("[products]", "runtime", "Sdk"), spaces
    // around "=" are trimmed, and a server's trailing slash is dropped, as the checks below show.
    WriteFile(app_ / "installer.ini",
              "[Servers]\nMain = http://10.0.0.1:80/\nSecondary=http://10.0.0.2\n"
              "[products]\nruntime={A}\nSdk={B}\nWatchdog={C}\n[Machine]\nRoot=/m\n");
    InstallerConfig config = LoadInstallerConfig(app_.path());
    EXPECT_EQ(config.mainServer, "http://10.0.0.1:80");
    EXPECT_EQ(config.secondaryServer, "http://10.0.0.2");
    EXPECT_EQ(config.products.runtime, "{A}");
    EXPECT_EQ(config.products.sdk, "{B}");
    EXPECT_EQ(config.products.watchdog, "{C}");
    EXPECT_EQ(config.machineRoot, "/m");

    // Each variable overrides only its own field; secondaryServer and runtime keep the file's
    // values.
    ScopedEnv main("VANTORIX_MAIN_SERVER", "http://127.0.0.1:9000");
    ScopedEnv sdk("VANTORIX_PRODUCT_SDK", "{D}");
    ScopedEnv root("VANTORIX_MACHINE_ROOT", "/other");
    config = LoadInstallerConfig(app_.path());
    EXPECT_EQ(config.mainServer, "http://127.0.0.1:9000");
    EXPECT_EQ(config.secondaryServer, "http://10.0.0.2");
    EXPECT_EQ(config.products.sdk, "{D}");
    EXPECT_EQ(config.products.runtime, "{A}");
    EXPECT_EQ(config.machineRoot, "/other");
}

// The file is read once per process, and again only when it has changed;
// a root it names relatively lies beside it.
TEST_F(InstallerConfigTest, AChangedFileIsReadAgain) {
    WriteFile(app_ / "installer.ini", "[Servers]\nMain=http://10.0.0.1\n[Machine]\nRoot=m\n");
    EXPECT_EQ(LoadInstallerConfig(app_.path()).mainServer, "http://10.0.0.1");
    // A relative root such as "m" is taken relative to the folder that holds installer.ini.
    EXPECT_EQ(LoadInstallerConfig(app_.path()).machineRoot, app_ / "m");
    // The new file has no [Machine] section, so the root goes back to the default: nothing from
    // the earlier file is carried over.
    WriteFile(app_ / "installer.ini", "[Servers]\nMain=http://10.0.0.22\n");
    const InstallerConfig config = LoadInstallerConfig(app_.path());
    EXPECT_EQ(config.mainServer, "http://10.0.0.22");
    EXPECT_NE(config.machineRoot.find("/.local/share/vantorix/machine"), std::string::npos);
}

TEST_F(InstallerConfigTest, WithoutAHomeFolderNoMachineIsLookedForHere) {
    // An empty HOME leaves no folder to build the default root from, so machineRoot stays empty.
    ScopedEnv home("HOME", "");
    EXPECT_EQ(LoadInstallerConfig(app_.path()).machineRoot, "");
}

}  // namespace
}  // namespace vx
