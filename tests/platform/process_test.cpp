#include "platform/process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/files.h"
#include "support/temp_machine.h"

namespace vx::platform {
namespace {

TEST(SplitCommandLine, SplitsAsWindowsDoes) {
    struct Case {
        std::string text;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {" /q:a ", {"/q:a"}},
        {"/i \"C:/a b/x.msi\" /passive", {"/i", "C:/a b/x.msi", "/passive"}},
        {"a\tb  c", {"a", "b", "c"}},
        {"\"\"", {""}},
        {"ab\"c d\"e", {"abc de"}},
        {"C:\\Program Files\\x", {"C:\\Program", "Files\\x"}},
        {"a\\\\b", {"a\\\\b"}},        // backslashes without a quote stay
        {"a\\\"b", {"a\"b"}},          // \" is a quote
        {"a\\\\\"b c\"", {"a\\b c"}},  // \\" is a backslash, then a quote
        {"a\\\\\\\"b", {"a\\\"b"}},    // \\\" is a backslash and a quote
        {"\"a\"\"b\"", {"a\"b"}},      // "" inside quotes is a quote
        {"\"unterminated text", {"unterminated text"}},
        {"/log \"C:\\logs\\u.log\"", {"/log", "C:\\logs\\u.log"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitCommandLine(c.text), c.args);
    }
}

class ProcessTest : public ::testing::Test {
  protected:
    // A script that writes its arguments, one per line, and its working
    // folder into out.txt, then exits with the code in $EXIT_CODE.
    std::string Script(const std::string& name) {
        const std::string path = dir_ / name;
        test::WriteFile(path,
                        "#!/bin/sh\n"
                        "for a in \"$@\"; do echo \"[$a]\"; done > \"$OUT\"\n"
                        "pwd >> \"$OUT\"\n"
                        "echo \"$VANTORIX_MACHINE_ROOT\" >> \"$OUT\"\n"
                        "echo \"$VXMACHINE\" >> \"$OUT\"\n"
                        "command -v vxmachine >> \"$OUT\"\n"
                        "exit ${EXIT_CODE:-0}\n");
        return path;  // deliberately without execute permission
    }
    test::TempMachine machine_;
    test::TempDir dir_;
};

TEST_F(ProcessTest, StartWaitAndExitCode) {
    const std::string script = Script("setup.exe");
    setenv("OUT", (dir_ / "out.txt").c_str(), 1);
    setenv("EXIT_CODE", "7", 1);
    auto process = Process::Start(script, {"one", "two words"}, machine_.root());
    unsetenv("EXIT_CODE");
    ASSERT_NE(process, nullptr);
    int exitCode = -1;
    ASSERT_TRUE(process->Wait(10000, &exitCode));
    EXPECT_EQ(exitCode, 7);
    // The machine and its tool reach the program through its environment.
    const std::string tool = std::filesystem::canonical(test::BinDir() + "/vxmachine").string();
    EXPECT_EQ(test::ReadFile(dir_ / "out.txt"), "[one]\n[two words]\n" + machine_.root() + "\n" +
                                                    machine_.root() + "\n" + tool + "\n" + tool +
                                                    "\n");
    // Waiting again answers at once with the same code.
    ASSERT_TRUE(process->Wait(0, &exitCode));
    EXPECT_EQ(exitCode, 7);

    EXPECT_EQ(Process::Start(dir_ / "missing.exe", {}), nullptr);
    EXPECT_EQ(Process::Start(script, {}, dir_ / "missing-folder"), nullptr);
}

TEST_F(ProcessTest, WaitWithATimeout) {
    test::WriteFile(dir_ / "slow.sh", "#!/bin/sh\nsleep 2\n");
    auto process = Process::Start(dir_ / "slow.sh", {});
    ASSERT_NE(process, nullptr);
    EXPECT_FALSE(process->Wait(50));
    int exitCode = -1;
    EXPECT_TRUE(process->Wait(-1, &exitCode));
    EXPECT_EQ(exitCode, 0);
}

TEST_F(ProcessTest, SpawnWaitSplitsTheJoinedArguments) {
    const std::string script = Script("installer.exe");
    setenv("OUT", (dir_ / "out.txt").c_str(), 1);
    // As _spawnl: the arguments form one command line.
    EXPECT_EQ(SpawnWait(script, {"/i", "\"" + machine_.root() + "/a b.msi\"", "/passive"}), 0);
    const std::string expected = "[/i]\n[" + machine_.root() + "/a b.msi]\n[/passive]\n";
    EXPECT_EQ(test::ReadFile(dir_ / "out.txt").substr(0, expected.size()), expected);
    EXPECT_EQ(SpawnWaitCommandLine(script, " /q:a "), 0);
    EXPECT_EQ(test::ReadFile(dir_ / "out.txt").substr(0, 7), "[/q:a]\n");
    EXPECT_EQ(SpawnWait(dir_ / "missing.exe", {}), -1);
}

TEST_F(ProcessTest, EnumProcessesFindsAChildByItsBaseName) {
    // A copy of the shell under a name of its own. (Not the installer's file
    // name: the start-up tests count running installers.)
    const std::string name = "VantorixProbeChild_42.exe";
    ASSERT_TRUE(CopyFile("/bin/sh", dir_ / name, false));
    auto child = Process::Start(dir_ / name, {"-c", "sleep 5"});
    ASSERT_NE(child, nullptr);
    std::vector<ProcessEntry> processes;
    ASSERT_TRUE(EnumProcesses(&processes));
    const auto found = std::find_if(processes.begin(), processes.end(),
                                    [&](const ProcessEntry& p) { return p.pid == child->Id(); });
    ASSERT_NE(found, processes.end());
    EXPECT_EQ(found->moduleBaseName, name);
    const std::string self = GetModuleFileName();
    EXPECT_TRUE(std::any_of(processes.begin(), processes.end(), [&](const ProcessEntry& p) {
        return p.pid == getpid() && p.moduleBaseName == self.substr(self.rfind('/') + 1);
    }));
    EXPECT_EQ(self, std::filesystem::canonical("/proc/self/exe").string());
    kill(child->Id(), SIGTERM);
    int exitCode = 0;
    EXPECT_TRUE(child->Wait(5000, &exitCode));
    EXPECT_NE(exitCode, 0);
}

}  // namespace
}  // namespace vx::platform
