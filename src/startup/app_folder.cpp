#include "startup/app_folder.h"

#include <fstream>

#include "platform/files.h"
#include "platform/paths.h"

namespace vx {

namespace {

void RemoveTestFile(const std::string& path) {
    if (platform::PathExists(path)) {
        platform::SetArchiveAttribute(path);
        platform::DeleteFile(path);
    }
}

// CreateFileA with read and write access, OPEN_ALWAYS.
bool OpenAlways(const std::string& path) {
    std::fstream file(platform::NativePath(path),
                      std::ios::in | std::ios::out | std::ios::app | std::ios::binary);
    return file.is_open();
}

}  // namespace

std::string AppFolderFromModulePath(const std::string& modulePath) {
    const std::size_t separator = modulePath.find_last_of("\\/");
    if (separator == std::string::npos) {
        return modulePath;
    }
    return modulePath.substr(0, separator);
}

bool TestFolderWritable(const std::string& folder) {
    const std::string testFile = folder + "\\testFile.txt";
    RemoveTestFile(testFile);
    const bool created = OpenAlways(testFile);
    RemoveTestFile(testFile);
    return created;
}

}  // namespace vx
