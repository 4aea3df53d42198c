// vantorix-sysmgr on a terminal (a pseudo-terminal here) and without one:
// the progress line redrawn in place, Ctrl+C and its question, a password
// read without echo, and only final lines when standard error is no
// terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "components/component_names.h"
#include "platform/files.h"
#include "support/http_server.h"
#include "support/temp_machine.h"

extern char** environ;

namespace vx {
namespace {

namespace fs = std::filesystem;
using namespace vx::test;
using Clock = std::chrono::steady_clock;

// Route path for the watchdog download; the finished cache file is expected under the last
// component of this path.
constexpr const char* kWatchdogPath =
    "/vantorix/files/OtherExtensions/Vantorix_Watchdog_Vivacor_2_0_0_5_Beta_110806.exe";

// The environment of this process with extra ("NAME=value") added.
class Environment {
  public:
    // Keeps every entry of this process's environment except those whose name (the text before
    // '=') matches an extra's name, then appends the extras, so extras override. An entry with no
    // '=' is compared as a whole.
    explicit Environment(const std::vector<std::string>& extra) {
        const auto name = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (std::none_of(extra.begin(), extra.end(),
                             [&](const std::string& x) { return name(x) == name(entry); })) {
                entries_.push_back(entry);
            }
        }
        entries_.insert(entries_.end(), extra.begin(), extra.end());
        // Pointers are taken only after entries_ stops growing, since growth could move the
        // strings' characters.
        for (auto& entry : entries_) {
            pointers_.push_back(entry.data());
        }
        pointers_.push_back(nullptr);
    }
    // The returned array is valid only while this object lives, because it points into entries_.
    char** envp() { return pointers_.data(); }

  private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

// vantorix-sysmgr running on the slave side of a pseudo-terminal.
class TerminalRun {
  public:
    TerminalRun(const std::vector<std::string>& args, const std::vector<std::string>& env) {
        std::vector<std::string> all = {BinDir() + "/vantorix-sysmgr"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        Environment environment(env);
        winsize size{};
        // The pty gets a window size of 200 columns and 40 rows, set before the child starts.
        size.ws_col = 200;
        size.ws_row = 40;
        // forkpty makes the pty the child's controlling terminal and standard streams; the parent
        // keeps the master side in master_.
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            // argv and the environment are built before the fork, so the child only calls execve;
            // 127 marks a failed exec.
            execve(argv[0], argv.data(), environment.envp());
            _exit(127);
        }
    }
    ~TerminalRun() {
        // A child not seen to exit is killed and reaped, so a failed test leaves no process
        // behind.
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) {
            close(master_);
        }
    }

    // Reads the terminal until seen(output) holds or timeout; false on timeout.
    bool WaitFor(const std::function<bool(const std::string&)>& seen,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        const auto deadline = Clock::now() + timeout;
        while (!seen(output_)) {
            // Reads in slices of up to 50 ms. A slice without data is not a failure; only passing
            // the deadline returns false.
            if (Clock::now() > deadline || !ReadSome(50)) {
                if (Clock::now() > deadline) {
                    return false;
                }
            }
        }
        return true;
    }
    bool WaitForText(const std::string& text) {
        return WaitFor([&](const std::string& out) { return out.find(text) != std::string::npos; });
    }
    // Bytes written to the master arrive as typed input on the child's terminal, and "\n" ends a
    // line.
    void Type(const std::string& text) { (void)!write(master_, text.data(), text.size()); }

    // Waits for the exit and returns its status (-1: not a normal exit).
    int Exit(std::chrono::seconds timeout = std::chrono::seconds(20)) {
        const auto deadline = Clock::now() + timeout;
        int status = 0;
        // Output is drained in 20 ms slices while waiting, so the child is not held up by a full
        // terminal buffer. A timeout returns -2 and leaves exited_ false, so the destructor kills
        // the child.
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                return -2;
            }
            ReadSome(20);
        }
        exited_ = true;
        // After the exit, output still buffered is read without waiting.
        while (ReadSome(0)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& Output() const { return output_; }

  private:
    bool ReadSome(int waitMs) {
        pollfd p{master_, POLLIN, 0};
        // Reads one chunk of up to 4096 bytes into output_. Returns false when nothing arrives
        // within waitMs, when poll fails, or when read returns 0 or an error.
        if (poll(&p, 1, waitMs) <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t got = read(master_, buffer, sizeof buffer);
        if (got <= 0) {
            return false;
        }
        output_.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    std::string output_;
};

class SysmgrTerminalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!platform::PathExists(BinDir() + "/vantorix-sysmgr")) {
            GTEST_SKIP() << "vantorix-sysmgr is not built";
        }
    }
    std::vector<std::string> Env() const {
        // Only these three are set here; Environment adds the rest of the test's environment.
        return {"VANTORIX_MACHINE_ROOT=" + machine_.root(),
                "VANTORIX_MAIN_SERVER=" + server_.BaseUrl(),
                "VANTORIX_SECONDARY_SERVER=" + server_.BaseUrl()};
    }
    std::vector<std::string> Download() const {
        return {"--app-folder", app_.path(), "download", names::kWatchdog};
    }
    // The partial and finished files of the cache.
    std::vector<std::string> CacheFiles() const {
        std::vector<std::string> files;
        // Walks the whole app folder and keeps file names only, so callers check names, not
        // locations. The iterator form used here throws if the folder cannot be walked.
        for (const auto& entry : fs::recursive_directory_iterator(app_.path())) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path().filename().string());
            }
        }
        return files;
    }
    static bool EndsWith(const std::string& text, const std::string& end) {
        // The size check comes first, so text.size() - end.size() cannot wrap. For example,
        // "x.exetmp" against "tmp" compares only the last 3 characters.
        return text.size() >= end.size() &&
               text.compare(text.size() - end.size(), end.size(), end) == 0;
    }

    TempMachine machine_;
    TempDir app_;
    TestHttpServer server_;
};

TEST_F(SysmgrTerminalTest, ProgressLineRedrawsInPlaceWithSizeRateAndTimeLeft) {
    // 3 MB: 1 MB at once, then a pause, then the rest.
    server_.Route(kWatchdogPath,
                  {.body = std::string(3 << 20, 'w'), .stallAfter = 1 << 20, .stallMs = 1500});
    // 3 << 20 is 3,145,728 bytes, or 3072 KB. The server sends the first 1 << 20 bytes, pauses
    // 1500 ms, then sends the remaining 2 MB.
    TerminalRun run(Download(), Env());
    EXPECT_EQ(run.Exit(), 0) << run.Output();
    const std::string& out = run.Output();
    // One line, drawn again and again after a carriage return.
    EXPECT_NE(out.find("\rDownloading component 1 of 1: " + std::string(names::kWatchdog) + "  "),
              std::string::npos)
        << out;
    // Each part of the progress line is checked on its own: size so far against 3072 KB,
    // percentage, rate and time left.
    EXPECT_NE(out.find("KB of 3072 KB  "), std::string::npos) << out;
    EXPECT_NE(out.find("% "), std::string::npos) << out;
    EXPECT_NE(out.find("/s  "), std::string::npos) << out;
    EXPECT_NE(out.find(" left"), std::string::npos) << out;
    EXPECT_NE(out.find("Download completed"), std::string::npos) << out;
    // Redrawn in place: the line never ends while the download runs, and
    // the 1.5 s pause holds at most about 20 redraws a second.
    const std::size_t redraws = std::count(out.begin(), out.end(), '\r');
    // At least two carriage returns show the line was redrawn; at most 80 keeps the redraws
    // bounded.
    EXPECT_GE(redraws, 2u);
    EXPECT_LE(redraws, 80u) << out;
}

TEST_F(SysmgrTerminalTest, CtrlCAsksTheQuestionAndASecondCtrlCAnswersYes) {
    // The 2 MB body stalls for 20 s after 512 KB, so the download is still running when Ctrl+C is
    // typed.
    server_.Route(kWatchdogPath,
                  {.body = std::string(2 << 20, 'w'), .stallAfter = 512 << 10, .stallMs = 20000});
    TerminalRun run(Download(), Env());
    // The first progress line shows the transfer has started before the interrupt.
    ASSERT_TRUE(run.WaitForText("KB of 2048 KB")) << run.Output();
    run.Type("\x03");
    ASSERT_TRUE(run.WaitForText("Do you want to abort download of the selected components?"))
        << run.Output();
    const auto asked = Clock::now();
    // A second Ctrl+C while the question is open answers it.
    run.Type("\x03");
    // 130 is the usual exit code for an interrupt: 128 plus SIGINT's 2.
    EXPECT_EQ(run.Exit(), 130) << run.Output();
    // Less than 6 s shows the abort did not wait out the 20 s stall.
    EXPECT_LT(Clock::now() - asked, std::chrono::seconds(6));
    EXPECT_NE(run.Output().find("(answered Yes)"), std::string::npos) << run.Output();
    // No cache file ending in tmp may remain after the abort.
    for (const auto& file : CacheFiles()) {
        EXPECT_FALSE(EndsWith(file, "tmp")) << file;
    }
}

TEST_F(SysmgrTerminalTest, CtrlCAnsweredNoLetsTheDownloadFinish) {
    // The stall is only 1.5 s here, so after the No answer the download can still finish within
    // Exit's 20 s.
    server_.Route(kWatchdogPath,
                  {.body = std::string(2 << 20, 'w'), .stallAfter = 512 << 10, .stallMs = 1500});
    TerminalRun run(Download(), Env());
    ASSERT_TRUE(run.WaitForText("KB of 2048 KB")) << run.Output();
    run.Type("\x03");
    ASSERT_TRUE(run.WaitForText("[y/N] ")) << run.Output();
    // Answering n and Enter keeps the download going.
    run.Type("n\n");
    EXPECT_EQ(run.Exit(), 0) << run.Output();
    const auto files = CacheFiles();
    // The finished file sits in the cache under the archive's own name.
    EXPECT_NE(
        std::find(files.begin(), files.end(), "Vantorix_Watchdog_Vivacor_2_0_0_5_Beta_110806.exe"),
        files.end());
}

TEST_F(SysmgrTerminalTest, InterruptWithoutATerminalAbortsAndLeavesNoPartialFile) {
    server_.Route(kWatchdogPath,
                  {.body = std::string(2 << 20, 'w'), .stallAfter = 512 << 10, .stallMs = 20000});
    // Standard error goes to this file inside the app folder. CacheFiles lists it too, but its
    // name ends in neither tmp nor exetmp.
    const std::string err = app_ / "stderr.txt";
    const std::string program = BinDir() + "/vantorix-sysmgr";
    const std::string folder = app_.path();
    // argv is built before the fork, so the child only redirects and execs.
    const char* argv[] = {program.c_str(), "--app-folder",   folder.c_str(),
                          "download",      names::kWatchdog, nullptr};
    Environment environment(Env());
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 2);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        // setsid starts a new session with no controlling terminal, so the interrupt has to come
        // as a SIGINT sent directly.
        setsid();  // no controlling terminal
        execve(program.c_str(), const_cast<char**>(argv), environment.envp());
        _exit(127);
    }
    // Wait until the partial file is there, then interrupt.
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    // True while some cache file name ends in exetmp, the partial download.
    auto partial = [&] {
        for (const auto& file : CacheFiles()) {
            if (EndsWith(file, "exetmp")) {
                return true;
            }
        }
        return false;
    };
    while (!partial() && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(partial());
    // A further 200 ms pass after the partial file appears before SIGINT is sent.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(pid, SIGINT);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    // The partial file must be gone after the interrupt.
    EXPECT_FALSE(partial());
    const std::string text = ReadFile(err);
    // Nothing but final lines: no progress line drawn.
    EXPECT_EQ(text.find('\r'), std::string::npos) << text;
    // No "KB of" text either, so the progress line was never drawn.
    EXPECT_EQ(text.find("KB of"), std::string::npos) << text;
}

TEST_F(SysmgrTerminalTest, WithoutATerminalOnlyFinalLinesAreWritten) {
    server_.Route(kWatchdogPath, {.body = std::string(1 << 20, 'w')});
    const std::string err = app_ / "stderr.txt";
    // Runs through /bin/sh so the shell sets up the redirections: standard error to the file, and
    // standard input and output to /dev/null. Each path is single-quoted as one word.
    const std::string command = "'" + BinDir() + "/vantorix-sysmgr' --app-folder '" + app_.path() +
                                "' download '" + names::kWatchdog + "' 2> '" + err +
                                "' < /dev/null > /dev/null";
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    Environment environment(Env());
    const pid_t pid = fork();
    if (pid == 0) {
        execve("/bin/sh", const_cast<char**>(argv), environment.envp());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string text = ReadFile(err);
    EXPECT_EQ(text.find('\r'), std::string::npos) << text;
    // No "Downloaded" progress text; the one expected line ends with ": Download completed" and a
    // newline.
    EXPECT_EQ(text.find("Downloaded"), std::string::npos) << text;
    EXPECT_NE(text.find("Downloading component 1 of 1: " + std::string(names::kWatchdog) +
                        ": Download completed\n"),
              std::string::npos)
        << text;
}

TEST_F(SysmgrTerminalTest, PasswordIsReadWithoutEcho) {
    // The route requires basic authentication with these credentials, so the program must ask for
    // them.
    server_.Route(kWatchdogPath, {.body = "watchdog", .basicAuth = {{"ops", "s3cr3t-pw"}}});
    TerminalRun run(Download(), Env());
    ASSERT_TRUE(run.WaitForText("asks for a name: ")) << run.Output();
    run.Type("ops\n");
    ASSERT_TRUE(run.WaitForText("Password: ")) << run.Output();
    run.Type("s3cr3t-pw\n");
    EXPECT_EQ(run.Exit(), 0) << run.Output();
    // The terminal echoes the typed name as normal input.
    EXPECT_NE(run.Output().find("ops"), std::string::npos);  // the name is echoed
    // The password must not appear in the terminal output, which shows echo was off while it was
    // typed.
    EXPECT_EQ(run.Output().find("s3cr3t-pw"), std::string::npos) << run.Output();
    // Two requests reach the route: one before the credentials were asked for and one after they
    // were typed.
    EXPECT_EQ(server_.RequestCount(kWatchdogPath), 2);
}

}  // namespace
}  // namespace vx
