#pragma once
// Starting the write-back of a file that is still being written, so that a
// later flush (a move with write-through) finds little left to write.
#include <string>

namespace vx::platform {

// Starts writing the data of path written so far out to the disk, without
// waiting for it. False when the file cannot be opened; harmless otherwise.
bool StartWriteBack(const std::string& path);

}  // namespace vx::platform
