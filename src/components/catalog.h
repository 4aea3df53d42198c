#pragma once
// The catalog of the 21 known components: whether each is present and, when
// it is, whether it is in order. Both dispatch on the record's name without
// regard to case; a name outside the catalog is never installed.
#include <string>

#include "components/component_record.h"

namespace vx {

bool IsComponentInstalled(const ComponentRecord& record);

// Writes the first matching status of a present component, or "Installed",
// into *status; true only for "Installed".
bool EvaluateComponentStatus(const ComponentRecord& record, std::string* status);

}  // namespace vx
