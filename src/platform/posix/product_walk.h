#pragma once
// The enumeration of installed products. A walk (index 0, 1, 2, ... until
// "no more items") reads the product table once: at index 0 the list is
// read unless the database is unchanged since it was last read, and at the
// end it is read again when it changed, so that products added during the
// walk are still reached. While a walk goes on, the name of the product it
// returned last answers from the same list, so that a walk that
// reads each product's name costs one pass over the table, not one query
// per product. Any change this process makes ends that.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx::platform::posix {

class ProductWalk {
  public:
    // One context of a product: present, with its name (valid until the
    // next call on the walk).
    struct Entry {
        bool present = false;
        std::string_view name;
    };

    // The product code at index; false past the end. The caller holds the
    // database lock; generation is MachineDb::generation().
    bool At(sqlite3* db, std::uint64_t generation, std::uint32_t index, std::string* code);

    // The product's entry in context slot (0 machine, 1 user-managed, 2
    // user-unmanaged) when code is the product the walk returned last and
    // nothing changed since; false otherwise (the caller asks the database).
    bool Current(sqlite3* db, std::uint64_t generation, const std::string& code, int slot,
                 Entry* entry) const;

  private:
    // Texts live in one buffer: 10,000 products are a few allocations.
    struct Text {
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
    };
    struct Product {
        Text code;
        Text name[3];
        std::uint8_t present = 0;  // bit per context slot
    };
    std::string_view View(Text text) const { return {texts_.data() + text.offset, text.size}; }
    Text Keep(std::string_view text);
    bool Unchanged(sqlite3* db, std::uint64_t generation) const;
    bool OwnChangesUnchanged(sqlite3* db, std::uint64_t generation) const;
    void Load(sqlite3* db, std::uint64_t generation);

    std::vector<Product> products_;
    std::string texts_;
    std::uint64_t generation_ = 0;
    std::int64_t dataVersion_ = -1;
    std::int64_t totalChanges_ = -1;
    bool walking_ = false;
    std::uint32_t last_ = 0;
};

// The single walk of this process (its state is guarded by the database lock).
ProductWalk& CurrentProductWalk();

}  // namespace vx::platform::posix
