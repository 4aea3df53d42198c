#pragma once
// The server paths of the files that the wizard's component records name,
// taken from the records themselves so that the demo servers offer exactly
// what the wizard asks for.
#include <string>

#include "components/page_records.h"

namespace vx::demo {

// The server path ("/<folder>/<file>") of the named record of a page; throws
// std::logic_error when the page has no record of that name.
std::string RecordServerPath(RecordPage page, const std::string& name);

}  // namespace vx::demo
