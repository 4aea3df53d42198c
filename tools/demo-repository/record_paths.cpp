#include "record_paths.h"

#include <stdexcept>

namespace vx::demo {

std::string RecordServerPath(RecordPage page, const std::string& name) {
    // Without server addresses a record's address is its server path.
    for (const ComponentRecord& record : BuildPageRecords(page, RecordSource{})) {
        if (record.m_strName == name) {
            return record.m_strURL;
        }
    }
    throw std::logic_error(std::string("no ") + RecordPageKey(page) + " record named " + name);
}

}  // namespace vx::demo
