#pragma once
// The registry: HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER. Key paths and value
// names compare without regard to case. Results are Windows error codes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vx::platform {

enum class Hive { LocalMachine, CurrentUser };

enum class RegType : std::uint32_t { None = 0, Sz = 1, ExpandSz = 2, Binary = 3, Dword = 4 };

// Windows error codes the registry calls return.
constexpr long kErrorSuccess = 0;
constexpr long kErrorFileNotFound = 2;
constexpr long kErrorAccessDenied = 5;
constexpr long kErrorInvalidParameter = 87;
constexpr long kErrorMoreData = 234;
constexpr long kErrorNoMoreItems = 259;
constexpr long kErrorKeyDeleted = 1018;

enum class RegAccess { Read, Write, ReadWrite };

// An open key (RAII: closed when destroyed).
class RegKey {
  public:
    RegKey();
    ~RegKey();
    RegKey(RegKey&&) noexcept;
    RegKey& operator=(RegKey&&) noexcept;
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    // RegOpenKeyExA: fails with kErrorFileNotFound when the key is absent.
    long Open(Hive hive, const std::string& path, RegAccess access);
    // RegCreateKeyExA: opens the key, creating it and its parents.
    long Create(Hive hive, const std::string& path, RegAccess access);
    bool IsOpen() const;
    void Close();

    // RegQueryValueExA with a buffer of bufferSize bytes. Strings are stored
    // with their terminating zero: a string fits when its length + 1 is at
    // most bufferSize, else kErrorMoreData and *requiredSize says how many
    // bytes it needs. bufferSize 0 asks for the size only (kErrorSuccess).
    // name "" is the key's default value.
    long QueryValue(const std::string& name, RegType* type, std::string* data,
                    std::uint32_t bufferSize, std::uint32_t* requiredSize = nullptr) const;
    // A REG_DWORD value (4 bytes).
    long QueryDword(const std::string& name, std::uint32_t* value) const;

    // RegSetValueExA for REG_SZ / REG_EXPAND_SZ (name "" is the default value).
    // Writing needs a key opened with Write or ReadWrite (else
    // kErrorAccessDenied); querying needs Read or ReadWrite.
    long SetString(const std::string& name, const std::string& value, RegType type = RegType::Sz);
    long SetDword(const std::string& name, std::uint32_t value);
    long DeleteValue(const std::string& name);

    // Reads, changes and writes one value as one step: no other process
    // changes the value between the read and the write (both run in one
    // transaction of the registry's store, which waits while another writer
    // holds it). The value must exist and fit bufferSize bytes, as for
    // QueryValue. change receives its type and data and returns true to
    // store what it left there (a string type keeps the text up to its first
    // zero), false to leave the value as it was. Needs a key opened with
    // ReadWrite. kErrorSuccess also when change declined.
    long UpdateValue(const std::string& name, std::uint32_t bufferSize,
                     const std::function<bool(RegType* type, std::string* data)>& change);

    // RegEnumKeyExA / RegEnumValueA: kErrorNoMoreItems past the end.
    long EnumKey(std::uint32_t index, std::string* name) const;
    long EnumValue(std::uint32_t index, std::string* name) const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// RegDeleteKeyA: deletes a key that has no sub-keys.
long RegDeleteKey(Hive hive, const std::string& path);
// RegDeleteTreeA: deletes a key with everything below it.
long RegDeleteTree(Hive hive, const std::string& path);

// "HKLM" / "HKEY_LOCAL_MACHINE" / "HKCU" / "HKEY_CURRENT_USER" (any case).
bool ParseHive(const std::string& text, Hive* hive);

}  // namespace vx::platform
