#pragma once
#include <string>
#include <vector>

namespace vx::platform::posix {

// Starts program (a path; '\' separators allowed; without a '/' it is
// searched on PATH) with args as argv[1..] in workingFolder (empty: the
// current one), with the child environment. A file without execute
// permission is given it first, as any program file on Windows can run.
// detached: in a session of its own. Returns the process id, or 0 with
// *error set to errno.
int StartProgram(const std::string& program, const std::vector<std::string>& args,
                 const std::string& workingFolder, bool detached, int* error);

// Lets a started program run on; its exit status is collected when it
// ends, so it leaves no zombie behind.
void ReapWhenEnded(int pid);

}  // namespace vx::platform::posix
