#pragma once
// The machine-wide "Path" environment value (HKEY_LOCAL_MACHINE
// "System\CurrentControlSet\Control\Session Manager\Environment", "Path").
// Entries are appended, never removed.
#include <cstddef>
#include <string>

namespace vx {

// The longest "Path" the installer writes: its 2048-character working copy
// including the terminating zero.
inline constexpr std::size_t kMachinePathMaxChars = 2047;

// Appends ";" + entry to "Path" unless the entry already occurs in it
// (without regard to case), stores it as REG_EXPAND_SZ and broadcasts the
// change. True when the entry is in "Path" afterwards. False when "Path"
// cannot be read or written, and when "Path" with the entry would be longer
// than kMachinePathMaxChars: "Path" is then left as it is, never cut off.
bool AppendToMachinePath(const std::string& entry);

// After AppendToMachinePath failed for entry: the message that says why and
// which folder the user must add to "Path" by hand.
std::string MachinePathFailureText(const std::string& entry);

}  // namespace vx
