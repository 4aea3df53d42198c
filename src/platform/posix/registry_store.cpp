/*
 * Stores registry keys and values as rows of two SQLite tables: reg_keys with hive, path, parent
 * and leaf name, and reg_values with hive, key path, name, type and data blob. Each function
 * prepares its own statements on the connection it is given and leaves locking and transactions to
 * the caller. Hives are told apart by a numeric id, paths are in normalized backslash-joined form,
 * and the empty path stands for a hive root that has no row. Multi-step writes, such as creating
 * parents or updating and then inserting, depend on running inside one transaction.
 */
#include "platform/posix/registry_store.h"

#include "platform/posix/machine_db.h"

namespace vx::platform::posix {

namespace {

constexpr std::size_t kMaxKeyNameLength = 255;

// LocalMachine maps to 0 and every other hive to 1; this is the value stored in each row's hive
// column.
std::int64_t HiveId(Hive hive) {
    return hive == Hive::LocalMachine ? 0 : 1;
}

// A\B\C gives A\B; a top-level path A gives the empty path, the hive root.
std::string ParentOf(const std::string& path) {
    const auto slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A\B\C gives C; a path without a backslash is its own leaf.
std::string LeafOf(const std::string& path) {
    const auto slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool NormalizeKeyPath(const std::string& path, std::string* normalized) {
    std::string result;
    std::string part;
    // Moves the collected part into result; an empty part, from a doubled, leading or trailing
    // backslash, adds nothing.
    const auto flush = [&]() {
        if (part.empty()) {
            return true;
        }
        if (part.size() > kMaxKeyNameLength) {
            return false;
        }
        if (!result.empty()) {
            result += '\\';
        }
        result += part;
        part.clear();
        return true;
    };
    for (char c : path) {
        if (c == '\\') {
            if (!flush()) {
                return false;
            }
        } else {
            part += c;
        }
    }
    // The last part has no backslash after it to trigger a flush.
    if (!flush()) {
        return false;
    }
    *normalized = result;
    return true;
}

bool RegistryKeyExists(sqlite3* db, Hive hive, const std::string& path) {
    if (path.empty()) {
        return true;  // the hive's root key
    }
    Statement query(db, "SELECT 1 FROM reg_keys WHERE hive = ?1 AND path = ?2");
    query.Bind(1, HiveId(hive)).Bind(2, path);
    return query.Step();
}

// Recurses to the parent first: for A\B\C with only A present it inserts A\B and then A\B\C and
// appends them in that order. Recursion stops at the root or at the first existing ancestor. A
// failed insert returns false with the earlier inserts still done, so only the caller's
// transaction can undo them.
bool CreateRegistryKey(sqlite3* db, Hive hive, const std::string& path,
                       std::vector<std::string>* created) {
    if (path.empty() || RegistryKeyExists(db, hive, path)) {
        return true;
    }
    const std::string parent = ParentOf(path);
    if (!CreateRegistryKey(db, hive, parent, created)) {
        return false;
    }
    Statement insert(db, "INSERT INTO reg_keys(hive, path, parent, name) VALUES(?1, ?2, ?3, ?4)");
    insert.Bind(1, HiveId(hive)).Bind(2, path).Bind(3, parent).Bind(4, LeafOf(path));
    if (!insert.Run()) {
        return false;
    }
    if (created != nullptr) {
        created->push_back(path);
    }
    return true;
}

// type and data are each optional; false only means that no row matched.
bool GetRegistryValue(sqlite3* db, Hive hive, const std::string& key, const std::string& name,
                      RegType* type, std::string* data) {
    Statement query(db,
                    "SELECT type, data FROM reg_values WHERE hive = ?1 AND key = ?2 AND name = ?3");
    query.Bind(1, HiveId(hive)).Bind(2, key).Bind(3, name);
    if (!query.Step()) {
        return false;
    }
    if (type != nullptr) {
        *type = static_cast<RegType>(query.Int(0));
    }
    if (data != nullptr) {
        *data = query.Blob(1);
    }
    return true;
}

// Checking the key first keeps values from being written under a missing key.
bool SetRegistryValue(sqlite3* db, Hive hive, const std::string& key, const std::string& name,
                      RegType type, const std::string& data) {
    if (!RegistryKeyExists(db, hive, key)) {
        return false;
    }
    // Both statements take the value as ?1 hive, ?2 key, ?3 name, ?4 type, ?5 data.
    const auto bindValue = [&](Statement& statement) -> Statement& {
        return statement.Bind(1, HiveId(hive))
            .Bind(2, key)
            .Bind(3, name)
            .Bind(4, static_cast<std::int64_t>(type))
            .BindBlob(5, data);
    };
    // An existing value keeps its place in the enumeration order.
    Statement update(db,
                     "UPDATE reg_values SET type = ?4, data = ?5 "
                     "WHERE hive = ?1 AND key = ?2 AND name = ?3");
    if (!bindValue(update).Run()) {
        return false;
    }
    // sqlite3_changes counts rows changed by the most recent statement on this connection, so it
    // must be read straight after the update; zero means no such value yet, and a new row is
    // inserted.
    if (sqlite3_changes(db) > 0) {
        return true;
    }
    Statement insert(db,
                     "INSERT INTO reg_values(hive, key, name, type, data) "
                     "VALUES(?1, ?2, ?3, ?4, ?5)");
    return bindValue(insert).Run();
}

// sqlite3_changes tells a deleted row apart from no match, and no match becomes
// kErrorFileNotFound.
long DeleteRegistryValue(sqlite3* db, Hive hive, const std::string& key, const std::string& name) {
    Statement remove(db, "DELETE FROM reg_values WHERE hive = ?1 AND key = ?2 AND name = ?3");
    remove.Bind(1, HiveId(hive)).Bind(2, key).Bind(3, name);
    if (!remove.Run()) {
        return kErrorAccessDenied;
    }
    return sqlite3_changes(db) > 0 ? kErrorSuccess : kErrorFileNotFound;
}

long DeleteRegistryKey(sqlite3* db, Hive hive, const std::string& path, bool recursive) {
    if (path.empty()) {
        return kErrorAccessDenied;  // a hive's root key cannot be deleted
    }
    if (!RegistryKeyExists(db, hive, path)) {
        return kErrorFileNotFound;
    }
    // One direct child is enough to refuse a non-recursive delete.
    Statement children(db, "SELECT 1 FROM reg_keys WHERE hive = ?1 AND parent = ?2 LIMIT 1");
    children.Bind(1, HiveId(hive)).Bind(2, path);
    const bool hasChildren = children.Step();
    if (hasChildren && !recursive) {
        return kErrorAccessDenied;
    }
    // The key itself and, for a tree, every key whose path starts with
    // "path\" (compared in the same letter case rule as the columns).
    const char* keysSql =
        "DELETE FROM reg_keys WHERE hive = ?1 AND (path = ?2 OR "
        "lower(substr(path, 1, length(?2) + 1)) = lower(?2 || '\\'))";
    // Values are removed by the same rule on their key column, so a tree delete also removes the
    // values of every deleted key. For path A\B the prefix test compares the first 4 characters,
    // lowercased, with a\b\, which matches A\b\C but not A\BC.
    const char* valuesSql =
        "DELETE FROM reg_values WHERE hive = ?1 AND (key = ?2 OR "
        "lower(substr(key, 1, length(?2) + 1)) = lower(?2 || '\\'))";
    Statement keys(db, keysSql);
    keys.Bind(1, HiveId(hive)).Bind(2, path);
    Statement values(db, valuesSql);
    values.Bind(1, HiveId(hive)).Bind(2, path);
    // Keys are deleted before values; if the values statement then fails, the keys are already
    // gone and only the caller's transaction can restore them.
    return keys.Run() && values.Run() ? kErrorSuccess : kErrorAccessDenied;
}

bool RegistryKeyIsEmpty(sqlite3* db, Hive hive, const std::string& path) {
    Statement children(db, "SELECT 1 FROM reg_keys WHERE hive = ?1 AND parent = ?2 LIMIT 1");
    children.Bind(1, HiveId(hive)).Bind(2, path);
    Statement values(db, "SELECT 1 FROM reg_values WHERE hive = ?1 AND key = ?2 LIMIT 1");
    values.Bind(1, HiveId(hive)).Bind(2, path);
    return !children.Step() && !values.Step();
}

// Each call runs the query anew and skips index rows, so adding or removing sub-keys between calls
// shifts later indexes. Names equal apart from case are ordered by id.
long EnumRegistryKey(sqlite3* db, Hive hive, const std::string& path, std::uint32_t index,
                     std::string* name) {
    Statement query(db,
                    "SELECT name FROM reg_keys WHERE hive = ?1 AND parent = ?2 "
                    "ORDER BY name COLLATE NOCASE, id LIMIT 1 OFFSET ?3");
    query.Bind(1, HiveId(hive)).Bind(2, path).Bind(3, static_cast<std::int64_t>(index));
    if (!query.Step()) {
        return kErrorNoMoreItems;
    }
    *name = query.Text(0);
    return kErrorSuccess;
}

// Ordered by row id, which SetRegistryValue keeps when it updates a value.
long EnumRegistryValue(sqlite3* db, Hive hive, const std::string& path, std::uint32_t index,
                       std::string* name) {
    Statement query(db,
                    "SELECT name FROM reg_values WHERE hive = ?1 AND key = ?2 "
                    "ORDER BY id LIMIT 1 OFFSET ?3");
    query.Bind(1, HiveId(hive)).Bind(2, path).Bind(3, static_cast<std::int64_t>(index));
    if (!query.Step()) {
        return kErrorNoMoreItems;
    }
    *name = query.Text(0);
    return kErrorSuccess;
}

// For Sz or ExpandSz data "abc" this gives 4; any other type gives its raw byte count, such as 4
// for a Dword.
std::uint32_t RegistryDataSize(RegType type, const std::string& data) {
    const bool isString = type == RegType::Sz || type == RegType::ExpandSz;
    return static_cast<std::uint32_t>(data.size() + (isString ? 1 : 0));
}

}  // namespace vx::platform::posix
