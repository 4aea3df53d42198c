#pragma once
// Writing and removing below one folder without ever following a symbolic
// link found below it: every path component is opened without following
// links. Writing replaces a link in the way by a folder or by the file;
// removing removes a link itself and never what it points to. Relative
// paths use '\' or '/'; empty and "." components are skipped, ".." is
// refused.
#include <string>
#include <unordered_set>

#include "platform/pending_file.h"

namespace vx::platform {

class BeneathFolder {
  public:
    BeneathFolder() = default;
    ~BeneathFolder();
    BeneathFolder(const BeneathFolder&) = delete;
    BeneathFolder& operator=(const BeneathFolder&) = delete;

    // Opens the folder at root (links in root itself are followed: the
    // caller named it). False when it is not an existing folder.
    bool Open(const std::string& root);
    void Close();
    bool IsOpen() const { return rootFd_ >= 0; }
    const std::string& Root() const { return root_; }

    // Makes sure the folder relative to the root exists, creating missing
    // folders and replacing links on the way by folders. An empty path is
    // the root itself.
    bool EnsureFolder(const std::string& relative);
    // Starts the file at relative (its folders made sure of as above). The
    // first time a folder is written into, temporary files that ended
    // writers left there are removed.
    bool CreateFile(const std::string& relative, PendingFile* file);
    // Removes the file (or link) at relative. True when nothing is left
    // under that name below the root: also when it was not there, or when
    // a link on the way means it never was below the root. False when a
    // file there could not be removed, or the name is a folder.
    bool RemoveFile(const std::string& relative);

  private:
    // The folder at the components (opened, or created when create is set);
    // -1 when it cannot be. The descriptor belongs to the cache.
    int FolderFd(const std::string& folder, bool create);

    int rootFd_ = -1;
    std::string root_;
    int cachedFd_ = -1;  // the folder named cachedName_, below the root
    std::string cachedName_;
    // Folders written into since Open, cleared of stale temporary files.
    std::unordered_set<std::string> swept_;
};

// A relative path as its folder ('/'-separated, empty for none) and its
// last component; false on a ".." component, an absolute path, a drive or
// no last component.
bool SplitRelativePath(const std::string& relative, std::string* folder, std::string* leaf);

}  // namespace vx::platform
