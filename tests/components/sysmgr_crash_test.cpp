// vantorix-sysmgr killed with SIGKILL in the middle of a download and in the
// middle of an extraction: the next run must not report the half-done
// component as installed, and a second install must work.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <thread>

#include "components/component_names.h"
#include "machine_setup.h"
#include "platform/files.h"
#include "support/http_server.h"
#include "support/temp_machine.h"

extern char** environ;

namespace vx {
namespace {

namespace fs = std::filesystem;
using namespace vx::test;

constexpr const char* kDriverPath =
    "/vantorix/CameraDrivers/SMCameraClient/SMCameraClient-1.0.0.5.zip";
constexpr const char* kDriverFile = "SMCameraClient.dll";

// Reads the whole file as raw bytes. A missing or unreadable file yields an empty string, so a
// comparison against expected content fails instead of throwing.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether any file below folder has a name for which match is true.
bool AnyFileBelow(const std::string& folder, const std::function<bool(const std::string&)>& match) {
    // The error_code form makes the walk stop quietly, and return false, when the folder is
    // missing or a directory cannot be opened, instead of throwing.
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // Only the final name component is matched, so callers test for name parts such as .part
        // rather than whole paths. Directory names are matched too.
        if (match(it->path().filename().string())) {
            return true;
        }
    }
    return false;
}

class SysmgrCrashTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping in SetUp skips the whole test body, so runtime_ is only set when the binary
        // exists.
        if (!platform::PathExists(BinDir() + "/vantorix-sysmgr")) {
            GTEST_SKIP() << "vantorix-sysmgr is not built";
        }
        runtime_ = InstallRuntime();
    }

    // Builds the child's environment. Every inherited entry whose name starts with VANTORIX_ is
    // dropped, since rfind at position 0 is a prefix test. Then the machine root and both servers
    // are pointed at this fixture's temporary machine and HTTP server, so outside settings cannot
    // reach a run.
    std::vector<std::string> Environment() const {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (entry.rfind("VANTORIX_", 0) != 0) {
                env.push_back(entry);
            }
        }
        env.push_back("VANTORIX_MACHINE_ROOT=" + machine_.root());
        env.push_back("VANTORIX_MAIN_SERVER=" + server_.BaseUrl());
        env.push_back("VANTORIX_SECONDARY_SERVER=" + server_.BaseUrl());
        return env;
    }

    // Starts vantorix-sysmgr with args (output to files in the capture folder).
    pid_t Start(const std::vector<std::string>& args) {
        const std::string program = BinDir() + "/vantorix-sysmgr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard input is /dev/null, so any prompt reads end of input instead of waiting on the
        // test's terminal.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        const std::string out = capture_ / "out", err = capture_ / "err";
        // O_TRUNC empties out and err on every start, so Run reads only the latest run's output.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // --app-folder always comes first, ahead of the caller's subcommand and arguments.
        std::vector<std::string> all = {program, "--app-folder", app_.path()};
        all.insert(all.end(), args.begin(), args.end());
        // argv points into the strings of all, which stay alive until posix_spawn has returned.
        std::vector<char*> argv;
        for (auto& a : all) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> env = Environment();
        std::vector<char*> envp;
        for (auto& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        pid_t pid = -1;
        const int spawned =
            posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        // Returns -1 when posix_spawn failed; callers treat a negative pid as no process.
        return spawned == 0 ? pid : -1;
    }

    // Runs to the end; the exit code, output in out_.
    int Run(const std::vector<std::string>& args) {
        const pid_t pid = Start(args);
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid) {
            return -1;
        }
        // out_ holds standard output followed by standard error, so searches see both streams.
        out_ = ReadBytes(capture_ / "out") + ReadBytes(capture_ / "err");
        // A run ended by a signal also yields -1, never a real exit code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Starts an install of the driver and kills it with SIGKILL as soon as
    // ready() says so (within 30 s); false when that moment never came.
    bool KillInstallWhen(const std::function<bool()>& ready) {
        const pid_t pid = Start({"install", names::kSmCameraDriver});
        if (pid < 0) {
            return false;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        bool seen = false;
        while (!seen && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            // The exit check comes before ready(), so an install that finishes on its own gives
            // false.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                return false;  // ended on its own before the moment came
            }
            seen = ready();
            if (!seen) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        // The child is killed and reaped even when the 30 s pass with seen false, so no process
        // outlives the call.
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        return seen;
    }

    std::string DriverStatus() {
        // Parses the JSON listing as text, looking for the exact row "name": "<driver>", "status":
        // followed by a quoted status. The Installed row cannot match a Not Installed row, because
        // there the text after the colon starts with "Not". The quoted status is returned. Without
        // a row, the whole output comes back for the failure message.
        Run({"status", "--json"});
        for (const char* status : {"\"Installed\"", "\"Not Installed\""}) {
            const std::string row =
                std::string("\"name\": \"") + names::kSmCameraDriver + "\", \"status\": " + status;
            if (out_.find(row) != std::string::npos) {
                return status;
            }
        }
        return "no row: " + out_;
    }

    void ExpectSecondInstallWorks(const std::string& driver) {
        // The route is set again with the full archive and no stall fields, so the retry can
        // download to the end.
        server_.Route(kDriverPath, {200, {}, ReadBytes(archive_)});
        EXPECT_EQ(Run({"install", names::kSmCameraDriver}), 0) << out_;
        EXPECT_EQ(DriverStatus(), "\"Installed\"");
        EXPECT_EQ(ReadBytes(runtime_ + kDriverFile), driver);
        // No name containing .part may remain under the runtime folder after the successful retry.
        EXPECT_FALSE(AnyFileBelow(runtime_, [](const std::string& name) {
            return name.find(".part") != std::string::npos;
        }));
    }

    TempMachine machine_;
    TempDir app_;
    TempDir capture_;
    TempDir files_;
    TestHttpServer server_;
    std::string runtime_;
    // files_ is declared before archive_, so the folder exists when this initializer builds a path
    // inside it.
    std::string archive_ = files_ / "driver.zip";
    std::string out_;
};

TEST_F(SysmgrCrashTest, KilledMidDownloadLeavesNothingThatCountsAsInstalled) {
    const std::string driver(300000, 'd');
    MakeZip(archive_, {{kDriverFile, driver}});
    const std::string body = ReadBytes(archive_);
    HttpAnswer stalled{200, {}, body};
    // The server sends the first half of the zipped 300000 bytes and then holds the rest for 30 s,
    // so the second half does not arrive before the kill.
    stalled.stallAfter = body.size() / 2;
    stalled.stallMs = 30000;
    server_.Route(kDriverPath, stalled);

    // Killed a moment after the request, with half the body received.
    std::optional<std::chrono::steady_clock::time_point> requested;
    ASSERT_TRUE(KillInstallWhen([&] {
        const auto now = std::chrono::steady_clock::now();
        // The first call that sees a request records its time. ready holds once more than 300 ms
        // have passed since then, which gives the program time to receive the first half before
        // SIGKILL.
        if (!requested && server_.RequestCount(kDriverPath) > 0) {
            requested = now;
        }
        return requested && now - *requested > std::chrono::milliseconds(300);
    }));
    // The half-received archive must not make the driver count as installed.
    EXPECT_EQ(DriverStatus(), "\"Not Installed\"");
    // The cut download never became a cache entry under the archive's name.
    EXPECT_FALSE(AnyFileBelow(
        app_.path(), [](const std::string& name) { return name == "SMCameraClient-1.0.0.5.zip"; }));
    ExpectSecondInstallWorks(driver);
}

TEST_F(SysmgrCrashTest, KilledMidExtractionLeavesNothingThatCountsAsInstalled) {
    // Zeros deflate to little: a quick download and a long extraction.
    const std::string driver(96u << 20, '\0');
    // 96u << 20 is 100,663,296 zero bytes, placed in one zip entry.
    MakeZip(archive_, {{kDriverFile, driver}});
    server_.Route(kDriverPath, {200, {}, ReadBytes(archive_)});

    ASSERT_TRUE(KillInstallWhen([&] {
        // The kill comes as soon as any name containing .part shows up under the runtime folder,
        // that is, while extracted output is being written.
        return AnyFileBelow(runtime_, [](const std::string& name) {
            return name.find(".part") != std::string::npos;
        });
    }));
    EXPECT_EQ(DriverStatus(), "\"Not Installed\"");
    // The driver file must not exist under its final name after the killed extraction.
    EXPECT_FALSE(platform::PathExists(runtime_ + kDriverFile));
    ExpectSecondInstallWorks(driver);
}

}  // namespace
}  // namespace vx
