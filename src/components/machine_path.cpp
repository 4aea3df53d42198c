#include "components/machine_path.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/registry.h"
#include "platform/system.h"

namespace vx {

namespace {

constexpr const char* kEnvironmentKey =
    "System\\CurrentControlSet\\Control\\Session Manager\\Environment";

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool ReadMachinePath(std::string* path) {
    platform::RegKey key;
    if (key.Open(platform::Hive::LocalMachine, kEnvironmentKey, platform::RegAccess::Read) !=
        platform::kErrorSuccess) {
        return false;
    }
    platform::RegType type = platform::RegType::None;
    std::uint32_t size = 0;
    std::string ignored;
    if (key.QueryValue("Path", &type, &ignored, 0, &size) != platform::kErrorSuccess) {
        return false;
    }
    if (key.QueryValue("Path", &type, path, std::max<std::uint32_t>(size, 1)) !=
        platform::kErrorSuccess) {
        return false;
    }
    while (!path->empty() && path->back() == '\0') {
        path->pop_back();
    }
    return true;
}

}  // namespace

bool AppendToMachinePath(const std::string& entry) {
    std::string path;
    if (!ReadMachinePath(&path)) {
        return false;
    }
    if (Lower(path).find(Lower(entry)) != std::string::npos) {
        return true;
    }
    const std::string updated = path + ";" + entry;
    if (updated.size() > kMachinePathMaxChars) {
        return false;
    }
    platform::RegKey key;
    if (key.Open(platform::Hive::LocalMachine, kEnvironmentKey, platform::RegAccess::Write) !=
            platform::kErrorSuccess ||
        key.SetString("Path", updated, platform::RegType::ExpandSz) != platform::kErrorSuccess) {
        return false;
    }
    platform::BroadcastEnvironmentChange();
    return true;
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
