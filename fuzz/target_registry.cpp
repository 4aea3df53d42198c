/*
 * Holds the table from target name to function, which RegisterTarget fills and FindTarget reads,
 * and Fail, where failed checks end in an abort.
 */
#include <cstdio>
#include <cstdlib>
#include <map>

#include "fuzz_target.h"

namespace vx::fuzz {

namespace {

std::map<std::string, TargetFunction>& Targets() {
    static std::map<std::string, TargetFunction> targets;
    return targets;
}

}  // namespace

bool RegisterTarget(const char* name, TargetFunction function) {
    // A repeated name replaces the earlier function.
    Targets()[name] = function;
    return true;
}

TargetFunction FindTarget(const std::string& name) {
    const auto found = Targets().find(name);
    return found == Targets().end() ? nullptr : found->second;
}

void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::abort();
}

}  // namespace vx::fuzz
