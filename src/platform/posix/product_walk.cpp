#include "platform/posix/product_walk.h"

#include "platform/posix/machine_db.h"
#include "platform/posix/text.h"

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

}  // namespace

bool ProductWalk::OwnChangesUnchanged(sqlite3* db, std::uint64_t generation) const {
    return generation == generation_ && dataVersion_ >= 0 &&
           sqlite3_total_changes64(db) == totalChanges_;
}

bool ProductWalk::Unchanged(sqlite3* db, std::uint64_t generation) const {
    return OwnChangesUnchanged(db, generation) && DataVersion(db) == dataVersion_;
}

void ProductWalk::Load(sqlite3* db, std::uint64_t generation) {
    products_.clear();
    generation_ = generation;
    // Read inside one transaction so that the version belongs to the rows.
    const bool inTransaction = sqlite3_get_autocommit(db) == 0;
    if (!inTransaction) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    }
    dataVersion_ = DataVersion(db);
    // One entry per product code (letter case aside), in the order the codes
    // were first added; the code as it was first written.
    std::unordered_map<std::string, std::size_t> byCode;
    Statement query(db, "SELECT code, name, version, context FROM msi_products ORDER BY id");
    while (query.Step()) {
        const std::string code = query.Text(0);
        const int slot = SlotOf(query.Int(3));
        auto [it, added] = byCode.emplace(ToLower(code), products_.size());
        if (added) {
            products_.push_back({code, {}});
        }
        if (slot >= 0) {
            products_[it->second].contexts[slot] = {true, query.Text(1), query.Text(2)};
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
    *code = products_[index].code;
    return true;
}

const ProductWalk::Entry* ProductWalk::Current(sqlite3* db, std::uint64_t generation,
                                               const std::string& code, int slot) const {
    if (!walking_ || slot < 0 || slot > 2 || last_ >= products_.size() ||
        !OwnChangesUnchanged(db, generation) || !EqualsNoCase(products_[last_].code, code)) {
        return nullptr;
    }
    return &products_[last_].contexts[slot];
}

ProductWalk& CurrentProductWalk() {
    static ProductWalk walk;
    return walk;
}

}  // namespace vx::platform::posix
