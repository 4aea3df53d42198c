#pragma once
// The figures of a download's progress line on the terminal.
#include <string>

namespace vx::sysmgr {

// "12345 KB of 40000 KB  30%  5.2 MB/s  0:05 left" for doneKB of totalKB
// after seconds; without a total (0) only the KB done and the rate; the
// rate and time left only once some time has passed.
std::string FormatTransfer(long doneKB, long totalKB, double seconds);

}  // namespace vx::sysmgr
