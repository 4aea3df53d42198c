/*
 * Answers the installer's product queries and makes its changes on top of the machine database.
 * Every public function takes a MachineDb, which holds the process-wide lock and the connection,
 * and each change runs inside one Transaction that rolls back unless committed. Products are rows
 * of msi_products keyed by code and context, extra properties live in msi_properties, and the
 * items a package applied live in msi_applied. Name lookups may be answered from the current
 * product walk without a query. Setting a product absent first reverses its applied items and then
 * deletes its rows.
 */
#include "platform/msi.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string_view>

#include "platform/paths.h"
#include "platform/posix/machine_db.h"
#include "platform/posix/product_walk.h"
#include "platform/posix/registry_store.h"
#include "platform/posix/text.h"
#include "platform/version_info.h"

namespace vx::platform {

namespace {

using posix::MachineDb;
using posix::Statement;
using posix::Transaction;

// MsiGetProductInfo tries the contexts in this order and stops at the first one that does not
// answer kMsiUnknownProduct.
constexpr std::array<MsiContext, 3> kSearchOrder = {MsiContext::Machine, MsiContext::UserManaged,
                                                    MsiContext::UserUnmanaged};

bool ValidContext(MsiContext context) {
    return context == MsiContext::Machine || context == MsiContext::UserManaged ||
           context == MsiContext::UserUnmanaged;
}

// The enum value itself is what the context columns store, and MsiListProducts casts it back
// unchanged.
std::int64_t ContextId(MsiContext context) {
    return static_cast<std::int64_t>(context);
}

// The slot of a context in a product walk's entries.
int ContextSlot(MsiContext context) {
    // Returns -1 for any other value; MsiGetProductInfoEx has already rejected those through
    // ValidContext before it calls this.
    switch (context) {
        case MsiContext::Machine:
            return 0;
        case MsiContext::UserManaged:
            return 1;
        case MsiContext::UserUnmanaged:
            return 2;
    }
    return -1;
}

// bufferChars also counts a terminating character, so a 5-character text needs at least 6; with 5
// the result is kMsiMoreData and *value is cleared. A null value only reports which result the
// size would give.
unsigned CopyOut(std::string_view text, std::string* value, std::uint32_t bufferChars) {
    if (text.size() + 1 > bufferChars) {
        if (value != nullptr) {
            value->clear();
        }
        return kMsiMoreData;
    }
    if (value != nullptr) {
        value->assign(text);
    }
    return kMsiSuccess;
}

// These strings are what msi_applied.kind stores and what ReverseApplied compares against.
const char* KindText(MsiAppliedItem::Kind kind) {
    switch (kind) {
        case MsiAppliedItem::Kind::File:
            return "file";
        case MsiAppliedItem::Kind::Folder:
            return "folder";
        case MsiAppliedItem::Kind::Value:
            return "value";
        case MsiAppliedItem::Kind::Key:
            return "key";
    }
    return "file";
}

// In the hive column, 0 means local machine and any other stored value means current user.
Hive HiveOf(std::int64_t id) {
    return id == 0 ? Hive::LocalMachine : Hive::CurrentUser;
}
std::int64_t HiveId(Hive hive) {
    return hive == Hive::LocalMachine ? 0 : 1;
}

// A missing path or a directory is ignored. lstat is used so that a symlink itself is unlinked
// rather than its target. The owner write bit is added only to non-links, because chmod would
// follow a link.
void RemoveFileOf(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return;
    }
    if (!S_ISLNK(info.st_mode)) {
        chmod(path.c_str(), info.st_mode | S_IWUSR);
    }
    unlink(path.c_str());
}

// Reverses what the product's package applied; the caller holds the lock
// and runs this inside a transaction.
void ReverseApplied(sqlite3* db, const std::string& code) {
    struct Item {
        std::string kind;
        Hive hive;
        std::string path;
        std::string name;
    };
    // All rows are collected first, so the file and registry changes below do not run while the
    // SELECT is still stepping through the same database.
    std::vector<Item> items;
    Statement query(db,
                    "SELECT kind, hive, path, name FROM msi_applied WHERE code = ?1 ORDER BY id");
    query.Bind(1, code);
    while (query.Step()) {
        items.push_back({query.Text(0), HiveOf(query.Int(1)), query.Text(2), query.Text(3)});
    }
    // Files and values go first, in recorded order. Folders and keys follow in reverse order, so
    // anything recorded after its parent is removed before that parent and rmdir can find the
    // folder empty. A key is deleted only when it still exists and holds nothing.
    for (const Item& item : items) {
        if (item.kind == "file") {
            RemoveFileOf(item.path);
        } else if (item.kind == "value") {
            posix::DeleteRegistryValue(db, item.hive, item.path, item.name);
        }
    }
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->kind == "folder") {
            rmdir(it->path.c_str());  // only when left empty
        } else if (it->kind == "key" && posix::RegistryKeyExists(db, it->hive, it->path) &&
                   posix::RegistryKeyIsEmpty(db, it->hive, it->path)) {
            posix::DeleteRegistryKey(db, it->hive, it->path, false);
        }
    }
}

// Deletes the code's rows from all three tables for every context. The result is true only when a
// product row existed and every delete succeeded; the property and applied deletes still run when
// no product was found.
bool DropProduct(sqlite3* db, const std::string& code) {
    Statement products(db, "DELETE FROM msi_products WHERE code = ?1");
    products.Bind(1, code);
    if (!products.Run()) {
        return false;
    }
    // Read right after the first delete, because sqlite3_changes reports only the most recent
    // statement.
    const bool found = sqlite3_changes(db) > 0;
    Statement properties(db, "DELETE FROM msi_properties WHERE code = ?1");
    properties.Bind(1, code);
    Statement applied(db, "DELETE FROM msi_applied WHERE code = ?1");
    applied.Bind(1, code);
    return properties.Run() && applied.Run() && found;
}

}  // namespace

unsigned MsiEnumProducts(std::uint32_t index, std::string* productCode) {
    MachineDb lock;
    if (lock.db() == nullptr) {
        return kMsiNoMoreItems;
    }
    // The walk is tied to the connection's generation, so a list kept from an earlier connection
    // is not taken for this one.
    return posix::CurrentProductWalk().At(lock.db(), lock.generation(), index, productCode)
               ? kMsiSuccess
               : kMsiNoMoreItems;
}

unsigned MsiGetProductInfoEx(const std::string& productCode, MsiContext context,
                             const std::string& property, std::string* value,
                             std::uint32_t bufferChars) {
    if (productCode.empty() || property.empty() || !ValidContext(context)) {
        return kMsiInvalidParameter;
    }
    MachineDb lock;
    if (lock.db() == nullptr) {
        return kMsiUnknownProduct;
    }
    static const std::string kInstalledProductName = "InstalledProductName";
    static const std::string kProductName = "ProductName";
    static const std::string kVersionString = "VersionString";
    // (The exact spelling first: it is what callers pass.)
    const bool isName = property == kInstalledProductName ||
                        posix::EqualsNoCase(property, kInstalledProductName) ||
                        posix::EqualsNoCase(property, kProductName);
    const bool isVersion =
        !isName && (property == kVersionString || posix::EqualsNoCase(property, kVersionString));
    // The product a walk has just returned answers from the walk's list.
    posix::ProductWalk::Entry entry;
    // A product the walk has just returned answers from the walk when a name is asked for, or when
    // the walk records it as absent in this context. Example: the walk holds product X as present
    // in Machine and VersionString is asked; that is neither a name nor absent, so it falls
    // through to the query below.
    if (posix::CurrentProductWalk().Current(lock.db(), lock.generation(), productCode,
                                            ContextSlot(context), &entry) &&
        (isName || !entry.present)) {
        return entry.present ? CopyOut(entry.name, value, bufferChars) : kMsiUnknownProduct;
    }
    Statement product(lock.db(),
                      "SELECT name, version FROM msi_products WHERE code = ?1 AND context = ?2");
    product.Bind(1, productCode).Bind(2, ContextId(context));
    if (!product.Step()) {
        return kMsiUnknownProduct;
    }
    if (isName) {
        return CopyOut(product.Text(0), value, bufferChars);
    }
    if (isVersion) {
        return CopyOut(product.Text(1), value, bufferChars);
    }
    // Any other property comes from msi_properties. Its absence gives kMsiUnknownProperty, which
    // differs from kMsiUnknownProduct, so MsiGetProductInfo stops at this context instead of
    // trying the next.
    Statement extra(lock.db(),
                    "SELECT value FROM msi_properties "
                    "WHERE code = ?1 AND context = ?2 AND property = ?3");
    extra.Bind(1, productCode).Bind(2, ContextId(context)).Bind(3, property);
    if (!extra.Step()) {
        return kMsiUnknownProperty;
    }
    return CopyOut(extra.Text(0), value, bufferChars);
}

unsigned MsiGetProductInfo(const std::string& productCode, const std::string& property,
                           std::string* value, std::uint32_t bufferChars) {
    unsigned result = kMsiUnknownProduct;
    // Example: a product stored only as UserUnmanaged gives unknown product for Machine and
    // UserManaged, then answers on the third try. An invalid parameter returns at once, because it
    // is not kMsiUnknownProduct.
    for (MsiContext context : kSearchOrder) {
        result = MsiGetProductInfoEx(productCode, context, property, value, bufferChars);
        if (result != kMsiUnknownProduct) {
            return result;
        }
    }
    return result;
}

// installLevel is ignored. Any state other than absent only confirms that the code exists in some
// context. A failed begin, such as a null connection, reads as an unknown product, and early
// returns roll back through the Transaction destructor.
unsigned MsiConfigureProduct(const std::string& productCode, int installLevel, int installState) {
    (void)installLevel;
    if (productCode.empty()) {
        return kMsiInvalidParameter;
    }
    MachineDb lock;
    Transaction transaction(lock.db());
    if (!transaction.ok()) {
        return kMsiUnknownProduct;
    }
    Statement product(lock.db(), "SELECT 1 FROM msi_products WHERE code = ?1");
    product.Bind(1, productCode);
    if (!product.Step()) {
        return kMsiUnknownProduct;
    }
    if (installState != kInstallStateAbsent) {
        return kMsiSuccess;  // the product is there; nothing else is configured
    }
    // Reversal and deletion share one transaction, and DropProduct's result is not checked. Only a
    // failed commit turns the whole change into kMsiInvalidParameter.
    ReverseApplied(lock.db(), productCode);
    DropProduct(lock.db(), productCode);
    return transaction.Commit() ? kMsiSuccess : kMsiInvalidParameter;
}

unsigned MsiGetFileVersion(const std::string& path, std::string* version,
                           std::uint32_t bufferChars) {
    struct stat info {};
    // A missing path or a directory counts as not found; an existing file without readable version
    // information counts as invalid.
    if (path.empty() || stat(NativePath(path).c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return kMsiFileNotFound;
    }
    VersionInfo versionInfo;
    if (!ReadVersionInfo(path, &versionInfo)) {
        return kMsiFileInvalid;
    }
    return CopyOut(FormatFileVersion(versionInfo), version, bufferChars);
}

bool MsiAddProduct(const MsiProduct& product, std::string* error) {
    return MsiAddProducts({product}, error);
}

bool MsiAddProducts(const std::vector<MsiProduct>& products, std::string* error) {
    // Every product is validated before the lock is taken, so one bad entry writes none of them.
    for (const MsiProduct& product : products) {
        if (product.code.empty() || !ValidContext(product.context)) {
            if (error != nullptr) {
                *error = "a product needs a product code and a context";
            }
            return false;
        }
    }
    MachineDb lock;
    Transaction transaction(lock.db());
    bool ok = transaction.ok();
    for (const MsiProduct& product : products) {
        if (!ok) {
            break;
        }
        // Update first and insert only when no row changed, giving an upsert keyed by code and
        // context. The first failure stops the loop and skips Commit, so the destructor rolls back
        // every earlier product.
        Statement update(lock.db(),
                         "UPDATE msi_products SET name = ?3, version = ?4 "
                         "WHERE code = ?1 AND context = ?2");
        update.Bind(1, product.code)
            .Bind(2, ContextId(product.context))
            .Bind(3, product.name)
            .Bind(4, product.version);
        ok = update.Run();
        if (ok && sqlite3_changes(lock.db()) == 0) {
            Statement insert(lock.db(),
                             "INSERT INTO msi_products(code, name, version, context) "
                             "VALUES(?1, ?2, ?3, ?4)");
            insert.Bind(1, product.code)
                .Bind(2, product.name)
                .Bind(3, product.version)
                .Bind(4, ContextId(product.context));
            ok = insert.Run();
        }
    }
    ok = ok && transaction.Commit();
    if (!ok && error != nullptr) {
        *error = "cannot write the installer database";
    }
    return ok;
}

bool MsiRemoveProduct(const std::string& productCode) {
    MachineDb lock;
    Transaction transaction(lock.db());
    // Deletes only the rows. Nothing the package applied is reversed, unlike MsiConfigureProduct
    // with the absent state, and the result is false for an unknown code.
    return transaction.ok() && DropProduct(lock.db(), productCode) && transaction.Commit();
}

std::vector<MsiProduct> MsiListProducts() {
    std::vector<MsiProduct> products;
    MachineDb lock;
    if (lock.db() == nullptr) {
        return products;
    }
    // Codes are grouped case-insensitively, and each group is ordered by its smallest id, which is
    // its first insertion. Within a code, the higher context value comes first.
    Statement query(lock.db(),
                    "SELECT p.code, p.name, p.version, p.context FROM msi_products p "
                    "JOIN (SELECT code, min(id) AS first FROM msi_products "
                    "GROUP BY code COLLATE NOCASE) o ON o.code = p.code "
                    "ORDER BY o.first, p.context DESC");
    while (query.Step()) {
        products.push_back(
            {query.Text(0), query.Text(1), query.Text(2), static_cast<MsiContext>(query.Int(3))});
    }
    return products;
}

bool MsiSetProductProperty(const std::string& productCode, MsiContext context,
                           const std::string& property, const std::string& value) {
    MachineDb lock;
    Transaction transaction(lock.db());
    Statement upsert(lock.db(),
                     "INSERT INTO msi_properties(code, context, property, value) "
                     "VALUES(?1, ?2, ?3, ?4) ON CONFLICT(code, context, property) "
                     "DO UPDATE SET value = excluded.value");
    upsert.Bind(1, productCode).Bind(2, ContextId(context)).Bind(3, property).Bind(4, value);
    // The && order runs the upsert only once the transaction has begun. The product itself need
    // not exist for its property to be stored.
    return transaction.ok() && upsert.Run() && transaction.Commit();
}

bool MsiRecordApplied(const std::string& productCode, const std::vector<MsiAppliedItem>& items,
                      std::string* error) {
    MachineDb lock;
    Transaction transaction(lock.db());
    bool ok = transaction.ok();
    for (const MsiAppliedItem& item : items) {
        if (!ok) {
            break;
        }
        // Value and key paths are stored in their normalized form, which is what ReverseApplied
        // later hands to the registry functions. A path that fails normalization aborts the whole
        // record, and Commit is skipped.
        std::string path = item.path;
        if ((item.kind == MsiAppliedItem::Kind::Value || item.kind == MsiAppliedItem::Kind::Key) &&
            !posix::NormalizeKeyPath(item.path, &path)) {
            ok = false;
            break;
        }
        Statement insert(lock.db(),
                         "INSERT INTO msi_applied(code, kind, hive, path, name) "
                         "VALUES(?1, ?2, ?3, ?4, ?5)");
        insert.Bind(1, productCode)
            .Bind(2, std::string(KindText(item.kind)))
            .Bind(3, HiveId(item.hive))
            .Bind(4, path)
            .Bind(5, item.name);
        // ReverseApplied reads these rows back ordered by id, so the order of items here fixes the
        // order of their removal.
        ok = insert.Run();
    }
    ok = ok && transaction.Commit();
    if (!ok && error != nullptr) {
        *error = "cannot record the package in the installer database";
    }
    return ok;
}

}  // namespace vx::platform
