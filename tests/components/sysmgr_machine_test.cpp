// vantorix-sysmgr and the wizard's operations on a machine that cannot be
// read or written, and two processes on one application folder's cache.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "components/download_cache_lock.h"
#include "components/install_manager.h"
#include "components/manager_operation.h"
#include "components/product_codes.h"
#include "machine_setup.h"
#include "platform/folder_lock.h"
#include "platform/machine.h"
#include "support/read_only_child.h"
#include "support/scripted_host.h"
#include "support/temp_machine.h"

extern char** environ;

namespace vx {
namespace {

using namespace vx::test;
using namespace std::chrono_literals;

// One vantorix-sysmgr process with its output in files.
class Sysmgr {
  public:
    // The program with its arguments, against the machine root; Start runs
    // it in the background, Exec in place of the calling child process.
    Sysmgr(const std::string& appFolder, const std::string& machineRoot,
           const std::vector<std::string>& args)
        : out_(capture_ / "out"), err_(capture_ / "err") {
        // Mode 0777 on the capture folder lets the out and err files be created whatever user the
        // child process runs as.
        chmod(capture_.path().c_str(), 0777);
        // argv_[0] is a full path, since execve does no PATH search.
        argv_ = {BinDir() + "/vantorix-sysmgr", "--app-folder", appFolder};
        argv_.insert(argv_.end(), args.begin(), args.end());
        // This list is the child's whole environment: nothing is inherited from the test process,
        // and PATH is fixed.
        env_ = {"VANTORIX_MACHINE_ROOT=" + machineRoot, "VANTORIX_MAIN_SERVER=http://127.0.0.1:9",
                "VANTORIX_SECONDARY_SERVER=http://127.0.0.1:9", "PATH=/usr/bin:/bin"};
    }

    // Replaces the calling (child) process with the program.
    [[noreturn]] void Exec() const {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        // Any failure to open or redirect ends the child with 127, the same code as a failed
        // execve, so control never returns into the test's code.
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
            dup2(err, 2) < 0) {
            // The child calls _exit rather than exit, so the forked copy of the test process runs
            // no atexit handlers and flushes no copied stdio buffers.
            _exit(127);
        }
        std::vector<char*> argv;
        // execve takes char* but does not change the strings, so the const_cast is needed only for
        // the type.
        for (const auto& a : argv_)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const auto& e : env_)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }

    void Start() {
        // In the parent, pid_ is the child's id, or -1 when fork failed; the child never returns
        // from Exec.
        pid_ = fork();
        if (pid_ == 0) {
            Exec();
        }
    }
    // Still running after the call.
    bool Running() { return pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == 0; }
    // Blocks until the child ends, then sets pid_ to -1. A signal end or a failed wait yields -1.
    // With pid_ already -1, it only decodes status_ as last stored.
    int Wait() {
        if (pid_ > 0 && waitpid(pid_, &status_, 0) != pid_) {
            return -1;
        }
        pid_ = -1;
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }
    int Run() {
        Start();
        return Wait();
    }
    // Out and Err read the capture files on every call, so polling Err while the child runs sees
    // text as it arrives.
    std::string Out() const { return ReadFile(out_); }
    std::string Err() const { return ReadFile(err_); }

  private:
    // capture_ is declared before out_ and err_, so the folder exists when their initializers
    // build paths in it.
    TempDir capture_;
    std::string out_;
    std::string err_;
    std::vector<std::string> argv_;
    std::vector<std::string> env_;
    pid_t pid_ = -1;
    int status_ = 0;
};

int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    // Each search restarts one character after the previous match, so overlapping matches count:
    // "aa" occurs 3 times in "aaaa", at positions 0, 1 and 2.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class SysmgrMachineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(BinDir() + "/vantorix-sysmgr")) {
            GTEST_SKIP() << "vantorix-sysmgr is not built";
        }
        // Mode 0755 on the app folder lets the owner write and lets every user read and enter it.
        chmod(app_.path().c_str(), 0755);
    }
    // Ends this process's connection to the machine, so that the file can
    // be damaged or made read-only as a machine left alone would be.
    static void CloseMachine() {
        platform::SetMachineRoot("");
        platform::CheckMachineStore(nullptr);
    }

    TempMachine machine_;
    TempDir app_;
};

TEST_F(SysmgrMachineTest, AMachineThatCannotBeReadStopsWithOneMessage) {
    struct Case {
        const char* label;
        std::vector<std::string> args;
        bool garbage;  // else the database is missing
    };
    // Two cases put 4096 '#' bytes in place of registry.db and one leaves it missing. Each must
    // end with code 1, print nothing on standard output, and say "cannot be read" exactly once.
    const std::vector<Case> cases = {
        {"status --json, not a database", {"status", "--json"}, true},
        {"status, missing", {"status"}, false},
        {"install, not a database", {"--yes", "install", "Python 2.6.6"}, true},
    };
    const std::string root = machine_.root();
    CloseMachine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Removing the file first gives each case a clean start: the missing case stops here, and
        // the garbage cases write a fresh file.
        std::filesystem::remove(root + "/registry.db");
        if (c.garbage) {
            WriteFile(root + "/registry.db", std::string(4096, '#'));
        }
        Sysmgr run(app_.path(), root, c.args);
        EXPECT_EQ(run.Run(), 1);
        EXPECT_EQ(run.Out(), "");
        EXPECT_EQ(Occurrences(run.Err(), "cannot be read"), 1) << run.Err();
    }
}

TEST_F(SysmgrMachineTest, AMachineThatCannotBeWrittenShowsItsStatuses) {
    // The product is added while the machine is still open, so the read-only machine has an
    // installed row to report.
    AddProduct(kProductPython266, "Python 2.6.6");
    const std::string root = machine_.root();
    CloseMachine();
    MakeReadOnly(root);
    Sysmgr run(app_.path(), root, {"status", "--json"});
    // Exec never returns, so the lambda needs no return statement; the child's exit code is what
    // gets compared with 0.
    EXPECT_EQ(RunWithoutWriteAccess([&]() -> int { run.Exec(); }), 0) << run.Err();
    EXPECT_NE(
        run.Out().find(R"({"name": "Python 2.6.6", "status": "Installed", "page": "Extensions"})"),
        std::string::npos)
        << run.Out();
}

TEST_F(SysmgrMachineTest, WithNoWaitACommandFailsWhileAnotherProcessWorksInTheCache) {
    // This test process itself holds the cache lock, so the child finds the cache busy for the
    // whole test.
    platform::FolderLock other;
    ASSERT_EQ(other.TryLock(DownloadCacheFolder(app_.path())),
              platform::FolderLock::Result::Locked);
    Sysmgr refused(app_.path(), machine_.root(), {"--no-wait", "--yes", "delete-downloads"});
    // With --no-wait, the busy cache gives exit code 3. The absence of "deleted" in standard error
    // shows nothing was removed.
    EXPECT_EQ(refused.Run(), 3);
    EXPECT_NE(refused.Err().find("Another program is working in the download folder"),
              std::string::npos)
        << refused.Err();
    EXPECT_EQ(refused.Err().find("deleted"), std::string::npos) << refused.Err();
    // Reading statuses does not touch the cache and does not wait.
    Sysmgr status(app_.path(), machine_.root(), {"--no-wait", "status"});
    EXPECT_EQ(status.Run(), 0) << status.Err();
}

TEST_F(SysmgrMachineTest, ACommandWaitsWithAMessageUntilTheCacheIsFree) {
    // The lock is held through a unique_ptr so that reset() can destroy it while the child is
    // still waiting.
    auto other = std::make_unique<platform::FolderLock>();
    ASSERT_EQ(other->TryLock(DownloadCacheFolder(app_.path())),
              platform::FolderLock::Result::Locked);
    Sysmgr waiting(app_.path(), machine_.root(), {"--yes", "delete-downloads"});
    waiting.Start();
    // Polls every 20 ms until the child writes "Waiting", 20 s pass, or the child is no longer
    // running.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (waiting.Err().find("Waiting") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline && waiting.Running()) {
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_NE(waiting.Err().find("Another program is working in the download folder"),
              std::string::npos)
        << waiting.Err();
    // 300 ms later the child must still be running, which shows it waits instead of giving up.
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(waiting.Running());
    // Snapshot of standard error; the later size check shows the child wrote more once it went
    // ahead.
    const std::string beforeRelease = waiting.Err();
    other.reset();
    EXPECT_EQ(waiting.Wait(), 0) << waiting.Err();
    // The busy message appears exactly once, so it is not repeated while the child waits.
    EXPECT_EQ(Occurrences(waiting.Err(), "Another program is working"), 1) << waiting.Err();
    EXPECT_GT(waiting.Err().size(), beforeRelease.size());
}

// The wizard's operations: the user is asked, and Cancel leaves the
// operation undone.
class CacheHolder {
  public:
    // Holds the download cache lock in a forked child, so the lock belongs to another process. The
    // child reports 'L' or 'F' on the ready pipe and then blocks on the release pipe. The
    // constructor returns only after that report. When a pipe cannot be made, no child starts and
    // locked() stays false.
    explicit CacheHolder(const std::string& appFolder) {
        int ready[2];
        if (pipe(release_) != 0 || pipe(ready) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            // The child closes its copy of the release write end; otherwise its own read would
            // never see end of file when the parent lets go.
            close(release_[1]);
            close(ready[0]);
            platform::FolderLock lock;
            const char state =
                lock.TryLock(DownloadCacheFolder(appFolder)) == platform::FolderLock::Result::Locked
                    ? 'L'
                    : 'F';
            (void)!write(ready[1], &state, 1);
            // The read returns only when a byte arrives or every write end is closed, and closing
            // the last write end is what Release does.
            char ignored = 0;
            (void)!read(release_[0], &ignored, 1);  // until released
            // _exit skips the atexit handlers of the copied test process.
            _exit(0);
        }
        close(release_[0]);
        // The parent closes its ready write end, so a child that dies before writing gives end of
        // file and locked_ stays false.
        close(ready[1]);
        char state = 0;
        locked_ = read(ready[0], &state, 1) == 1 && state == 'L';
        close(ready[0]);
    }
    ~CacheHolder() { Release(); }
    bool locked() const { return locked_; }
    void Release() {
        if (pid_ > 0) {
            // Closing the write end wakes the child, which then exits. Waiting means the child has
            // ended when Release returns. Setting pid_ to -1 makes a second call, such as the
            // destructor's, do nothing.
            close(release_[1]);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

  private:
    int release_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool locked_ = false;
};

// Answers the busy message with Retry after the other process has let go.
class ReleasingHost : public ScriptedHost {
  public:
    // holder must be set before any message box is shown, since MessageBox dereferences it.
    CacheHolder* holder = nullptr;
    int MessageBox(const std::string& text, const std::string& title, ui::Buttons buttons,
                   ui::Icon icon) override {
        // The base call comes first so the message is recorded in Messages(). Then the holder's
        // child is ended before Retry is answered.
        ScriptedHost::MessageBox(text, title, buttons, icon);
        holder->Release();
        return ui::kIdRetry;
    }
};

TEST_F(SysmgrMachineTest, AWizardOperationAsksWhileAnotherProcessWorksInTheCache) {
    {
        // This holder lives in the inner scope, so its child has ended before the second part
        // takes the lock again.
        CacheHolder holder(app_.path());
        ASSERT_TRUE(holder.locked());
        ScriptedHost host;
        hvInstallManagerBase manager(host, app_.path());
        bool ran = false;
        // With the cache busy and the plain host, the operation lambda never runs and
        // RunManagerOperation returns 0.
        EXPECT_EQ(RunManagerOperation(manager,
                                      [&] {
                                          ran = true;
                                          return 1;
                                      }),
                  0);
        EXPECT_FALSE(ran);
        ASSERT_EQ(host.Messages().size(), 1u);
        // Exactly one question is asked, with Retry and Cancel buttons, and its text names the
        // cache folder.
        EXPECT_EQ(host.Messages()[0].buttons, ui::Buttons::RetryCancel);
        EXPECT_NE(host.Messages()[0].text.find(DownloadCacheFolder(app_.path())),
                  std::string::npos);
    }
    CacheHolder holder(app_.path());
    ASSERT_TRUE(holder.locked());
    ReleasingHost host;
    host.holder = &holder;
    hvInstallManagerBase manager(host, app_.path());
    bool ran = false;
    // After Retry with the cache free, the operation runs and its result 1 is passed back. There
    // is still only one message, so no second question was asked.
    EXPECT_EQ(RunManagerOperation(manager,
                                  [&] {
                                      ran = true;
                                      return 1;
                                  }),
              1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(host.Messages().size(), 1u);
}

}  // namespace
}  // namespace vx
