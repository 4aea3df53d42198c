#pragma once
// The frame in which a page runs an operation of its install manager, less
// what concerns widgets (the two-second refresh timer, moving the strings
// into the controls, RefreshControls): those the page does around it.
#include <functional>

namespace vx {

class hvInstallManagerBase;

// Runs operation while holding the lock of the manager's download cache
// (when another process holds it and the user cancels, the operation does
// not run and the result is 0). An exception that escapes it is reported as "Unexpected
// Error 101" (OK only) and the result is 0. Afterwards every status is
// detected again (UpdateStatus). Returns the operation's result.
int RunManagerOperation(hvInstallManagerBase& manager, const std::function<int()>& operation);

inline constexpr const char* kUnexpectedError101 = "Unexpected Error 101";

}  // namespace vx
