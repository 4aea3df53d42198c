#pragma once
// Test fixture for machines that cannot be written: runs a piece of a test
// in a child process that has no write access to what the test created
// (as the unprivileged user "nobody" when the tests run as root, where file
// modes alone would not stop it).
#include <functional>
#include <string>

namespace vx::test {

// Makes folder and everything below it read-only (folders 0555, files 0444),
// readable by everyone.
void MakeReadOnly(const std::string& folder);

// Runs fn in a forked child without write access; returns the value fn
// returned (0..255), or -1 when the child could not run or was killed.
int RunWithoutWriteAccess(const std::function<int()>& fn);

}  // namespace vx::test
