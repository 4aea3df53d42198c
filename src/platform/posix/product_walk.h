#pragma once
// The enumeration of installed products. A walk (index 0, 1, 2, ... until
// "no more items") reads the product table once: at index 0 the list is
// read unless the database is unchanged since it was last read, and at the
// end it is read again when it changed, so that products added during the
// walk are still reached. While a walk goes on, the name and version of the
// product it returned last answer from the same list, so that a walk that
// reads each product's name costs one pass over the table, not one query
// per product. Any change this process makes ends that.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vx::platform::posix {

class ProductWalk {
  public:
    // One context of a product: present, with its name and version.
    struct Entry {
        bool present = false;
        std::string name;
        std::string version;
    };

    // The product code at index; false past the end. The caller holds the
    // database lock; generation is MachineDb::generation().
    bool At(sqlite3* db, std::uint64_t generation, std::uint32_t index, std::string* code);

    // The product's entry in context slot (0 machine, 1 user-managed, 2
    // user-unmanaged) when code is the product the walk returned last and
    // nothing changed since; null otherwise (the caller asks the database).
    const Entry* Current(sqlite3* db, std::uint64_t generation, const std::string& code,
                         int slot) const;

  private:
    struct Product {
        std::string code;
        Entry contexts[3];
    };
    bool Unchanged(sqlite3* db, std::uint64_t generation) const;
    bool OwnChangesUnchanged(sqlite3* db, std::uint64_t generation) const;
    void Load(sqlite3* db, std::uint64_t generation);

    std::vector<Product> products_;
    std::uint64_t generation_ = 0;
    std::int64_t dataVersion_ = -1;
    std::int64_t totalChanges_ = -1;
    bool walking_ = false;
    std::uint32_t last_ = 0;
};

// The single walk of this process (its state is guarded by the database lock).
ProductWalk& CurrentProductWalk();

}  // namespace vx::platform::posix
