#pragma once
// Reading single registry values the way the detection and removal rules do:
// open for reading, query with the given buffer size, close.
#include <cstdint>
#include <string>

#include "platform/registry.h"

namespace vx {

inline constexpr const char* kUninstallRoot =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// A string value (name "" is the default value); false when the key or value
// is missing, is not of a string type (REG_SZ or REG_EXPAND_SZ) or does not
// fit bufferSize bytes.
bool ReadRegString(platform::Hive hive, const std::string& key, const std::string& name,
                   std::uint32_t bufferSize, std::string* value);

// A value of the uninstall entry keyName: under HKEY_LOCAL_MACHINE, else under
// HKEY_CURRENT_USER.
bool ReadUninstallValue(const std::string& keyName, const std::string& name,
                        std::uint32_t bufferSize, std::string* value);

}  // namespace vx
