#pragma once
// Registry keys and values in the machine database. Key paths are
// normalized ("\"-separated, no empty parts); paths and value names compare
// without regard to (ASCII) letter case. The callers hold the database lock
// and run changes inside a transaction.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace vx::platform::posix {

// False when the path is not a valid key path (a part longer than 255).
bool NormalizeKeyPath(const std::string& path, std::string* normalized);

bool RegistryKeyExists(sqlite3* db, Hive hive, const std::string& path);
// Creates the key and its missing parents; the keys it created, parents
// first, are appended to *created when given.
bool CreateRegistryKey(sqlite3* db, Hive hive, const std::string& path,
                       std::vector<std::string>* created);
bool GetRegistryValue(sqlite3* db, Hive hive, const std::string& key, const std::string& name,
                      RegType* type, std::string* data);
// The key must exist.
bool SetRegistryValue(sqlite3* db, Hive hive, const std::string& key, const std::string& name,
                      RegType type, const std::string& data);
// kErrorSuccess, or kErrorFileNotFound when there is no such value.
long DeleteRegistryValue(sqlite3* db, Hive hive, const std::string& key, const std::string& name);
// Deletes a key with its values; with recursive also every key below it,
// otherwise a key with sub-keys gives kErrorAccessDenied.
long DeleteRegistryKey(sqlite3* db, Hive hive, const std::string& path, bool recursive);
// True when the key has neither values nor sub-keys.
bool RegistryKeyIsEmpty(sqlite3* db, Hive hive, const std::string& path);
// Sub-keys in name order (without regard to case); values in the order they
// were first written. kErrorNoMoreItems past the end.
long EnumRegistryKey(sqlite3* db, Hive hive, const std::string& path, std::uint32_t index,
                     std::string* name);
long EnumRegistryValue(sqlite3* db, Hive hive, const std::string& path, std::uint32_t index,
                       std::string* name);

// The bytes a value occupies on Windows: strings with their terminating zero.
std::uint32_t RegistryDataSize(RegType type, const std::string& data);

}  // namespace vx::platform::posix
