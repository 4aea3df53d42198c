#include "components/registry_values.h"

namespace vx {

bool ReadRegString(platform::Hive hive, const std::string& key, const std::string& name,
                   std::uint32_t bufferSize, std::string* value) {
    platform::RegKey regKey;
    if (regKey.Open(hive, key, platform::RegAccess::Read) != platform::kErrorSuccess) {
        return false;
    }
    platform::RegType type = platform::RegType::None;
    std::string data;
    if (regKey.QueryValue(name, &type, &data, bufferSize) != platform::kErrorSuccess) {
        return false;
    }
    // Only text is text: a number or bytes under a name that should hold a
    // string cannot be read as one.
    if (type != platform::RegType::Sz && type != platform::RegType::ExpandSz) {
        return false;
    }
    // A string may come back with its terminating zero.
    while (!data.empty() && data.back() == '\0') {
        data.pop_back();
    }
    *value = data;
    return true;
}

bool ReadUninstallValue(const std::string& keyName, const std::string& name,
                        std::uint32_t bufferSize, std::string* value) {
    const std::string key = kUninstallRoot + keyName;
    return ReadRegString(platform::Hive::LocalMachine, key, name, bufferSize, value) ||
           ReadRegString(platform::Hive::CurrentUser, key, name, bufferSize, value);
}

}  // namespace vx
