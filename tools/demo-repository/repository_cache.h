#pragma once
// Keeps a written server tree between runs: a stamp beside it records what
// it was written from and the size of every file, so that an unchanged,
// complete tree is not written again.
#include <string>

#include "repository.h"

namespace vx::demo {

inline constexpr const char* kRepositoryStamp = "repository.stamp";

// What a tree depends on: the options and the generator (a file whose size
// and modification time stand for its version, e.g. the program itself).
std::string RepositoryKey(const RepositoryOptions& options, const std::string& generator);

// True when the tree below the options' output folder was written with key
// and every file the stamp lists is there with its size.
bool RepositoryUpToDate(const std::string& outputFolder, const std::string& key);

// Writes the tree unless it is up to date; true when it wrote. The stamp is
// removed first and written last, so an interrupted run never counts as a
// complete tree. Throws std::runtime_error on failure.
bool WriteRepositoryIfChanged(const Repository& repository, const std::string& key);

}  // namespace vx::demo
