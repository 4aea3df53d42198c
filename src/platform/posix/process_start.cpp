/*
 * Starts a program with posix_spawn after preparing its path, working folder, argument and
 * environment arrays, signal state and optional new session, and reaps children in the background.
 * StartProgram builds null-terminated pointer arrays over string vectors that must outlive the
 * spawn call, and SpawnSetup frees the spawn objects on every return.
 */
#include "platform/posix/process_start.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/paths.h"
#include "platform/posix/child_environment.h"

namespace vx::platform::posix {

namespace {

// Frees the spawn attributes and file actions when leaving.
struct SpawnSetup {
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    SpawnSetup() {
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

void MakeExecutable(const std::string& path) {
    // Adds execute for owner, group and others only to a regular file the caller cannot already
    // run: 0644 becomes 0755.
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(path.c_str(), X_OK) != 0) {
        chmod(path.c_str(), (info.st_mode & 07777) | S_IXUSR | S_IXGRP | S_IXOTH);
    }
}

// The pointers point into texts, which must stay alive and unresized while they are used; the
// trailing null ends the list as posix_spawn requires.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

int StartProgram(const std::string& program, const std::vector<std::string>& args,
                 const std::string& workingFolder, bool detached, int* error) {
    int ignored = 0;
    if (error == nullptr) {
        error = &ignored;
    }
    const std::string path = NativePath(program);
    if (path.empty()) {
        *error = ENOENT;
        return 0;
    }
    // A name without a slash is searched on PATH by posix_spawnp and is not made executable.
    const bool searched = path.find('/') == std::string::npos;
    if (!searched) {
        MakeExecutable(path);
    }
    const std::string folder = NativePath(workingFolder);
    if (!folder.empty()) {
        struct stat info {};
        if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            *error = ENOTDIR;
            return 0;
        }
    }
    std::vector<std::string> argv;
    // argv[0] is the translated path, ahead of the caller's arguments.
    argv.push_back(path);
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = ChildEnvironment();
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> envPointers = Pointers(env);

    SpawnSetup setup;
    if (!folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&setup.actions, folder.c_str());
    }
    // The child starts with no blocked signals and with SIGPIPE and SIGCHLD at their default
    // action, whatever this process set.
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (detached) {
        flags |= POSIX_SPAWN_SETSID;
    }
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
    posix_spawnattr_setflags(&setup.attributes, flags);

    pid_t pid = 0;
    const int rc = searched ? posix_spawnp(&pid, path.c_str(), &setup.actions, &setup.attributes,
                                           argvPointers.data(), envPointers.data())
                            : posix_spawn(&pid, path.c_str(), &setup.actions, &setup.attributes,
                                          argvPointers.data(), envPointers.data());
    // posix_spawn returns the error number itself rather than setting errno.
    if (rc != 0) {
        *error = rc;
        return 0;
    }
    return static_cast<int>(pid);
}

void ReapWhenEnded(int pid) {
    std::thread([pid] {
        int status = 0;
        // Retries only when interrupted; the status is discarded.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace vx::platform::posix
