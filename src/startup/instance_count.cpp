/*
 * Counts the processes from platform::EnumProcesses whose module base name matches a file name
 * without regard to case.
 */
#include "startup/instance_count.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/process.h"

namespace vx {

namespace {

bool EqualNoCase(const std::string& a, const std::string& b) {
    // With both ranges given, std::equal is false for different lengths: "a.exe" matches "A.EXE",
    // but "a.exe" does not match "a.exe2".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

int CountRunningInstances(const std::string& fileName) {
    std::vector<platform::ProcessEntry> processes;
    if (!platform::EnumProcesses(&processes)) {
        return 0;
    }
    return static_cast<int>(
        std::count_if(processes.begin(), processes.end(), [&](const platform::ProcessEntry& p) {
            // Entries with pid 0 are never counted.
            return p.pid != 0 && EqualNoCase(p.moduleBaseName, fileName);
        }));
}

}  // namespace vx
