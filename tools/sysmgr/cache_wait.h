#pragma once
// The command line's side of the download cache's lock: a command that may
// write the cache takes it before it starts; while another process holds
// it the command says so on standard error and waits (or, asked not to
// wait, ends with kExitCacheBusy).
#include <string>

#include "platform/folder_lock.h"

namespace vx::sysmgr {

// Exit status of a command that did not wait for the cache.
inline constexpr int kExitCacheBusy = 3;

// True once *lock holds the cache of appFolder (or the lock cannot be
// taken at all: the command then runs and fails on its own); false when
// another process holds it and wait is false.
bool LockDownloadCache(const std::string& appFolder, bool wait, platform::FolderLock* lock);

}  // namespace vx::sysmgr
