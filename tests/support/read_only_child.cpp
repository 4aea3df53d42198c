/*
 * Takes away write access for a test. MakeReadOnly clears the write bits across a tree.
 * RunWithoutWriteAccess runs fn in a forked child, switching to a fixed unprivileged uid and gid
 * when running as root, and returns fn's low byte through the exit status.
 */
#include "support/read_only_child.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace vx::test {

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

void MakeReadOnly(const std::string& folder) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_symlink()) {
            chmod(it->path().c_str(), it->is_directory() ? 0555 : 0444);
        }
    }
    chmod(folder.c_str(), 0555);
}

int RunWithoutWriteAccess(const std::function<int()>& fn) {
    const pid_t child = fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        // The group is set before the user, because after setuid the child may no longer change
        // its group.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(255);
        }
        _exit(fn() & 0xFF);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace vx::test
