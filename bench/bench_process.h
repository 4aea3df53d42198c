#pragma once
// Running a whole program for the benchmarks: its wall time from start to
// end and its peak resident memory, output discarded.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace vx::bench {

struct ProgramRun {
    bool ok = false;  // started and ended with exit code 0
    double seconds = 0;
    long peakKiB = 0;  // peak resident set size
    int status = -1;   // the wait status (exit code or signal)
};

// Runs argv[0] with argv and the environment plus extraEnv ("NAME=value",
// replacing a variable of that name); standard output and error go to
// /dev/null.
inline ProgramRun RunProgram(const std::vector<std::string>& argv,
                             const std::vector<std::string>& extraEnv = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto& extra : extraEnv) {
            replaced = replaced ||
                       entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
        }
        if (!replaced) {
            env.push_back(entry);
        }
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> args;
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ProgramRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0) {
        int status = 0;
        rusage usage;
        std::memset(&usage, 0, sizeof usage);
        if (wait4(pid, &status, 0, &usage) == pid) {
            run.seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            run.peakKiB = usage.ru_maxrss;
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            run.status = status;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

}  // namespace vx::bench
