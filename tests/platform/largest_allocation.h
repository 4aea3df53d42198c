#pragma once
// The largest single allocation (operator new) that the test program makes
// between the two calls. The program's operator new is replaced for this.
#include <cstddef>

namespace vx::test {

void StartTrackingAllocations();
// The largest size allocated since StartTrackingAllocations.
std::size_t StopTrackingAllocations();

}  // namespace vx::test
