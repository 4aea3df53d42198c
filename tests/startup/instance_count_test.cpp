// Counting running instances by the base name of each process's executable.
#include "startup/instance_count.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/process.h"
#include "support/temp_machine.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Copies of a long-running program under chosen names, killed at the end.
class RunningCopies {
  public:
    explicit RunningCopies(const TempDir& dir) : dir_(dir) {}
    ~RunningCopies() {
        for (const auto& p : processes_) {
            ::kill(p->Id(), SIGKILL);
            p->Wait(5000);
        }
    }
    void Start(const std::string& fileName) {
        const std::string path = dir_ / fileName;
        if (!fs::exists(path)) {
            fs::copy_file("/bin/sleep", path);
            fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
        }
        auto process = platform::Process::Start(path, {"30"});
        ASSERT_NE(process, nullptr) << path;
        processes_.push_back(std::move(process));
    }

  private:
    const TempDir& dir_;
    std::vector<std::unique_ptr<platform::Process>> processes_;
};

// The count is taken while the copies run; a name unique to this test run
// keeps other tests' processes out of it.
TEST(CountRunningInstances, CountsProcessesByBaseNameWithoutRegardToCase) {
    TempDir dir;
    const std::string name = "VxCountProbe_" + std::to_string(::getpid()) + ".exe";
    std::string upper = name;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(CountRunningInstances(name), 0);

    RunningCopies copies(dir);
    copies.Start(name);
    EXPECT_EQ(CountRunningInstances(name), 1);
    copies.Start(name);
    EXPECT_EQ(CountRunningInstances(name), 2);
    copies.Start(upper);
    EXPECT_EQ(CountRunningInstances(name), 3);
    copies.Start("Renamed-" + name);
    EXPECT_EQ(CountRunningInstances(name), 3);
}

}  // namespace
}  // namespace vx
