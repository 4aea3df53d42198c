#include "platform/posix/product_walk.h"

#include "platform/posix/machine_db.h"

namespace vx::platform::posix {

namespace {

// Changes when another connection has committed since this one last read.
std::int64_t DataVersion(sqlite3* db) {
    Statement query(db, "PRAGMA data_version");
    return query.Step() ? query.Int(0) : -1;
}

int SlotOf(std::int64_t context) {
    switch (context) {
        case 4:
            return 0;
        case 1:
            return 1;
        case 2:
            return 2;
        default:
            return -1;
    }
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameCode(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    if (a == b) {
        return true;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// FNV-1a of the code in lower case: codes that differ only in letter case
// are one product.
std::uint64_t CodeHash(std::string_view code) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : code) {
        hash = (hash ^ static_cast<unsigned char>(LowerAscii(c))) * 1099511628211ull;
    }
    return hash;
}

}  // namespace

ProductWalk::Text ProductWalk::Keep(std::string_view text) {
    const Text kept{static_cast<std::uint32_t>(texts_.size()),
                    static_cast<std::uint32_t>(text.size())};
    texts_.append(text);
    return kept;
}

bool ProductWalk::OwnChangesUnchanged(sqlite3* db, std::uint64_t generation) const {
    return generation == generation_ && dataVersion_ >= 0 &&
           sqlite3_total_changes64(db) == totalChanges_;
}

bool ProductWalk::Unchanged(sqlite3* db, std::uint64_t generation) const {
    return OwnChangesUnchanged(db, generation) && DataVersion(db) == dataVersion_;
}

void ProductWalk::Load(sqlite3* db, std::uint64_t generation) {
    products_.clear();
    texts_.clear();
    generation_ = generation;
    // Read inside one transaction so that the version belongs to the rows.
    const bool inTransaction = sqlite3_get_autocommit(db) == 0;
    if (!inTransaction) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    }
    dataVersion_ = DataVersion(db);
    std::size_t rows = 0;
    {
        Statement count(db, "SELECT count(*) FROM msi_products");
        rows = count.Step() ? static_cast<std::size_t>(count.Int(0)) : 0;
    }
    products_.reserve(rows);
    texts_.reserve(rows * 48);
    // Open addressing over the codes seen (index + 1; 0 is free).
    std::size_t buckets = 16;
    while (buckets < rows * 2) {
        buckets *= 2;
    }
    std::vector<std::uint32_t> table(buckets, 0);
    // One entry per product code (letter case aside), in the order the codes
    // were first added; the code as it was first written.
    Statement query(db, "SELECT code, name, context FROM msi_products ORDER BY id");
    while (query.Step()) {
        const std::string_view code = query.TextView(0);
        const int slot = SlotOf(query.Int(2));
        std::size_t bucket = CodeHash(code) & (buckets - 1);
        while (table[bucket] != 0 && !SameCode(View(products_[table[bucket] - 1].code), code)) {
            bucket = (bucket + 1) & (buckets - 1);
        }
        if (table[bucket] == 0) {
            if (products_.size() * 2 >= buckets) {
                break;  // more rows than counted: the rest waits for the next read
            }
            products_.push_back({});
            products_.back().code = Keep(code);
            table[bucket] = static_cast<std::uint32_t>(products_.size());
        }
        if (slot >= 0) {
            Product& product = products_[table[bucket] - 1];
            product.present |= static_cast<std::uint8_t>(1u << slot);
            product.name[slot] = Keep(query.TextView(1));
        }
    }
    if (!inTransaction) {
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    totalChanges_ = sqlite3_total_changes64(db);
}

bool ProductWalk::At(sqlite3* db, std::uint64_t generation, std::uint32_t index,
                     std::string* code) {
    const bool continues = walking_ && index == last_ + 1;
    // A walk that goes on keeps its list unless this process changed the
    // database; a new walk (or a jump) starts from the current table.
    if (continues ? !OwnChangesUnchanged(db, generation) : !Unchanged(db, generation)) {
        Load(db, generation);
    }
    if (index >= products_.size() && continues && !Unchanged(db, generation)) {
        Load(db, generation);  // products added while the walk went on
    }
    if (index >= products_.size()) {
        walking_ = false;
        return false;
    }
    walking_ = true;
    last_ = index;
    code->assign(View(products_[index].code));
    return true;
}

bool ProductWalk::Current(sqlite3* db, std::uint64_t generation, const std::string& code, int slot,
                          Entry* entry) const {
    if (!walking_ || slot < 0 || slot > 2 || last_ >= products_.size() ||
        !OwnChangesUnchanged(db, generation) || !SameCode(View(products_[last_].code), code)) {
        return false;
    }
    const Product& product = products_[last_];
    entry->present = (product.present & (1u << slot)) != 0;
    entry->name = View(product.name[slot]);
    return true;
}

ProductWalk& CurrentProductWalk() {
    static ProductWalk walk;
    return walk;
}

}  // namespace vx::platform::posix
