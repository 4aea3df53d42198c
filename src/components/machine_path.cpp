/*
 * Adds a folder to the machine-wide Path value under the LocalMachine environment key and, after a
 * failure, builds the message that says why. AppendToMachinePath reads, checks and writes inside
 * one UpdateValue call and notes what happened in a local outcome. MachinePathFailureText reads
 * Path again on its own to name the cause, because the append reports only true or false.
 */
#include "components/machine_path.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>

#include "platform/registry.h"
#include "platform/system.h"

namespace vx {

namespace {

constexpr const char* kEnvironmentKey =
    "System\\CurrentControlSet\\Control\\Session Manager\\Environment";

// Lower-cases byte by byte through unsigned char, so a non-ASCII byte never reaches tolower as a
// negative value.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "Path" as text; false when it cannot be read or is not a string value.
bool ReadMachinePath(std::string* path) {
    platform::RegKey key;
    if (key.Open(platform::Hive::LocalMachine, kEnvironmentKey, platform::RegAccess::Read) !=
        platform::kErrorSuccess) {
        return false;
    }
    platform::RegType type = platform::RegType::None;
    std::uint32_t size = 0;
    std::string ignored;
    // The first query, with zero room, only learns the stored size; the second reads with at least
    // one byte of room.
    if (key.QueryValue("Path", &type, &ignored, 0, &size) != platform::kErrorSuccess) {
        return false;
    }
    if (key.QueryValue("Path", &type, path, std::max<std::uint32_t>(size, 1)) !=
            platform::kErrorSuccess ||
        (type != platform::RegType::Sz && type != platform::RegType::ExpandSz)) {
        return false;
    }
    // Zero characters at the end of the stored value are cut, so length checks work on the visible
    // text.
    while (!path->empty() && path->back() == '\0') {
        path->pop_back();
    }
    return true;
}

}  // namespace

bool AppendToMachinePath(const std::string& entry) {
    platform::RegKey key;
    if (key.Open(platform::Hive::LocalMachine, kEnvironmentKey, platform::RegAccess::ReadWrite) !=
        platform::kErrorSuccess) {
        return false;
    }
    // Unreadable stays the outcome when the callback does not run or the value is not text, and
    // only Appended leads to a broadcast.
    enum class Outcome { Unreadable, Present, TooLong, Appended };
    Outcome outcome = Outcome::Unreadable;
    // The read and the write are one step: an install running at the same
    // time in another process cannot slip its own entry in between and have
    // it overwritten.
    const long result = key.UpdateValue(
        "Path", std::numeric_limits<std::uint32_t>::max(),
        [&](platform::RegType* type, std::string* path) {
            if (*type != platform::RegType::Sz && *type != platform::RegType::ExpandSz) {
                return false;  // not text: unreadable
            }
            while (!path->empty() && path->back() == '\0') {
                path->pop_back();
            }
            // A case-blind search for the entry anywhere in the existing text; returning false
            // leaves the value unwritten.
            if (Lower(*path).find(Lower(entry)) != std::string::npos) {
                outcome = Outcome::Present;
                return false;
            }
            std::string updated = *path + ";" + entry;
            // Example: a 2040-character Path and a 4-character entry give 2045 characters, which
            // is written; a 10-character entry gives 2051 and is refused.
            if (updated.size() > kMachinePathMaxChars) {
                outcome = Outcome::TooLong;
                return false;
            }
            *path = std::move(updated);
            *type = platform::RegType::ExpandSz;
            outcome = Outcome::Appended;
            return true;
        });
    if (result != platform::kErrorSuccess) {
        return false;
    }
    if (outcome == Outcome::Appended) {
        platform::BroadcastEnvironmentChange();
    }
    // An entry already present counts as success, so installing the same module twice does not
    // fail.
    return outcome == Outcome::Present || outcome == Outcome::Appended;
}

std::string MachinePathFailureText(const std::string& entry) {
    std::string path;
    std::string why = "the Path cannot be written";
    if (!ReadMachinePath(&path)) {
        why = "the Path cannot be read";
    } else if (path.size() + 1 + entry.size() > kMachinePathMaxChars) {
        why =
            "the Path would be longer than " + std::to_string(kMachinePathMaxChars) + " characters";
    }
    return "Error: Unable to add the folder \"" + entry + "\" to the machine Path: " + why +
           ". Please add this folder to the Path by hand.";
}

}  // namespace vx
