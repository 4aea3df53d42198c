/*
 * Builds each given page's records twice from the source: once to count the rows, then again with
 * pointers into string slots that the table owns, so each record's name, status and progress
 * strings last as long as the table. Entries keep their page and row, so callers can find a record
 * by display name or position and copy records out for a manager.
 */
#include "component_table.h"

#include "components/component_names.h"

namespace vx::sysmgr {

ComponentTable::ComponentTable(const RecordSource& source, const std::vector<RecordPage>& pages) {
    for (RecordPage page : pages) {
        const std::size_t rows = BuildPageRecords(page, source).size();
        std::vector<RowStrings> strings;
        for (std::size_t i = 0; i < rows; ++i) {
            // strings_ is a deque, so emplace_back never moves earlier arrays, and the pointers
            // given to earlier records stay valid.
            auto& s = strings_.emplace_back();
            strings.push_back(RowStrings{&s[0], &s[1], &s[2]});
        }
        int row = 0;
        for (auto& record : BuildPageRecords(page, source, strings)) {
            entries_.push_back(TableEntry{page, row++, std::move(record)});
        }
    }
}

const TableEntry* ComponentTable::Find(const std::string& name) const {
    for (const auto& entry : entries_) {
        if (names::SameName(entry.record.m_strName, name))
            return &entry;
    }
    return nullptr;
}

const TableEntry* ComponentTable::Find(RecordPage page, int row) const {
    for (const auto& entry : entries_) {
        if (entry.page == page && entry.row == row)
            return &entry;
    }
    return nullptr;
}

std::vector<ComponentRecord> ComponentTable::Records(
    const std::vector<const TableEntry*>& entries) const {
    std::vector<ComponentRecord> records;
    for (const TableEntry* entry : entries)
        records.push_back(entry->record);
    return records;
}

}  // namespace vx::sysmgr
