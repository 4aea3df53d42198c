#pragma once
// Every record of the wizard's pages, with page strings of its own, found by
// name for the command line.
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "components/page_records.h"

namespace vx::sysmgr {

struct TableEntry {
    RecordPage page;
    int row;
    ComponentRecord record;
};

class ComponentTable {
  public:
    // The records of pages (in the given order), built from source.
    ComponentTable(const RecordSource& source, const std::vector<RecordPage>& pages);

    const std::vector<TableEntry>& Entries() const { return entries_; }
    // The entry of a display name (without regard to case); null when none.
    const TableEntry* Find(const std::string& name) const;
    const TableEntry* Find(RecordPage page, int row) const;
    std::vector<ComponentRecord> Records(const std::vector<const TableEntry*>& entries) const;

  private:
    std::deque<std::array<std::string, 3>> strings_;  // name, status, progress per record
    std::vector<TableEntry> entries_;
};

}  // namespace vx::sysmgr
