/*
 * Compares names case-insensitively, rejecting different lengths before strcasecmp runs.
 */
#include "components/component_names.h"

#include <strings.h>

namespace vx::names {

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

}  // namespace vx::names
