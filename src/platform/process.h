#pragma once
// Processes: starting programs, waiting for them, and the process list.
#include <memory>
#include <string>
#include <vector>

namespace vx::platform {

// Splits a command-line text the way Windows does for a program's argv
// (blanks separate, double quotes group, backslashes before a quote).
std::vector<std::string> SplitCommandLine(const std::string& text);

// A started program (RAII: the handle is released, the program is not
// killed, when this is destroyed).
class Process {
  public:
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Starts program with args (argv[1..], passed unchanged) in
    // workingFolder (empty: the current one). Returns null when the program
    // cannot be started. A program file without execute permission is given
    // it (any program file runs on Windows). The program's environment adds
    // VANTORIX_MACHINE_ROOT, VXMACHINE and the machine tool's folder on PATH.
    static std::unique_ptr<Process> Start(const std::string& program,
                                          const std::vector<std::string>& args,
                                          const std::string& workingFolder = {});

    // Waits up to timeoutMs (negative: for ever). True when the program has
    // ended; *exitCode then holds its exit code.
    bool Wait(int timeoutMs, int* exitCode = nullptr);
    int Id() const;

  private:
    struct StartToken {
        explicit StartToken() = default;
    };

  public:
    // Used by Start only (the token cannot be named outside).
    Process(StartToken, int pid);

  private:
    int pid_;
    bool ended_ = false;
    int exitCode_ = 0;
};

// The runtime's _spawnl(_P_WAIT, ...): starts program and blocks until it
// ends. As there, the arguments are joined with blanks into one command
// line, which the program splits as Windows does (SplitCommandLine): an
// argument "\"C:\\a b\\x.msi\"" arrives as C:\a b\x.msi, an argument " /q:a "
// as /q:a. Returns the exit code, or -1 when it cannot be started.
int SpawnWait(const std::string& program, const std::vector<std::string>& args);

// Starts program with a whole argument text, split as Windows splits a
// command line, and waits; the same results as SpawnWait.
int SpawnWaitCommandLine(const std::string& program, const std::string& argumentText);

struct ProcessEntry {
    int pid = 0;
    std::string moduleBaseName;  // file name of the process's executable
};
// EnumProcesses with the first module's base name of each process that
// can be opened. False when the list cannot be read.
bool EnumProcesses(std::vector<ProcessEntry>* processes);

// GetModuleFileNameA for the process's own module: the full path of the
// running executable, empty on failure.
std::string GetModuleFileName();

}  // namespace vx::platform
