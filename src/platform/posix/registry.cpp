/*
 * Gives a Windows-style registry key handle on POSIX, backed by the machine database through the
 * posix registry store functions. A RegKey keeps only its hive, normalized path and access mode in
 * a heap State, and a null state means closed. Each operation takes the database lock for the
 * length of one call and keeps no connection between calls. Open or Create must succeed before
 * queries, writes or enumeration. Writes run inside a transaction and map store failures to
 * Windows error codes, telling a key deleted since it was opened (kErrorKeyDeleted) apart from
 * other failures.
 */
#include "platform/registry.h"

#include <algorithm>
#include <cstring>

#include "platform/posix/machine_db.h"
#include "platform/posix/registry_store.h"
#include "platform/posix/text.h"

namespace vx::platform {

// Held behind a unique pointer, so the defaulted move operations leave a moved-from RegKey with a
// null state, which IsOpen reports as closed.
struct RegKey::State {
    Hive hive = Hive::LocalMachine;
    // The normalized path; empty means the hive's root key, which has no row of its own in the
    // store.
    std::string path;
    RegAccess access = RegAccess::Read;
};

namespace {

// Any mode other than Write allows reading and any mode other than Read allows writing, so
// ReadWrite passes both checks.
bool CanRead(RegAccess access) {
    return access != RegAccess::Write;
}
bool CanWrite(RegAccess access) {
    return access != RegAccess::Read;
}

}  // namespace

RegKey::RegKey() = default;
RegKey::~RegKey() = default;
RegKey::RegKey(RegKey&&) noexcept = default;
RegKey& RegKey::operator=(RegKey&&) noexcept = default;

long RegKey::Open(Hive hive, const std::string& path, RegAccess access) {
    Close();
    std::string normalized;
    if (!posix::NormalizeKeyPath(path, &normalized)) {
        return kErrorInvalidParameter;
    }
    posix::MachineDb lock;
    if (lock.db() == nullptr) {
        return kErrorFileNotFound;
    }
    if (!posix::RegistryKeyExists(lock.db(), hive, normalized)) {
        return kErrorFileNotFound;
    }
    // Existence is checked only here; a later delete of this key through another handle is found
    // by the write methods, which then report kErrorKeyDeleted.
    state_ = std::make_unique<State>(State{hive, normalized, access});
    return kErrorSuccess;
}

// An existing key is opened as it is, and missing parents are created first, all in one
// transaction, so a failure part-way commits none of the new keys. Every failure, including no
// database, is reported as kErrorAccessDenied.
long RegKey::Create(Hive hive, const std::string& path, RegAccess access) {
    Close();
    std::string normalized;
    if (!posix::NormalizeKeyPath(path, &normalized)) {
        return kErrorInvalidParameter;
    }
    posix::MachineDb lock;
    if (lock.db() == nullptr) {
        return kErrorAccessDenied;
    }
    posix::Transaction transaction(lock.db());
    if (!transaction.ok() || !posix::CreateRegistryKey(lock.db(), hive, normalized, nullptr) ||
        !transaction.Commit()) {
        return kErrorAccessDenied;
    }
    state_ = std::make_unique<State>(State{hive, normalized, access});
    return kErrorSuccess;
}

bool RegKey::IsOpen() const {
    return state_ != nullptr;
}

void RegKey::Close() {
    state_.reset();
}

// Follows the Windows query protocol: type and requiredSize are filled whenever the value exists,
// a zero bufferSize or null data makes the call a size query, and data is copied only when it
// fits. Sizes count a string's terminating zero, so a stored Sz "abc" needs 4, and a bufferSize of
// 3 clears data and gives kErrorMoreData.
long RegKey::QueryValue(const std::string& name, RegType* type, std::string* data,
                        std::uint32_t bufferSize, std::uint32_t* requiredSize) const {
    if (!state_) {
        return kErrorInvalidParameter;
    }
    if (!CanRead(state_->access)) {
        return kErrorAccessDenied;
    }
    RegType storedType = RegType::None;
    std::string stored;
    {
        // The lock lives only in this block; the size and buffer checks below work on the copied
        // value.
        posix::MachineDb lock;
        if (lock.db() == nullptr || !posix::GetRegistryValue(lock.db(), state_->hive, state_->path,
                                                             name, &storedType, &stored)) {
            return kErrorFileNotFound;
        }
    }
    const std::uint32_t size = posix::RegistryDataSize(storedType, stored);
    if (type != nullptr) {
        *type = storedType;
    }
    if (requiredSize != nullptr) {
        *requiredSize = size;
    }
    if (bufferSize == 0 || data == nullptr) {
        return kErrorSuccess;  // a size query
    }
    if (size > bufferSize) {
        data->clear();
        return kErrorMoreData;
    }
    *data = stored;
    return kErrorSuccess;
}

// Asks with a 4-byte buffer, so data longer than 4 bytes fails with kErrorMoreData; the stored
// type is not checked. Shorter data is padded with zeros: a single stored byte 05 gives 5, and
// bytes 01 02 gives 0x0201 = 513.
long RegKey::QueryDword(const std::string& name, std::uint32_t* value) const {
    RegType type = RegType::None;
    std::string data;
    const long result = QueryValue(name, &type, &data, sizeof(std::uint32_t));
    if (result != kErrorSuccess) {
        return result;
    }
    // The bytes as they are stored, as a DWORD buffer would receive them.
    std::uint8_t bytes[4] = {0, 0, 0, 0};
    std::memcpy(bytes, data.data(), data.size() < 4 ? data.size() : 4);
    *value = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
             (static_cast<std::uint32_t>(bytes[2]) << 16) |
             (static_cast<std::uint32_t>(bytes[3]) << 24);
    return kErrorSuccess;
}

// Only Sz and ExpandSz are accepted. When the store refuses the write, a second existence check in
// the same transaction tells a key deleted since Open (kErrorKeyDeleted) apart from any other
// failure (kErrorAccessDenied).
long RegKey::SetString(const std::string& name, const std::string& value, RegType type) {
    if (!state_ || (type != RegType::Sz && type != RegType::ExpandSz)) {
        return kErrorInvalidParameter;
    }
    if (!CanWrite(state_->access)) {
        return kErrorAccessDenied;
    }
    // A string ends at its first zero, as the stored REG_SZ does.
    const std::string text = value.substr(0, value.find('\0'));
    posix::MachineDb lock;
    posix::Transaction transaction(lock.db());
    if (!transaction.ok()) {
        return kErrorAccessDenied;
    }
    if (!posix::SetRegistryValue(lock.db(), state_->hive, state_->path, name, type, text)) {
        return posix::RegistryKeyExists(lock.db(), state_->hive, state_->path) ? kErrorAccessDenied
                                                                               : kErrorKeyDeleted;
    }
    return transaction.Commit() ? kErrorSuccess : kErrorAccessDenied;
}

// Stores four little-endian bytes whatever the host byte order, matching what QueryDword
// assembles: 0x12345678 is stored as 78 56 34 12.
long RegKey::SetDword(const std::string& name, std::uint32_t value) {
    if (!state_) {
        return kErrorInvalidParameter;
    }
    if (!CanWrite(state_->access)) {
        return kErrorAccessDenied;
    }
    const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                           static_cast<char>((value >> 16) & 0xFF),
                           static_cast<char>((value >> 24) & 0xFF)};
    posix::MachineDb lock;
    posix::Transaction transaction(lock.db());
    if (!transaction.ok()) {
        return kErrorAccessDenied;
    }
    if (!posix::SetRegistryValue(lock.db(), state_->hive, state_->path, name, RegType::Dword,
                                 std::string(bytes, 4))) {
        return posix::RegistryKeyExists(lock.db(), state_->hive, state_->path) ? kErrorAccessDenied
                                                                               : kErrorKeyDeleted;
    }
    return transaction.Commit() ? kErrorSuccess : kErrorAccessDenied;
}

// A missing value gives kErrorFileNotFound from the store; a commit is attempted only after a
// successful delete.
long RegKey::DeleteValue(const std::string& name) {
    if (!state_) {
        return kErrorInvalidParameter;
    }
    if (!CanWrite(state_->access)) {
        return kErrorAccessDenied;
    }
    posix::MachineDb lock;
    posix::Transaction transaction(lock.db());
    if (!transaction.ok()) {
        return kErrorAccessDenied;
    }
    const long result = posix::DeleteRegistryValue(lock.db(), state_->hive, state_->path, name);
    if (result == kErrorSuccess && !transaction.Commit()) {
        return kErrorAccessDenied;
    }
    return result;
}

// Reads, changes and writes one value inside a single transaction, so the read and the write are
// committed together, and it requires ReadWrite access exactly. bufferSize acts as the caller's
// buffer: a value larger than it gives kErrorMoreData before the callback runs. A callback that
// returns false leaves the value untouched and the call still succeeds.
long RegKey::UpdateValue(const std::string& name, std::uint32_t bufferSize,
                         const std::function<bool(RegType* type, std::string* data)>& change) {
    if (!state_) {
        return kErrorInvalidParameter;
    }
    if (state_->access != RegAccess::ReadWrite) {
        return kErrorAccessDenied;
    }
    posix::MachineDb lock;
    posix::Transaction transaction(lock.db());
    if (!transaction.ok()) {
        return kErrorAccessDenied;
    }
    RegType type = RegType::None;
    std::string data;
    if (!posix::GetRegistryValue(lock.db(), state_->hive, state_->path, name, &type, &data)) {
        return posix::RegistryKeyExists(lock.db(), state_->hive, state_->path) ? kErrorFileNotFound
                                                                               : kErrorKeyDeleted;
    }
    if (posix::RegistryDataSize(type, data) > bufferSize) {
        return kErrorMoreData;
    }
    if (!change(&type, &data)) {
        return kErrorSuccess;  // rolled back: nothing was changed
    }
    // Strings written back are cut at their first zero, as SetString does; with no zero, find
    // gives npos and min keeps the whole size.
    if (type == RegType::Sz || type == RegType::ExpandSz) {
        data.resize(std::min(data.size(), data.find('\0')));
    }
    if (!posix::SetRegistryValue(lock.db(), state_->hive, state_->path, name, type, data)) {
        return kErrorAccessDenied;
    }
    return transaction.Commit() ? kErrorSuccess : kErrorAccessDenied;
}

// Sub-keys come in case-insensitive name order; callers step index up from 0 until
// kErrorNoMoreItems, which a database that cannot be opened also gives at once.
long RegKey::EnumKey(std::uint32_t index, std::string* name) const {
    if (!state_) {
        return kErrorInvalidParameter;
    }
    posix::MachineDb lock;
    if (lock.db() == nullptr) {
        return kErrorNoMoreItems;
    }
    return posix::EnumRegistryKey(lock.db(), state_->hive, state_->path, index, name);
}

// Values come in the order they were first written, because SetRegistryValue updates an existing
// row in place instead of replacing it.
long RegKey::EnumValue(std::uint32_t index, std::string* name) const {
    if (!state_) {
        return kErrorInvalidParameter;
    }
    if (!CanRead(state_->access)) {
        return kErrorAccessDenied;
    }
    posix::MachineDb lock;
    if (lock.db() == nullptr) {
        return kErrorNoMoreItems;
    }
    return posix::EnumRegistryValue(lock.db(), state_->hive, state_->path, index, name);
}

namespace {

// Works by path without an open RegKey, so a handle still open on the deleted key later gets
// kErrorKeyDeleted from its writes. The store refuses a hive's root key and, unless recursive, a
// key that has sub-keys.
long DeleteKey(Hive hive, const std::string& path, bool recursive) {
    std::string normalized;
    if (!posix::NormalizeKeyPath(path, &normalized)) {
        return kErrorInvalidParameter;
    }
    posix::MachineDb lock;
    posix::Transaction transaction(lock.db());
    if (!transaction.ok()) {
        return kErrorAccessDenied;
    }
    const long result = posix::DeleteRegistryKey(lock.db(), hive, normalized, recursive);
    if (result == kErrorSuccess && !transaction.Commit()) {
        return kErrorAccessDenied;
    }
    return result;
}

}  // namespace

long RegDeleteKey(Hive hive, const std::string& path) {
    return DeleteKey(hive, path, false);
}

long RegDeleteTree(Hive hive, const std::string& path) {
    return DeleteKey(hive, path, true);
}

// Accepts the short or long hive name in any letter case, for example "hkcu"; *hive is left
// unchanged when false is returned.
bool ParseHive(const std::string& text, Hive* hive) {
    if (posix::EqualsNoCase(text, "HKLM") || posix::EqualsNoCase(text, "HKEY_LOCAL_MACHINE")) {
        *hive = Hive::LocalMachine;
        return true;
    }
    if (posix::EqualsNoCase(text, "HKCU") || posix::EqualsNoCase(text, "HKEY_CURRENT_USER")) {
        *hive = Hive::CurrentUser;
        return true;
    }
    return false;
}

}  // namespace vx::platform
